// What a window does when its bounds, appearance or display change.

#include "util/log.h"
#include "vorn/app/app.h"
#include "vorn/platform/platform.h"
#include "vorn/platform/platform_window.h"
#include "vorn/window/platform_update.h"
#include "vorn/window/window.h"

namespace vorn {

// Takes scale, content size and pointer position from the platform window before refreshing and
// calling the observers, so an observer already reads the new values. Without a platform window
// the old values stay, but the refresh and the observers still run.
void Window::bounds_changed(App& app)
{
    if (platform_window_) {
        scale_factor_ = platform_window_->scale_factor();
        viewport_size_ = platform_window_->content_size();
        mouse_position_ = platform_window_->mouse_position();
    }
    refresh();
    bounds_observers_.retain({}, [&](Observer& observer) { return observer(*this, app); });
}

void Window::appearance_changed(App& app)
{
    if (platform_window_) {
        appearance_ = platform_window_->appearance();
    }
    // Not redrawn here: the observers refresh what depends on the appearance.
    appearance_observers_.retain({}, [&](Observer& observer) { return observer(*this, app); });
}

// Compares the platform window's display with the stored id and reports which way it changed.
// Going from id 1 to id 2 gives ToDisplay, from 1 to no display gives ToNone, and asking again
// gives Unchanged.
Window::DisplayChange Window::update_display_id()
{
    std::optional<DisplayId> current;
    if (platform_window_) {
        if (std::shared_ptr<PlatformDisplay> display = platform_window_->display()) {
            current = display->id();
        }
    }
    if (current == display_id_) {
        return DisplayChange::Unchanged;
    }
    display_id_ = current;
    return current ? DisplayChange::ToDisplay : DisplayChange::ToNone;
}

void Window::notify_display_observers(App& app)
{
    display_observers_.retain({}, [&](Observer& observer) { return observer(*this, app); });
}

// Looks the stored id up in the platform's list at each call, so an id no longer listed gives
// null, just as no id does.
std::shared_ptr<PlatformDisplay> Window::display(App& app) const
{
    if (!display_id_) {
        return nullptr;
    }
    for (std::shared_ptr<PlatformDisplay>& display : app.platform().displays()) {
        if (display->id() == *display_id_) {
            return std::move(display);
        }
    }
    return nullptr;
}

void Window::display_changed(AsyncApp const& async, AnyWindowHandle const& handle, std::source_location at)
{
    update_live_app(async, [&](App& app) {
        // The new id travels out with the change because the window is at hand only inside this
        // callback, while the application is told between the two window updates.
        auto change = app.update_window_id<Window>(handle.window_id(), [](Window& window, App&) {
            return std::pair{window.update_display_id(), window.display_id_};
        });
        if (!change) {
            log_window_failure(change.error(), at);
            return;
        }
        // Beyond this check ToDisplay implies an id, so dereferencing it below is valid; ToNone
        // goes straight to the observers.
        if (change->first == DisplayChange::Unchanged) {
            return;
        }
        // A display the application has not seen yet: it learns of it before the observers do.
        if (change->first == DisplayChange::ToDisplay && !app.known_displays().contains(*change->second)) {
            app.displays_changed();
        }
        auto told = app.update_window_id<Window>(handle.window_id(),
                                                 [](Window& window, App& app) { window.notify_display_observers(app); });
        if (!told) {
            log_window_failure(told.error(), at);
        }
    }, at);
}

}  // namespace vorn
