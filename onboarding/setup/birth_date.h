#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The birthday question's rules: the order of month, day and year the writer's locale uses, the
// shaping of the field while the writer types, and the reading of the finished text into a date.
namespace onboarding::setup {

class DateOrder {
public:
    enum Value : std::uint8_t { MonthFirst, DayFirst, YearFirst };

    constexpr DateOrder(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The order of a locale tag ("en_US", "fr-CA", "zh-Hant-TW"); `MonthFirst` without one.
    static DateOrder from_locale(std::optional<std::string_view> tag);

    // "MM/DD/YYYY", "DD/MM/YYYY" or "YYYY/MM/DD".
    std::string_view pattern() const;

private:
    Value value_;
};

// The writer's preferred locale as Linux gives it: the first entry of LANGUAGE, else LC_ALL,
// LC_TIME, LANG (the first that is set and not empty), with any ".codeset" and "@modifier" taken
// off; none for "C", "POSIX" or nothing. `get` reads one environment variable.
std::optional<std::string> preferred_locale(std::optional<std::string_view> (*get)(char const* name));
// The same from this process's environment.
std::optional<std::string> preferred_locale();

// A birthday field's text shaped for `order`: its ASCII digits (at most eight) in groups of 2, 2
// and 4 (4, 2 and 2 year first) joined by "/", with the caret kept after the same digit.
struct Shaped {
    std::string text;
    std::size_t caret = 0;
};
Shaped shape_birthday(std::string_view text, std::size_t caret, DateOrder order);

namespace birth_date {

struct Lengths {
    std::size_t least;
    std::size_t most;
};

// Three decimal numbers separated by `separator`, each piece all ASCII digits with a length in its
// range; nothing for any other text.
std::optional<std::array<std::uint32_t, 3>> parts(std::string_view text, char separator,
                                                  std::array<Lengths, 3> const& lengths);

// The birthday a trimmed field text names, read in `order` ("/" form) or as YYYY-MM-DD: a real
// Gregorian date no later than `today`. The year must be written with four digits: a field left at
// "04/17/199" is an unfinished date, not the year 199.
std::optional<std::chrono::year_month_day> normalize(std::string_view text, DateOrder order,
                                                     std::chrono::year_month_day today);

// YYYY-MM-DD, zero-padded.
std::string to_text(std::chrono::year_month_day date);

}  // namespace birth_date
}  // namespace onboarding::setup
