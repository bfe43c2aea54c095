// The set-up's birthday, date order and name rules.

#include <gtest/gtest.h>

#include <map>

#include "onboarding/setup/birth_date.h"
#include "onboarding/setup/names.h"

namespace {

using onboarding::setup::DateOrder;
using namespace std::chrono;

TEST(Names, FirstNameNormalizedAndCapitalized)
{
    using namespace onboarding::setup;
    struct Case {
        std::string_view name;
        std::string_view first;
        std::string_view normal;
    };
    Case const cases[] = {
        {"  ada lovelace  ", "Ada", "ada lovelace"},
        {"\u00DFtefan", "SStefan", "\u00DFtefan"},  // sharp s upper-cases to two letters
        {"User", "", "User"},
        {"user", "User", "user"},
        {"User Smith", "", "User Smith"},  // only the first word counts
        {"ada@example.com Smith", "", "ada@example.com Smith"},
        {"", "", ""},
        {" \t\u3000 ", "", ""},
        {"\t ada \u00A0\u2003 byron\n", "Ada", "ada byron"},
        {"\u00E9lodie", "\u00C9lodie", "\u00E9lodie"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(first_name(c.name), c.first) << c.name;
        EXPECT_EQ(normalized(c.name), c.normal) << c.name;
    }
    EXPECT_EQ(capitalized("eBook"), "EBook");
    EXPECT_EQ(capitalized(""), "");
    EXPECT_EQ(capitalized("\u01C6ungla"), "\u01C4ungla");  // full upper-case, not title-case
}

TEST(Names, ProfileUpdateKeepsTheWholeNameAndCallsTheWriterByTheFirstWord)
{
    auto const update = onboarding::setup::profile_update("ada lovelace");
    EXPECT_EQ(update.full_name, "ada lovelace");
    EXPECT_EQ(update.preferred_name, "Ada");
    auto const empty = onboarding::setup::profile_update("");
    EXPECT_EQ(empty.full_name, "");
    EXPECT_EQ(empty.preferred_name, "");
}

TEST(DateOrderFromLocale, RegionAndLanguageRules)
{
    struct Case {
        std::optional<std::string_view> tag;
        DateOrder order;
    };
    Case const cases[] = {
        {"en_US", DateOrder::MonthFirst}, {"en", DateOrder::MonthFirst},      {"en-GB", DateOrder::DayFirst},
        {"en-CA", DateOrder::YearFirst},  {"fr-CA", DateOrder::YearFirst},    {"fr-FR", DateOrder::DayFirst},
        {"es-US", DateOrder::MonthFirst}, {"es-MX", DateOrder::DayFirst},     {"fil-PH", DateOrder::MonthFirst},
        {"zh-Hant-TW", DateOrder::YearFirst}, {"sv-SE", DateOrder::YearFirst}, {"EN-us", DateOrder::MonthFirst},
        {"en-001", DateOrder::MonthFirst}, {"de-CA", DateOrder::DayFirst},    {"fil-CA", DateOrder::MonthFirst},
        {"-US", DateOrder::DayFirst},     {"", DateOrder::DayFirst},          {std::nullopt, DateOrder::MonthFirst},
        {"en_PH", DateOrder::MonthFirst}, {"ja_JP", DateOrder::YearFirst},    {"de_DE", DateOrder::DayFirst},
        {"en-Latn-US", DateOrder::MonthFirst}, {"en-Latn-IE", DateOrder::DayFirst},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(DateOrder::from_locale(c.tag), c.order) << c.tag.value_or("(none)");
    }
    EXPECT_EQ(DateOrder(DateOrder::MonthFirst).pattern(), "MM/DD/YYYY");
    EXPECT_EQ(DateOrder(DateOrder::DayFirst).pattern(), "DD/MM/YYYY");
    EXPECT_EQ(DateOrder(DateOrder::YearFirst).pattern(), "YYYY/MM/DD");
}

std::map<std::string, std::string> environment;
std::optional<std::string_view> from_environment(char const* name)
{
    auto const found = environment.find(name);
    if (found == environment.end()) {
        return std::nullopt;
    }
    return std::string_view(found->second);
}

TEST(PreferredLocale, LanguageThenLcAllLcTimeLang)
{
    struct Case {
        std::map<std::string, std::string> variables;
        std::optional<std::string> tag;
    };
    Case const cases[] = {
        {{}, std::nullopt},
        {{{"LANG", "de_DE.UTF-8"}}, "de_DE"},
        {{{"LANG", "sr_RS.UTF-8@latin"}}, "sr_RS"},
        {{{"LANG", "de_DE@euro"}}, "de_DE"},
        {{{"LANG", "C"}}, std::nullopt},
        {{{"LANG", "POSIX"}}, std::nullopt},
        {{{"LANG", "C.UTF-8"}}, std::nullopt},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_TIME", "en_GB.UTF-8"}}, "en_GB"},
        {{{"LANG", "de_DE"}, {"LC_TIME", "en_GB"}, {"LC_ALL", "fr_CA"}}, "fr_CA"},
        {{{"LANG", "de_DE"}, {"LC_ALL", ""}}, "de_DE"},
        {{{"LANGUAGE", "sv_SE:en_US"}, {"LC_ALL", "de_DE"}}, "sv_SE"},
        {{{"LANGUAGE", ""}, {"LANG", "en_US.UTF-8"}}, "en_US"},
        {{{"LANGUAGE", ":en_US"}, {"LANG", "de_DE"}}, "de_DE"},
    };
    for (auto const& c : cases) {
        environment = c.variables;
        EXPECT_EQ(onboarding::setup::preferred_locale(from_environment), c.tag);
    }
}

struct Typed {
    std::string text;
    std::size_t caret = 0;
};

// Types `keys` at the caret one by one, shaping after each the way the field's edit handler does.
Typed type_keys(std::string_view keys, DateOrder order, Typed start = {"", 0})
{
    Typed field = start;
    for (char const key : keys) {
        field.text.insert(field.caret, 1, key);
        auto const shaped = onboarding::setup::shape_birthday(field.text, field.caret + 1, order);
        field = {shaped.text, shaped.caret};
    }
    return field;
}

TEST(BirthdayTyping, DigitsGroupAsTheOrderSaysWithTheCaretAfterTheSameDigit)
{
    std::vector<std::string> shown;
    Typed field;
    for (char const digit : std::string_view("04171990")) {
        field = type_keys(std::string(1, digit), DateOrder::MonthFirst, field);
        EXPECT_EQ(field.caret, field.text.size());
        shown.push_back(field.text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "04", "04/1", "04/17", "04/17/1", "04/17/19", "04/17/199",
                                               "04/17/1990"}));
    EXPECT_EQ(type_keys("04171990", DateOrder::YearFirst).text, "0417/19/90");
    EXPECT_EQ(type_keys("04171990", DateOrder::DayFirst).text, "04/17/1990");

    // A slash typed after 04 goes away and the caret stays after 04.
    auto const slash = type_keys("04/", DateOrder::MonthFirst);
    EXPECT_EQ(slash.text, "04");
    EXPECT_EQ(slash.caret, 2u);
}

TEST(BirthdayTyping, PastesAndDeletions)
{
    using onboarding::setup::shape_birthday;
    struct Case {
        std::string_view text;
        std::size_t caret;
        DateOrder order;
        std::string_view shaped;
        std::size_t shaped_caret;
    };
    Case const cases[] = {
        {"1990-04-17", 10, DateOrder::YearFirst, "1990/04/17", 10},
        {"birthday", 8, DateOrder::MonthFirst, "", 0},
        {"123456789012", 12, DateOrder::MonthFirst, "12/34/5678", 10},
        // Backspace over the slash of 04/17: the field holds 0417 with the caret after 04.
        {"0417", 2, DateOrder::MonthFirst, "04/17", 2},
        // Caret after a slash that is kept stays after it.
        {"04/17", 3, DateOrder::MonthFirst, "04/17", 3},
        {"04/17", 0, DateOrder::MonthFirst, "04/17", 0},
        {"04/17", 99, DateOrder::MonthFirst, "04/17", 5},
        {"x04", 1, DateOrder::MonthFirst, "04", 0},
    };
    for (auto const& c : cases) {
        auto const shaped = shape_birthday(c.text, c.caret, c.order);
        EXPECT_EQ(shaped.text, c.shaped) << c.text;
        EXPECT_EQ(shaped.caret, c.shaped_caret) << c.text;
        // Shaping its own result changes nothing: the field's second edit event is a no-op.
        auto const again = shape_birthday(shaped.text, shaped.caret, c.order);
        EXPECT_EQ(again.text, shaped.text);
        EXPECT_EQ(again.caret, shaped.caret);
    }
}

TEST(BirthDate, Parts)
{
    using onboarding::setup::birth_date::parts;
    std::array<onboarding::setup::birth_date::Lengths, 3> const slash{{{1, 4}, {1, 2}, {1, 4}}};
    EXPECT_EQ(parts("04/17/1990", '/', slash), (std::array<std::uint32_t, 3>{4, 17, 1990}));
    EXPECT_EQ(parts("04/17/1990/", '/', slash), std::nullopt);
    EXPECT_EQ(parts("4//1990", '/', slash), std::nullopt);
    EXPECT_EQ(parts("04/170/1990", '/', slash), std::nullopt);
    EXPECT_EQ(parts("04/17", '/', slash), std::nullopt);
    EXPECT_EQ(parts("04/1a/1990", '/', slash), std::nullopt);
    EXPECT_EQ(parts("+4/17/1990", '/', slash), std::nullopt);
}

TEST(BirthDate, NormalizeReadsRealDatesNoLaterThanToday)
{
    using onboarding::setup::birth_date::normalize;
    using onboarding::setup::birth_date::to_text;
    year_month_day const today{year(2026), December, day(18)};
    struct Case {
        std::string_view text;
        DateOrder order;
        std::optional<std::string_view> date;
    };
    Case const cases[] = {
        {"17/04/1990", DateOrder::DayFirst, "1990-04-17"},
        {"29/02/2023", DateOrder::DayFirst, std::nullopt},
        {"29/02/2024", DateOrder::DayFirst, "2024-02-29"},
        {"29/02/1900", DateOrder::DayFirst, std::nullopt},
        {"29/02/2000", DateOrder::DayFirst, "2000-02-29"},
        {"31/04/1990", DateOrder::DayFirst, std::nullopt},
        {"00/01/1990", DateOrder::DayFirst, std::nullopt},
        {"19/12/2026", DateOrder::DayFirst, std::nullopt},  // tomorrow
        {"18/12/2026", DateOrder::DayFirst, "2026-12-18"},  // today
        {"04/17/1990", DateOrder::MonthFirst, "1990-04-17"},
        {"4/7/1990", DateOrder::MonthFirst, "1990-04-07"},
        {"1990/04/17", DateOrder::YearFirst, "1990-04-17"},
        {"13/01/1990", DateOrder::MonthFirst, std::nullopt},
        {"1990-04-17", DateOrder::MonthFirst, "1990-04-17"},
        {"1990-04-17", DateOrder::DayFirst, "1990-04-17"},
        {"1990-04-17", DateOrder::YearFirst, "1990-04-17"},
        {"1990-4-17", DateOrder::MonthFirst, std::nullopt},
        {"0000-02-29", DateOrder::MonthFirst, "0000-02-29"},  // year 0 is a leap year
        // A year of fewer than four digits is an unfinished date, not a year of the first millennium.
        {"04/17/199", DateOrder::MonthFirst, std::nullopt},
        {"4/7/90", DateOrder::MonthFirst, std::nullopt},
        {"199/04/17", DateOrder::YearFirst, std::nullopt},
        {"", DateOrder::MonthFirst, std::nullopt},
        {"04/17/1990x", DateOrder::MonthFirst, std::nullopt},
    };
    for (auto const& c : cases) {
        auto const date = normalize(c.text, c.order, today);
        EXPECT_EQ(date ? std::optional<std::string>(to_text(*date)) : std::nullopt,
                  c.date ? std::optional<std::string>(*c.date) : std::nullopt)
            << c.text;
    }
}

}  // namespace
