#pragma once

#include <string>
#include <variant>
#include <vector>

#include "api/error.h"
#include "auth/error.h"
#include "auth/password_policy.h"

// Why a sign-in step did not succeed. The view keeps the refusal itself and words it each time a
// screen is drawn, so the sentence always matches the screen's own wording, never the service's.
namespace onboarding::refusal {

class Refusal {
public:
    enum class Kind { Service, Firebase, Ticket, Password, Interrupted, Notice, MalformedAddress };

    static Refusal service(api::ApiError error) { return Refusal(std::move(error)); }
    static Refusal firebase(auth::AuthError error) { return Refusal(std::move(error)); }
    static Refusal ticket() { return Refusal(TicketTag{}); }
    static Refusal password(std::vector<auth::PasswordRequirement> unmet) { return Refusal(std::move(unmet)); }
    static Refusal interrupted() { return Refusal(InterruptedTag{}); }
    static Refusal notice(std::string text) { return Refusal(NoticeText{std::move(text)}); }
    // The identity service refused to make an account for the address because it is no address.
    // Its code for that reads as wrong credentials, which the writer creating an account has not
    // given, so account creation says what is wrong instead.
    static Refusal malformed_address() { return Refusal(MalformedAddressTag{}); }

    Kind kind() const { return static_cast<Kind>(cause_.index()); }
    api::ApiError const* service_error() const { return std::get_if<api::ApiError>(&cause_); }
    auth::AuthError const* firebase_error() const { return std::get_if<auth::AuthError>(&cause_); }

    // The sentence the screens show.
    std::string message() const;

    // The kind and what can safely be said of its cause, for the warning log line: the cause's
    // kind, HTTP status and reason code. Addresses (the identity service's carry the web key in
    // their query), passwords, custom tokens and tickets never appear, so the HTTP client's and the
    // JSON reader's messages are left out.
    std::string debug() const;

private:
    struct TicketTag {};
    struct InterruptedTag {};
    struct NoticeText {
        std::string text;
    };
    struct MalformedAddressTag {};
    using Cause = std::variant<api::ApiError, auth::AuthError, TicketTag, std::vector<auth::PasswordRequirement>,
                               InterruptedTag, NoticeText, MalformedAddressTag>;

    explicit Refusal(Cause cause) : cause_(std::move(cause)) {}
    Cause cause_;
};

// "Password must ..." with the unmet requirements joined as a sentence.
std::string policy_sentence(std::vector<auth::PasswordRequirement> const& unmet);

}  // namespace onboarding::refusal
