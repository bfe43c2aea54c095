#pragma once

#include <optional>
#include <string>

// The account's profile as the service keeps it.
namespace api::account {

struct Profile {
    std::string full_name;
    std::string preferred_name;
    friend bool operator==(Profile const&, Profile const&) = default;
};

// The body of every profile reply; no profile (absent or null) means the account has none yet.
struct ProfileReply {
    std::optional<Profile> profile;
};

// What a caller wants changed; an absent member is left alone (never sent as null).
struct ProfileUpdate {
    std::optional<std::string> full_name;
    std::optional<std::string> preferred_name;
};

}  // namespace api::account
