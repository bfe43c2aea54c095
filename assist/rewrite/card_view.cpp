// How a Rewrite card draws itself, every frame: the selected version with the words it added
// marked, its notices and problem, and the footer of refinement, version tabs and actions. The
// companion points at the card, its suggestion and its Apply and Delete through their targets.

#include <fmt/format.h>

#include "assist/result_card/frame.h"
#include "assist/result_card/roles.h"
#include "assist/rewrite/card.h"
#include "assist/text_changes/text_changes.h"
#include "theme/theme.h"
#include "ui/icon_button.h"
#include "ui/tool_button.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "util/overloaded.h"
#include "vorn/elements/div.h"
#include "vorn/elements/styled_text.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace assist::rewrite::card {

namespace roles = result_card::roles;
using ui::icon::IconName;
using ui::icon_button::IconButton;
using vorn::rems;

namespace view {

// One paragraph of a version: the words the rewrite added in the inserted-text colour.
vorn::AnyElement marked(text_changes::MarkedParagraph const& paragraph, theme::Theme const& theme)
{
    vorn::Font const font = theme.font(theme::type_scale::body);
    float const tracking = theme::type_scale::body.tracking;
    // The runs lie end to end and together cover the text, `at` being where the next one starts.
    // With 20 units of text and marks 5 to 9 and 14 to 20, the lengths are 5, 4, 5 and 6, plain
    // and inserted in turn.
    std::vector<vorn::TextRun> runs;
    std::size_t at = 0;
    auto run = [&](std::size_t to, vorn::Hsla colour) {
        // An empty stretch adds no run, as when a mark starts the paragraph or two marks touch.
        // The marks have to come in ascending order, because an end at or before `at` is skipped.
        if (to > at) {
            runs.push_back(vorn::TextRun{to - at, font, colour, std::nullopt, std::nullopt, std::nullopt, tracking});
            at = to;
        }
    };
    for (auto const& [start, end] : paragraph.marks) {
        run(start, roles::primary_text(theme));
        run(end, roles::inserted_text(theme));
    }
    // Colours what follows the last mark, or the whole paragraph when it has no marks.
    run(paragraph.text.size(), roles::primary_text(theme));
    return vorn::into_any_element(ui::type_style(vorn::div(), theme::type_scale::body, theme)
                                      .child(vorn::StyledText(util::SharedString(paragraph.text)).with_runs(std::move(runs))));
}

// Used for problems, and so given the alert role, which lets a screen reader announce the text
// when it appears. The waiting line goes through `result_card::status` instead.
vorn::AnyElement status_text(std::string_view id, util::SharedString text, theme::Theme const& theme)
{
    return vorn::into_any_element(ui::type_style(vorn::div(), theme::type_scale::body, theme)
                                      .id(vorn::ElementId(util::SharedString(id)))
                                      .role(vorn::A11yRole::Alert)
                                      .text_color(roles::status_text(theme))
                                      .child(std::move(text)));
}

}  // namespace view

// Gives the visible heading and, with "rewrite" after it, the second label handed to the frame, so
// an instruction card is called "Instruct" and "Instruct rewrite".
util::SharedString RewriteCard::title() const
{
    return std::visit(util::Overloaded{
                          [](asks::Preset const& preset) { return util::SharedString(label(preset.rewrite)); },
                          [](asks::Instruction const&) { return util::SharedString(std::string_view("Instruct")); },
                      },
                      ask_);
}

// The body has two forms. Without a version it shows the problem, or failing that the waiting
// line; with one it shows the version, then its notices, then the problem, so a failed
// regeneration does not hide the text the writer already has.
vorn::AnyElement RewriteCard::body(vorn::Window&, vorn::Context<RewriteCard>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    if (!has_selected()) {
        if (problem_) {
            return view::status_text("rewrite-status", *problem_, theme);
        }
        return result_card::status("rewrite-status", util::SharedString(std::string_view("Rewriting\xE2\x80\xA6")), cx);
    }
    Version const& version = versions_[selected_];
    vorn::Div shown = vorn::div().id("rewrite-version").flex().flex_col().gap(rems(0.75f));
    // The comparison is made with the passage as read when the card opened, not with the previous
    // version. The marks of a refined version therefore still show what differs from the writer's
    // own words.
    for (text_changes::MarkedParagraph const& paragraph : text_changes::paragraphs(text_changes::changes(text_, version.text))) {
        shown = std::move(shown).child(view::marked(paragraph, theme));
    }
    vorn::Div column = vorn::div().flex().flex_col().gap(rems(0.75f)).child(std::move(shown));
    if (!version.warnings.empty()) {
        vorn::Div notices = ui::type_style(vorn::div(), theme::type_scale::body, theme)
                                .id("rewrite-notices")
                                .flex()
                                .flex_col()
                                .gap(rems(0.25f))
                                .text_color(roles::status_text(theme));
        // The index goes into the id because two notices may have the same words, and their
        // elements still need ids of their own.
        for (std::size_t i = 0; i < version.warnings.size(); ++i) {
            notices = std::move(notices).child(vorn::div()
                                                   .id(vorn::ElementId::named_integer("rewrite-notice", i))
                                                   .child(util::SharedString(fmt::format("\xE2\x80\xA2 {}", version.warnings[i]))));
        }
        column = std::move(column).child(std::move(notices));
    }
    if (problem_) {
        column = std::move(column).child(view::status_text("rewrite-problem", *problem_, theme));
    }
    return vorn::into_any_element(std::move(column));
}

std::optional<vorn::AnyElement> RewriteCard::footer(vorn::Window& window, vorn::Context<RewriteCard>& cx)
{
    // While the first request runs there is nothing to act on, so there is no footer. A problem
    // brings it up even with no versions, because Regenerate is the way to try again.
    if (versions_.empty() && !problem_) {
        return std::nullopt;
    }
    bool const ready = selected_ready();
    // The open field takes the place of the whole row of tabs and actions. It is enabled under the
    // same condition that `follow_up_event` checks, a selected version and no request of any kind,
    // which is stricter than `ready`.
    if (cx.read_entity(follow_up_).is_open()) {
        return result_card::footer_arrival("result-card-follow-up",
                                           result_card::follow_up_field(follow_up_, !generating_ && has_selected(), window, cx), cx);
    }
    bool const dark = theme::ActiveTheme::theme(cx).is_dark;
    vorn::Div row = vorn::div()
                        .flex()
                        .flex_row()
                        .items_center()
                        .gap(rems(0.5f))
                        .mt(rems(1.0f))
                        .min_h(rems(2.25f))
                        .child(result_card::opener_button(follow_up_, ready, window, cx));
    // A single version needs no tabs. The label is the version's own number while the click
    // selects by index: after deleting the second of 1, 2 and 3 the tabs read 1 and 3, and
    // pressing 3 selects index 1.
    if (versions_.size() >= 2) {
        vorn::Div tabs = vorn::div().id("rewrite-versions").flex().flex_row().items_center();
        for (std::size_t i = 0; i < versions_.size(); ++i) {
            ui::tool_button::ToolButton tab(vorn::ElementId::named_integer("version", i),
                                            util::SharedString(fmt::format("{}", versions_[i].number)));
            tab.selected = i == selected_;
            tab.dark = dark;
            // The index is captured by value, since the click comes after the loop has ended.
            // `select` checks it against the list as it is by then.
            tab.on_click = result_card::on_card(cx, [i](RewriteCard& card, vorn::Window&, auto& cx) { card.select(i, cx); });
            tabs = std::move(tabs).child(std::move(tab).render(window, cx));
        }
        row = std::move(row).child(std::move(tabs));
    }
    // Builds the small buttons of the action group alike, with one text serving as both label and
    // tooltip. It draws with this frame's window and context by reference, so it must not outlive
    // this call.
    auto icon_button = [&](std::string_view id, std::string_view label, IconName icon, bool disabled, ui::press::ClickHandler click) {
        IconButton button(vorn::ElementId(util::SharedString(id)), util::SharedString(label), icon);
        button.size = ui::ControlSize::Tiny;
        button.icon_size = 0.875f;
        button.tooltip = util::SharedString(label);
        button.disabled = disabled;
        button.dark = dark;
        button.on_click = std::move(click);
        return std::move(button).render(window, cx);
    };
    // The bounds for "Add versions" agree with `more_versions`, which has no room left at three.
    // With an empty list the button is off and Regenerate asks for the first version instead.
    std::size_t const count = versions_.size();
    vorn::Div actions =
        vorn::div()
            .id("rewrite-actions")
            .role(vorn::A11yRole::Group)
            .aria_label(util::SharedString(std::string_view("Rewrite card actions")))
            .flex()
            .flex_row()
            .items_center()
            .child(icon_button("regenerate", "Regenerate", IconName::Regenerate, generating_.has_value(),
                               result_card::on_card(cx, [](RewriteCard& card, vorn::Window&, auto& cx) { card.regenerate(cx); })))
            .child(icon_button("add-versions", "Add versions", IconName::AddVersions,
                               generating_.has_value() || count < 1 || count > 2,
                               result_card::on_card(cx, [](RewriteCard& card, vorn::Window&, auto& cx) { card.add_versions(cx); })))
            .child(ui::vael_target::VaelTarget(
                       "editor.rewrite.discard",
                       icon_button("delete", "Delete", IconName::Delete, false,
                                   result_card::on_card(cx, [](RewriteCard& card, vorn::Window&, auto& cx) { card.delete_selected(cx); })))
                       .label(util::SharedString(std::string_view("Delete Rewrite suggestion"))));
    ui::tool_button::ToolButton apply(vorn::ElementId("apply"), util::SharedString(std::string_view("Apply")));
    // This is what keeps a version from being applied while it is being rewritten, as `apply`
    // itself checks only that one is selected. It stays enabled while further versions are on
    // their way.
    apply.disabled = !ready;
    apply.dark = dark;
    apply.on_click = result_card::on_card(cx, [](RewriteCard& card, vorn::Window& window, auto& cx) { card.apply(window, cx); });
    // The automatic left margin takes up the free width, so the actions and Apply sit at the far
    // end of the row whether or not there are tabs.
    vorn::Div group = vorn::div()
                          .ml(vorn::auto_())
                          .flex()
                          .flex_row()
                          .items_center()
                          .gap(rems(0.375f))
                          .child(std::move(actions))
                          .child(ui::vael_target::VaelTarget("editor.rewrite.apply", std::move(apply).render(window, cx))
                                     .label(util::SharedString(std::string_view("Apply Rewrite suggestion"))));
    row = std::move(row).child(std::move(group));
    return result_card::footer_arrival("result-card-footer", vorn::into_any_element(std::move(row)), cx);
}

// Puts the pieces together from the inside out: the body in its target, the frame around body and
// footer, the handling of outside presses around the frame, and the panel's target around it all.
// Click handlers reach the card through `on_card` or a weak handle.
vorn::AnyElement RewriteCard::render(vorn::Window& window, vorn::Context<RewriteCard>& cx)
{
    IconButton toggle = result_card::collapse_toggle(
        collapsed_, result_card::on_card(cx, [](RewriteCard& card, vorn::Window&, auto& cx) { card.toggle_collapsed(cx); }), cx);

    util::SharedString const heading = title();
    // The target's name follows the request, so the same area is the generating one while a
    // request runs, even with an older version still on show, and the preview once it has ended.
    vorn::AnyElement shown_body = vorn::into_any_element(
        ui::vael_target::VaelTarget(generating_ ? "editor.rewrite.generating" : "editor.rewrite.preview", body(window, cx))
            .label(util::SharedString(std::string_view("Rewrite suggestion"))));
    // The parts are given by position, so their order has to follow the members of `FrameParts`.
    // The footer may be empty.
    result_card::FrameParts parts{"rewrite-card",
                                  footer(window, cx),
                                  std::move(shown_body),
                                  heading,
                                  util::SharedString(fmt::format("{} rewrite", heading.view())),
                                  std::move(toggle),
                                  collapsed_};
    // The scroll handle is a member of the card, so the scroll position outlasts the elements,
    // which are built anew for each frame. The press handler below holds the card weakly, because
    // a strong handle there would be a second owner beside the editor.
    vorn::AnyElement card = result_card::frame(std::move(parts), scroll_, window, cx);
    // A press anywhere outside the card closes it, leaving the passage as it was.
    vorn::AnyElement closing = result_card::closed_by_press_outside(std::move(card), [weak = cx.weak_entity()](vorn::App& app) {
        (void)weak.update(app, [](RewriteCard& card, vorn::Context<RewriteCard>& cx) { card.close(cx); });
    });
    return vorn::into_any_element(
        ui::vael_target::VaelTarget("editor.rewrite.panel", std::move(closing)).label(util::SharedString(std::string_view("Rewrite card"))));
}

}  // namespace assist::rewrite::card
