// Drawing the reasoning trace above an answer.

#include "workspace/chat/reasoning/view.h"

#include <algorithm>

#include <fmt/format.h>

#include "api/proposals.h"
#include "theme/theme.h"
#include "theme/type_scale.h"
#include "ui/roles.h"
#include "ui/selectable/text.h"
#include "ui/shimmer.h"
#include "ui/type_styled.h"
#include "vorn/app/app.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/elements/styled_text.h"
#include "vorn/platform/platform.h"
#include "vorn/window/window.h"
#include "workspace/chat/reasoning/controls.h"
#include "workspace/chat/reasoning/sections.h"

namespace workspace::chat::reasoning::view {

namespace {

using api::chat_agents::AgentStatus;
using api::chat_agents::ChatAgent;
using controls::TraceLink;
using controls::TraceToggle;
using ui::icon::IconName;
using vorn::px;
using vorn::rems;

// Builds the element tree of one trace: a header line and, when opened, the thought text above a
// list of activity, agents and sources. The entry point at the end picks the live or the stored
// header, gathers the shared inputs into one short-lived value and has that value draw the parts.
// Open and closed states are only read here; a click goes out through the callbacks, and the
// change shows at a later draw. Click handlers outlive the draw, so they hold copies and not
// references to its inputs.
constexpr theme::TypeStyle const& small_body = theme::type_scale::body;
// Between a label and its words in one shimmering line.
constexpr std::string_view en_space = "\u2002";

// The number keeps the ids of different messages' traces apart while the name tells the parts of
// one trace apart.
vorn::ElementId numbered(std::string_view name, std::uint64_t n) { return vorn::ElementId::named_integer(util::SharedString(name), n); }

// Zero gives no text, so each caller decides what to say instead: a finished agent says "No
// findings", a working one adds nothing.
std::optional<std::string> findings_text(std::uint32_t findings)
{
    if (findings == 0) {
        return std::nullopt;
    }
    return fmt::format("{} finding{}", findings, findings == 1 ? "" : "s");
}

// Keys are matched exactly. A key not listed here still gets an icon, the general tool one, so a
// new tool needs no change to be drawn.
IconName icon_of(std::string_view key)
{
    if (key == "files" || key == "get_page_text" || key == "get_pages_text" || key == "get_project_pages") {
        return IconName::ReadPage;
    }
    if (key == "web_search" || key == "web_fetch") {
        return IconName::Web;
    }
    if (key == "search_project_text" || key == "search_canvas_cards") {
        return IconName::Search;
    }
    if (key == "prepare_editor_change") {
        return IconName::EditPencil;
    }
    return IconName::Tool;
}

// What one draw of a trace shares: its number, its record, its colours.
struct Draw {
    std::optional<std::size_t> message;
    // The message index plus one, or 0 for a trace without a message. It is part of most ids
    // below.
    std::uint64_t n;
    // These references are borrowed from the caller for the length of one render call. A handler
    // that captured this value, or a reference from it, would be left with dangling references.
    Reasoning const& reasoning;
    Actions const& actions;
    theme::Theme const& theme;
    vorn::Window& window;
    vorn::App& app;

    // A role is a pointer to a member of the palette, so the colour follows the active theme.
    vorn::Hsla colour(ui::roles::Role role) const { return theme.palette().*role; }

    // Used for text whose work is still going on. The effect takes a single string, so a label and
    // its status have to be joined before they get here.
    vorn::AnyElement shimmer(vorn::ElementId id, std::string text) const
    {
        return vorn::into_any_element(
            ui::shimmer::Shimmer(std::move(id), util::SharedString(std::move(text)), colour(ui::roles::text_faint), small_body)
                .render(window, app));
    }

    vorn::AnyElement selectable(std::string text) const
    {
        return vorn::into_any_element(ui::selectable::text::SelectableText(vorn::StyledText(util::SharedString(std::move(text)))));
    }

    // The base of the activity, agent and source rows. The zero minimum width lets the row shrink
    // below its content, which the truncated texts inside it depend on.
    vorn::Div row(vorn::ElementId id) const
    {
        return vorn::div().id(std::move(id)).role(vorn::A11yRole::ListItem).flex().flex_row().items_center().min_h(rems(1.5f)).min_w(px(0));
    }

    vorn::AnyElement thought() const
    {
        vorn::Div column = vorn::div().id("chat-thought-text").flex().flex_col();
        bool first_section = true;
        for (sections::Section const& section : sections::split(reasoning.text)) {
            vorn::Div part = vorn::div().flex().flex_col();
            // Space goes above each section except the first, so the column adds none at its top.
            if (!first_section) {
                part = std::move(part).mt(rems(0.75f));
            }
            first_section = false;
            bool first_block = true;
            if (section.title) {
                part = std::move(part).child(ui::type_style(vorn::div(), theme::type_scale::small_medium, theme).child(selectable(*section.title)));
                // A title counts as the first block, so the paragraph after it gets the small gap.
                // Without a title, the first paragraph sits flush with the section's top.
                first_block = false;
            }
            for (std::string const& paragraph : section.paragraphs) {
                vorn::Div block = vorn::div().child(selectable(paragraph));
                if (!first_block) {
                    block = std::move(block).mt(rems(0.25f));
                }
                first_block = false;
                part = std::move(part).child(std::move(block));
            }
            column = std::move(column).child(std::move(part));
        }
        return vorn::into_any_element(std::move(column));
    }

    // The label keeps its full width and the detail takes what is left, cut off when too long. In
    // a narrow window the reader loses part of the detail and not what was done.
    vorn::AnyElement activity_row(Activity const& line) const
    {
        vorn::Div r = row(vorn::ElementId(util::SharedString(fmt::format("chat-step-{}-{}", n, line.id))))
                          .gap(rems(0.5f))
                          .child(controls::glyph(ui::icon::Icon{icon_of(line.key), 0.875f, colour(ui::roles::text_faint)}))
                          .child(vorn::div().flex_shrink_0().whitespace_nowrap().child(util::SharedString(line.line())));
        if (line.detail) {
            r = std::move(r).child(vorn::div().min_w(px(0)).truncate().child(util::SharedString(*line.detail)));
        }
        return vorn::into_any_element(std::move(r));
    }

    // Agents and sources share this list. The left padding sets it in under its toggle, and the
    // name is what assistive technology reads for the list.
    vorn::Div nested_list(vorn::ElementId id, std::string_view name) const
    {
        return vorn::div()
            .id(std::move(id))
            .role(vorn::A11yRole::List)
            .aria_label(util::SharedString(name))
            .flex()
            .flex_col()
            .gap(rems(0.25f))
            .pt(rems(0.25f))
            .pl(rems(1.375f));
    }

    vorn::AnyElement agent_row(ChatAgent const& agent) const
    {
        // The message number and the agent's id together tell rows apart. The shimmer and the
        // report link add a suffix, since each needs an id of its own.
        std::string const id = fmt::format("chat-agent-{}-{}", n, agent.agent_id);
        std::string const status = agent_status(agent);
        vorn::Div r = row(vorn::ElementId(util::SharedString(id))).gap(rems(0.5f));
        if (is_active(agent)) {
            // An active agent is one shimmering string, with an en space between label and status.
            // A settled one is drawn as two elements, so that the label has its own colour and the
            // status alone is truncated.
            r = std::move(r).child(shimmer(vorn::ElementId(util::SharedString(id + "-shimmer")), fmt::format("{}{}{}", agent.label, en_space, status)));
        } else {
            r = std::move(r).child(vorn::div()
                                       .flex()
                                       .flex_row()
                                       .gap(rems(0.25f))
                                       .min_w(px(0))
                                       .child(vorn::div().flex_shrink_0().whitespace_nowrap().text_color(colour(ui::roles::text_secondary)).child(util::SharedString(agent.label)))
                                       .child(vorn::div().min_w(px(0)).truncate().child(util::SharedString(status))));
        }
        if (agent.report_file_id) {
            // Copied because the handler runs after this draw is gone, when the `actions` and
            // `agent` references can no longer be used.
            Actions shared = actions;
            std::string file = *agent.report_file_id;
            r = std::move(r).child(
                TraceLink{vorn::ElementId(util::SharedString(id + "-report")), util::SharedString("Open report"),
                          util::SharedString(fmt::format("Open report for {}", agent.label)),
                          [shared, file](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
                              // Either the actions or this one callback may be missing; the click
                              // then does nothing.
                              if (shared && shared->open_files) {
                                  shared->open_files(file, window, app);
                              }
                          }}
                    .render(window, app));
        }
        return vorn::into_any_element(std::move(r));
    }

    vorn::AnyElement agents() const
    {
        bool const active = std::ranges::any_of(reasoning.agents, is_active);
        // Whether the agents are unfolded is asked of the record through a method, while the
        // sources below read a plain flag. The toggle and the list use this one value, so they
        // cannot disagree within a draw.
        bool const shown = reasoning.agents_shown();
        std::string const label = trace::agents_label(reasoning.agents);
        std::string const subtitle = agents_subtitle(reasoning.agents);
        vorn::AnyElement content =
            active ? shimmer(numbered("chat-agents-title", n), fmt::format("{}{}{}", label, en_space, subtitle))
                   : vorn::into_any_element(vorn::div()
                                                .flex()
                                                .flex_row()
                                                .gap(rems(0.25f))
                                                .min_w(px(0))
                                                .child(vorn::div().flex_shrink_0().whitespace_nowrap().child(util::SharedString(label)))
                                                .child(vorn::div().min_w(px(0)).truncate().child(util::SharedString(subtitle))));
        // The accessible name puts a comma between label and subtitle, as in "Ran 1 reader agent,
        // 1 finding", where the drawn title has only space between them.
        TraceToggle toggled = TraceToggle::make(numbered("chat-agents", n), util::SharedString(fmt::format("{}, {}", label, subtitle)), shown,
                                                std::move(content))
                                  .on_toggle(toggle(message, TraceFold::Agents, actions));
        toggled.glyph = IconName::Readers;
        toggled.gap = 0.5f;
        vorn::Div item = vorn::div().id(numbered("chat-agents-item", n)).role(vorn::A11yRole::ListItem).flex().flex_col().child(std::move(toggled).render(window, app));
        // The nested list is a child of the same list item as its toggle, so the outer list still
        // counts the agents as one entry.
        if (shown) {
            vorn::Div list = nested_list(numbered("chat-agent-list", n), "Reader agents");
            for (ChatAgent const& agent : reasoning.agents) {
                list = std::move(list).child(agent_row(agent));
            }
            item = std::move(item).child(std::move(list));
        }
        return vorn::into_any_element(std::move(item));
    }

    // Follows the agents' pattern without a live form: the label is only a count, so it serves as
    // both the drawn text and the accessible name.
    vorn::AnyElement sources() const
    {
        std::string const label = trace::sources_label(reasoning.sources.size());
        TraceToggle toggled = TraceToggle::make(numbered("chat-sources", n), util::SharedString(label), reasoning.sources_open,
                                                vorn::into_any_element(vorn::div().child(util::SharedString(label))))
                                  .on_toggle(toggle(message, TraceFold::Sources, actions));
        toggled.glyph = IconName::Link;
        toggled.gap = 0.5f;
        vorn::Div item = vorn::div().id(numbered("chat-sources-item", n)).role(vorn::A11yRole::ListItem).flex().flex_col().child(std::move(toggled).render(window, app));
        if (reasoning.sources_open) {
            vorn::Div list = nested_list(numbered("chat-source-list", n), "Sources");
            for (api::web_research::WebSource const& source : reasoning.sources) {
                std::string const title = shown_title(source);
                // A copy of the address as text, captured by value, so a click after the draw does
                // not reach back into the source record.
                std::string url = source.url.text();
                list = std::move(list).child(
                    row(vorn::ElementId(util::SharedString(fmt::format("chat-source-row-{}-{}", n, source.id))))
                        .gap(rems(0.25f))
                        .child(TraceLink{vorn::ElementId(util::SharedString(fmt::format("chat-source-{}-{}", n, source.id))), util::SharedString(title),
                                         util::SharedString(title),
                                         [url](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) { app.platform().open_url(url); }}
                                   .render(window, app))
                        .child(vorn::div().flex_shrink_0().whitespace_nowrap().child(util::SharedString(source.domain))));
            }
            item = std::move(item).child(std::move(list));
        }
        return vorn::into_any_element(std::move(item));
    }

    // Draws the opened part. The steps are handed in, so the list shows the same ones that decided
    // whether the trace can open.
    vorn::AnyElement body(std::vector<TraceStep> const& steps) const
    {
        vorn::Div column = vorn::div()
                               .id(numbered("chat-trace-body", n))
                               .flex()
                               .flex_col()
                               .gap(rems(0.75f))
                               .mt(rems(0.75f))
                               .mb(rems(0.25f))
                               .text_color(colour(ui::roles::text_secondary));
        // The text is split once to see whether any section is left and again while drawing.
        // Without a section the column is left out, so no empty element adds a gap.
        if (!sections::split(reasoning.text).empty()) {
            column = std::move(column).child(thought());
        }
        if (!steps.empty()) {
            vorn::Div list = vorn::div()
                                 .id(numbered("chat-activity", n))
                                 .role(vorn::A11yRole::List)
                                 .aria_label(util::SharedString("Assistant activity"))
                                 .flex()
                                 .flex_col()
                                 .gap(rems(0.25f))
                                 .text_color(colour(ui::roles::text_faint));
            for (TraceStep const& step : steps) {
                if (auto const* line = std::get_if<TraceStep::Activity>(&step.row)) {
                    // The step holds an index and not the line itself, so the steps must come from
                    // this same record, with its activity unchanged since.
                    list = std::move(list).child(activity_row(reasoning.activity[line->index]));
                } else if (std::holds_alternative<TraceStep::Agents>(step.row)) {
                    list = std::move(list).child(agents());
                } else {
                    // The remaining kind of step is the sources; a new kind added to the variant
                    // would land here too unless it gets its own branch.
                    list = std::move(list).child(sources());
                }
            }
            column = std::move(column).child(std::move(list));
        }
        return vorn::into_any_element(std::move(column));
    }
};

}  // namespace

// While an agent is active this tells progress; afterwards it tells results.
std::string agents_subtitle(std::vector<ChatAgent> const& agents)
{
    auto const active = std::ranges::count_if(agents, is_active);
    if (active > 0) {
        // Done means no longer active, whether or not it went well: one working and one failed
        // agent give "1 of 2 done".
        return fmt::format("{} of {} done", std::ssize(agents) - active, agents.size());
    }
    // Summed in 64 bits, as several 32-bit counts could exceed the range of one.
    std::uint64_t findings = 0;
    for (ChatAgent const& agent : agents) {
        findings += agent.findings;
    }
    std::string const found = findings == 0 ? "No findings" : fmt::format("{} finding{}", findings, findings == 1 ? "" : "s");
    // No agent is active at this point, so a status other than completed means it failed, timed
    // out or was canceled.
    auto const unfinished = std::ranges::count_if(agents, [](ChatAgent const& agent) { return agent.status != AgentStatus::completed; });
    return unfinished > 0 ? fmt::format("{} \u00b7 {} didn't finish", found, unfinished) : found;
}

std::string agent_status(ChatAgent const& agent)
{
    std::optional<std::string> const found = findings_text(agent.findings);
    // Puts the last known step after the outcome, "Failed · Reading", or gives the outcome alone
    // when there is no step.
    auto with_step = [&](std::string_view word) { return agent.step.empty() ? std::string(word) : fmt::format("{} \u00b7 {}", word, agent.step); };
    switch (agent.status) {
    case AgentStatus::started:
        return "Starting";
    case AgentStatus::working: {
        // The step takes the place of the word "Working" instead of following it; findings so far
        // come after either: "Reading page 2 · 3 findings".
        std::string const step = agent.step.empty() ? "Working" : agent.step;
        return found ? fmt::format("{} \u00b7 {}", step, *found) : step;
    }
    case AgentStatus::completed:
        // The step is left out once the agent has completed, as only the result matters then.
        return found.value_or("No findings");
    // This outcome and the two below keep the step, which shows how far the agent got, and leave
    // out its findings. The subtitle's sum still includes those.
    case AgentStatus::failed:
        return with_step("Failed");
    case AgentStatus::timed_out:
        return with_step("Timed out");
    case AgentStatus::canceled:
        return with_step("Canceled");
    }
    // Reached only by a value outside the named statuses, since each case above returns.
    return {};
}

// Blank titles, not only empty ones, fall back to the domain, so a link keeps a visible and spoken
// name as long as the domain has one.
std::string shown_title(api::web_research::WebSource const& source)
{
    return api::proposals::blank(source.title) ? source.domain : source.title;
}

// Shared by the three folds; the fold passed in tells the receiver which one was clicked. The
// handler captures copies, looks for the callback at the time of the click and does nothing
// without one.
ui::press::ClickHandler toggle(std::optional<std::size_t> message, TraceFold fold, Actions const& actions)
{
    return [message, fold, actions](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
        if (actions && actions->toggle) {
            actions->toggle(message, fold, window, app);
        }
    };
}

// Returns no element when there is nothing to say, so the caller can leave out the trace and its
// margin altogether.
std::optional<vorn::AnyElement> render_reasoning(std::optional<std::size_t> message, Reasoning const& reasoning, bool answered,
                                                 bool streaming, Actions const& actions, vorn::Window& window, vorn::App& app)
{
    // An answer or a recorded time ends the live state even if the stream is still running. The
    // header then changes from the shimmering status to the still summary.
    bool const live = streaming && !answered && !reasoning.elapsed;
    // The live branch yields a header in each case, while the summary may be missing. So a trace
    // can be left undrawn only when it is not live.
    std::optional<std::string> const header = live ? std::optional(trace::status_line(reasoning)) : trace::summary_line(reasoning);
    if (!header) {
        return std::nullopt;
    }
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    // Message 0 becomes number 1 and message 4 becomes 5, which leaves 0 for a trace without a
    // message.
    Draw const draw{message, message ? *message + 1 : 0, reasoning, actions, theme, window, app};
    std::uint64_t const n = draw.n;

    // Built once and moved into exactly one of the two header forms below.
    vorn::AnyElement text = live ? draw.shimmer(numbered("chat-trace-title", n), *header)
                                 : vorn::into_any_element(vorn::div().child(util::SharedString(*header)));
    std::vector<TraceStep> const steps = reasoning.steps();
    // Either readable text or one step is enough. This one value decides the toggle, the border
    // and the body, so a header without content offers nothing to click.
    bool const can_open = !api::proposals::blank(reasoning.text) || !steps.empty();

    vorn::Div header_row = vorn::div().id(numbered("chat-trace-status", n)).flex().flex_row().min_w(px(0));
    // The line sets the trace off from the answer under it, so it waits for the answer. A header
    // that cannot open goes without it.
    if (can_open && answered) {
        header_row = std::move(header_row).border_b(px(1)).border_color(draw.colour(ui::roles::separator)).pb(rems(0.25f));
    }
    if (can_open) {
        header_row = std::move(header_row).child(
            TraceToggle::make(numbered("chat-trace", n), util::SharedString(*header), reasoning.open, std::move(text))
                .on_toggle(toggle(message, TraceFold::Trace, actions))
                .render(window, app));
    } else {
        // The plain form sets its own minimum height and faint colour, since it has no toggle
        // around the text.
        header_row = std::move(header_row).child(
            vorn::div().flex().flex_row().items_center().min_h(rems(1.5f)).text_color(draw.colour(ui::roles::text_faint)).child(std::move(text)));
    }

    vorn::Div block = ui::type_style(vorn::div().flex().flex_col().mb(rems(0.75f)), small_body, theme).child(std::move(header_row));
    // The open flag alone is not enough: a record marked open but with nothing inside shows just
    // its header.
    if (can_open && reasoning.open) {
        block = std::move(block).child(draw.body(steps));
    }
    return vorn::into_any_element(std::move(block));
}

}  // namespace workspace::chat::reasoning::view
