#pragma once

#include <string_view>

namespace util {

// The one program stop. Misuse that the type system cannot rule out (a cell borrowed twice, a
// phase called out of order) ends here: the message is logged, then the process aborts.
[[noreturn]] void fatal(std::string_view message);

}  // namespace util
