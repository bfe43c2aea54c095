#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

// The one logger. Records carry a level and a target, the module path of their origin
// ("vorn::window", "realtime::connection"), and go to standard error. Which records are written
// is decided by a filter read once from ORLITH_LOG.
namespace util::log {

enum class Level { trace, debug, info, warn, error, off };

std::optional<Level> parse_level(std::string_view text);
std::string_view level_name(Level level);

// A filter built from directives separated by commas: a bare level ("info") sets the default,
// "target=level" sets it for a target and everything beneath it ("vorn" covers "vorn::window"), and
// a bare target enables everything for it. The most specific target wins. Unset means "warn".
class Filter {
public:
    struct Directive {
        std::string target;  // empty for the default
        Level level;
    };

    // Directives that cannot be read are skipped; a line for each goes to `problems`.
    static Filter parse(std::string_view text, std::vector<std::string>* problems = nullptr);

    Level level_for(std::string_view target) const;
    bool enabled(std::string_view target, Level level) const
    {
        return level != Level::off && level >= level_for(target);
    }

private:
    Level default_level_ = Level::warn;
    std::vector<Directive> directives_;  // most specific (longest target) first
};

enum class Style { automatic, always, never };
Style parse_style(std::string_view text);

// Builds the logger from ORLITH_LOG and ORLITH_LOG_STYLE. Directives that could not be read are
// reported as warnings once the logger exists.
void init();
// Builds the logger with an explicit filter (tests, tools).
void init(Filter filter, Style style = Style::automatic);

bool enabled(std::string_view target, Level level);
void write(std::string_view target, Level level, std::string_view message);
void flush();

template <typename... Args>
void log(std::string_view target, Level level, fmt::format_string<Args...> format, Args&&... args)
{
    if (enabled(target, level)) {
        write(target, level, fmt::format(format, std::forward<Args>(args)...));
    }
}

template <typename... Args>
void trace(std::string_view target, fmt::format_string<Args...> format, Args&&... args)
{
    log(target, Level::trace, format, std::forward<Args>(args)...);
}
template <typename... Args>
void debug(std::string_view target, fmt::format_string<Args...> format, Args&&... args)
{
    log(target, Level::debug, format, std::forward<Args>(args)...);
}
template <typename... Args>
void info(std::string_view target, fmt::format_string<Args...> format, Args&&... args)
{
    log(target, Level::info, format, std::forward<Args>(args)...);
}
template <typename... Args>
void warn(std::string_view target, fmt::format_string<Args...> format, Args&&... args)
{
    log(target, Level::warn, format, std::forward<Args>(args)...);
}
template <typename... Args>
void error(std::string_view target, fmt::format_string<Args...> format, Args&&... args)
{
    log(target, Level::error, format, std::forward<Args>(args)...);
}

}  // namespace util::log
