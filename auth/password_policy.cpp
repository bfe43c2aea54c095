// Checking a candidate password against the deployment's password policy.

#include "auth/password_policy.h"

#include <algorithm>

#include <fmt/format.h>

#include "auth/text.h"

namespace auth {

// Compares a password with the deployment's policy and lists the requirements it misses, in a
// fixed order with lengths first. The password is split into characters once and the checks run
// over that list independently, so one pass reports all failures together. An empty list means the
// password meets the policy.
std::string PasswordRequirement::debug() const
{
    switch (kind) {
    case Kind::MinimumLength:
        return fmt::format("MinimumLength({})", length);
    case Kind::MaximumLength:
        return fmt::format("MaximumLength({})", length);
    case Kind::Lowercase:
        return "Lowercase";
    case Kind::Uppercase:
        return "Uppercase";
    case Kind::Number:
        return "Number";
    case Kind::Special:
        return "Special";
    }
    return {};
}

std::vector<PasswordRequirement> PasswordPolicy::unmet(std::string_view password) const
{
    using Kind = PasswordRequirement::Kind;
    // Lengths count characters, not bytes: "é" as a single code point is two bytes in UTF-8 but
    // counts as one.
    auto const characters = scalars(password);
    auto const any = [&](auto predicate) { return std::ranges::any_of(characters, predicate); };
    auto const& options = custom_strength_options;

    std::vector<PasswordRequirement> missed;
    // A policy without a minimum still gets the default one, whereas a missing maximum means no
    // upper limit. Both bounds are inclusive: with a minimum of 8, eight characters pass and seven
    // do not.
    std::uint64_t const minimum = options.min_password_length.value_or(default_minimum_password_length);
    if (characters.size() < minimum) {
        missed.push_back({Kind::MinimumLength, minimum});
    }
    if (options.max_password_length && characters.size() > *options.max_password_length) {
        missed.push_back({Kind::MaximumLength, *options.max_password_length});
    }
    // The letter and digit checks cover ASCII alone, so "é" does not satisfy the lowercase
    // requirement.
    if (options.contains_lowercase_character && !any([](char32_t c) { return c >= U'a' && c <= U'z'; })) {
        missed.push_back({Kind::Lowercase});
    }
    if (options.contains_uppercase_character && !any([](char32_t c) { return c >= U'A' && c <= U'Z'; })) {
        missed.push_back({Kind::Uppercase});
    }
    if (options.contains_numeric_character && !any([](char32_t c) { return c >= U'0' && c <= U'9'; })) {
        missed.push_back({Kind::Number});
    }
    if (options.contains_non_alphanumeric_character) {
        // Only the policy's own list says what is special; an entry of more or less than one
        // character matches nothing.
        std::vector<char32_t> allowed;
        // With entries "!" and "ab", only "!" is kept. If no entry is usable, every password
        // misses Special.
        for (auto const& entry : allowed_non_alphanumeric_characters) {
            if (auto const one = scalars(entry); one.size() == 1) {
                allowed.push_back(one.front());
            }
        }
        if (!any([&](char32_t c) { return std::ranges::find(allowed, c) != allowed.end(); })) {
            missed.push_back({Kind::Special});
        }
    }
    return missed;
}

}  // namespace auth
