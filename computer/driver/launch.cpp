// Reading a desktop entry's Exec line into argv.

#include "computer/driver/launch.h"

#include "computer/desktop/desktop_entries.h"

namespace computer::driver {

namespace {

// The string escapes of a key file's values: \s, \n, \t, \r and \\.
std::string unescaped(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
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
            // An unknown escape keeps its backslash, which split() may still need: \" comes
            // through whole and is read there as a quoted quote. A dollar sign written as \\$ in
            // the file becomes \$ here and $ in split().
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
    // in_argument is separate from current being empty so that "" still counts as an argument.
    // was_quoted covers the whole argument: a"b c"d becomes the single argument ab cd, marked
    // quoted.
    bool in_argument = false, quoted = false, was_quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        char const c = exec[i];
        if (quoted) {
            // Inside quotes a backslash escapes only these four characters; before any other it
            // stays as text. Outside quotes it has no special meaning.
            if (c == '\\' && i + 1 < exec.size() && std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
                current += exec[++i];
            } else if (c == '"') {
                // Closing the quote does not end the argument; only a blank or the end of the line
                // does.
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (in_argument) {
                arguments.emplace_back(std::move(current), was_quoted);
                // A moved-from string has an unspecified value, so it is cleared before the next
                // argument is built in it.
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
    // The last argument has no blank after it to push it.
    if (in_argument) {
        arguments.emplace_back(std::move(current), was_quoted);
    }
    return arguments;
}

}  // namespace

Entry entry_of(vorn_linux::KeyFile const& keys)
{
    // A missing key reads as an empty string, the same as a key with no value.
    auto const value = [&](std::string_view key) { return unescaped(keys.value("Desktop Entry", key).value_or("")); };
    Entry entry;
    entry.type = value("Type");
    entry.exec = value("Exec");
    entry.path = value("Path");
    entry.name = unescaped(apps::localized_name(keys, apps::entry_locale()).value_or(""));
    entry.icon = value("Icon");
    // Only the exact word "true" sets the flag; "True" and "1" leave it false.
    entry.hidden = value("Hidden") == "true";
    entry.terminal = value("Terminal") == "true";
    return entry;
}

std::optional<Entry> read_entry(std::string_view text)
{
    auto const keys = apps::entry_keys(text);
    return keys ? std::optional(entry_of(*keys)) : std::nullopt;
}

bool openable(std::string_view url)
{
    // The url ends up in an argument passed as a C string, where a NUL would cut it short. The
    // empty check also has to come before front().
    if (url.empty() || url.find('\0') != std::string_view::npos) {
        return false;
    }
    return url.front() == '/' || url.starts_with("http://") || url.starts_with("https://");
}

// Splits the line once and then fills its field codes for each run. Because filling comes after
// splitting, a url or name with blanks stays within one argument. An error in any run returns no
// commands at all.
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
    // With "app %f" and three urls there are three runs, one url each. With no urls there is still
    // one run, so the app starts without a file.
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
            // As a whole argument the code expands to one argument per url, or to none when there
            // are no urls.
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
                // A lone percent sign at the end of the argument is kept as text.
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
                        // The index stays in range: run goes past 0 only when runs equals
                        // urls.size(), and the check above covers run 0 with an empty list.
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
        // Filling can leave nothing to start: an Exec of just "%f" with no urls passes the first
        // check but ends with an empty argv. Callers can thus rely on each command having a
        // non-empty program name.
        if (argv.empty() || argv.front().empty()) {
            return std::unexpected(unreadable_exec());
        }
        commands.push_back(std::move(argv));
    }
    return commands;
}

}  // namespace computer::driver
