#pragma once

#include <string_view>

namespace onboarding::screens {

// Whether `text` looks like an address: something before a single "@", no white space anywhere
// (blanks around an address fail too: the text is not trimmed), and a "." inside the part after
// the "@" that is neither its first nor its last character. Nothing else is judged; the service
// has the last word.
bool is_email(std::string_view text);

}  // namespace onboarding::screens
