#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "computer/driver/outcome.h"
#include "vorn_linux/desktop_files/key_file.h"

// launch_app: an installed desktop entry started by its Exec line as argv, never through a shell.
namespace computer::driver {

// The keys of an entry's [Desktop Entry] group that starting it reads, as the entry's string
// rules unescape them.
struct Entry {
    std::string type;
    std::string exec;
    std::string path;
    std::string name;
    std::string icon;
    bool hidden = false;
    bool terminal = false;
};

// The keys of an entry the desktop's reader read, its Name in the writer's language.
Entry entry_of(vorn_linux::KeyFile const& keys);
// The same of an entry's text; none when the text is not a desktop entry.
std::optional<Entry> read_entry(std::string_view text);

// The Exec line split by the entry rules (blanks between arguments, double quotes with their
// backslash escapes), its field codes filled: %f and %u with one of the urls (one command for
// each), %F and %U with all, %i, %c and %k from the entry, %% a percent sign, the deprecated
// codes dropped. Unbalanced quotes or an empty line read as invalid.
[[nodiscard]] std::expected<std::vector<std::vector<std::string>>, Failure> commands_of(
    Entry const& entry, std::filesystem::path const& entry_file, std::vector<std::string> const& urls);

// What may reach an application as a file or page to open: absolute paths and http(s)
// addresses. Anything else, an option such as "--help" among them, is refused.
bool openable(std::string_view url);

}  // namespace computer::driver
