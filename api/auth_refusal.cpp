// Telling a refused sign-in step's kind from the service's reply.

#include "api/auth_refusal.h"

#include <array>
#include <utility>

namespace api::auth_refusal {

// A known code wins over the status because it says more: 429 with "email_rate_limited" gives
// EmailRateLimited, while 429 without a code gives RateLimited.
AuthRefusal AuthRefusal::of(Rejection const& rejection)
{
    // The size must equal the number of rows. Too small a size does not compile; too large a one
    // adds rows with an empty code and the first kind, InvalidCode.
    static constexpr std::array<std::pair<std::string_view, Kind>, 13> by_code{{
        {"invalid_verification_code", InvalidCode},
        {"verification_code_expired", InvalidCode},
        {"verification_attempts_exceeded", TooManyCodeAttempts},
        {"invalid_email", InvalidEmail},
        {"email_rate_limited", EmailRateLimited},
        {"email_delivery_unavailable", EmailDeliveryUnavailable},
        {"expired_token", SessionExpired},
        {"reauthentication_required", SessionExpired},
        {"revoked_token", SessionRevoked},
        {"account_mismatch", AccountMismatch},
        {"user_not_found", UserNotFound},
        {"user_already_exists", UserExists},
        {"service_unavailable", ServiceUnavailable},
    }};
    // A code missing from the table is not final: the loop ends and the status decides.
    if (rejection.code) {
        for (auto const& [known, kind] : by_code) {
            if (*rejection.code == known) {
                return kind;
            }
        }
    }
    // Statuses not listed, 500 among them, give Other.
    switch (rejection.status) {
    case 401:
        return SessionExpired;
    case 429:
        return RateLimited;
    case 502:
    case 503:
    case 504:
        return ServiceUnavailable;
    default:
        return Other;
    }
}

std::string_view AuthRefusal::name() const
{
    // Indexed by the enumerator's value, so the order must follow Kind exactly. RateLimited is 10
    // and names[10] is "RateLimited"; a kind inserted in the enum needs its name at the same
    // position.
    static constexpr std::array<std::string_view, 13> names{
        "InvalidCode",     "TooManyCodeAttempts", "InvalidEmail",   "EmailRateLimited", "EmailDeliveryUnavailable",
        "SessionExpired",  "SessionRevoked",      "AccountMismatch", "UserNotFound",    "UserExists",
        "RateLimited",     "ServiceUnavailable",  "Other",
    };
    return names[kind_];
}

}  // namespace api::auth_refusal
