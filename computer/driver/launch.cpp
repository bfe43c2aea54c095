#include "computer/driver/launch.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "util/utf8.h"

namespace computer::driver {

namespace {

std::string_view trimmed(std::string_view text)
{
    auto const first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The string escapes of a key file's values: \s, \n, \t, \r and \\.
std::string unescaped(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default:
            out += '\\';
            out += value[i];
        }
    }
    return out;
}

Failure unreadable_exec()
{
    return {Code::app_not_found, "That app's desktop entry has no Exec line it can be started by."};
}

// Splits the unescaped Exec value into arguments, each with whether it was quoted.
std::optional<std::vector<std::pair<std::string, bool>>> split(std::string_view exec)
{
    std::vector<std::pair<std::string, bool>> arguments;
    std::string current;
    bool in_argument = false, quoted = false, was_quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        char const c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size() && std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
                current += exec[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (in_argument) {
                arguments.emplace_back(std::move(current), was_quoted);
                current.clear();
                in_argument = was_quoted = false;
            }
        } else if (c == '"') {
            quoted = was_quoted = in_argument = true;
        } else {
            current += c;
            in_argument = true;
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    if (in_argument) {
        arguments.emplace_back(std::move(current), was_quoted);
    }
    return arguments;
}

}  // namespace

std::optional<Entry> read_entry(std::string_view text)
{
    if (!util::utf8::is_valid(text)) {
        return std::nullopt;
    }
    Entry entry;
    bool found = false, inside = false;
    while (!text.empty()) {
        auto const end = text.find('\n');
        auto line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']') {
                return std::nullopt;
            }
            inside = line == "[Desktop Entry]" && !found;
            found = found || inside;
            continue;
        }
        auto const equals = line.find('=');
        if (equals == std::string_view::npos) {
            return std::nullopt;
        }
        if (!inside) {
            continue;
        }
        auto const key = trimmed(line.substr(0, equals));
        auto const value = unescaped(trimmed(line.substr(equals + 1)));
        if (key == "Type") {
            entry.type = value;
        } else if (key == "Exec") {
            entry.exec = value;
        } else if (key == "Path") {
            entry.path = value;
        } else if (key == "Name") {
            entry.name = value;
        } else if (key == "Icon") {
            entry.icon = value;
        } else if (key == "Hidden") {
            entry.hidden = value == "true";
        } else if (key == "Terminal") {
            entry.terminal = value == "true";
        }
    }
    return found ? std::optional(std::move(entry)) : std::nullopt;
}

bool openable(std::string_view url)
{
    if (url.empty() || url.find('\0') != std::string_view::npos) {
        return false;
    }
    return url.front() == '/' || url.starts_with("http://") || url.starts_with("https://");
}

std::expected<std::vector<std::vector<std::string>>, Failure> commands_of(Entry const& entry, std::filesystem::path const& entry_file,
                                                                          std::vector<std::string> const& urls)
{
    auto const arguments = split(entry.exec);
    if (!arguments || arguments->empty() || arguments->front().first.empty()) {
        return std::unexpected(unreadable_exec());
    }
    // %f and %u take one url; with several, the program is started once for each.
    bool single = false;
    for (auto const& [argument, quoted] : *arguments) {
        single = single || (!quoted && (argument.find("%f") != std::string::npos || argument.find("%u") != std::string::npos));
    }
    std::size_t const runs = single && urls.size() > 1 ? urls.size() : 1;
    std::vector<std::vector<std::string>> commands;
    for (std::size_t run = 0; run < runs; ++run) {
        std::vector<std::string> argv;
        for (auto const& [argument, quoted] : *arguments) {
            // Field codes are not expanded inside quotes, where they stand for themselves.
            if (quoted) {
                argv.push_back(argument);
                continue;
            }
            if (argument == "%F" || argument == "%U") {
                argv.insert(argv.end(), urls.begin(), urls.end());
                continue;
            }
            if (argument == "%i") {
                if (!entry.icon.empty()) {
                    argv.insert(argv.end(), {"--icon", entry.icon});
                }
                continue;
            }
            std::string filled;
            bool coded = false;
            for (std::size_t i = 0; i < argument.size(); ++i) {
                if (argument[i] != '%' || i + 1 == argument.size()) {
                    filled += argument[i];
                    continue;
                }
                coded = true;
                switch (argument[++i]) {
                case '%': filled += '%'; break;
                case 'f':
                case 'u':
                    if (!urls.empty()) {
                        filled += urls[run];
                    }
                    break;
                case 'c': filled += entry.name; break;
                case 'k': filled += entry_file.string(); break;
                default:
                    // %F, %U and %i inside a longer argument, and the deprecated codes, carry nothing.
                    break;
                }
            }
            // An argument that was only field codes with nothing to fill is left out.
            if (!filled.empty() || !coded) {
                argv.push_back(std::move(filled));
            }
        }
        if (argv.empty() || argv.front().empty()) {
            return std::unexpected(unreadable_exec());
        }
        commands.push_back(std::move(argv));
    }
    return commands;
}

std::optional<std::filesystem::path> installed_entry(std::string_view bundle_id)
{
    // A desktop id names a file in an applications folder, so it may not climb out of one.
    if (bundle_id.empty() || bundle_id.front() == '.' || bundle_id.size() > 255 ||
        bundle_id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-") != std::string_view::npos) {
        return std::nullopt;
    }
    std::vector<std::filesystem::path> folders;
    char const* data_home = std::getenv("XDG_DATA_HOME");
    char const* home = std::getenv("HOME");
    if (data_home != nullptr && data_home[0] == '/') {
        folders.emplace_back(data_home);
    } else if (home != nullptr && home[0] == '/') {
        folders.push_back(std::filesystem::path(home) / ".local" / "share");
    }
    char const* data_dirs = std::getenv("XDG_DATA_DIRS");
    std::string_view dirs = data_dirs != nullptr && data_dirs[0] != '\0' ? data_dirs : "/usr/local/share:/usr/share";
    while (!dirs.empty()) {
        auto const colon = dirs.find(':');
        auto const dir = dirs.substr(0, colon);
        if (!dir.empty() && dir.front() == '/') {
            folders.emplace_back(dir);
        }
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    }
    for (auto const& folder : folders) {
        auto const file = folder / "applications" / (std::string(bundle_id) + ".desktop");
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) {
            return file;
        }
    }
    return std::nullopt;
}

}  // namespace computer::driver
