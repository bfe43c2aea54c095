// The logger: its filter read from ORLITH_LOG, its levels and its targets.

#include "util/log.h"

#include "util/log_capture.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include <spdlog/details/log_msg.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace util::log {

namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    // The lambda takes `unsigned char` because `std::tolower` is undefined for negative values,
    // which bytes above 127 can be as plain `char`.
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// A target covers itself and the module paths beneath it, never a mere name prefix:
// "vorn" covers "vorn::window" but not "vorner".
bool covers(std::string_view directive, std::string_view target)
{
    if (!target.starts_with(directive)) {
        return false;
    }
    return target.size() == directive.size() || target.substr(directive.size()).starts_with("::");
}

// An empty name is refused, so `Filter::parse` reports "=info" as unreadable instead of storing a
// directive with no target.
bool valid_target(std::string_view target)
{
    return !target.empty() && std::ranges::all_of(target, [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == ':' || c == '-';
    });
}

// `Filter::enabled` turns down `Level::off`, so `write` never gets here with it. The last return
// serves only values outside the enum.
spdlog::level::level_enum spdlog_level(Level level)
{
    switch (level) {
    case Level::trace: return spdlog::level::trace;
    case Level::debug: return spdlog::level::debug;
    case Level::info: return spdlog::level::info;
    case Level::warn: return spdlog::level::warn;
    case Level::error: return spdlog::level::err;
    case Level::off: return spdlog::level::off;
    }
    return spdlog::level::off;
}

struct Logger {
    Filter filter;
    std::shared_ptr<spdlog::sinks::sink> sink;
};

// Every logger ever built stays alive: another thread may still hold a reference to an earlier one.
// The registry itself is never destroyed, because threads that outlive main (an I/O runtime being
// taken down) may still log while static objects are destroyed.
struct Loggers {
    // Guards `current` and `all`, not the loggers they lead to: a `Logger` is not changed once
    // `init` has published it, and its sink does its own locking.
    std::shared_mutex lock;
    Logger* current = nullptr;
    std::vector<std::unique_ptr<Logger>> all;
};

Loggers& loggers()
{
    static Loggers& registry = *new Loggers;
    return registry;
}

// Until init runs (in tests, tools, or a stop before start-up) records still reach standard error
// with the default filter.
Logger& logger()
{
    Loggers& registry = loggers();
    {
        // The shared lock must end with this block. `init` takes the same mutex exclusively, and
        // calling it with the lock still held would deadlock.
        std::shared_lock lock(registry.lock);
        if (registry.current != nullptr) {
            return *registry.current;
        }
    }
    init(Filter::parse(""), Style::automatic);
    std::shared_lock lock(registry.lock);
    // The reference stays valid after the lock is released: `init` only adds to `all`, and when
    // that vector grows it moves the pointers, not the loggers.
    return *registry.current;
}

}  // namespace

std::optional<Level> parse_level(std::string_view text)
{
    // Case and surrounding blanks don't matter, so " Warning " reads as `warn` and the upper-case
    // names from `level_name` read back too.
    std::string const name = lower(trim(text));
    if (name == "trace") return Level::trace;
    if (name == "debug") return Level::debug;
    if (name == "info") return Level::info;
    if (name == "warn" || name == "warning") return Level::warn;
    if (name == "error") return Level::error;
    if (name == "off") return Level::off;
    return std::nullopt;
}

std::string_view level_name(Level level)
{
    switch (level) {
    case Level::trace: return "TRACE";
    case Level::debug: return "DEBUG";
    case Level::info: return "INFO";
    case Level::warn: return "WARN";
    case Level::error: return "ERROR";
    case Level::off: return "OFF";
    }
    return "OFF";
}

Filter Filter::parse(std::string_view text, std::vector<std::string>* problems)
{
    Filter filter;
    auto complain = [&](std::string message) {
        if (problems != nullptr) {
            problems->push_back(std::move(message));
        }
    };
    std::size_t start = 0;
    // The last directive has no comma after it, so `comma` becomes the text's size and `start`
    // ends one past it. For "info,vorn=debug" (15 characters) `start` goes 0, 5, 16. Empty text
    // makes one pass and leaves the default filter.
    while (start <= text.size()) {
        std::size_t const comma = std::min(text.find(',', start), text.size());
        std::string_view const directive = trim(text.substr(start, comma - start));
        start = comma + 1;
        if (directive.empty()) {
            continue;
        }
        std::size_t const equals = directive.find('=');
        if (equals == std::string_view::npos) {
            // Levels are tried before targets, so a bare "debug" sets the default; a target of
            // that name needs the form "debug=level". Of several bare levels the last one counts.
            if (auto level = parse_level(directive)) {
                filter.default_level_ = *level;
            } else if (valid_target(directive)) {
                filter.directives_.push_back({std::string(directive), Level::trace});
            } else {
                complain(fmt::format("the logging directive \"{}\" was ignored: it is neither a level nor a target", directive));
            }
            continue;
        }
        std::string_view const target = trim(directive.substr(0, equals));
        std::string_view const level_text = directive.substr(equals + 1);
        auto level = parse_level(level_text);
        // The split is at the first equals sign, so "vorn=info=debug" leaves "info=debug" as the
        // level and is refused. Blanks around the sign are allowed, as both sides get trimmed.
        if (!level || !valid_target(target) || level_text.find('=') != std::string_view::npos) {
            complain(fmt::format("the logging directive \"{}\" was ignored: expected target=level", directive));
            continue;
        }
        // A later directive for the same target replaces the earlier one.
        std::erase_if(filter.directives_, [&](Directive const& d) { return d.target == target; });
        filter.directives_.push_back({std::string(target), *level});
    }
    // Targets that cover the same name are all prefixes of it, so the longer one is the more
    // specific. With "vorn=info,vorn::window=debug" the 12-character target moves ahead of the
    // 4-character one.
    std::ranges::stable_sort(filter.directives_, std::ranges::greater{},
                             [](Directive const& d) { return d.target.size(); });
    return filter;
}

Level Filter::level_for(std::string_view target) const
{
    // The first match decides, which is right only because `parse` sorted the longest targets
    // first. In that example "vorn::window::frame" gets debug and "vorn::input" gets info.
    for (Directive const& directive : directives_) {
        if (covers(directive.target, target)) {
            return directive.level;
        }
    }
    return default_level_;
}

// Unknown or empty text is not reported; it means `automatic`.
Style parse_style(std::string_view text)
{
    std::string const style = lower(trim(text));
    if (style == "always") return Style::always;
    if (style == "never") return Style::never;
    return Style::automatic;
}

// May be called again: the new logger becomes current for later records, while threads still using
// an earlier one can finish with it.
void init(Filter filter, Style style)
{
    spdlog::color_mode mode = spdlog::color_mode::automatic;
    if (style == Style::always) mode = spdlog::color_mode::always;
    if (style == Style::never) mode = spdlog::color_mode::never;
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>(mode);
    // The Z in the pattern is a literal character, so the formatter must be set to UTC for the
    // times to be true. `%n` prints the record's target, and `%^` to `%$` marks the coloured part.
    sink->set_formatter(std::make_unique<spdlog::pattern_formatter>(
        "[%Y-%m-%dT%H:%M:%S.%eZ %^%l%$ %n] %v", spdlog::pattern_time_type::utc));
    // The sink lets every level through, leaving the choice to `Filter`.
    sink->set_level(spdlog::level::trace);

    Loggers& registry = loggers();
    std::unique_lock lock(registry.lock);
    registry.all.push_back(std::make_unique<Logger>(Logger{std::move(filter), std::move(sink)}));
    registry.current = registry.all.back().get();
}

void init()
{
    char const* filter_text = std::getenv("ORLITH_LOG");
    char const* style_text = std::getenv("ORLITH_LOG_STYLE");
    std::vector<std::string> problems;
    Filter filter = Filter::parse(filter_text != nullptr ? filter_text : "", &problems);
    init(std::move(filter), parse_style(style_text != nullptr ? style_text : ""));
    // Reported only now because `write` needs the logger just built, and its filter applies to
    // these warnings as well: with "error,a b" the complaint about "a b" does not reach standard
    // error.
    for (std::string const& problem : problems) {
        write("util::log", Level::warn, problem);
    }
}

// A record is wanted when standard error's filter or a running capture (which tests keep at trace
// level) wants it.
bool enabled(std::string_view target, Level level)
{
    // `log` formats a message only when this is true, so a capture has to count here or its
    // records would never reach `write`.
    return capture::wants(level) || logger().filter.enabled(target, level);
}

// Asks about standard error alone; a running capture makes no difference.
bool shown(std::string_view target, Level level) { return logger().filter.enabled(target, level); }

// Standard error gets what its filter lets through; a running capture gets what it asked for.
void write(std::string_view target, Level level, std::string_view message)
{
    // Comes before the filter test, so a capture also receives records that standard error turns
    // down. The filter is asked again below because `enabled` may have said yes for the capture
    // only.
    capture::keep(target, level, message);
    Logger& current = logger();
    if (!current.filter.enabled(target, level)) {
        return;
    }
    // The record only views `target` and `message`, which is enough because the sink is called
    // before this function returns. The target takes the place of spdlog's logger name.
    spdlog::details::log_msg record(spdlog::string_view_t(target.data(), target.size()), spdlog_level(level),
                                    spdlog::string_view_t(message.data(), message.size()));
    current.sink->log(record);
}

// Goes through `logger`, so a flush before `init` builds the default logger first.
void flush() { logger().sink->flush(); }

}  // namespace util::log
