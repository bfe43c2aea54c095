// Listing the password requirements a candidate misses.

#include <gtest/gtest.h>

#include "auth/password_policy.h"

namespace auth {
namespace {

// Checks which requirements `unmet` reports for a password, and in what order. A table pairs
// policies with passwords, and `debug` turns each returned requirement into its text, so the whole
// list is compared at once.
std::vector<std::string> debug(std::vector<PasswordRequirement> const& missed)
{
    std::vector<std::string> out;
    for (auto const& requirement : missed) {
        out.push_back(requirement.debug());
    }
    return out;
}

TEST(PasswordPolicy, UnmetListsMissedRequirementsInOrder)
{
    // A default policy still asks for six characters: "abcde" misses that and "abcdef" does not.
    PasswordPolicy const none;
    PasswordPolicy lower;
    lower.custom_strength_options.contains_lowercase_character = true;
    PasswordPolicy special;
    special.custom_strength_options.contains_non_alphanumeric_character = true;
    // The row "abcdef#$" shows that the two-character entry matches neither as a whole nor by its
    // parts, and that the empty entry does not match everything.
    special.allowed_non_alphanumeric_characters = {"!", "?", "#$", ""};
    PasswordPolicy special_without_list;
    special_without_list.custom_strength_options.contains_non_alphanumeric_character = true;
    PasswordPolicy all;
    // Both bounds are tried: fourteen capitals exceed 12, while the twelve characters of the last
    // row are still allowed.
    all.custom_strength_options = {10, 12, true, true, true, true};
    all.allowed_non_alphanumeric_characters = {"!"};

    struct Case {
        // Held by reference, so the policies above must outlive the table.
        PasswordPolicy const& policy;
        std::string_view password;
        std::vector<std::string> missed;
    };
    Case const cases[] = {
        {none, "abcde", {"MinimumLength(6)"}},
        {none, "abcdef", {}},
        {none, "", {"MinimumLength(6)"}},
        // Six accented letters are twelve bytes but six characters, none of them a to z.
        {lower, "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", {"Lowercase"}},
        {lower, "\u00e9\u00e9\u00e9\u00e9\u00e9a", {}},
        {special, "abcdef!", {}},
        {special, "abcdef#", {"Special"}},
        {special, "abcdef#$", {"Special"}},
        {special_without_list, "abcdef!", {"Special"}},
        {all, "", {"MinimumLength(10)", "Lowercase", "Uppercase", "Number", "Special"}},
        {all, "ABCDEFGHIJKLMN", {"MaximumLength(12)", "Lowercase", "Number", "Special"}},
        {all, "aB3!aB3!aB3!", {}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(debug(c.policy.unmet(c.password)), c.missed) << c.password;
    }
}

}  // namespace
}  // namespace auth
