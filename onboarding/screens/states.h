#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "runtime/instant.h"
#include "ui/text_field/text_field.h"
#include "vorn/base/runtime.h"

// What each sign-in screen keeps while it is shown. The view's screen machine moves between these;
// each screen but the entry screen is about one address. A screen owns its fields and the
// subscriptions to them, so dropping the screen ends them.
namespace onboarding::screens {

using Field = vorn::Entity<ui::text_field::TextField>;

namespace entry {
struct Entry {
    Field email_field;
    // "Please enter your email address" or "Please enter a valid email address"; the view's
    // refusal is shown apart from it.
    std::optional<std::string_view> email_error;
    vorn::Subscription email_events;
    vorn::Subscription email_blur;
};
}  // namespace entry

namespace email_code {

// The send-again link: ready, a send under way, or a countdown to `until`. Replacing the state
// drops the task it holds, which cancels it.
struct Ready {};
struct Sending {
    vorn::Task<void> task;
};
struct Waiting {
    runtime::Instant until;
    vorn::Task<void> ticker;
};
using Resend = std::variant<Ready, Sending, Waiting>;

struct EmailCode {
    std::string email;
    // The code check ends a sign-up started in this view (after creating the account, or after a
    // password sign-in of an address not verified yet).
    bool finishing_sign_up = false;
    // Whether a code went out for this screen; "Continue with a one-time code" opens it without.
    bool code_sent = false;
    Field code;
    Resend resend;
    // Left the field, or submitted a short code, since the screen opened or the code was resent.
    bool code_touched = false;
    vorn::Subscription code_events;
    vorn::Subscription code_blur;
};
}  // namespace email_code

// The fields of the two screens that take a password.
struct PasswordFields {
    Field email_field;
    Field password_field;
    // Set when the password field was left or an empty password submitted; never cleared.
    bool password_touched = false;
    vorn::Subscription password_events;
    vorn::Subscription password_blur;
};

namespace password {

// Which form the existing-account screen shows, from the account's sign-in method.
enum class Form : std::uint8_t { Password, Google, Apple, Unavailable };

struct Password : PasswordFields {
    std::string email;
    Form form = Form::Password;
};
}  // namespace password

namespace create_account {
struct CreateAccount : PasswordFields {
    std::string email;
};
}  // namespace create_account

namespace password_reset {
struct PasswordReset {
    // The address the screen was opened for; the screen's own field may be edited apart from it.
    std::string email;
    // Opened for an account without any sign-in method: the link sets a first password.
    bool set_up = false;
    bool sent = false;
    Field email_field;
};
}  // namespace password_reset

}  // namespace onboarding::screens
