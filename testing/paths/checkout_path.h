#pragma once

#include <filesystem>

namespace test_paths {

// A path that the build compiled into a test relative to the folder ctest runs it in (see
// orlith_path_definitions), made absolute before the test hands it to another process or folder.
inline std::filesystem::path checkout_path(char const* relative) { return std::filesystem::absolute(relative).lexically_normal(); }

}  // namespace test_paths
