#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/spelling.h"

// Which installed dictionary checks the writer's words: the one of the writer's locale, so that a
// British writer's "colour" is no misspelling, and en_US when no installed one fits.
namespace spelling {

inline constexpr std::string_view fallback_language = "en_US";

// The locales the environment prefers for messages, most preferred first: every entry of the
// colon-separated LANGUAGE, then the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty. Each is taken without its ".codeset" and "@modifier"; "C", "POSIX" and empty entries are
// left out. `get` reads one environment variable.
std::vector<std::string> preferred_locales(std::optional<std::string_view> (*get)(char const* name));

// The names of the dictionaries in `folders` that have both their ".aff" and ".dic" files, sorted,
// each once.
std::vector<std::string> installed_dictionaries(std::span<std::filesystem::path const> folders);

// The dictionary for the first locale that has one: its own ("en_GB" for "en_GB" or "en-gb"), else
// one of its language (the language alone, then en_US for English, then the first by name). None
// of `installed` fitting any locale gives `fallback_language`.
std::string choose_dictionary(std::span<std::string const> locales, std::span<std::string const> installed);

// The default options with the language chosen for this process's environment among the
// dictionaries installed in the default folders.
Options options_for_locale();

}  // namespace spelling
