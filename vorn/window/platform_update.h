#pragma once

// How platform callbacks reach a window: through the application, in an update of the window. A
// failure (the window closed, the application gone, quitting or busy) is logged with where the
// callback was made and never reaches the platform, which gets the empty answer.

#include <source_location>
#include <utility>

#include "util/error.h"
#include "vorn/app/app.h"
#include "vorn/base/runtime.h"

namespace vorn {

class Window;

void log_window_failure(util::Error const& error, std::source_location const& at);

class InWindow {
public:
    InWindow(AsyncApp app, AnyWindowHandle window, std::source_location at = std::source_location::current())
        : app_(std::move(app)), window_(window), at_(at)
    {
    }

    // Runs `body(Window&, App&)`.
    template <typename F>
    void operator()(F&& body) const
    {
        auto done = app_.update_window(window_, std::forward<F>(body));
        if (!done) {
            log_window_failure(done.error(), at_);
        }
    }
    // Runs `body(Window&, App&)` for its answer; `empty` when the window cannot be reached.
    template <typename R, typename F>
    R answer(R empty, F&& body) const
    {
        auto done = app_.update_window(window_, std::forward<F>(body));
        if (!done) {
            log_window_failure(done.error(), at_);
            return empty;
        }
        return std::move(*done);
    }

    AsyncApp const& app() const { return app_; }
    AnyWindowHandle const& window() const { return window_; }

private:
    AsyncApp app_;
    AnyWindowHandle window_;
    std::source_location at_;
};

// Runs `body(App&)` in an update of an application the platform keeps alive while it calls the
// window's callbacks: its absence stops the program.
void update_live_app(AsyncApp const& app, FunctionRef<void(App&)> body,
                     std::source_location at = std::source_location::current());

}  // namespace vorn
