#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Paths between the companion and this computer: the companion writes the home folder as "~".
namespace computer {

// $HOME, else the account's home folder; none when neither names one.
std::optional<std::filesystem::path> home_folder();

// A path a command names: "~" is the home folder, "~/" (with any slashes after it) and the rest
// below it; every other text is a path as it stands.
std::filesystem::path resolve(std::string_view path, std::filesystem::path const& home);

// A path as the companion sees it: "~" for the home folder, "~/" and the rest below it, any other
// path in full; bytes that are not UTF-8 read as U+FFFD, since the text goes into JSON.
std::string shown(std::filesystem::path const& path, std::filesystem::path const& home);

}  // namespace computer
