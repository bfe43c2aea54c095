#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/error.h"

// A freedesktop key file (a desktop entry, mimeapps.list) that we change one key of and hand
// back: every line we did not set comes back byte for byte, comments, other groups, translations
// and keys we do not know included, so a file the writer or another program edited keeps its edits.
namespace vorn_linux {

class KeyFile {
public:
    // Lines are blank, comments ("#"), group headers ("[name]") or "key=value" inside a group.
    // Text that is not UTF-8 or holds another kind of line cannot be read.
    static util::Result<KeyFile> read(std::string_view text);

    // The first group's name; none in a file without groups.
    std::optional<std::string_view> first_group() const;
    // The key's value in the group, without the blanks around "="; none when it is not there.
    std::optional<std::string_view> value(std::string_view group, std::string_view key) const;
    // Replaces the key's first line in the group; else adds it after the group's last key; else
    // adds the group at the end.
    void set(std::string_view group, std::string_view key, std::string_view value);

    std::string text() const;

private:
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\n", "\r\n", or empty for a last line without one
        std::string group;  // the group it belongs to (for a header, its own)
        bool header = false;
        std::string key;  // empty for blank lines, comments and headers
        std::string value;
    };

    std::vector<Line> lines_;
};

}  // namespace vorn_linux
