// How the page options draw themselves every frame: the menu column of rows and page facts, and
// the appearance panel on its left while it is open.

#include <chrono>

#include "theme/theme.h"
#include "ui/context_menu.h"
#include "ui/menu_row.h"
#include "ui/roles.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "vorn/elements/text.h"
#include "workspace/page_options/appearance.h"
#include "workspace/page_options/facts.h"
#include "workspace/page_options/page_options.h"

namespace workspace::page_options {

namespace {

using vorn::px;
using vorn::rems;

vorn::AnyElement divider(theme::Palette const& palette)
{
    return vorn::into_any_element(vorn::div().h(px(1)).m_y(rems(0.25f)).bg(palette.*ui::roles::separator));
}

}  // namespace

// Builds the row in layers: the menu row, then for Appearance a `relative` box with the probe,
// then the target for rows that have one. The target goes on last so that it encloses the probe's
// box as well.
vorn::AnyElement PageOptions::render_row(std::size_t row, vorn::Context<PageOptions>& cx) const
{
    Row const& shown = rows[row];
    util::SharedString const label = util::SharedString::from_static(shown.label);
    // Appearance stays highlighted while its panel is open, even when the arrows have moved on, so
    // two rows can be highlighted at once. An empty `selected` matches no row.
    ui::menu_row::MenuRow menu_row =
        ui::menu_row::MenuRow(vorn::ElementId(util::SharedString("menu-item: " + std::string(shown.label))), label)
            .icon(shown.icon)
            .selected(selected == row || (row == appearance_row && appearance_open))
            .on_click(cx.listener<vorn::ClickEvent>(
                [row](PageOptions& options, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<PageOptions>& cx) {
                    // A click and the keyboard's choice both end in `choose`, so a row behaves the
                    // same either way. The handler keeps the row's index and not a reference to
                    // the row.
                    options.choose(row, window, cx);
                }));
    if (row == appearance_row) {
        menu_row = std::move(menu_row).expanded(appearance_open);
    }
    // This row is a checkbox to assistive technology. `minimal` is the value from when the menu
    // opened; choosing the row closes the menu, so the check mark does not have to follow the
    // change.
    if (row == minimal_row) {
        menu_row = std::move(menu_row).role(vorn::A11yRole::CheckBox).checked(minimal);
    }
    vorn::AnyElement element = vorn::into_any_element(std::move(menu_row));
    // `appearance::render` looks up the name "appearance-row"; under another name the panel would
    // stay level with the menu's top.
    if (row == appearance_row) {
        // The panel lines itself up with this row.
        element = vorn::into_any_element(vorn::div().relative().child(std::move(element)).child(anchors.probe("appearance-row")));
    }
    // Share, Writing record and Duplicate have an empty target and are returned without this
    // wrapper.
    if (!shown.target.empty()) {
        ui::vael_target::VaelTarget target =
            ui::vael_target::VaelTarget(shown.target, std::move(element)).label(util::SharedString::from_static(shown.description));
        if (row == appearance_row) {
            target = std::move(target).on(appearance_open);
        }
        element = vorn::into_any_element(std::move(target));
    }
    return element;
}

// The word count and the editor's name stay as they were at opening, but the age is worked out
// from the clock on each draw. "just now" can therefore become "1 minute ago" while the menu is
// open, once something makes it redraw.
vorn::AnyElement PageOptions::render_facts(vorn::App& app) const
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    auto const line = [](std::string text) { return vorn::div().child(util::SharedString(std::move(text))); };
    return vorn::into_any_element(ui::type_style(vorn::div(), theme::type_scale::small, theme)
                                      .id("page-facts")
                                      .flex()
                                      .flex_col()
                                      .gap(rems(0.25f))
                                      .p(rems(0.5f))
                                      .text_color(theme.palette().*ui::roles::text_secondary)
                                      .child(line(facts::word_count(word_count)))
                                      .child(line(facts::edited_by(edited_by)))
                                      .child(line(facts::age(std::chrono::system_clock::now(), edited_at, facts::local_offset(app)))));
}

// Puts the column and, when open, the panel under one root, which holds the key context, the
// action handlers and the press handling for both.
vorn::AnyElement PageOptions::render(vorn::Window& window, vorn::Context<PageOptions>& cx)
{
    theme::Palette const& palette = theme::ActiveTheme::theme(cx).palette();
    // The probe measures the column and not the root, since the panel's offset is counted from the
    // column's top.
    vorn::Div column = ui::context_menu::menu_surface(cx)
                           .id("page-options-menu")
                           .relative()
                           .w(rems(14.0f))
                           .role(vorn::A11yRole::Menu)
                           .aria_label(util::SharedString::from_static("Editor options"))
                           // The menu holds the focus rather than the popup around it: the popup
                           // has no node, and assistive technology would hear the whole window and
                           // never the row the arrows reach. The popup's key context still wraps it.
                           .track_focus(focus_handle_)
                           .child(anchors.probe("page-options-menu"));
    // Rows 0 to 5 form the first group, and the two rows after it are placed by name. A new
    // command therefore goes before Appearance in `rows`, with `appearance_row` and `minimal_row`
    // raised by one and a case added in `action_of`.
    for (std::size_t row = 0; row < appearance_row; ++row) {
        column = std::move(column).child(render_row(row, cx));
    }
    column = std::move(column)
                 .child(divider(palette))
                 .child(render_row(appearance_row, cx))
                 .child(divider(palette))
                 .child(render_row(minimal_row, cx))
                 .child(divider(palette))
                 .child(render_facts(cx));

    using namespace ui::context_menu;
    // The reversed row puts the first child, the column, on the right and the panel to its left.
    // `items_start` lines up their tops, which the panel's top margin depends on.
    vorn::Div root = vorn::div()
                         .id("page-options")
                         .key_context("ContextMenu")
                         .flex()
                         .flex_row_reverse()
                         .items_start()
                         .child(std::move(column));
    // Added after the column, because the reversed order would otherwise place the panel on the
    // right.
    if (appearance_open) {
        root = std::move(root).child(appearance::render(*this, window, cx));
    }
    // The handlers sit on the root, above the column that tracks the focus, so the menu actions
    // reach them as they travel up from the focused column.
    return vorn::into_any_element(
        std::move(root)
            .on_action<SelectNextItem>(cx.listener<SelectNextItem>(
                [](PageOptions& o, SelectNextItem const&, vorn::Window&, vorn::Context<PageOptions>& cx) { o.select_next(cx); }))
            .on_action<SelectPreviousItem>(cx.listener<SelectPreviousItem>(
                [](PageOptions& o, SelectPreviousItem const&, vorn::Window&, vorn::Context<PageOptions>& cx) { o.select_previous(cx); }))
            .on_action<ChooseItem>(cx.listener<ChooseItem>(
                [](PageOptions& o, ChooseItem const&, vorn::Window& window, vorn::Context<PageOptions>& cx) {
                    // Does nothing until a row has been selected.
                    o.choose_selected(window, cx);
                }))
            .on_action<DismissMenu>(cx.listener<DismissMenu>(
                [](PageOptions& o, DismissMenu const&, vorn::Window& window, vorn::Context<PageOptions>& cx) { o.dismiss(window, cx); }))
            .on_mouse_down_out(cx.listener<vorn::MouseDownEvent>(
                [](PageOptions& o, vorn::MouseDownEvent const& event, vorn::Window& window, vorn::Context<PageOptions>& cx) {
                    // An open list can reach beyond the root's area, so a press on it may arrive
                    // here as well; `pressed_outside` sorts those out by the list's bounds.
                    o.pressed_outside(event, window, cx);
                }))
            // Presses on the menu stay with it: nothing beneath reacts to them.
            .on_mouse_down(vorn::MouseButton::left(), [](vorn::MouseDownEvent const&, vorn::Window&, vorn::App& app) { app.stop_propagation(); }));
}

}  // namespace workspace::page_options
