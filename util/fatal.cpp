// The one program stop: log the message and abort.

#include "util/fatal.h"

#include <cstdio>
#include <cstdlib>

#include "util/log.h"
#include "util/log_capture.h"

namespace util {

void fatal(std::string_view message)
{
    // A program stop is always reported, whatever the filter says, because it explains the abort.
    log::write("fatal", log::Level::error, message);
    if (!log::shown("fatal", log::Level::error)) {
        std::fprintf(stderr, "fatal: %.*s\n", static_cast<int>(message.size()), message.data());
    }
    log::flush();
    std::abort();
}

}  // namespace util
