// A window's platform callbacks, its frame requests and its next-frame callbacks.

#include "vorn/app/app.h"
#include "vorn/app/system_window_tabs.h"
#include "vorn/window/frame_requests.h"
#include "vorn/window/live_opacity.h"
#include "vorn/window/platform_update.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

// The delegated constructor receives the same platform object, seen as its input interface,
// together with its scale factor. What follows adds the state that needs the full platform window.
// `platform_window` is dereferenced before the body runs, so it must not be null.
Window::Window(AnyWindowHandle handle, App& app, std::shared_ptr<PlatformWindow> platform_window,
               std::optional<Duration> idle_frame_interval, std::optional<std::string> title)
    : Window(handle, app, std::static_pointer_cast<PlatformWindowInput>(platform_window), platform_window->scale_factor())
{
    title_ = std::move(title);
    // Text, the framework's own prompt included, is shaped through the application's text system.
    if (app.text_system()) {
        set_text_system(app.text_system());
    }
    // The parameter is empty after this move. The reference taken next stays valid because the
    // member now keeps the object alive.
    platform_window_ = std::move(platform_window);
    PlatformWindow& platform = *platform_window_;
    if (std::shared_ptr<PlatformDisplay> display = platform.display()) {
        display_id_ = display->id();
    }
    // The atlas lives as long as the platform window that owns it.
    sprite_atlas_ = std::shared_ptr<PlatformAtlas>(platform_window_, &platform.sprite_atlas());
    mouse_position_ = platform.mouse_position();
    appearance_ = platform.appearance();
    active = platform.is_active();
    visibility_ = platform.visibility();
    hovered = platform.is_hovered();
    input_rate_tracker_ = InputRateTracker(app.background_executor().now());
    // A new window has never been drawn: its first frame request draws.
    invalidator().set_dirty(true);
    // Comes after the window is marked dirty: registration checks that flag to decide whether to
    // wake the platform for the first frame.
    register_platform_callbacks(app, idle_frame_interval);
    // Needs `title_` and `platform_window_` in place: the initial accessibility tree takes its
    // root label from the one and is handed to the other.
    init_a11y(app);
}

void Window::request_frame()
{
    if (platform_window_) {
        platform_window_->request_frame();
    }
}

// Hands the last rendered scene to the platform again without building a new one. The
// needs-present flag is cleared even when there is no platform window to draw to.
void Window::present()
{
    if (platform_window_) {
        platform_window_->draw(rendered_scene());
    }
    set_needs_present(false);
}

void Window::on_next_frame(std::move_only_function<void(Window&, App&)> callback)
{
    next_frame_callbacks_.push_back(std::move(callback));
}

bool Window::has_next_frame_callbacks() const
{
    return !next_frame_callbacks_.empty();
}

void Window::run_next_frame_callbacks(App& app)
{
    // The list is emptied before any callback runs, so a callback may call `on_next_frame` without
    // disturbing this loop. With two callbacks queued, the first of which queues itself again,
    // this run calls two and leaves one for the next run.
    auto callbacks = std::exchange(next_frame_callbacks_, {});
    for (auto& callback : callbacks) {
        callback(*this, app);
    }
}

void Window::set_title(std::optional<std::string> title)
{
    // An empty title clears the stored one, but the platform keeps showing the title it was last
    // given. The stored title is also what labels the root of the accessibility tree.
    title_ = std::move(title);
    if (platform_window_ && title_) {
        platform_window_->set_title(*title_);
    }
}

void Window::on_window_should_close(App& app, std::move_only_function<bool(Window&, App&)> callback)
{
    if (!platform_window_) {
        return;
    }
    // The platform keeps the handler, so it holds the window's handle rather than `this`, and
    // looks the window up each time it is asked.
    InWindow const in_window(app.to_async(), handle());
    platform_window_->on_should_close([in_window, callback = std::move(callback)]() mutable {
        // A window the application can no longer be asked about closes, as it would without a callback.
        auto answer = in_window.app().update_window(in_window.window(),
                                                    [&](Window& window, App& app) { return callback(window, app); });
        return answer ? *answer : true;
    });
}

// Connects the platform's notifications to this window and requires `platform_window_` to be set.
// The handlers reach the window through its handle and run their work in an update of it, so none
// of them stores a pointer to the window.
void Window::register_platform_callbacks(App& app, std::optional<Duration> idle_frame_interval)
{
    AsyncApp const async = app.to_async();
    PlatformWindow& platform = *platform_window_;
    InWindow const in_window(async, handle());
    WindowId const id = handle().window_id();

    platform.on_close([in_window, id] {
        // The window is already gone when the application closed it first: nothing to say.
        (void)in_window.app().update_window(in_window.window(), [](Window& window, App&) { window.remove(); });
        // Kept apart from the window update above, so the tab is dropped by id even when that
        // update finds no window.
        update_live_app(in_window.app(), [id](App& app) { SystemWindowTabController::remove_tab(app, id); });
    });
    platform.on_request_frame(FrameRequests(async, handle(), idle_frame_interval));
    if (auto waker = platform.frame_request_waker()) {
        invalidator().set_platform_waker(std::move(*waker));
        // The constructor marked the window dirty before this waker was installed, so that change
        // could not go through it. Waking by hand makes up for it.
        if (invalidator().is_dirty()) {
            invalidator().wake_platform();
        }
    }
    platform.on_needs_redraw([in_window] { in_window([](Window& window, App&) { window.refresh(); }); });
    platform.on_insets_changed([in_window](WindowInsets) { in_window([](Window& window, App&) { window.refresh(); }); });
    // The size and scale passed in are ignored. Resizes and moves both go through
    // `bounds_changed`, which is given only the application.
    platform.on_resize([in_window](Size<Pixels>, float) {
        in_window([](Window& window, App& app) { window.bounds_changed(app); });
    });
    platform.on_moved([in_window] { in_window([](Window& window, App& app) { window.bounds_changed(app); }); });
    platform.on_display_changed([in_window] { Window::display_changed(in_window.app(), in_window.window()); });
    platform.on_appearance_changed([in_window] {
        // Read later, not inside the platform's own notification.
        in_window([&](Window&, App& app) {
            // The task carries only the handle and finds the window again when it runs, since the
            // reference from this update must not be kept beyond it.
            app.spawn([window = in_window.window()](AsyncApp async) -> Task<void> {
                InWindow(async, window)([](Window& w, App& app) { w.appearance_changed(app); });
                co_return;
            }).detach();
        });
    });
    platform.on_platform_notice([in_window] {
        in_window([](Window& window, App& app) {
            window.platform_notice_observers_.retain({}, [&](Observer& observer) { return observer(window, app); });
        });
    });
    platform.on_active_status_change([in_window, id](bool is_active) {
        in_window([&](Window& window, App& app) {
            // The new state and the current modifiers are stored before the observers run, so an
            // observer that reads the window sees the values after the change.
            window.active = is_active;
            if (WindowInput* input = window.input()) {
                input->set_modifiers(window.platform_window_->modifiers(), window.platform_window_->capslock());
            }
            window.activation_observers_.retain({}, [&](Observer& observer) { return observer(window, app); });
            window.bounds_changed(app);
            window.refresh();
            SystemWindowTabController::mark_active(app, id, app.background_executor().now());
        });
    });
    platform.on_visibility_change([in_window](WindowVisibility) {
        in_window([](Window& window, App& app) {
            // The state is read afresh instead of taken from the argument, and observers hear only
            // of a difference from the stored value. If the window was hidden and shown again
            // before this runs, both values match and nobody is called.
            WindowVisibility const now = window.platform_window_->visibility();
            if (now == window.visibility_) {
                return;
            }
            window.visibility_ = now;
            window.visibility_observers_.retain({}, [&](VisibilityObserver& observer) { return observer(now, window, app); });
        });
    });
    platform.on_hover_status_change([in_window](bool is_hovered) {
        in_window([&](Window& window, App&) {
            window.hovered = is_hovered;
            window.refresh();
        });
    });
    platform.on_input([in_window](PlatformInput input) {
        // A window that cannot be reached neither handled the event nor let it through. The input
        // goes through the window, which counts what makes it dirty toward the input rate.
        return in_window.answer(DispatchEventResult{false, false},
                                [&](Window& w, App& app) { return w.dispatch_event(input, app); });
    });
    platform.on_hit_test_window_control([in_window] {
        // An empty answer covers two cases: the window cannot be reached, or no control's hitbox
        // is under the pointer.
        return in_window.answer(std::optional<WindowControlArea>(),
                                [](Window& window, App&) { return window.window_control_area(); });
    });
    platform.on_move_tab_to_new_window([in_window, id] {
        // The controller finds the tab by window id; the update of the window serves only to
        // obtain the application. The three tab handlers below work the same way.
        in_window([id](Window&, App& app) { SystemWindowTabController::move_tab_to_new_window(app, id); });
    });
    platform.on_merge_all_windows([in_window, id] {
        in_window([id](Window&, App& app) { SystemWindowTabController::merge_all_windows(app, id); });
    });
    platform.on_select_next_tab([in_window, id] {
        in_window([id](Window&, App& app) { SystemWindowTabController::select_next_tab(app, id); });
    });
    platform.on_select_previous_tab([in_window, id] {
        in_window([id](Window&, App& app) { SystemWindowTabController::select_previous_tab(app, id); });
    });
    platform.on_toggle_tab_bar([in_window] {
        in_window([](Window& window, App& app) {
            // The flag belongs to a global of the application, not to this window, so a toggle in
            // one window replaces the value for all.
            app.global_mut<SystemWindowTabController>().tab_bar_visible = window.platform_window_->tab_bar_visible();
        });
    });
}

}  // namespace vorn
