// Running a platform callback in an update of its window, logging a failure.

#include "vorn/window/platform_update.h"

#include "util/fatal.h"
#include "util/log.h"
#include "vorn/app/app.h"

namespace vorn {

void log_window_failure(util::Error const& error, std::source_location const& at)
{
    util::log::error("vorn::window", "{} ({}:{})", error.message(), at.file_name(), at.line());
}

void update_live_app(AsyncApp const& app, FunctionRef<void(App&)> body, std::source_location at)
{
    if (!app.weak_app().lock()) {
        util::fatal("app was released before async operation completed");
    }
    auto done = app.update([&](App& live) { body(live); });
    if (!done) {
        log_window_failure(done.error(), at);
    }
}

}  // namespace vorn
