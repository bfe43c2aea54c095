// Finding a helper program beside the running executable.

#include "vorn/platform/app_paths.h"

#include <unistd.h>

#include <fmt/format.h>

namespace vorn {

// Accepts a bare file name, joins it to the directory and returns the path only if an executable
// regular file is there.
util::Result<std::filesystem::path> auxiliary_executable_path(std::filesystem::path const& directory,
                                                              std::string_view name)
{
    // An embedded NUL would end the C string passed to `access` early, checking a different path.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return util::fail(fmt::format("not the name of a helper program: {:?}", name));
    }
    auto path = directory / name;
    std::error_code error;
    // With an error code, a failed lookup gives false instead of throwing.
    if (!std::filesystem::is_regular_file(path, error) || access(path.c_str(), X_OK) != 0) {
        return util::fail("resource not found");
    }
    return path;
}

}  // namespace vorn
