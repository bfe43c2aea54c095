// Writing the application's desktop entry.

#include "vorn_linux/desktop_files/desktop_entry.h"

#include <algorithm>

#include <fmt/format.h>

#include "util/try.h"
#include "util/utf8.h"
#include "vorn_linux/desktop_files/key_file.h"

namespace vorn_linux {
namespace {

// Builds the text of a desktop entry in memory, without touching any file. The executable's path
// becomes an Exec value, the new or existing entry is parsed as a key file, and the schemes are
// merged into its MimeType list. Only those two keys are then set, so other lines pass through as
// they were. Each input is checked before it reaches the text, and a refusal comes back as an
// error instead of a partial entry.
constexpr std::string_view group = "Desktop Entry";

// What a new entry says about the application; Exec and MimeType follow.
constexpr std::string_view new_entry = R"([Desktop Entry]
Type=Application
Name=Orlith
Comment=Write long work, with a companion beside you
Terminal=false
Categories=Office;WordProcessor;
StartupWMClass=Orlith
NoDisplay=false
)";

// MIME subtypes are at most 127 characters, and the scheme becomes one.
constexpr std::size_t longest_scheme = 127 - std::string_view("x-scheme-handler/").size() + 1;

// ASCII only and independent of the locale: a byte of a multi-byte UTF-8 character is neither
// letter nor digit.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

// The desktop entry rules: an argument holding a reserved character is quoted, and inside the
// quotes '"', '`', '$' and '\' take a backslash.
bool needs_quotes(std::string_view argument)
{
    // "%" is absent because it needs no quotes; `exec_line` doubles it in a later step.
    return argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string_view::npos;
}

// Empty items are dropped and a last item without ";" still counts: "a;;b" gives "a" and "b". The
// items are copies, so they outlive the text they came from.
std::vector<std::string> split_list(std::string_view list)
{
    std::vector<std::string> items;
    while (!list.empty()) {
        auto const end = list.find(';');
        auto item = list.substr(0, end);
        if (!item.empty()) {
            items.emplace_back(item);
        }
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    }
    return items;
}

}  // namespace

util::Result<std::string> checked_url_scheme(std::string_view scheme)
{
    // The length limit works out at 127 - 17 + 1 = 111 characters. The empty check must come
    // before `front()`, which needs at least one character.
    bool const valid = !scheme.empty() && scheme.size() <= longest_scheme && is_letter(scheme.front()) &&
                       std::all_of(scheme.begin(), scheme.end(), [](char c) {
                           return is_letter(c) || is_digit(c) || c == '+' || c == '-' || c == '.';
                       });
    if (!valid) {
        return util::fail(fmt::format("{:?} is not a URL scheme: a letter, then letters, digits, \"+\", \"-\" or \".\"",
                                      util::utf8::lossy(scheme)));
    }
    return lowered(scheme);
}

util::Result<std::string> exec_line(std::filesystem::path const& executable)
{
    auto const& path = executable.native();
    // A line break in the path would start a new line of the entry. The cast matters where char is
    // signed: without it, the bytes of "é" would be negative and count as control characters.
    if (!executable.is_absolute() || !util::utf8::is_valid(path) ||
        std::any_of(path.begin(), path.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7f; })) {
        return util::fail(fmt::format("{:?} cannot be started from a desktop entry: it is not an absolute path "
                                      "of UTF-8 text without control characters",
                                      util::utf8::lossy(path)));
    }
    std::string argument;
    // First layer, the quoting of the argument: a\b becomes "a\\b", quotes included.
    if (needs_quotes(path)) {
        argument = "\"";
        for (char c : path) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') {
                argument += '\\';
            }
            argument += c;
        }
        argument += '"';
    } else {
        argument = path;
    }
    // The value is a string first: its own backslashes are escaped before the quoting is read.
    // A literal percent sign is doubled, as field codes begin with one.
    std::string value;
    // Second layer, over the finished argument, so backslashes added by the quoting are doubled
    // too: "a\\b" becomes "a\\\\b", four backslashes for the one in the path.
    for (char c : argument) {
        if (c == '\\') {
            value += "\\\\";
        } else if (c == '%') {
            value += "%%";
        } else {
            value += c;
        }
    }
    // Appended after the escaping, so its percent sign stays single and is read as a field code.
    return value + " %u";
}

util::Result<std::string> desktop_entry_text(std::optional<std::string_view> existing,
                                             std::filesystem::path const& executable,
                                             std::vector<std::string> const& schemes)
{
    auto exec = exec_line(executable);
    ORLITH_TRY(exec);
    // The built-in entry goes through the same parser as an existing one, so one path of edits
    // serves both.
    auto entry = KeyFile::read(existing.value_or(new_entry));
    if (!entry) {
        return std::unexpected(std::move(entry.error()).context("the desktop entry cannot be read"));
    }
    // A text without groups has no first group and fails here too, so an existing but empty entry
    // is an error, while no entry at all gives a new one.
    if (entry->first_group() != group) {
        return util::fail("the desktop entry cannot be read: its first group is not [Desktop Entry]");
    }
    auto types = split_list(entry->value(group, "MimeType").value_or(""));
    for (auto const& scheme : schemes) {
        auto checked = checked_url_scheme(scheme);
        ORLITH_TRY(checked);
        auto type = "x-scheme-handler/" + *checked;
        // Compared in lower case, so a listed "X-Scheme-Handler/Orlith" counts as known and keeps
        // its spelling. As `types` grows in the loop, a scheme given twice is added once.
        if (std::none_of(types.begin(), types.end(), [&](auto const& known) { return lowered(known) == type; })) {
            types.push_back(std::move(type));
        }
    }
    std::string list;
    for (auto const& type : types) {
        list += type + ";";
    }
    // The order shows in a new entry: each missing key goes after the group's last key, so Exec
    // comes before MimeType.
    entry->set(group, "Exec", *exec);
    entry->set(group, "MimeType", list);
    return entry->text();
}

}  // namespace vorn_linux
