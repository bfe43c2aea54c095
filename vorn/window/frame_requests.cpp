// Throttling a window's frame requests while the system runs hot.

#include "vorn/window/frame_requests.h"

#include "util/log.h"
#include "vorn/base/arena.h"
#include "vorn/platform/display_geometry.h"
#include "vorn/window/window.h"

namespace vorn {

namespace {

constexpr std::string_view frame_requests_log = "vorn::window";

void log_failure(util::Error const& error) { util::log::error(frame_requests_log, "{}", error.message()); }

}  // namespace

Duration refresh_interval(Window const& window, App const& app)
{
    if (auto const display = window.display_id()) {
        auto const known = app.known_displays().find(*display);
        if (known != app.known_displays().end() && known->second.refresh_interval) {
            return *known->second.refresh_interval;
        }
    }
    // Also reached when the display is not among the known ones or gives no interval.
    return unrated_refresh_interval();
}

std::optional<Duration> minimum_frame_interval(bool active, bool recent_input, std::optional<ThermalState> thermal,
                                               std::optional<Duration> idle_frame_interval)
{
    // The idle rule comes first, so an inactive window without recent input never gets the thermal
    // interval: with no idle interval it is not throttled even at Critical.
    if (!active && !recent_input) {
        return idle_frame_interval;
    }
    if (thermal == ThermalState::Serious || thermal == ThermalState::Critical) {
        return thermal_frame_interval;
    }
    return std::nullopt;
}

FrameRequests::FrameRequests(AsyncApp app, AnyWindowHandle window, std::optional<Duration> idle_frame_interval)
    : app_(std::move(app)), window_(window), idle_frame_interval_(idle_frame_interval)
{
}

bool FrameRequests::throttled(bool force, std::optional<ThermalState> thermal, Instant now)
{
    auto state = app_.update_window(window_, [&](Window& window, App&) {
        return std::pair{window.has_next_frame_callbacks(),
                         minimum_frame_interval(window.active, window.input_rate_tracker().is_sustained(now), thermal,
                                                idle_frame_interval_)};
    });
    // A window that cannot be updated counts as not throttled; operator() then goes on to its own
    // update, where a failure ends the request with false.
    if (!state) {
        log_failure(state.error());
        return false;
    }
    auto const& [has_callbacks, interval] = *state;
    // Only forced frames and animation frames are throttled; a change the writer made draws now.
    if ((!force && !has_callbacks) || !interval || !last_frame_time_) {
        return false;
    }
    // A clock reading at or before the last frame counts as no time passed. With the 16.667 ms
    // interval, a forced request 10 ms after the last frame is skipped and one after 17 ms goes
    // on.
    Duration const since = now > *last_frame_time_ ? now - *last_frame_time_ : Duration::zero();
    if (since >= *interval) {
        return false;
    }
    // operator() has already emptied this flag into `force`, so a skipped request must put it back
    // or the forced redraw would be lost.
    deferred_force_render_ = deferred_force_render_ || force;
    return true;
}

bool FrameRequests::operator()(RequestFrameOptions options)
{
    if (element_arena_installed()) {
        util::log::debug(frame_requests_log, "deferring re-entrant window draw request");
        deferred_force_render_ = deferred_force_render_ || options.force_render;
        return true;
    }
    // The exchange stands on the left of || so that it always runs: the other way round, a request
    // that is itself forced would leave the flag set and force a further frame.
    bool const force = std::exchange(deferred_force_render_, false) || options.force_render;

    std::optional<ThermalState> thermal;
    if (auto read = app_.update([](App& app) { return app.platform().thermal_state(); })) {
        thermal = *read;
    } else {
        // Without a reading `thermal` stays empty, which leaves only the idle rule to throttle.
        log_failure(read.error());
    }
    Instant const now = app_.background_executor().now();
    if (!options.require_presentation && throttled(force, thermal, now)) {
        return true;
    }
    // Taken before drawing, and even if nothing is then drawn, so intervals run from one accepted
    // request to the next.
    last_frame_time_ = now;

    // Callbacks run in an update of their own, so the dirty and present checks in the next one see
    // what they changed.
    auto drawn = app_.update_window(window_, [&](Window& window, App& app) {
        window.run_next_frame_callbacks(app);
    });
    if (!drawn) {
        log_failure(drawn.error());
        return false;
    }
    drawn = app_.update_window(window_, [&](Window& window, App& app) {
        bool const present =
            options.require_presentation || window.needs_present() || window.input_rate_tracker().is_sustained(now);
        if (window.invalidator().is_dirty() || force) {
            if (force) {
                window.refresh();
            }
            window.draw_and_present(app);
        } else if (present) {
            window.present();
        }
    });
    if (!drawn) {
        log_failure(drawn.error());
    }
    // Read once the frame is done: dirty again means a change came after the frame read what it
    // changed (a focus listener's, an effect's), which takes a frame of its own.
    auto again = app_.update_window(window_, [](Window& window, App&) {
        return window.invalidator().is_dirty() || window.needs_present() || window.has_next_frame_callbacks();
    });
    if (!again) {
        log_failure(again.error());
        return false;
    }
    return *again;
}

}  // namespace vorn
