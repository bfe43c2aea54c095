// The account control at the foot of every sidebar.

#include "workspace/shell/account_control.h"

#include "theme/theme.h"
#include "ui/focus.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "workspace/commands/actions.h"
#include "workspace/menus/actions.h"
#include "workspace/settings/nav/actions.h"
#include "workspace/shell/nav_row.h"

namespace workspace::shell::account_control {

namespace {

// Builds the account control and the menu that opens from it. While drawing, built() places a
// probe under `anchor_name`; the header's open_account_menu() looks up the rectangle recorded
// there and hands account_menu() to the host to fill the popup, so the control has to be drawn
// before its menu can open. foot() gives both the drawn box and the box for a cached view, which
// keeps the two equal. The fallback name below is also what menu_button_label() compares with to
// pick its wording.
constexpr std::string_view no_name = "Account";

}  // namespace

util::SharedString shown_name(std::optional<std::string> const& name)
{
    // Falls back for a missing name only; a present one, even empty, is shown as it is.
    return name ? util::SharedString(*name) : util::SharedString::from_static(no_name);
}

util::SharedString menu_button_label(util::SharedString const& shown)
{
    // The fallback is recognised by its text and gives `Account menu`, where a name such as `Ada`
    // gives `Ada profile menu`.
    if (shown.view() == no_name) {
        return util::SharedString::from_static("Account menu");
    }
    return util::SharedString(std::string(shown.view()) + " profile menu");
}

namespace {

// At the sidebar's foot, as high as its row (2.75 rem) and the space under it: a cached control is
// laid out with this box alone.
vorn::Div foot(vorn::Div box) { return std::move(box).flex_none().mt(vorn::auto_()).h(vorn::rems(3.25f)); }

// The control as drawn, from a copy of its parts: it may be built again in a later frame.
vorn::AnyElement built(AccountControl control, vorn::Window& window, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    RowColours const colours = row_colours(theme);
    // These names refer to the members of this function's own copy, so the avatar and the click
    // handler can be moved out of it below.
    auto& [avatar, name, selected, anchors, on_click] = control;
    vorn::Div row = vorn::div()
                        .id("account-control-row")
                        .relative()
                        .flex()
                        .flex_row()
                        .items_center()
                        .gap(vorn::rems(0.375f))
                        .min_h(vorn::rems(2.75f))
                        .rounded(vorn::rems(0.75f));
    if (selected) {
        row = std::move(row).bg(colours.selected);
    } else {
        // The hover colour is given to the unselected row alone, so pointing at the row while its
        // menu is open keeps the selected colour.
        row = std::move(row).hover([&](vorn::StyleRefinement s) {
            s.background = vorn::solid_background(colours.hover);
            return s;
        });
    }
    vorn::Div name_line = ui::type_style(vorn::div()
                                             .text_color(theme.palette().text)
                                             .overflow_hidden()
                                             .whitespace_nowrap()
                                             .text_ellipsis(),
                                         theme::type_scale::small, theme)
                              .child(util::SharedString(name));
    // The zero minimum width, here and on the column around the name, lets a long name shrink
    // below its natural width and end in an ellipsis; otherwise it would push the row wider than
    // the sidebar.
    vorn::Div button = vorn::div()
                           .id("account-menu")
                           .role(vorn::A11yRole::Button)
                           .aria_label(menu_button_label(name))
                           .flex()
                           .flex_row()
                           .flex_1()
                           .items_center()
                           .gap(vorn::rems(0.625f))
                           .h(vorn::rems(2.75f))
                           .min_w(vorn::px(0))
                           .p_x(vorn::rems(0.5f))
                           .border_1()
                           .border_color(vorn::transparent_black())
                           .rounded(vorn::rems(0.75f))
                           .cursor_pointer()
                           .child(std::move(avatar).render(window, app))
                           .child(vorn::div().flex().flex_col().min_w(vorn::px(0)).child(std::move(name_line)));
    if (on_click) {
        // 0.75 rem turned into pixels, 12 at a 16-pixel rem. It is the same figure as the button's
        // corner rounding, so change the two together. Without a handler the button is drawn but
        // gets no click handling here.
        button = ui::press::clicks_alone(
            ui::reachable(std::move(button).relative(), "account-menu", 0.75f * window.rem_size().value, window, app),
            std::move(*on_click));
    }
    row = std::move(row).child(anchors.probe(util::SharedString::from_static(anchor_name))).child(std::move(button));
    return vorn::into_any_element(foot(vorn::div()).flex().flex_col().p_x(vorn::rems(0.625f)).pb(vorn::rems(0.5f)).child(std::move(row)));
}

}  // namespace

vorn::StyleRefinement foot_size() { return foot(vorn::div()).style(); }

// Consumes the control, so whoever needs to draw it again has to call this on a copy.
vorn::AnyElement AccountControl::render(vorn::Window& window, vorn::App& app) && { return built(std::move(*this), window, app); }

vorn::AnyElement as_target(vorn::AnyElement control)
{
    return vorn::into_any_element(
        ui::vael_target::VaelTarget("app.profile", std::move(control)).label(util::SharedString::from_static("Open the profile menu")));
}

ui::context_menu::BuildFn account_menu(std::optional<util::SharedString> email)
{
    // The function owns the address, because the menu may be built after account_menu() has
    // returned. The address is copied into the row and not moved out, so the same function can
    // build the menu again.
    return [email = std::move(email)](ui::context_menu::ContextMenu menu, vorn::Window&, vorn::App&) {
        using ui::icon::IconName;
        if (email) {
            menu = std::move(menu).metadata(*email, IconName::Account);
        }
        return std::move(menu)
            .icon_item("Library", IconName::Library, commands::GoToLibrary{})
            .icon_item("Settings", IconName::Settings, settings::nav::ShowSettings{settings::nav::profile_section})
            .marked(ui::vael_target::mark("app.settings", util::SharedString::from_static("Open Settings")))
            .icon_item("Preferences", IconName::Preferences, settings::nav::ShowSettings{settings::nav::preferences_section})
            .icon_item("Give feedback", IconName::Chat, menus::OpenFeedback{})
            .separator()
            .icon_item("Log out", IconName::SignOut, menus::RequestSignOut{})
            .min_width(16.75f);
    };
}

}  // namespace workspace::shell::account_control
