// The system's errors as root causes.

#include "orlith/system_error.h"

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace orlith {

util::Error system_error(int code)
{
    char buffer[256];
    // The GNU strerror_r returns the text, which may or may not be in `buffer`.
    char const* text = strerror_r(code, buffer, sizeof buffer);
    return util::Error(fmt::format("{} (os error {})", text, code));
}

util::Error last_system_error() { return system_error(errno); }

}  // namespace orlith
