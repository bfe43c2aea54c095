#pragma once

#include <optional>
#include <string_view>

namespace onboarding::flow {

// The newsletter choice a finished sign-in hands on: the entry screen's choice for a new account,
// or for the account created in this view when the session is that account (the addresses equal
// but for the case of ASCII letters); none otherwise, so a returning writer's subscription is left
// alone.
std::optional<bool> newsletter_choice(bool new_user, std::optional<std::string_view> signed_up_email,
                                      std::optional<std::string_view> session_email, bool wants_newsletter);

// Byte for byte, with only the ASCII letters A to Z folded to lower case.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace onboarding::flow
