// The checks' toolbar beside the page and the panel it opens: the score, the last run's problem
// and one row per check.

#include <fmt/format.h>

#include "assist/checks/checks.h"
#include "assist/checks/looks.h"
#include "theme/theme.h"
#include "ui/context_menu.h"
#include "ui/icon_button.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "vorn/app/context.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace assist::checks {


// Builds the elements from the current state of `Checks`: `render` makes the toolbar and, while
// `open_` is set, adds the result of `render_panel`, which in turn calls `render_check` for each
// entry of the catalog. Control comes back through listeners, which end in `set_open` or `start`.
// A row finds its status by looking its category up in `outcomes_`, while `running_` decides
// whether it can be pressed and `notice_` whether an alert stands above the rows.
vorn::AnyElement Checks::render(vorn::Window& window, vorn::Context<Checks>& cx)
{
    auto button = ui::icon_button::IconButton("checks", "Checks", ui::icon::IconName::Checks);
    button.icon_size = 1.5f;
    button.toggled = open_;
    // The focus handle is captured by value, so the listener holds its own copy when the click
    // arrives after this call has returned.
    button.on_click = cx.listener<vorn::ClickEvent>(
        [focus = toolbar_focus_](Checks& checks, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<Checks>& cx) {
            // `open_` still has its value from before the click, so focus moves only when the
            // panel is about to open. With focus on the toolbar, an Escape pressed next reaches
            // the key handler below; closing by the button leaves focus where it is.
            if (!checks.open_) {
                if (auto* input = window.input()) {
                    input->focus(focus, cx);
                }
            }
            // Has to follow the test above, which reads the old state.
            checks.set_open(!checks.open_, cx);
        });
    auto tools = ui::context_menu::menu_surface(cx)
                     .id("assistant-tools")
                     .role(vorn::A11yRole::Group)
                     .aria_label("Assistant tools")
                     .flex()
                     .flex_col()
                     .items_center()
                     .p(vorn::rems(0.25f))
                     .gap(vorn::rems(0.125f))
                     .rounded(vorn::rems(0.75f))
                     .child(ui::vael_target::VaelTarget("editor.checks", std::move(button).render(window, cx)).label("Run editorial checks").on(open_));
    // Button and panel share this one element, so a press on the button is not a press outside:
    // the button's own click closes the panel, without the outside handler closing it first and
    // the click opening it again.
    auto toolbar = vorn::div()
                       .id("assistant-toolbar")
                       .track_focus(toolbar_focus_)
                       .flex()
                       .flex_row()
                       .items_start()
                       .gap(vorn::rems(0.5f))
                       .on_key_down(cx.listener<vorn::KeyDownEvent>(
                           [](Checks& checks, vorn::KeyDownEvent const& event, vorn::Window&, vorn::Context<Checks>& cx) {
                               // Escape is consumed only while the panel is open; otherwise the
                               // key goes on to whatever else handles it.
                               if (checks.open_ && event.keystroke.key == "escape") {
                                   checks.set_open(false, cx);
                                   cx->stop_propagation();
                               }
                           }));
    // The outside-press listener exists only while there is a panel to close, so presses elsewhere
    // on a closed toolbar cost nothing.
    if (open_) {
        toolbar = std::move(toolbar)
                      .on_mouse_down_out(cx.listener<vorn::MouseDownEvent>(
                          [](Checks& checks, vorn::MouseDownEvent const& event, vorn::Window&, vorn::Context<Checks>& cx) {
                              // A press that lands on an issue keeps the panel open, so a reader
                              // can go from issue to issue in the page with the results still in
                              // view.
                              if (!checks.presses_issue(event.position, cx)) {
                                  checks.set_open(false, cx);
                              }
                          }))
                      .child(render_panel(window, cx));
    }
    // The tools are added after the panel, which puts the panel to their left in the row; adding
    // them first would swap the two.
    return vorn::into_any_element(std::move(toolbar).child(std::move(tools)));
}

vorn::AnyElement Checks::render_panel(vorn::Window&, vorn::Context<Checks>& cx)
{
    auto const& theme = theme::ActiveTheme::theme(cx);
    auto const& palette = theme.palette();
    // Empty when no score can be given. That shows as "--", an empty bar and a label of its own,
    // so a page not fully analyzed is not taken for one that scored zero.
    auto const shown = score();
    auto const label = shown ? util::SharedString(fmt::format("{} out of 100", *shown))
                             : util::SharedString::from_static("Writing quality not fully analyzed");
    // The label carries the whole phrase, since the number and the muted "/ 100" are separate
    // pieces of text.
    auto score_element = vorn::div()
                             .id("writing-quality")
                             .role(vorn::A11yRole::Label)
                             .aria_label(label)
                             .flex()
                             .flex_row()
                             .items_baseline()
                             .flex_none()
                             .child(shown ? util::SharedString(fmt::format("{}", *shown)) : util::SharedString::from_static("--"))
                             .child(ui::type_style(vorn::div().ml(vorn::rems(0.25f)).text_color(palette.text_muted), looks::small, theme).child("/ 100"));
    // The inner bar's width is the score as a fraction of the track: 71 gives 0.71, and no score
    // gives 0. The cast to float comes before the division, which in integers would give 0 for
    // every score below 100.
    auto quality = vorn::div()
                       .flex()
                       .flex_col()
                       .gap(vorn::rems(0.75f))
                       .p_x(vorn::rems(0.25f))
                       .child(vorn::div()
                                  .flex()
                                  .flex_row()
                                  .items_center()
                                  .justify_between()
                                  .gap(vorn::rems(1.0f))
                                  .child(ui::type_style(vorn::div().text_color(palette.text_secondary), looks::body, theme).child("Writing quality"))
                                  .child(std::move(score_element)))
                       .child(vorn::div()
                                  .h(vorn::px(7))
                                  .rounded_full()
                                  .overflow_hidden()
                                  .bg(palette.surface_muted)
                                  .child(vorn::div()
                                             .h_full()
                                             .w(vorn::relative(static_cast<float>(shown.value_or(0)) / 100.0f))
                                             .rounded_full()
                                             .bg(palette.success)));
    // The rows take the height left under the heading, score and notice, and scroll within it. The
    // zero minimum height lets the list shrink below its content; without it the rows could push
    // past the panel's fixed height. The negative side margin takes back part of the surface's
    // padding, 0.5 of 0.75 rem, so rows run wider than the text above.
    auto rows = vorn::div()
                    .id("suggested-checks")
                    .role(vorn::A11yRole::List)
                    .aria_label("Suggested checks")
                    .flex()
                    .flex_col()
                    .flex_1()
                    .min_h(vorn::px(0))
                    .overflow_y_scroll()
                    .m_x(vorn::rems(-0.5f))
                    .p_y(vorn::rems(0.25f));
    for (auto const check : catalog::all) {
        rows = std::move(rows).child(render_check(check, cx));
    }
    // Width and height are fixed, so the panel keeps its size when a notice appears and the list
    // gives up the space. The surface occludes what lies beneath it and stops left presses from
    // travelling on to its ancestors.
    auto surface = ui::context_menu::menu_surface(cx)
                       .id("checks-panel")
                       .role(vorn::A11yRole::Group)
                       .aria_label("Checks")
                       .flex()
                       .flex_col()
                       .w(vorn::px(356))
                       .h(vorn::px(403))
                       .p(vorn::rems(0.75f))
                       .overflow_hidden()
                       .text_color(palette.text)
                       .occlude()
                       .on_mouse_down(vorn::MouseButton::left(), [](vorn::MouseDownEvent const&, vorn::Window&, vorn::App& app) { app.stop_propagation(); })
                       .child(ui::type_style(vorn::div().pr(vorn::rems(0.25f)).pb(vorn::rems(0.25f)).pl(vorn::rems(0.25f)), looks::title, theme).child("Checks"))
                       .child(std::move(quality));
    // Added between the score and the rows, as children are laid out in the order they are added.
    // The alert role and label give the notice to assistive technology as well as to the eye.
    if (notice_) {
        auto block = ui::type_style(vorn::div()
                                        .id("checks-error")
                                        .role(vorn::A11yRole::Alert)
                                        .aria_label(*notice_)
                                        .border_1()
                                        .border_color(palette.border)
                                        .rounded(vorn::rems(0.75f))
                                        .p_y(vorn::rems(0.5f))
                                        .p_x(vorn::rems(0.75f))
                                        .mt(vorn::rems(0.25f))
                                        .mr(vorn::rems(0.25f))
                                        .ml(vorn::rems(0.25f))
                                        .bg(palette.danger_soft)
                                        .text_color(looks::marker(catalog::Check::CriticalMistakes, palette)),
                                    looks::small, theme)
                         .child(*notice_);
        surface = std::move(surface).child(ui::vael_target::VaelTarget("editor.checks.error", std::move(block)).label("Writing check could not finish"));
    }
    surface = std::move(surface).child(std::move(rows));
    return vorn::into_any_element(ui::vael_target::VaelTarget("editor.checks.panel", std::move(surface)).label("Editorial checks and results"));
}

vorn::AnyElement Checks::render_check(catalog::Check check, vorn::Context<Checks>& cx)
{
    auto const& theme = theme::ActiveTheme::theme(cx);
    auto const& palette = theme.palette();
    // A linear search by category; `outcomes_` may hold no entry for this one, which leaves
    // `status` empty.
    auto const found = std::ranges::find(outcomes_, check, &outcomes::Outcome::check);
    auto const status = found == outcomes_.end() ? std::nullopt : std::optional(found->status);
    // Partial, failed and skipped all offer a retry; a check with no outcome keeps its plain
    // label, as there is nothing to repeat.
    bool const retry = status && *status != outcomes::Status::Completed;
    auto const label = retry ? util::SharedString(fmt::format("Retry: {}", check.label())) : util::SharedString(std::string(check.label()));
    // The label cell can shrink to nothing and ends in an ellipsis, while the status text beside
    // it does not shrink, so a long name is cut before the status is.
    auto pressable = ui::type_style(vorn::div()
                                        .id(vorn::ElementId(check.wire()))
                                        .role(vorn::A11yRole::Button)
                                        .aria_label(label)
                                        .flex()
                                        .flex_row()
                                        .items_center()
                                        .gap(vorn::rems(0.5f))
                                        .h(vorn::rems(2.25f))
                                        .p_x(vorn::rems(0.75f))
                                        .rounded(vorn::rems(0.5f))
                                        .flex_1()
                                        .min_w(vorn::px(0)),
                                    looks::body, theme)
                         .child(vorn::div().size(vorn::px(7)).rounded_full().bg(looks::marker(check, palette)))
                         .child(vorn::div().min_w(vorn::px(0)).overflow_hidden().whitespace_nowrap().text_ellipsis().child(label));
    // During a run the rows are muted and get no hover, press or click handling, so no row can
    // start a second run over the first.
    if (running_) {
        pressable = std::move(pressable).text_color(palette.text_muted);
    } else {
        pressable = std::move(pressable)
                        .hover([&](vorn::StyleRefinement s) {
                            s.background = vorn::solid_background(palette.item_hover);
                            return s;
                        })
                        .active([&](vorn::StyleRefinement s) {
                            s.background = vorn::solid_background(palette.row_hover);
                            return s;
                        })
                        .cursor_pointer()
                        .on_click(cx.listener<vorn::ClickEvent>(
                            [check](Checks& checks, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Checks>& cx) {
                                // Starts this one category, whether it is a first run or a retry.
                                checks.start({check}, std::nullopt, cx);
                            }));
    }
    // "Not run" stands for a missing outcome, which differs from "skipped", an outcome that a run
    // reported.
    auto const word = status ? util::SharedString(std::string(outcomes::word(*status))) : util::SharedString::from_static("Not run");
    vorn::AnyElement status_text = vorn::into_any_element(
        ui::type_style(vorn::div().pr(vorn::rems(0.75f)).flex_none().text_color(palette.text_muted), looks::small, theme).child(word));
    // The extra target marks a finished spelling and grammar result, so it is withheld while a
    // notice stands or a new run is under way, even if an earlier outcome still says completed. An
    // empty `status` compares unequal to `Completed`.
    if (check == catalog::Check::CriticalMistakes && status == outcomes::Status::Completed && !notice_ && !running_) {
        status_text = vorn::into_any_element(
            ui::vael_target::VaelTarget("editor.checks.result", std::move(status_text)).label("Spelling and grammar check completed"));
    }
    // The status text sits beside the pressable part, not in it, so pressing the word does not
    // start a check.
    return vorn::into_any_element(vorn::div()
                                      .flex()
                                      .flex_row()
                                      .items_center()
                                      .border_b(vorn::px(1))
                                      .border_color(palette.divider)
                                      .child(ui::vael_target::VaelTarget(check.target(), std::move(pressable)).label(util::SharedString(std::string(check.label()))))
                                      .child(std::move(status_text)));
}

}  // namespace assist::checks
