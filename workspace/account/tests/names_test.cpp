// The account's names and initials.

#include <gtest/gtest.h>

#include "workspace/account/names.h"

namespace workspace::account {
namespace {

using api::account::Profile;
using auth::ProviderProfile;

TEST(AccountNames, TheNameAndInitialComeFromTheProfileTheProviderAndOnlyForTheInitialTheAddress)
{
    struct Case {
        char const* what;
        std::optional<Profile> profile;
        std::optional<ProviderProfile> provider;
        std::optional<std::string_view> email;
        std::optional<std::string> name;
        std::string initial;
    };
    Case const cases[] = {
        {"a blank preferred name takes the full name's first word", Profile{"  mary ann smith  ", ""}, {}, {}, "Mary", "M"},
        {"the whole preferred name, trimmed", Profile{"Mo Farah", "  mo  "}, {}, {}, "Mo", "M"},
        {"a preferred name of two words stays whole", Profile{"", "mary ann"}, {}, {}, "Mary ann", "M"},
        {"only the first character changes", Profile{"", "mARY"}, {}, {}, "MARY", "M"},
        {"a letter with an accent", Profile{"", "élise"}, {}, {}, "Élise", "É"},
        {"a sharp s becomes two capitals", Profile{"", "\u00DFa"}, {}, {}, "SSa", "S"},
        {"blanks of every kind separate words", Profile{"\u3000jean\u00A0luc ", " \t"}, {}, {}, "Jean", "J"},
        {"no profile: the provider's display name", {}, ProviderProfile{"jane doe", {}}, "x@example.com", "Jane", "J"},
        {"a profile without names falls through to the provider", Profile{" ", ""}, ProviderProfile{" bo ", {}}, {}, "Bo", "B"},
        {"no name: the address before its at sign", {}, ProviderProfile{{}, "https://p/1.png"}, "jd@example.com", {}, "J"},
        {"a sharp s at the start of the address", {}, {}, "\u00DFtefan@example.com", {}, "SS"},
        {"an address without an at sign", {}, {}, "zoe", {}, "Z"},
        {"an address that begins with its at sign", {}, {}, "@x", {}, "U"},
        {"nothing at all", {}, {}, {}, {}, "U"},
        {"a capitalised ligature gives the initial its first letter", Profile{"", "\uFB03on"}, {}, {}, "FFIon", "F"},
        {"a ligature in the address gives three letters", {}, {}, "\uFB03@example.com", {}, "FFI"},
    };
    for (auto const& c : cases) {
        auto const name = first_name(c.profile, c.provider);
        EXPECT_EQ(name, c.name) << c.what;
        EXPECT_EQ(initial(name, c.email), c.initial) << c.what;
    }
}

TEST(AccountNames, CaseMappingsAreTheFullUnicodeOnes)
{
    EXPECT_EQ(upper_case("stra\u00DFe"), "STRASSE");
    EXPECT_EQ(lower_case("\u0130STANBUL"), "i\u0307stanbul");
    EXPECT_EQ(capitalized("   "), std::nullopt);
    EXPECT_EQ(first_word(" \u2003 "), std::nullopt);
    // Bytes that are not UTF-8 are kept as text, never taken for white space.
    EXPECT_EQ(capitalized("\xFF" "abc"), "\xEF\xBF\xBD" "abc");
}

}  // namespace
}  // namespace workspace::account
