#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorn {

// The schemes a link from outside text (an answer, a document, a message) may open.
inline constexpr std::string_view link_schemes[] = {"http", "https", "mailto"};

// The scheme of a URL in lower case: letters, digits, "+", "-" and "." after a first letter, up to
// the first ":". None when the text does not start with one (so " javascript:" has none).
std::optional<std::string> url_scheme(std::string_view url);

// Whether `url` may be handed to the desktop: its scheme is one of `allowed` and it holds no
// control characters or spaces that a handler could read as a second argument or a new line.
bool url_allowed(std::string_view url, std::span<std::string_view const> allowed);

// A save path whose file name ends in a doubled extension ("notes.txt.txt", "draft.json.js") loses
// the last one; any other path is kept as chosen.
std::filesystem::path without_doubled_extension(std::filesystem::path const& path);

}  // namespace vorn
