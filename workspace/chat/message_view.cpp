// One transcript entry as drawn: its trace, its body by the kind of message, its proposal cards,
// the stopped line and the row of answer actions.

#include <fmt/format.h>

#include "assist/ratings/ratings.h"
#include "theme/theme.h"
#include "theme/type_scale.h"
#include "ui/icon_button.h"
#include "ui/selectable/region.h"
#include "ui/selectable/text.h"
#include "ui/type_styled.h"
#include "util/utf8.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "workspace/chat/answer_actions.h"
#include "workspace/chat/composer/composer.h"
#include "workspace/chat/lens/reader_reactions.h"
#include "workspace/chat/links.h"
#include "workspace/chat/markdown/kept.h"
#include "workspace/chat/markdown/view.h"
#include "workspace/chat/panel.h"
#include "workspace/chat/proposals/view.h"
#include "workspace/chat/read_aloud.h"
#include "workspace/chat/reasoning/view.h"
#include "workspace/chat/review.h"
#include "workspace/chat/turn/transcript.h"

namespace workspace::chat {

using vorn::rems;

namespace message_view {

// Joins a fixed name with the message index, so the same control in two messages gets two ids,
// such as "chat-copy" with 3 and "chat-copy" with 4. The name is copied into the id, so the view
// passed in need not outlive the call.
vorn::ElementId named(std::string_view name, std::size_t index)
{
    return vorn::ElementId::named_integer(util::SharedString(std::string(name)), index);
}

// Text made up of white space alone counts as blank, so an answer holding just "\n" offers nothing
// to copy or read aloud.
bool blank(std::string const& text) { return util::utf8::trim_white_space(text).empty(); }

// Reader reactions win: a lens that carries them is not treated as a summary, whatever its report
// kind says. Drawing and the answer actions both ask here, so the two agree on which messages are
// summaries.
bool participation_summary(api::lens::LensMeta const& lens)
{
    return !lens.reader_reactions && lens.report_kind == api::lens::ReportKind::participation_summary;
}

}  // namespace message_view

using message_view::named;

vorn::AnyElement ChatPanel::answer_markdown(std::size_t index, Message const& message, vorn::Context<ChatPanel>& cx)
{
    // Stays null for a refusal, so the Markdown view is given no way to insert a refusal's
    // passages into the page. For other answers the handler holds the panel weakly, because it is
    // kept by drawn elements and may be called when the panel is gone. The result of the update is
    // dropped for the same reason.
    markdown::view::InsertHandler insert;
    if (!message.refusal) {
        insert = std::make_shared<std::function<void(std::string const&, vorn::Window&, vorn::App&)>>(
            [self = cx.weak_entity()](std::string const& passage, vorn::Window& window, vorn::App& app) {
                (void)self.update(app, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) { panel.insert_passage(passage, window, cx); });
            });
    }
    // While the answer streams its text keeps changing, so no kept blocks are looked up for it and
    // the view gets null. Once streaming ends, the blocks kept for the final text are passed
    // instead.
    bool const growing = streaming(index);
    markdown::view::Markdown drawn{named("chat-markdown", index), util::SharedString(message.text), std::move(insert), links_->images(),
                                   theme::type_scale::body_large, growing, growing ? nullptr : kept_blocks_->blocks(message.text)};
    return vorn::into_any_element(std::move(drawn));
}

// Chooses the form of the body by the first test that matches: the writer's own text, reader
// reactions, a participation summary, a persona's answer, and last the plain answer or its
// outcome. The order matters because a lens may satisfy more than one test. A lens with both
// reactions and a persona, for example, is drawn as a reactions report.
vorn::AnyElement ChatPanel::render_message(std::size_t index, Message const& message, vorn::Window& window, vorn::Context<ChatPanel>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& p = theme.palette();
    // The writer's words are shown as typed, as selectable plain text rather than Markdown, so
    // characters such as asterisks stay visible. The bubble sits at the end side and takes at most
    // 85% of the width.
    if (message.from_writer) {
        vorn::StyledText text{util::SharedString(message.text)};
        return vorn::into_any_element(
            ui::type_style(vorn::div(), theme::type_scale::body, theme)
                .self_end()
                .max_w(vorn::relative(0.85f))
                .p_x(rems(0.75f))
                .p_y(rems(0.5f))
                .rounded(rems(0.75f))
                .bg(p.surface_muted)
                .text_color(p.text)
                .child(ui::selectable::region::Selectable(named("chat-message", index),
                                                          vorn::into_any_element(ui::selectable::text::SelectableText(std::move(text))))));
    }
    if (message.lens && message.lens->reader_reactions) {
        // Captures `cx` by reference, so it may be called only while this message is being drawn.
        lens::reader_reactions::Pointing const pointing = [&](vorn::Div element, target_preview::Pointer const& pointer) {
            return pointed(std::move(element), pointer, cx);
        };
        return lens::reader_reactions::render_report(index, *message.lens->reader_reactions, answer_markdown(index, message, cx),
                                                     pointing, cx);
    }
    // A summary is drawn as quiet plain text without Markdown or an insert handler. It gets no
    // copy or read-aloud button either, because `render_answer_actions` excludes it through the
    // same test.
    if (message.lens && message_view::participation_summary(*message.lens)) {
        return vorn::into_any_element(ui::type_style(vorn::div(), theme::type_scale::body, theme)
                                          .text_color(p.text_secondary)
                                          .child(util::SharedString(message.text)));
    }
    // Reached only by a lens that is neither a reactions report nor a participation summary.
    // Unlike those two, a persona's answer can still be copied and read aloud.
    if (message.lens && message.lens->persona) {
        api::lens::Persona const persona = *message.lens->persona;
        // The persona's header points at the text it analysed; the answer itself stays text.
        auto header = pointed(vorn::div(), target_preview::pointers::Whole{index}, cx)
                          .id(named("chat-lens-target-whole", index))
                          .aria_label(util::SharedString(fmt::format("Highlight text analyzed by {}", composer::lens::label(persona))))
                          .child(ui::type_style(lens::persona_name(persona), theme::type_scale::label, theme));
        return vorn::into_any_element(vorn::div()
                                          .id(named("chat-lens-answer", index))
                                          .aria_label(util::SharedString(fmt::format("{} Lens response", composer::lens::label(persona))))
                                          .flex()
                                          .flex_col()
                                          .gap(rems(0.5f))
                                          .child(std::move(header))
                                          .child(vorn::div().text_color(p.text).child(answer_markdown(index, message, cx))));
    }
    // The div's builder calls consume it and return the result, so each step below moves `body`
    // out and, where it is needed again, assigns it back.
    vorn::Div body = vorn::div().text_color(p.text);
    // An outcome takes the place of the message's text: past this branch `message.text` is not
    // drawn at all.
    if (!message.outcome) {
        // The drawn Markdown is not in the accessibility tree: the answer is read as its plain text.
        return vorn::into_any_element(std::move(body)
                                          .id(named("chat-answer", index))
                                          .role(vorn::A11yRole::Label)
                                          .aria_label(util::SharedString(answer_actions::copy_text(message.text)))
                                          .child(answer_markdown(index, message, cx)));
    }
    // Issues and free text are matched by type, and the remaining alternative is the reason a
    // change cannot be applied. A further alternative added to the variant would fall into that
    // last branch and fail to compile unless it had a `reason`.
    std::visit(
        [&]<typename Kind>(Kind const& outcome) {
            if constexpr (std::is_same_v<Kind, Outcome::Issues>) {
                // An empty list is a valid result of the feedback, so it gets a sentence of its
                // own instead of an empty box.
                if (outcome.issues.empty()) {
                    body = std::move(body).child("No issues found in the reviewed passage.");
                } else {
                    body = std::move(body).child(vorn::div()
                                                     .id(named("chat-review", index))
                                                     .aria_label(util::SharedString::from_static("Passage feedback"))
                                                     .child(review::render_issues(outcome.issues, cx)));
                }
            } else if constexpr (std::is_same_v<Kind, Outcome::Text>) {
                // Feedback is about a passage and not text for the page, so it gets no insert
                // handler. It is passed without images and as text that no longer grows.
                markdown::view::Markdown feedback{named("chat-review", index), util::SharedString(outcome.text), nullptr, std::nullopt,
                                                  theme::type_scale::body_large, false};
                body = std::move(body)
                           .flex()
                           .flex_col()
                           .gap(rems(0.5f))
                           .child("No structured findings were returned.")
                           .child(std::move(feedback));
            } else {
                body = std::move(body).child(util::SharedString(outcome.reason));
            }
        },
        message.outcome->value);
    (void)window;
    return vorn::into_any_element(std::move(body));
}

// The row has two independent halves, copy with read aloud and the votes, and is drawn when at
// least one applies. The writer's own messages and answers still streaming get no row, so nobody
// copies or rates half an answer.
std::optional<vorn::AnyElement> ChatPanel::render_answer_actions(std::size_t index, Message const& message, vorn::Context<ChatPanel>& cx)
{
    if (message.from_writer || streaming(index)) {
        return std::nullopt;
    }
    // True without a lens and for a lens answer that is ordinary text, such as a persona's.
    // Reports of reactions and participation summaries are left out.
    bool const plain_lens = !message.lens || (!message.lens->reader_reactions && !message_view::participation_summary(*message.lens));
    // A message with an outcome is excluded because what is drawn there is the outcome and not
    // `message.text`, which is what the copy button would take.
    bool const copy = !message_view::blank(message.text) && !message.outcome && plain_lens;
    assist::ratings::Rating const* rating = nullptr;
    if (message.result_id) {
        // Voting needs something to judge, but not necessarily text. A message with blank text,
        // one proposal and a result id has `copy` false and `content` true, so its row can hold
        // the thumbs alone.
        bool const content = !message_view::blank(message.text) || (message.lens && message.lens->reader_reactions) || !message.proposals.empty();
        rating = content ? cx.read_entity(links_->ratings()).get(*message.result_id) : nullptr;
        // A rating in the missing state is treated like no rating, which hides the thumbs rather
        // than showing them disabled.
        if (rating != nullptr && rating->state == assist::ratings::State::Missing) {
            rating = nullptr;
        }
    }
    if (!copy && rating == nullptr) {
        return std::nullopt;
    }
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    vorn::Div row = vorn::div()
                        .id(named("chat-answer-actions", index))
                        .role(vorn::A11yRole::Group)
                        .aria_label(util::SharedString::from_static("Response actions"))
                        .flex()
                        .flex_row()
                        .items_center()
                        .gap(rems(0.25f));
    // Wraps an action on the panel as a click handler. The handler outlives this call, so it keeps
    // a weak handle and its own copy of `f`, and the action receives the fresh context of the
    // click instead of the `cx` used here for drawing.
    auto on_panel = [&cx](auto f) -> ui::press::ClickHandler {
        return [self = cx.weak_entity(), f = std::move(f)](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
            (void)self.update(app, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) { f(panel, cx); });
        };
    };
    if (copy) {
        // There is a single record of the last copy, so at most one answer shows the check mark; a
        // record for another index leaves this button as it was.
        bool const copied = answer_actions_->copied && answer_actions_->copied->index == index;
        ui::icon_button::IconButton button(named("chat-copy", index),
                                           util::SharedString::from_static(copied ? "Copied" : "Copy response"),
                                           copied ? ui::icon::IconName::Check : ui::icon::IconName::Copy);
        button.on_click = on_panel([index](ChatPanel& panel, vorn::Context<ChatPanel>& cx) { panel.copy_answer(index, cx); });
        row = std::move(row).child(std::move(button));
        // An element without visible content whose label says "Copied", next to the icon that
        // changes for those who can see it.
        if (copied) {
            row = std::move(row).child(vorn::div().id(named("chat-copied", index)).aria_label(util::SharedString::from_static("Copied")));
        }
        // The text, this panel's id and the index together identify the answer being read, so the
        // same index in another panel is not taken for this one. Without the global nothing is
        // being read and the button offers to start.
        read_aloud::Answer const answer{message.text, cx.entity_id(), index};
        auto const* global = cx->try_global<read_aloud::ReadAloud>();
        bool const reading = global != nullptr && global->reading(answer);
        ui::icon_button::IconButton read(named("chat-read-aloud", index),
                                         util::SharedString::from_static(reading ? "Stop reading" : "Read aloud"),
                                         reading ? ui::icon::IconName::Stop : ui::icon::IconName::ReadAloud);
        read.on_click = on_panel([index](ChatPanel& panel, vorn::Context<ChatPanel>& cx) { panel.toggle_read_aloud(index, cx); });
        row = std::move(row).child(std::move(read));
    }
    if (rating != nullptr) {
        using assist::ratings::Vote;
        // Both thumbs stay disabled until the stored vote is known and while the rating accepts no
        // vote. They remain visible in that state, so the row does not change its layout.
        bool const enabled = rating->stored.has_value() && rating->accepts_vote();
        // Builds one thumb, pressed when the stored vote equals its own: with a positive vote
        // stored, "Helpful" is toggled and "Not helpful" is not. With nothing stored neither is.
        // The click captures `index` and `vote` by value because it runs after this function has
        // returned.
        auto thumb = [&](std::string_view name, char const* label, ui::icon::IconName icon, Vote vote) {
            ui::icon_button::IconButton button(named(name, index), util::SharedString::from_static(label), icon);
            button.toggled = rating->stored && rating->stored->rating == vote;
            button.disabled = !enabled;
            button.on_click = on_panel([index, vote](ChatPanel& panel, vorn::Context<ChatPanel>& cx) { panel.vote(index, vote, cx); });
            return button;
        };
        row = std::move(row)
                  .child(thumb("chat-helpful", "Helpful", ui::icon::IconName::ThumbsUp, Vote::Positive))
                  .child(thumb("chat-not-helpful", "Not helpful", ui::icon::IconName::ThumbsDown, Vote::Negative));
        if (auto status = rating->status_line()) {
            row = std::move(row).child(ui::type_style(vorn::div(), theme::type_scale::small, theme)
                                           .id(named("chat-rating-status", index))
                                           .text_color(theme.palette().text_secondary)
                                           .child(util::SharedString(std::string(*status))));
        }
    }
    return vorn::into_any_element(std::move(row));
}

// Stacks the parts of one entry from top to bottom: trace, body, proposal cards, the stopped line
// and the actions. Messages marked as client events take no place in the drawn transcript.
std::optional<vorn::AnyElement> ChatPanel::render_column(std::size_t index, Message const& message, vorn::Window& window,
                                                         vorn::Context<ChatPanel>& cx)
{
    if (message.client_event) {
        return std::nullopt;
    }
    std::vector<vorn::AnyElement> parts;
    bool const has_content = !message.text.empty() || !message.proposals.empty();
    // The message streaming last shows the turn's live trace above it, where its finished trace
    // will stand, so that the answer does not move down when it completes.
    std::optional<std::size_t> owner = index;
    reasoning::Reasoning const* trace = message.reasoning ? &*message.reasoning : nullptr;
    // True only for the message that the newest stream of the current answer writes to, and only
    // while that stream is live. An earlier message of the same turn keeps its own trace.
    bool const latest = transcript_->answer() && !transcript_->answer()->streams.empty() && transcript_->answer()->streams.back().index == index && transcript_->answer()->streams.back().live;
    // The live trace replaces the message's own when there is none yet, or when the live one
    // already holds something. If the message has a trace and the live one is still empty, the
    // message's stays, so it does not vanish for a moment. A live trace belongs to no finished
    // message, hence the empty owner.
    if (latest && (trace == nullptr || transcript_->answer()->reasoning.holds_anything())) {
        owner = std::nullopt;
        trace = &transcript_->answer()->reasoning;
    }
    if (trace != nullptr) {
        if (auto drawn = reasoning::view::render_reasoning(owner, *trace, has_content, streaming(index), trace_actions(cx), window, cx)) {
            parts.push_back(std::move(*drawn));
        }
    }
    std::optional<vorn::AnyElement> body;
    // The body is skipped only when the text is empty and there are proposals, whose cards then
    // stand for the answer. With neither text nor proposals it is still rendered, so the column
    // below never ends up without a child.
    if (!(message.text.empty() && !message.proposals.empty())) {
        body = render_message(index, message, window, cx);
    }
    std::optional<vorn::AnyElement> cards;
    if (!message.proposals.empty()) {
        std::optional<std::uint32_t> open_page = links_->page_number();
        proposals::view::Context const context{transcript_->messages(), transcript_->attempts(), open_page, card_actions(cx)};
        cards = proposals::view::render_proposals(index, message.proposals, context, window, cx);
    }
    std::optional<vorn::AnyElement> stopped;
    // Stands below whatever text and cards arrived before the answer was stopped, and does not
    // replace them.
    if (message.stopped) {
        stopped = vorn::into_any_element(vorn::div()
                                             .id(named("chat-stopped", index))
                                             .text_color(theme::ActiveTheme::theme(cx).palette().text_secondary)
                                             .child("Stopped"));
    }
    auto actions = render_answer_actions(index, message, cx);
    // A body on its own is returned as it is, without a column around it.
    if (parts.empty() && !cards && !stopped && !actions && body) {
        return body;
    }
    vorn::Div column = vorn::div().flex().flex_col().gap(rems(0.5f));
    for (auto& part : parts) {
        column = std::move(column).child(std::move(part));
    }
    // The order of this list is the order on screen. Pointers are used so that the elements can be
    // moved out of the optionals, and absent parts are skipped and leave no gap.
    for (auto* part : {&body, &cards, &stopped, &actions}) {
        if (*part) {
            column = std::move(column).child(std::move(**part));
        }
    }
    return vorn::into_any_element(std::move(column));
}

}  // namespace workspace::chat
