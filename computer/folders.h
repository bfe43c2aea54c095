#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// Whether the writer's own folders can be read. Nothing on this system guards them beyond the
// file modes, so the question is answered by opening them.
namespace computer::folders {

enum class Answer : std::uint8_t { Allowed, NotAllowed };

// Desktop, Documents and Downloads, in this order: the user's folders as user-dirs.dirs names
// them, else those names under the home folder.
std::vector<std::filesystem::path> writer_folders(std::filesystem::path const& home);

// Allowed when every folder that exists opens for listing (also when none exists).
Answer ask(std::filesystem::path const& home);

}  // namespace computer::folders
