// Reading the kept theme preference.

#include "theme/preference.h"

#include <gtest/gtest.h>

namespace theme {
namespace {

// Checks how stored text becomes a theme choice and which number each choice has: outer white
// space goes, the no-break space included, as do repeated "-theme" endings, and what remains must
// match a known name, case included.
TEST(ThemePreference, AKeptChoiceIsReadExactlyAfterTrimming)
{
    struct Case {
        std::string_view text;
        std::optional<ThemePreference> parsed;
    } const cases[] = {
        {"system", ThemePreference::System},
        {"light", ThemePreference::Light},
        {"dark", ThemePreference::Dark},
        {"lumina", ThemePreference::Light},
        {"umbra", ThemePreference::Dark},
        {"  dark-theme-theme ", ThemePreference::Dark},
        {"\u00A0light-theme\n", ThemePreference::Light},
        {"Dark", std::nullopt},
        {"darker", std::nullopt},
        {"dark-theme-", std::nullopt},
        {"-theme", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (auto const& c : cases) {
        auto const parsed = ThemePreference::parse(c.text);
        // Stops before either optional is dereferenced with only one of them set.
        ASSERT_EQ(parsed.has_value(), c.parsed.has_value()) << "'" << c.text << "'";
        if (parsed) {
            EXPECT_EQ(*parsed, *c.parsed) << "'" << c.text << "'";
        }
    }
}

// Pins the numbers, since reordering the choices would give bytes already kept another meaning.
TEST(ThemePreference, TheKeptByteIsTheChoicesOrder)
{
    EXPECT_EQ(static_cast<int>(ThemePreference::System), 0);
    EXPECT_EQ(static_cast<int>(ThemePreference::Light), 1);
    EXPECT_EQ(static_cast<int>(ThemePreference::Dark), 2);
}

}  // namespace
}  // namespace theme
