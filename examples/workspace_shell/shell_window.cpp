/*
 * Shows the shell's frame around one fixed page in a window, with a single Host holding the state.
 * The open function sets up the app if needed, creates the Host inside the new window and makes it
 * the root view. From then on render rebuilds the element tree from the Host's fields, and the
 * commands change those fields and call notify so that the change is drawn. Click handlers reach
 * the Host through a weak handle.
 */
#include "examples/workspace_shell/shell_window.h"

#include "examples/ui_gallery/assets.h"
#include "examples/ui_gallery/gallery.h"
#include "theme/theme.h"
#include "ui/init.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "workspace/init.h"
#include "workspace/shell/account_control.h"
#include "workspace/shell/frame.h"
#include "workspace/shell/nav_row.h"
#include "workspace/shell/root.h"

namespace shell_window {

using namespace workspace::shell;

Host::Host(workspace::connection::Connection connection, vorn::FocusHandle focus)
    : connection_(std::move(connection)), focus_(std::move(focus))
{
}

void Host::toggle_sidebar(vorn::Window&, vorn::Context<Host>& cx)
{
    modes.toggle_sidebar(false);
    cx.notify();
}

// Only raises the flag; the switch to the sign-in screen happens in the next render.
void Host::request_sign_out(vorn::Context<Host>& cx)
{
    signed_out = true;
    cx.notify();
}

void Host::toggle_minimal_mode(vorn::Window&, vorn::Context<Host>& cx)
{
    modes.toggle_minimal_mode();
    cx.notify();
}

void Host::open_feedback(vorn::Window& window, vorn::Context<Host>& cx)
{
    auto dialog = feedback::FeedbackDialog::open(connection_, window, cx);
    // The subscription is kept in a member beside the dialog, and the handler clears both
    // together.
    feedback_subscription_ = cx.subscribe_in(dialog, window, [](Host& host, vorn::Entity<feedback::FeedbackDialog>,
                                                                feedback::FeedbackEvent const& event, vorn::Window& window,
                                                                vorn::Context<Host>& cx) {
        // Every event closes the dialog; SessionEnded also signs out, so the next render shows the
        // sign-in screen instead of the frame.
        if (event == feedback::FeedbackEvent::SessionEnded) {
            host.signed_out = true;
        }
        host.feedback.reset();
        host.feedback_subscription_.reset();
        // Focus returns to the handle that the shell's root element is built with, since the
        // dialog is going away.
        if (vorn::WindowInput* input = window.input()) {
            input->focus(host.focus_, cx);
        }
        cx.notify();
    });
    feedback = dialog;
    cx.notify();
}

vorn::AnyElement Host::render(vorn::Window& window, vorn::Context<Host>& cx)
{
    theme::Palette const& palette = theme::ActiveTheme::theme(cx).palette();
    vorn::Div root = install_shell_handlers(root_element(focus_, window, cx), cx);
    // Returning here leaves out the frame, the menus and the feedback dialog, even if one is still
    // set.
    if (signed_out) {
        return vorn::into_any_element(std::move(root).id("sign-in").bg(palette.app_background).text_color(palette.text).flex().items_center().justify_center().child(
            util::SharedString::from_static("Sign in to Orlith")));
    }
    auto self = cx.weak_entity();
    // Adapts a Host method to a click handler: command(&Host::toggle_sidebar) gives a handler that
    // calls host.toggle_sidebar(window, cx). A failed update is ignored, so a click after the Host
    // is gone does nothing.
    auto command = [self](void (Host::*method)(vorn::Window&, vorn::Context<Host>&)) -> ui::press::ClickHandler {
        return [self, method](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
            (void)self.update(app, [&](Host& host, vorn::Context<Host>& cx) { (host.*method)(window, cx); });
        };
    };
    auto none = [](vorn::ClickEvent const&, vorn::Window&, vorn::App&) {};
    FrameState state;
    state.where = Where::Page;
    state.sidebar_open = modes.sidebar_open;
    state.minimal_mode = modes.minimal_mode;
    state.writing_view = true;
    FrameParts parts;
    parts.navigation = [] {
        NavRow page("page-1", "Chapter one", ui::icon::IconName::FileDocument);
        page.selected = true;
        return vorn::into_any_element(sidebar_frame().p_x(vorn::rems(0.625f)).child(std::move(page)));
    };
    // The outer lambda uses this to read the menu's state while the frame is built. The click
    // handler inside runs later, so it captures only the weak handle.
    parts.account_control = [this, self] {
        return account_control::as_target(account_control::AccountControl{
            workspace::account::avatar::ProfileAvatar("W", nullptr), "Writer", slot_.open.has_value(), anchors,
            [self](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
                (void)self.update(app, [&](Host& host, vorn::Context<Host>& cx) {
                    account_control::open_account_menu(host, 1, host.anchors, util::SharedString("writer@example.com"), window, cx);
                });
            }});
    };
    parts.content = vorn::into_any_element(vorn::div().p(vorn::rems(3.0f)).text_color(palette.text).child(
        util::SharedString::from_static("She walked down to the harbour at dawn.")));
    parts.on_back = parts.on_forward = parts.on_go_to_library = none;
    parts.on_toggle_sidebar = command(&Host::toggle_sidebar);
    // Exit is wired to the toggle, so it relies on being clicked only while minimal mode is on.
    parts.on_exit_minimal = command(&Host::toggle_minimal_mode);
    root = render_frame(std::move(root), state, std::move(parts), window, cx);
    Overlays overlays;
    overlays.menus = slot_.render(ui::menu_slot::host_priority, window, cx);
    if (feedback) {
        overlays.feedback = vorn::into_any_element(vorn::AnyView(*feedback));
    }
    return vorn::into_any_element(add_overlays(std::move(root), std::move(overlays)));
}

util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds, workspace::connection::Connection connection)
{
    // The theme global marks the setup as done: a second window in the same app skips this whole
    // block.
    if (!app.has_global<theme::Theme>()) {
        app.set_asset_source(std::make_shared<gallery::Assets>());
        theme::init(theme::ThemePreference::System, app);
        ui::init(app);
        workspace::init(app);
    }
    util::Result<vorn::AnyWindowHandle> opened = gallery::open_window(app, bounds);
    if (!opened) {
        return std::unexpected(std::move(opened.error()));
    }
    Opened result{*opened, {}};
    (void)app.update_window_id<vorn::Window>(opened->window_id(), [&](vorn::Window& window, vorn::App& app) {
        // The Host takes over the connection and gets a focus handle from its own context.
        result.host = app.new_entity<Host>([&](vorn::Context<Host>& cx) { return Host(std::move(connection), cx->focus_handle()); });
        window.set_title("Orlith");
        window.set_root(vorn::AnyView(result.host));
        window.input()->focus(app.read_entity(result.host).menu_opener(), app);
    });
    return result;
}

}  // namespace shell_window
