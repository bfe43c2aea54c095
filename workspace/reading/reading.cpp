// Warning about a value that could not be read.

#include "workspace/reading/reading.h"

#include <fmt/format.h>

#include "util/log.h"

namespace workspace::reading {

std::string unread(std::string_view subject, std::string_view error)
{
    return fmt::format("the {} could not be read: {}", subject, error);
}

void warn_unread(std::string_view subject, std::string_view error) { util::log::warn(target, "{}", unread(subject, error)); }

}  // namespace workspace::reading
