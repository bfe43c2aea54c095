// The screen in place of a project or page that failed to open.

#include "workspace/shell/unopened_screen.h"

#include "ui/button.h"
#include "ui/error_screen.h"
#include "vorn/window/window.h"

namespace workspace::shell {

// Consumes the screen: the handlers and the drafts are moved into the elements it builds, so one
// UnopenedScreen can be rendered once, as the && on the method says.
vorn::AnyElement UnopenedScreen::render(vorn::Window& window, vorn::App& app) &&
{
    bool const page = std::holds_alternative<unopened::Unopened::Page>(unopened.value);
    auto button = [](std::string_view id, std::string_view label, ui::button::ButtonVariant variant, bool disabled,
                     ui::press::ClickHandler handler) {
        ui::button::Button b(util::SharedString::from_static(id), util::SharedString::from_static(label));
        b.variant = variant;
        b.disabled = disabled;
        b.on_click = std::move(handler);
        return b;
    };
    using ui::button::ButtonVariant;
    // Just the chosen branch of the conditional is evaluated, so on_retry is moved once although
    // both branches name it. The page screen offers the retry as a secondary action, the project
    // screen as the primary one.
    ui::error_screen::ErrorScreen screen =
        page ? ui::error_screen::ErrorScreen("page-unopened", "This page is no longer available",
                                             "Reload the page list or return to Projects. Retained local drafts are available below.")
                   .child(button("reload-page-list", "Reload page list", ButtonVariant::Secondary, rereading, std::move(on_retry)))
             : ui::error_screen::ErrorScreen("project-unopened", "Unable to open this project",
                                             "The page list could not be loaded. Retry when your connection is available. "
                                             "Your local drafts have been retained.")
                   .child(button("retry-loading", "Retry loading", ButtonVariant::Primary, rereading, std::move(on_retry)));
    // This button stays enabled while the list is being reread, so the writer can leave without
    // waiting for it.
    screen = std::move(screen).child(button("back-to-projects", "Back to Projects", ButtonVariant::Secondary, false, std::move(on_back)));
    // Drafts set on a project's screen are left undrawn; only the page case takes them, below its
    // buttons.
    if (page && unlisted_drafts) {
        screen = std::move(screen).child(std::move(*unlisted_drafts));
    }
    return std::move(screen).render(window, app);
}

}  // namespace workspace::shell
