#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The password policy the identity service keeps for the deployment, and the check of a candidate
// password against it, which the create-account screen runs before it asks for the account.
namespace auth {

struct StrengthOptions {
    std::optional<std::uint64_t> min_password_length;
    std::optional<std::uint64_t> max_password_length;
    bool contains_lowercase_character = false;
    bool contains_uppercase_character = false;
    bool contains_numeric_character = false;
    bool contains_non_alphanumeric_character = false;
};

// One requirement a password misses.
struct PasswordRequirement {
    enum class Kind { MinimumLength, MaximumLength, Lowercase, Uppercase, Number, Special };
    Kind kind;
    std::uint64_t length = 0;  // the minimum or maximum, in characters

    // `MinimumLength(6)`, `Lowercase`.
    std::string debug() const;
    friend bool operator==(PasswordRequirement const&, PasswordRequirement const&) = default;
};

struct PasswordPolicy {
    StrengthOptions custom_strength_options;
    // An entry counts only when it is exactly one character.
    std::vector<std::string> allowed_non_alphanumeric_characters;

    // The requirements `password` misses, in the order of `PasswordRequirement::Kind`; empty when it
    // meets the policy.
    std::vector<PasswordRequirement> unmet(std::string_view password) const;
};

// The minimum length when the policy gives none.
inline constexpr std::uint64_t default_minimum_password_length = 6;

}  // namespace auth
