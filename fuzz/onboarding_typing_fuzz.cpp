// Pasted text through the code field's and the birthday field's shaping and the birthday reader.
// The first byte picks the caret and the date order, the rest is the pasted text.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "onboarding/screens/code_rules.h"
#include "onboarding/setup/birth_date.h"
#include "onboarding/setup/names.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    using onboarding::setup::DateOrder;
    std::string_view const text(reinterpret_cast<char const*>(data) + 1, size - 1);
    auto const order = DateOrder(static_cast<DateOrder::Value>(data[0] % 3));

    auto const code = onboarding::screens::email_code::code_digits(text);
    if (code.size() > 6 || code.find_first_not_of("0123456789") != std::string::npos ||
        onboarding::screens::email_code::code_digits(code) != code) {
        std::abort();
    }

    auto const shaped = onboarding::setup::shape_birthday(text, data[0], order);
    if (shaped.text.size() > 10 || shaped.caret > shaped.text.size()) {
        std::abort();
    }
    // The field's second edit event must find the text already in form.
    auto const again = onboarding::setup::shape_birthday(shaped.text, shaped.caret, order);
    if (again.text != shaped.text || again.caret != shaped.caret) {
        std::abort();
    }

    using namespace std::chrono;
    year_month_day const today{year(2026), December, day(18)};
    for (std::string_view const candidate : {text, std::string_view(shaped.text)}) {
        if (auto const date = onboarding::setup::birth_date::normalize(candidate, order, today)) {
            if (!date->ok() || *date > today || onboarding::setup::birth_date::to_text(*date).size() != 10) {
                std::abort();
            }
        }
    }
    (void)onboarding::setup::first_name(text);
    (void)onboarding::setup::normalized(text);
    return 0;
}
