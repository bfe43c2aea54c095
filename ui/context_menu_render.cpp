// How a context menu draws itself every frame: the popup surface, one row per visible entry, and
// the open submenu beside its row.

#include <algorithm>

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/context_menu.h"
#include "ui/focus.h"
#include "ui/icon/icon.h"
#include "ui/roles.h"
#include "ui/type_styled.h"
#include "vorn/elements/anchored.h"
#include "vorn/elements/deferred.h"
#include "vorn/elements/scroll_handle.h"
#include "vorn/elements/text.h"
#include "vorn/window/keyed_state.h"
#include "vorn/window/window.h"

namespace ui::context_menu {

namespace {

using vorn::px;
using vorn::rems;

// The submenu draws above the menus (2) and beside its row.
constexpr std::size_t submenu_priority = 3;
constexpr float popup_margin = 8.0f;

util::SharedString submenu_anchor(std::size_t index) { return util::SharedString(fmt::format("submenu-{}", index)); }

vorn::ElementId row_id(std::size_t index) { return vorn::ElementId(static_cast<std::uint64_t>(index)); }

}  // namespace

vorn::Div menu_surface(vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& palette = theme.palette();
    return type_style(vorn::div(), theme::type_scale::body, theme)
        .flex()
        .flex_col()
        .p(rems(0.25f))
        .gap(rems(0.125f))
        .rounded(rems(0.75f))
        .bg(palette.*roles::popup_background)
        .shadow(roles::popup_shadows(palette));
}

vorn::Div menu_metadata(std::optional<icon::IconName> icon, util::SharedString text, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    vorn::Hsla const muted = theme.palette().*roles::text_muted;
    vorn::Div line = type_style(vorn::div(), theme::type_scale::small, theme)
                         .flex()
                         .flex_row()
                         .items_center()
                         .gap(rems(0.5f))
                         .min_h(rems(1.75f))
                         .p_x(rems(0.5f))
                         .border_l(px(1))
                         .border_r(px(1))
                         .border_color(vorn::transparent_black())
                         .text_color(muted);
    if (icon) {
        line = std::move(line).child(menu_row::slot(icon::Icon{*icon, 0.875f, muted}, 0.875f));
    }
    return std::move(line).child(vorn::div().min_w(px(0)).truncate().child(std::move(text)));
}

vorn::AnyElement ContextMenu::render_item(std::size_t index, Item const& item, bool icons, vorn::Context<ContextMenu>& cx) const
{
    menu_row::Tone tone = item.tone;
    if (tone == menu_row::Tone::Primary && dim_unchecked_ && !item.checked) {
        tone = menu_row::Tone::Secondary;
    }
    menu_row::Leading leading = item.icon ? menu_row::Leading::of(*item.icon) : icons ? menu_row::Leading::blank() : menu_row::Leading::none();
    menu_row::MenuRow row = menu_row::MenuRow(row_id(index), item.label)
                                .selected(item.checked || selected_ == index)
                                .disabled(item.action == nullptr)
                                .inset(item.nested)
                                .tone(tone)
                                .leading_slot(leading)
                                .trailing_slot(item.trailing_icon)
                                .on_click(cx.listener<vorn::ClickEvent>(
                                    [index](ContextMenu& menu, vorn::ClickEvent const&, vorn::Window& window,
                                            vorn::Context<ContextMenu>& cx) { menu.choose(index, window, cx); }));
    if (item.radio || item.check_mark) {
        row = std::move(row).checked(item.checked);
    }
    if (item.description) {
        row = std::move(row).description(*item.description);
    }
    if (item.shortcut) {
        row = std::move(row).trailing_label(*item.shortcut);
    }
    if (item.accessible_label) {
        row = std::move(row).aria_label(*item.accessible_label);
    }
    if (enter_hints_) {
        row = std::move(row).hover_icon(icon::IconName::Enter);
    }
    vorn::AnyElement element = vorn::into_any_element(std::move(row));
    if (item.mark) {
        element = (*item.mark)(std::move(element));
    }
    return element;
}

vorn::AnyElement ContextMenu::render_disclosure(std::size_t index, Disclosure const& disclosure, vorn::Context<ContextMenu>& cx) const
{
    return vorn::into_any_element(
        menu_row::MenuRow(row_id(index), disclosure.label)
            .leading_slot(disclosure.icon ? menu_row::Leading::of(*disclosure.icon) : menu_row::Leading::blank())
            .trailing_icon(disclosure.expanded ? icon::IconName::ChevronDown : icon::IconName::ChevronRight)
            .expanded(disclosure.expanded)
            .selected(selected_ == index)
            .tone(dim_unchecked_ ? menu_row::Tone::Secondary : menu_row::Tone::Primary)
            .on_click(cx.listener<vorn::ClickEvent>([index](ContextMenu& menu, vorn::ClickEvent const&, vorn::Window& window,
                                                            vorn::Context<ContextMenu>& cx) { menu.choose(index, window, cx); })));
}

vorn::AnyElement ContextMenu::render_submenu_item(std::size_t index, Submenu const& submenu, bool icons,
                                                  vorn::Context<ContextMenu>& cx) const
{
    bool const open = submenu_ && submenu_->index == index;
    menu_row::MenuRow row = menu_row::MenuRow(row_id(index), submenu.label)
                                .leading_slot(icons ? menu_row::Leading::blank() : menu_row::Leading::none())
                                .trailing_icon(icon::IconName::ChevronRight)
                                .expanded(open)
                                .selected(open || selected_ == index)
                                .tone(dim_unchecked_ ? menu_row::Tone::Secondary : menu_row::Tone::Primary)
                                .on_click(cx.listener<vorn::ClickEvent>(
                                    [index](ContextMenu& menu, vorn::ClickEvent const&, vorn::Window& window,
                                            vorn::Context<ContextMenu>& cx) { menu.choose(index, window, cx); }));
    if (submenu.value) {
        row = std::move(row).trailing_label(*submenu.value);
    }
    // The row's bounds place the submenu beside it in the next frame.
    return vorn::into_any_element(vorn::div().relative().child(std::move(row)).child(anchors_.probe(submenu_anchor(index))));
}

std::optional<vorn::AnyElement> ContextMenu::render_open_submenu() const
{
    if (!submenu_) {
        return std::nullopt;
    }
    // Until its row has been laid out once there is nowhere to put it.
    std::optional<vorn::Bounds<vorn::Pixels>> row = anchors_.get(std::string_view(submenu_anchor(submenu_->index)));
    if (!row) {
        return std::nullopt;
    }
    return vorn::into_any_element(
        vorn::deferred(vorn::anchored()
                           .anchor(vorn::AnchorCorner::TopLeft)
                           .position({row->right(), row->top()})
                           .snap_to_window_with_margin(vorn::Edges<vorn::Pixels>::all(px(popup_margin)))
                           .child(vorn::div()
                                      .relative()
                                      .child(vorn::AnyView(submenu_->menu))
                                      .child(anchors_.probe("open-submenu"))))
            .with_priority(submenu_priority));
}

namespace {

// Kept for the menu from frame to frame: where it is scrolled, and the selection last shown.
struct Scroll {
    vorn::ScrollHandle handle;
    std::shared_ptr<std::optional<std::size_t>> shown_selection = std::make_shared<std::optional<std::size_t>>();
};

}  // namespace

vorn::AnyElement ContextMenu::render(vorn::Window& window, vorn::Context<ContextMenu>& cx)
{
    bool const icons = has_icons();
    std::vector<bool> const hidden = hidden_rows();
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& palette = theme.palette();

    // The keyboard's row is scrolled into view once each time the selection moves; the pointer's
    // scrolling is left alone in between.
    Scroll scroll = cx.read_entity(window.use_keyed_state<Scroll>(vorn::ElementId("context-menu-scroll"), cx,
                                                                        [](vorn::Window&, vorn::Context<Scroll>&) { return Scroll{}; }));
    if (selected_ != *scroll.shown_selection) {
        *scroll.shown_selection = selected_;
        if (selected_) {
            auto const before = static_cast<std::ptrdiff_t>(*selected_);
            scroll.handle.scroll_to_item(static_cast<std::size_t>(std::count(hidden.begin(), hidden.begin() + before, false)));
        }
    }

    vorn::Div menu = menu_surface(cx)
                         .id("context-menu")
                         .key_context("ContextMenu")
                         .track_focus(focus_handle_)
                         .role(vorn::A11yRole::Menu)
                         .occlude()
                         .min_w(rems(min_width_))
                         // Kept within the window with the popups' margin above and below, so
                         // that every row of a long menu can still be reached.
                         .max_h(px(std::max(0.0f, window.viewport_size().height.value - 2.0f * popup_margin)))
                         .overflow_y_scroll()
                         .track_scroll(scroll.handle);
    if (label_) {
        menu = std::move(menu).aria_label(*label_);
    }
    if (width_) {
        menu = std::move(menu).w(rems(*width_));
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (hidden[i]) {
            continue;
        }
        vorn::AnyElement row = std::visit(
            [&](auto const& entry) -> vorn::AnyElement {
                using E = std::decay_t<decltype(entry)>;
                if constexpr (std::is_same_v<E, Item>) {
                    return render_item(i, entry, icons, cx);
                } else if constexpr (std::is_same_v<E, Disclosure>) {
                    return render_disclosure(i, entry, cx);
                } else if constexpr (std::is_same_v<E, Submenu>) {
                    return render_submenu_item(i, entry, icons, cx);
                } else if constexpr (std::is_same_v<E, ViewEntry>) {
                    return vorn::into_any_element(entry.view);
                } else if constexpr (std::is_same_v<E, Separator>) {
                    return vorn::into_any_element(vorn::div().h(px(1)).m_y(rems(0.25f)).bg(palette.*roles::separator));
                } else if constexpr (std::is_same_v<E, Metadata>) {
                    return vorn::into_any_element(menu_metadata(entry.icon, entry.text, cx));
                } else {
                    vorn::Hsla const muted = palette.*roles::text_muted;
                    vorn::Div lines = vorn::div().flex().flex_col().gap(rems(0.25f)).min_w(px(0));
                    for (util::SharedString const& line : entry.lines) {
                        lines = std::move(lines).child(vorn::div().child(line));
                    }
                    vorn::Div notes = type_style(vorn::div(), theme::type_scale::small, theme)
                                          .flex()
                                          .flex_row()
                                          .items_start()
                                          .p(rems(0.5f))
                                          .gap(rems(0.5f))
                                          .border_l(px(1))
                                          .border_r(px(1))
                                          .border_color(vorn::transparent_black())
                                          .text_color(muted);
                    if (entry.icon) {
                        notes = std::move(notes).child(icon::Icon{*entry.icon, 0.875f, muted});
                    }
                    return vorn::into_any_element(std::move(notes).child(std::move(lines)));
                }
            },
            entries_[i]);
        menu = std::move(menu).child(std::move(row));
    }
    menu = std::move(menu)
               .children(render_open_submenu())
               .on_action<SelectNextItem>(cx.listener<SelectNextItem>(
                   [](ContextMenu& m, SelectNextItem const&, vorn::Window&, vorn::Context<ContextMenu>& cx) { m.select_from(true, cx); }))
               .on_action<SelectPreviousItem>(cx.listener<SelectPreviousItem>(
                   [](ContextMenu& m, SelectPreviousItem const&, vorn::Window&, vorn::Context<ContextMenu>& cx) {
                       m.select_from(false, cx);
                   }))
               .on_action<ChooseItem>(cx.listener<ChooseItem>(
                   [](ContextMenu& m, ChooseItem const&, vorn::Window& window, vorn::Context<ContextMenu>& cx) {
                       if (!m.selected_ || *m.selected_ >= m.entries_.size()) {
                           return;
                       }
                       if (std::holds_alternative<Submenu>(m.entries_[*m.selected_])) {
                           m.open_submenu(*m.selected_, true, window, cx);
                       } else {
                           m.choose(*m.selected_, window, cx);
                       }
                   }))
               .on_action<OpenSubmenu>(cx.listener<OpenSubmenu>(
                   [](ContextMenu& m, OpenSubmenu const&, vorn::Window& window, vorn::Context<ContextMenu>& cx) {
                       if (m.selected_ && *m.selected_ < m.entries_.size() && std::holds_alternative<Submenu>(m.entries_[*m.selected_])) {
                           m.open_submenu(*m.selected_, true, window, cx);
                       }
                   }))
               .on_action<CloseSubmenu>(cx.listener<CloseSubmenu>(
                   [](ContextMenu& m, CloseSubmenu const&, vorn::Window&, vorn::Context<ContextMenu>& cx) {
                       if (m.parent_) {
                           cx.emit(SubmenuEvent{});
                       }
                   }))
               .on_action<DismissMenu>(cx.listener<DismissMenu>(
                   [](ContextMenu& m, DismissMenu const&, vorn::Window& window, vorn::Context<ContextMenu>& cx) { m.dismiss(window, cx); }))
               // Tab closes the menu as Escape does, back on its button: a menu drawn above a dialog
               // lies outside it, and Tab walked on from there would leave the dialog behind.
               .on_action<FocusNext>(cx.listener<FocusNext>(
                   [](ContextMenu& m, FocusNext const&, vorn::Window& window, vorn::Context<ContextMenu>& cx) { m.dismiss(window, cx); }))
               .on_action<FocusPrevious>(cx.listener<FocusPrevious>(
                   [](ContextMenu& m, FocusPrevious const&, vorn::Window& window, vorn::Context<ContextMenu>& cx) { m.dismiss(window, cx); }))
               // Presses on the menu stay with it: nothing below reacts to them.
               .on_mouse_down(vorn::MouseButton::left(), [](vorn::MouseDownEvent const&, vorn::Window&, vorn::App& app) { app.stop_propagation(); })
               .on_mouse_down(vorn::MouseButton::right(), [](vorn::MouseDownEvent const&, vorn::Window&, vorn::App& app) { app.stop_propagation(); });
    // A submenu's presses outside are its top-level menu's business.
    if (!parent_) {
        menu = std::move(menu).on_mouse_down_out(cx.listener<vorn::MouseDownEvent>(
            [](ContextMenu& m, vorn::MouseDownEvent const& event, vorn::Window& window, vorn::Context<ContextMenu>& cx) {
                m.on_pressed_outside(event, window, cx);
            }));
    }
    if (wrap_) {
        return (*wrap_)(vorn::into_any_element(std::move(menu)));
    }
    return vorn::into_any_element(std::move(menu));
}

}  // namespace ui::context_menu
