#pragma once

#include <string_view>

#include "api/rejection.h"

// Why a sign-in or e-mail-code step was refused. The screens that make those steps show one
// sentence per kind.
namespace api::auth_refusal {

class AuthRefusal {
public:
    enum Kind {
        InvalidCode,
        TooManyCodeAttempts,
        InvalidEmail,
        EmailRateLimited,
        EmailDeliveryUnavailable,
        SessionExpired,
        SessionRevoked,
        AccountMismatch,
        UserNotFound,
        UserExists,
        RateLimited,
        ServiceUnavailable,
        Other,
    };

    constexpr AuthRefusal(Kind kind) : kind_(kind) {}

    // The code decides when it is one of the sign-in codes; otherwise the status does.
    static AuthRefusal of(Rejection const& rejection);

    constexpr Kind kind() const { return kind_; }
    std::string_view name() const;

    friend constexpr bool operator==(AuthRefusal, AuthRefusal) = default;

private:
    Kind kind_;
};

}  // namespace api::auth_refusal
