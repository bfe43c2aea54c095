// The newsletter choice a finished sign-in hands on.

#include "onboarding/flow/newsletter.h"

namespace onboarding::flow {

// Settles whether a finished sign-in carries a newsletter choice, and compares the two addresses
// by length first and then byte by byte, so that bytes outside A to Z must match exactly.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    auto const lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::optional<bool> newsletter_choice(bool new_user, std::optional<std::string_view> signed_up_email,
                                      std::optional<std::string_view> session_email, bool wants_newsletter)
{
    if (new_user) {
        return wants_newsletter;
    }
    // Both addresses must be present: two missing ones do not count as a match.
    if (signed_up_email && session_email && equal_ignoring_ascii_case(*signed_up_email, *session_email)) {
        return wants_newsletter;
    }
    return std::nullopt;
}

}  // namespace onboarding::flow
