#pragma once

#include <string>

// What each sign-in screen keeps while it is shown. The view's screen machine moves between these;
// each screen but the entry screen is about one address.
namespace onboarding::screens {

namespace entry {
struct Entry {};
}  // namespace entry

namespace email_code {
struct EmailCode {
    std::string email;
    // The code check ends a sign-up started in this view (after creating the account, or after a
    // password sign-in of an address not verified yet).
    bool finishing_sign_up = false;
    // Whether a code went out for this screen; "Continue with a one-time code" opens it without.
    bool code_sent = false;
};
}  // namespace email_code

namespace password {
struct Password {
    std::string email;
};
}  // namespace password

namespace create_account {
struct CreateAccount {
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
};
}  // namespace password_reset

}  // namespace onboarding::screens
