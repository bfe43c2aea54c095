#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The account's newsletter subscriptions and a project's share link.
namespace api::newsletter {

struct NewsletterPreferences {
    bool changelog = false;
    bool tips_offers = false;
    friend bool operator==(NewsletterPreferences const&, NewsletterPreferences const&) = default;
};

struct PreferencesReply {
    NewsletterPreferences preferences;
};

enum class Topic { Changelog, TipsOffers };

// The version of the newsletter notice the writer saw.
inline constexpr char const* notice_version = "newsletter-v1";

}  // namespace api::newsletter

namespace api::share_links {

struct ShareLink {
    std::string share_token;
    std::uint64_t view_count = 0;
    bool password_protected = false;
    friend bool operator==(ShareLink const&, ShareLink const&) = default;
};


// The reply of a deletion: a JSON object whose members are ignored, or an empty array.
struct Done {};

}  // namespace api::share_links
