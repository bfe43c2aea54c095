#pragma once

#include "util/error.h"

namespace orlith {

// The system's error `code` as a root cause: "No such file or directory (os error 2)".
util::Error system_error(int code);
// The same for the current errno.
util::Error last_system_error();

}  // namespace orlith
