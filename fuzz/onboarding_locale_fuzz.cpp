/*
 * Feeds one text to the two readers of locale names: the date order must be one of the three known
 * values, and a preferred locale, if given, must be a non-empty tag without encoding or modifier.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "onboarding/setup/birth_date.h"

// The locale names in the environment reach the birthday's date order.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    auto const order = onboarding::setup::DateOrder::from_locale(text);
    if (order != onboarding::setup::DateOrder::MonthFirst && order != onboarding::setup::DateOrder::DayFirst &&
        order != onboarding::setup::DateOrder::YearFirst) {
        std::abort();
    }
    // Static, so the lambda below can reach it without a capture; it is set anew on each run.
    static std::string_view value;
    value = text;
    auto const tag = onboarding::setup::preferred_locale(
        [](char const* name) -> std::optional<std::string_view> {
            return std::string_view(name) == "LANG" ? std::optional<std::string_view>(value) : std::nullopt;
        });
    // From "de_DE.UTF-8@euro", for example, neither ".UTF-8" nor "@euro" may remain.
    if (tag && (tag->empty() || tag->find_first_of(".@") != std::string::npos)) {
        std::abort();
    }
    return 0;
}
