// Choosing the dictionary from the locale.

#include "spelling/dictionary.h"

#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

#include <gtest/gtest.h>

#include "spelling/spelling.h"

namespace {

using Environment = std::map<std::string, std::string>;

// The reader handed to preferred_locales is a function pointer and cannot capture, so the
// environment under test reaches it through this variable.
Environment const* reading = nullptr;

// Sets `reading` before the call, because the reader dereferences it. The map need only live until
// the call returns, since the locales come back as strings of their own.
std::vector<std::string> locales_of(Environment const& environment)
{
    reading = &environment;
    return spelling::preferred_locales([](char const* name) -> std::optional<std::string_view> {
        auto const found = reading->find(name);
        if (found == reading->end()) {
            return std::nullopt;
        }
        // The view points into the map's own string and not into a temporary, so it stays valid
        // while the locales are parsed.
        return std::string_view(found->second);
    });
}

TEST(Dictionary, TheLocalesComeFromLanguageThenTheFirstOfTheMessageVariables)
{
    struct Case {
        char const* name;
        Environment environment;
        std::vector<std::string> locales;
    };
    // In the LANGUAGE row the empty entry and "C" drop out, and LANG is still appended after the
    // entries that remain. In the last row LC_ALL is set, so LANG is not consulted although
    // "POSIX" gives no locale.
    Case const cases[] = {
        {"nothing set", {}, {}},
        {"LANG alone, without its codeset", {{"LANG", "en_GB.UTF-8"}}, {"en_GB"}},
        {"LC_ALL before LANG", {{"LC_ALL", "en_AU.UTF-8"}, {"LANG", "en_GB.UTF-8"}}, {"en_AU"}},
        {"LC_MESSAGES before LANG", {{"LC_MESSAGES", "en_CA"}, {"LANG", "en_GB"}}, {"en_CA"}},
        {"an empty LC_ALL counts as unset", {{"LC_ALL", ""}, {"LANG", "en_GB"}}, {"en_GB"}},
        {"every entry of LANGUAGE first", {{"LANGUAGE", "fr_FR:en_GB::C"}, {"LANG", "de_DE.UTF-8@euro"}}, {"fr_FR", "en_GB", "de_DE"}},
        {"C and POSIX name no language", {{"LANG", "C.UTF-8"}}, {}},
        {"POSIX", {{"LC_ALL", "POSIX"}, {"LANG", "en_GB"}}, {}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(locales_of(c.environment), c.locales) << c.name;
    }
}

TEST(Dictionary, TheLocaleChoosesAmongTheInstalledDictionaries)
{
    // en_AU sorts before en_US, so the rows expecting en_US for "en_IE" and "en" would fail if the
    // first English name were simply taken.
    std::vector<std::string> const english = {"en_AU", "en_CA", "en_GB", "en_US", "en_ZA"};
    struct Case {
        char const* name;
        std::vector<std::string> locales;
        std::vector<std::string> installed;
        std::string chosen;
    };
    // The fallback is returned even when it is not among the installed names, as the last row
    // shows with an empty list.
    Case const cases[] = {
        {"a British writer", {"en_GB"}, english, "en_GB"},
        {"the region in lower case and with a hyphen", {"en-gb"}, english, "en_GB"},
        {"no locale", {}, english, "en_US"},
        {"a region without a dictionary takes en_US for English", {"en_IE"}, english, "en_US"},
        {"the language alone", {"en"}, english, "en_US"},
        {"another language's only dictionary", {"de_AT"}, {"de_DE", "en_US"}, "de_DE"},
        {"a language without a dictionary", {"fi_FI"}, english, "en_US"},
        {"a later preference with its own dictionary wins over a language match", {"en_IE", "en_GB"}, english, "en_GB"},
        {"the first preference that has one", {"fi_FI", "en_AU", "en_GB"}, english, "en_AU"},
        {"the language's own name", {"de_CH"}, {"de", "de_DE", "en_US"}, "de"},
        {"no dictionary installed", {"en_GB"}, {}, "en_US"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(spelling::choose_dictionary(c.locales, c.installed), c.chosen) << c.name;
    }
}

// en_AU lacks its ".aff" and is left out, en_GB lies in both folders and is listed once, and the
// folder that does not exist adds nothing.
TEST(Dictionary, OnlyDictionariesWithBothTheirFilesAreInstalled)
{
    auto const folder = std::filesystem::temp_directory_path() / ("orlith-dictionaries-" + std::to_string(::getpid()));
    // Files left by an earlier run under the same process id would otherwise add names to the
    // result.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "a");
    std::filesystem::create_directories(folder / "b");
    // Empty files are enough, because the listing checks that the files exist and does not read
    // them.
    for (auto const* file : {"a/en_GB.aff", "a/en_GB.dic", "a/en_AU.dic", "b/en_GB.aff", "b/en_GB.dic", "b/de_DE.aff", "b/de_DE.dic"}) {
        std::ofstream(folder / file) << "";
    }
    std::vector<std::filesystem::path> const folders = {folder / "a", folder / "b", folder / "missing"};
    EXPECT_EQ(spelling::installed_dictionaries(folders), (std::vector<std::string>{"de_DE", "en_GB"}));
    std::filesystem::remove_all(folder);
}

// The dictionaries of scripts/packages.txt, read by Hunspell itself.
TEST(Dictionary, TheBritishDictionarySpellsColourAndHarbour)
{
    auto const installed = spelling::installed_dictionaries(spelling::Options{}.dictionary_folders);
    std::vector<std::string> const locales = {"en_GB"};
    spelling::Options british;
    british.language = spelling::choose_dictionary(locales, installed);
    // Without an installed en_GB the choice falls back to another name, so this stops the test
    // before the spelling results could mislead.
    ASSERT_EQ(british.language, "en_GB");
    auto const checker = spelling::Spelling::start(british);
    ASSERT_TRUE(checker) << checker.error().message();
    EXPECT_EQ(checker->misspellings("The colour of the harbour.")->size(), 0u);

    // The same sentence under the default en_US gives two misspellings, "colour" and "harbour".
    // That shows the zero above comes from the chosen dictionary and not from words going
    // unchecked.
    auto const american = spelling::Spelling::start(spelling::Options{});
    ASSERT_TRUE(american) << american.error().message();
    EXPECT_EQ(american->misspellings("The colour of the harbour.")->size(), 2u);
}

}  // namespace
