#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/error.h"

// The user's choices of default applications, $XDG_CONFIG_HOME/mimeapps.list, by the freedesktop
// rules for associations: the group "Default Applications" maps a MIME type to desktop entries.
namespace vorn_linux {

// The list with `desktop_id` as the default for `mime_type` and every other line as it was; a new
// list without an existing one. A list that cannot be read is an error, never replaced.
util::Result<std::string> with_default_application(std::optional<std::string_view> existing,
                                                   std::string_view mime_type, std::string_view desktop_id);

}  // namespace vorn_linux
