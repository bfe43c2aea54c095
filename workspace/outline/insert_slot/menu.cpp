// The insert menu: "Write blank", the continue entry and "Cancel", and what "Write blank" does.

#include "theme/theme.h"
#include "ui/tooltip.h"
#include "ui/type_styled.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/outline/insert_slot.h"
#include "workspace/outline/links.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/saves.h"
#include "workspace/outline/scene_list.h"
#include "workspace/outline/view.h"

namespace workspace::outline {

using vorn::rems;

namespace menu_rows {

// The bare look of a menu row: a title over a line of explanation, with no focus, click or hover
// behaviour. That is added by `pressable`, so a row that can't be used is simply left without it.
// The three texts go through `from_static`, so they must be literals or constants, not strings
// built for the call.
vorn::Div entry(std::string_view id, std::string_view title, std::string_view line, view::Colours const& colours, theme::Theme const& theme)
{
    return vorn::div()
        .id(util::SharedString::from_static(id))
        .role(vorn::A11yRole::Button)
        .flex()
        .flex_col()
        .gap(rems(0.125f))
        .p_x(rems(0.5f))
        .p_y(rems(0.375f))
        .rounded(rems(0.5f))
        .child(ui::type_style(vorn::div(), theme::type_scale::body_medium, theme).text_color(colours.text).child(util::SharedString::from_static(title)))
        .child(ui::type_style(vorn::div(), theme::type_scale::small, theme)
                   .text_color(colours.text_secondary)
                   .child(util::SharedString::from_static(line)));
}

// Makes a row answer to pointer and keyboard: the outline's common pressed look, the given focus
// handle, and the focus ring's colour at 12 percent as background while focused.
vorn::Div pressable(vorn::Div row, vorn::FocusHandle const& focus, view::Colours const& colours)
{
    return view::pressable(std::move(row), colours)
        .track_focus(focus)
        .focus([ring = colours.focus_ring](vorn::StyleRefinement s) {
            s.background = vorn::solid_background(ring.opacity(0.12f));
            return s;
        });
}

}  // namespace menu_rows

// Draws the three choices inside the shared band. Each row takes the handle made for it in
// `open_insert`, which is how the focus set there lands on "Write blank".
vorn::AnyElement Outline::render_menu(insert_slot::menu::MenuFocus const& focus, bool first, vorn::Window&, vorn::Context<Outline>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    view::Colours const colours = view::colours(theme.palette());
    // Worked out at each draw, so the continue row changes when a redraw finds the story far
    // enough along. `open_continue` tests the same threshold again on the click.
    bool const ready = readiness(cx) >= enough_story;

    auto blank = menu_rows::pressable(menu_rows::entry("Write blank", "Write blank", "Type your own scene", colours, theme), focus.blank, colours)
                     .aria_label(util::SharedString::from_static("Write blank"))
                     .on_click(cx.listener<vorn::ClickEvent>(
                         [](Outline& outline, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<Outline>& cx) { outline.write_blank(window, cx); }));
    auto continuing = menu_rows::entry("Continue from here", "Plan scenes that continue from here",
                                       ready ? "Orlith picks up the next beats" : needs_context, colours, theme)
                          .aria_label(util::SharedString::from_static("Continue from here"));
    // Only a ready row gets its focus handle and click handler. Otherwise `continue_here` is
    // tracked by no element, and the row gives the reason both in its second line and as a
    // tooltip.
    if (ready) {
        continuing = menu_rows::pressable(std::move(continuing), focus.continue_here, colours)
                         .on_click(cx.listener<vorn::ClickEvent>([](Outline& outline, vorn::ClickEvent const&, vorn::Window& window,
                                                                    vorn::Context<Outline>& cx) { outline.open_continue(window, cx); }));
    } else {
        continuing = std::move(continuing).tooltip(ui::tooltip::tooltip(util::SharedString::from_static(needs_context)));
    }
    // Built without `entry`, since it has no second line, but passed through the same `pressable`
    // so that it focuses and highlights like the other rows.
    auto cancel = menu_rows::pressable(vorn::div()
                                           .id("insert-cancel")
                                           .role(vorn::A11yRole::Button)
                                           .aria_label(util::SharedString::from_static("Cancel"))
                                           .p_x(rems(0.5f))
                                           .p_y(rems(0.25f))
                                           .rounded(rems(0.5f))
                                           .child(ui::type_style(vorn::div(), theme::type_scale::body, theme)
                                                      .text_color(colours.text_secondary)
                                                      .child(util::SharedString::from_static("Cancel"))),
                                       focus.cancel, colours)
                      .on_click(cx.listener<vorn::ClickEvent>(
                          [](Outline& outline, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<Outline>& cx) { outline.close_insert(window, cx); }));

    std::vector<vorn::AnyElement> children;
    children.push_back(vorn::into_any_element(
        vorn::div()
            .flex()
            .flex_col()
            .gap(rems(0.125f))
            .child(std::move(blank))
            .child(first_target(first, "editor.outline.continue", "Plan scenes that continue from here", vorn::into_any_element(std::move(continuing))))));
    children.push_back(vorn::into_any_element(vorn::div().flex().flex_row().justify_end().child(std::move(cancel))));
    return render_band("Add scene", std::move(children), cx);
}

// Adds an empty scene after the slot's anchor, hands its number to the saves and closes the slot.
// If no scene is added, nothing is handed over and the slot isn't closed here; the focus goes to
// the links in both cases.
void Outline::write_blank(vorn::Window& window, vorn::Context<Outline>& cx)
{
    if (!insert_->is_open()) {
        return;
    }
    // `at()` may be read only while the slot is open, so the scene is added before `close()`. The
    // slot is closed directly and not through `close_insert`, because the focus is moved below on
    // either path.
    if (auto const number = scenes_->add_blank(insert_->at())) {
        saves_->add_blank(*number);
        insert_->close();
        cx.notify();
    }
    window.input()->focus(links_->focus(), cx);
}

}  // namespace workspace::outline
