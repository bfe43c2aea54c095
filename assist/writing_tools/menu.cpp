// The blocks the toolbar's menus are built of.

#include "assist/writing_tools/menu.h"

#include "assist/writing_tools/writing_tools.h"
#include "theme/theme.h"
#include "ui/icon/icon.h"
#include "ui/motion/motion.h"
#include "ui/type_styled.h"
#include "vorn/elements/anchored.h"
#include "vorn/elements/deferred.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace assist::writing_tools {

using vorn::rems;

namespace menu {

// The listener sits in the capture phase, so it runs before the controls inside the surface get
// the press. It does not stop the press, which still travels on to them. A window with no input is
// passed over.
vorn::Div keeps_focus(vorn::Div surface)
{
    return std::move(surface).capture_any_mouse_down([](vorn::MouseDownEvent const&, vorn::Window& window, vorn::App&) {
        if (auto* input = window.input()) {
            input->prevent_default();
        }
    });
}

// Three listeners feed one press state. A press elsewhere becomes pending through pressed_outside,
// and a press in here claims it through pressed_inside, which may run twice for the same press
// because the second claim changes nothing. A claim counts only after some surface has reported
// the press outside, so the listeners depend on that order.
vorn::Div tracks_presses(vorn::Div surface, vorn::Context<WritingTools>& cx)
{
    return std::move(surface)
        .on_mouse_down_out(cx.listener<vorn::MouseDownEvent>(
            [](WritingTools& tools, vorn::MouseDownEvent const&, vorn::Window& window, vorn::Context<WritingTools>& cx) {
                tools.pressed_outside(window, cx);
            }))
        .on_any_mouse_down(cx.listener<vorn::MouseDownEvent>(
            [](WritingTools& tools, vorn::MouseDownEvent const&, vorn::Window&, vorn::Context<WritingTools>&) { tools.pressed_inside(); }))
        // A row that stops the press on its way up (a kit menu row) would hide it from the bubble
        // phase; the capture phase sees it first, after the enclosing surfaces reported it outside.
        .capture_any_mouse_down(cx.listener<vorn::MouseDownEvent>(
            [](WritingTools& tools, vorn::MouseDownEvent const&, vorn::Window&, vorn::Context<WritingTools>&) { tools.pressed_inside(); }));
}

vorn::Div menu_surface(std::string_view id, util::SharedString label, vorn::Context<WritingTools>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto surface = ui::type_style(vorn::div(), theme::type_scale::body, theme)
                       .id(vorn::ElementId(std::string(id)))
                       .role(vorn::A11yRole::Menu)
                       .aria_label(std::move(label))
                       .occlude()
                       .flex()
                       .flex_col()
                       .p(rems(0.25f))
                       .gap(rems(0.125f))
                       .min_w(rems(12.0f))
                       .rounded(rems(0.75f))
                       .bg(theme.dark.surface)
                       .shadow(theme.dark.shadow_popover)
                       .text_color(theme.dark.text);
    // Both wrappers only add listeners, so rows added later by the caller are covered as well: a
    // press on one is claimed as inside and leaves the focus where it was.
    return keeps_focus(tracks_presses(std::move(surface), cx));
}

// The fixed height goes with flex_none, so a menu short of space does not squeeze its rows.
vorn::Div row(std::string_view id, util::SharedString label)
{
    return vorn::div()
        .id(vorn::ElementId(std::string(id)))
        .role(vorn::A11yRole::MenuItem)
        .aria_label(std::move(label))
        .flex()
        .flex_row()
        .flex_none()
        .items_center()
        .gap(rems(0.5f))
        .p_x(rems(0.625f))
        .h(rems(1.75f))
        .rounded(rems(0.375f))
        .cursor_pointer();
}

vorn::Div menu_item(std::string_view id, util::SharedString label, std::optional<ui::icon::IconName> icon,
                    std::optional<bool> selected, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    // The row takes a copy of the label for its accessible name, because the label itself is moved
    // into the visible child at the end.
    auto item = row(id, label);
    // An absent `selected` and false draw the same row; only true gets the filled background.
    if (selected.value_or(false)) {
        item = std::move(item).bg(theme.dark.surface_secondary);
    }
    // The colour is copied out so that the hover closure, which runs later, holds no reference to
    // the theme. Hovering replaces the selected fill too.
    vorn::Hsla const hover = theme.dark.control_hover;
    item = std::move(item).hover([hover](vorn::StyleRefinement s) {
        s.background = vorn::solid_background(hover);
        return s;
    });
    if (icon) {
        item = std::move(item).child(vorn::into_any_element(ui::icon::fitted_svg(*icon, 1.0f).text_color(theme.dark.text)));
    }
    return std::move(item).child(std::move(label));
}

}  // namespace menu

vorn::Div trigger(std::string_view id, vorn::Context<WritingTools>& cx)
{
    // The relative position makes this container the box that below() measures from when it places
    // its absolute menu.
    return vorn::div().id(vorn::ElementId(std::string(id))).relative().on_any_mouse_down(cx.listener<vorn::MouseDownEvent>(
        [](WritingTools& tools, vorn::MouseDownEvent const&, vorn::Window&, vorn::Context<WritingTools>&) { tools.pressed_inside(); }));
}

vorn::AnyElement below(std::string_view motion_id, vorn::AnyElement menu, bool instant)
{
    ui::motion::Motion const drop_in{{0.0f, 0.95f, -2.0f, ui::motion::Origin::Top}, ui::motion::resting};
    ui::motion::Timing const timing{{0.16f, 1.0f, 0.3f, 1.0f}, std::chrono::milliseconds(220)};
    auto moved = ui::motion::animate_any(vorn::ElementId(std::string(motion_id)), std::move(menu), drop_in, timing, instant);
    // A top of 1.0 is the full height of the trigger, and the padding adds the gap. With a 28 px
    // trigger and a 16 px rem the menu starts at 28 + 4 = 32 px. Its priority of 1 ranks under the
    // 2 that beside() gives a submenu.
    return vorn::into_any_element(vorn::div().absolute().top(vorn::relative(1.0f)).left(vorn::px(0)).pt(rems(0.25f)).child(
        vorn::deferred(vorn::anchored().child(std::move(moved))).with_priority(1)));
}

vorn::AnyElement beside(vorn::AnyElement submenu, float top, vorn::App& app)
{
    (void)app;
    // The left edge starts at the parent's full width and is then pulled back by 6 px, so the
    // submenu overlaps its parent and leaves no gap for the pointer to cross.
    return vorn::into_any_element(vorn::div().absolute().left(vorn::relative(1.0f)).top(rems(top)).child(
        vorn::deferred(vorn::anchored().offset({vorn::px(-6.0f), vorn::px(0)}).child(std::move(submenu))).with_priority(2)));
}

vorn::AnyElement pair(std::string_view id, vorn::AnyElement first, vorn::AnyElement second, vorn::Hsla divider)
{
    // The group takes its name from the id, so two pairs in one toolbar need different ids for
    // each divider to follow only its own pair.
    util::SharedString const group{std::string(id)};
    auto line = vorn::div()
                    .w(vorn::px(1))
                    .flex_none()
                    .self_stretch()
                    .m_y(rems(0.375f))
                    .m_x(rems(0.125f))
                    .bg(divider)
                    .group_hover(group, [](vorn::StyleRefinement s) {
                        // Fading the line instead of removing it keeps its width and margins in
                        // the row, so the two controls do not shift when the pointer arrives.
                        s.opacity = 0.0f;
                        return s;
                    });
    return vorn::into_any_element(vorn::div()
                                      .id(vorn::ElementId(std::string(id)))
                                      .group(group)
                                      .flex()
                                      .flex_row()
                                      .items_center()
                                      .self_stretch()
                                      .gap(rems(0.125f))
                                      .child(std::move(first))
                                      .child(std::move(line))
                                      .child(std::move(second)));
}

}  // namespace assist::writing_tools
