#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

// Whether the writer's own folders can be read. Nothing on this system guards them beyond the
// file modes, so the question is answered by opening them.
namespace computer::folders {

enum class Answer : std::uint8_t { Allowed, NotAllowed };

// Desktop, Documents and Downloads, in this order: the user's folders as user-dirs.dirs names
// them, else those names under the home folder.
std::vector<std::filesystem::path> writer_folders(std::filesystem::path const& home);

// Allowed when every folder that exists opens for listing (also when none exists); none when that
// has not been found out within `limit`.
std::optional<Answer> ask(std::filesystem::path const& home, std::chrono::milliseconds limit);

// What `work` answers within `limit`, or none. The work runs on a thread of its own, since a
// folder on a mount that stopped answering can hold it for minutes; when the limit passes first
// it is left to finish, and its answer is dropped.
std::optional<Answer> ask_within(std::function<Answer()> work, std::chrono::milliseconds limit);

}  // namespace computer::folders
