#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "util/url.h"

namespace onboarding::screens {

enum class Provider : std::uint8_t { Google, Apple };

std::string_view provider_id(Provider provider);     // "sign-in-google"
std::string_view provider_label(Provider provider);  // "Continue with Google"
std::string_view provider_query(Provider provider);  // "google"

// The browser sign-in page for `provider`: the page's address with the pair "provider" and, when
// given, the pair "state" appended to its query (after "&" when it has a non-empty query, else
// after "?"); path, earlier pairs and fragment stay as they were.
util::url::Url provider_address(util::url::Url const& page, Provider provider,
                                std::optional<std::string_view> state);

}  // namespace onboarding::screens
