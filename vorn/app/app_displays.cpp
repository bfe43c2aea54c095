#include "vorn/app/app.h"

#include "vorn/platform/display.h"
#include "vorn/platform/platform.h"

// The displays the application knows, and what it tells windows and observers when they change.

namespace vorn {

void App::displays_changed(std::source_location location)
{
    std::unordered_map<DisplayId, DisplayState> next;
    for (auto const& display : platform_->displays()) {
        next.insert_or_assign(display->id(), DisplayState{display->bounds(), display->refresh_interval()});
    }
    std::vector<DisplayEvent> events;
    for (auto const& [id, state] : known_displays_) {
        if (!next.contains(id)) {
            events.emplace_back(display_event::Removed{id});
        }
    }
    for (auto const& [id, state] : next) {
        auto known = known_displays_.find(id);
        if (known == known_displays_.end()) {
            events.emplace_back(display_event::Added{id});
            continue;
        }
        bool const bounds_changed = known->second.bounds != state.bounds;
        bool const interval_changed = known->second.refresh_interval != state.refresh_interval;
        if (bounds_changed || interval_changed) {
            events.emplace_back(display_event::Changed{id, bounds_changed, interval_changed});
        }
    }
    known_displays_ = std::move(next);

    update([&](App& app) {
        for (auto const& event : events) {
            auto const* changed = std::get_if<display_event::Changed>(&event);
            if (changed == nullptr) {
                continue;
            }
            for (auto const& handle : app.windows()) {
                bool found = false;
                app.update_window_erased(handle.window_id(), [&](WindowBase* window, App& app) {
                    if (window == nullptr) {
                        return;
                    }
                    found = true;
                    if (window->display_id() == changed->id) {
                        window->notify_display_observers(app);
                    }
                });
                if (!found) {
                    log_window_not_found(location);
                }
            }
        }
        auto observers = app.display_observers_;
        for (auto const& event : events) {
            observers.retain(NoKey{}, [&](auto& callback) { return callback(event, app); });
        }
    });
}

std::shared_ptr<PlatformDisplay> App::find_display(DisplayId id)
{
    for (auto& display : platform_->displays()) {
        if (display->id() == id) {
            return display;
        }
    }
    return nullptr;
}

Subscription App::observe_displays(Callback<bool(DisplayEvent const&, App&)> f)
{
    return display_observers_.insert_active(NoKey{}, std::move(f));
}

}  // namespace vorn
