#pragma once

#include <filesystem>
#include <string_view>

#include "util/error.h"

namespace vorn {

// A helper program shipped beside the application: `name` in `directory`, the folder of the
// running executable. The name is a file name only, so a caller's text cannot reach a program
// elsewhere ("../bin/sh", "/usr/bin/env"); a name that is no executable file there is "resource
// not found".
util::Result<std::filesystem::path> auxiliary_executable_path(std::filesystem::path const& directory,
                                                              std::string_view name);

}  // namespace vorn
