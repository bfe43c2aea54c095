// Changing one key of a freedesktop key file and keeping every other line.

#include "vorn_linux/desktop_files/key_file.h"

#include <fmt/format.h>

#include "util/utf8.h"

namespace vorn_linux {
namespace {

// Parses a key file into lines that hold both their exact text and what was understood from it:
// group, key and value. Lookups use the parsed fields, while writing back joins only the stored
// text and line ends, which is why untouched lines survive unchanged. A change must therefore
// replace text and parsed fields together, as `set` does by building a whole new line. Blanks here
// are spaces and tabs; a carriage return is split off as part of the line end before trimming.
std::string_view trimmed(std::string_view text)
{
    auto const first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

util::Result<KeyFile> KeyFile::read(std::string_view text)
{
    if (!util::utf8::is_valid(text)) {
        return util::fail("it is not UTF-8 text");
    }
    KeyFile file;
    std::string group;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        auto const newline = text.find('\n');
        Line line;
        // Without a newline `find` gives npos, and `substr` then takes the whole rest as the last
        // line.
        line.text = std::string(text.substr(0, newline));
        line.end = newline == std::string_view::npos ? "" : "\n";
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // "Name=X\r\n" is kept as "Name=X" and "\r\n", so the carriage return does not end up in
        // the value.
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.end.insert(0, "\r");
        }
        auto const content = trimmed(line.text);
        // Blank lines and comments take the current group, which is empty before the first header.
        if (content.empty() || content.front() == '#') {
            line.group = group;
        } else if (content.front() == '[') {
            // At least three characters, so "[]" is refused: an empty name would look like being
            // outside a group.
            if (content.back() != ']' || content.size() < 3) {
                return util::fail(fmt::format("line {} is not a group header", number));
            }
            group = std::string(content.substr(1, content.size() - 2));
            line.group = group;
            line.header = true;
        } else {
            // The first "=" splits the line and later ones belong to the value: "Exec=env A=b app"
            // has the value "env A=b app". A translated key such as "Name[fr]" is a key of its
            // own.
            auto const equals = content.find('=');
            if (equals == std::string_view::npos || group.empty()) {
                return util::fail(fmt::format("line {} is neither a key in a group nor a comment", number));
            }
            line.group = group;
            line.key = std::string(trimmed(content.substr(0, equals)));
            line.value = std::string(trimmed(content.substr(equals + 1)));
            if (line.key.empty()) {
                return util::fail(fmt::format("line {} has no key", number));
            }
        }
        file.lines_.push_back(std::move(line));
    }
    return file;
}

std::optional<std::string_view> KeyFile::first_group() const
{
    for (auto const& line : lines_) {
        if (line.header) {
            // A view into `lines_`, to be used before the file is changed or destroyed.
            return line.group;
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> KeyFile::value(std::string_view group, std::string_view key) const
{
    for (auto const& line : lines_) {
        // The first match wins when a key is repeated, the same line that `set` replaces.
        if (!line.header && line.group == group && line.key == key) {
            return line.value;
        }
    }
    return std::nullopt;
}

void KeyFile::set(std::string_view group, std::string_view key, std::string_view value)
{
    Line line{fmt::format("{}={}", key, value), "\n", std::string(group), false, std::string(key), std::string(value)};
    std::optional<std::size_t> last_in_group;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].group != group) {
            continue;
        }
        if (!lines_[i].header && lines_[i].key == key) {
            // The replaced line's end is kept, be it "\r\n" or none on the last line. Blanks
            // around "=" are not: "Exec = x" turns into "Exec=y".
            line.end = lines_[i].end;
            lines_[i] = std::move(line);
            return;
        }
        // Blank lines and comments do not count, so a new key lands before the blank line that
        // separates two groups. The header counts, so a group without keys gets its first one
        // right below it.
        if (lines_[i].header || !lines_[i].key.empty()) {
            last_in_group = i;
        }
    }
    // The lines around an addition keep their own ends; one without an end gets one first.
    auto ensure_end = [this](std::size_t i) {
        if (lines_[i].end.empty()) {
            lines_[i].end = "\n";
        }
    };
    if (last_in_group) {
        // Otherwise an addition after a last line without a newline would run on in that same
        // line.
        ensure_end(*last_in_group);
        lines_.insert(lines_.begin() + std::ptrdiff_t(*last_in_group + 1), std::move(line));
        return;
    }
    if (!lines_.empty()) {
        ensure_end(lines_.size() - 1);
        // One blank line sets the new group apart, unless the file already ends in one; an empty
        // file starts directly with the header.
        if (!trimmed(lines_.back().text).empty()) {
            lines_.push_back(Line{"", "\n", lines_.back().group, false, "", ""});
        }
    }
    lines_.push_back(Line{fmt::format("[{}]", group), "\n", std::string(group), true, "", ""});
    lines_.push_back(std::move(line));
}

std::string KeyFile::text() const
{
    std::string text;
    for (auto const& line : lines_) {
        text += line.text;
        text += line.end;
    }
    return text;
}

}  // namespace vorn_linux
