// Wording why a sign-in step did not succeed.

#include "onboarding/refusal.h"

#include <fmt/format.h>

#include "api/auth_refusal.h"

namespace onboarding::refusal {
namespace {

// Turns a refusal into two texts: `message` gives the sentence for the writer and `debug` the
// compact form for the log. Both switch on the refusal's kind, take the matching cause out of the
// variant and hand it to a helper for service or Firebase errors, which switches again on the
// error's own kind. Causes with no helpful wording of their own share the general sentence, while
// the debug form keeps them apart.
constexpr std::string_view went_wrong = "Something went wrong. Please try again.";
constexpr std::string_view cannot_connect = "Unable to connect. Please check your internet connection and try again.";
constexpr std::string_view invalid_email = "Please enter a valid email address.";

// Returning a view is sound because every sentence is a string literal, which lives as long as the
// program.
std::string_view rejection_sentence(api::Rejection const& rejection)
{
    using api::auth_refusal::AuthRefusal;
    switch (AuthRefusal::of(rejection).kind()) {
    case AuthRefusal::InvalidCode: return "That code is invalid or expired. Check the code and try again.";
    case AuthRefusal::TooManyCodeAttempts: return "Too many attempts. Request a new code.";
    case AuthRefusal::InvalidEmail: return invalid_email;
    case AuthRefusal::EmailRateLimited:
        return "Too many emails sent. Please wait a few minutes before requesting another.";
    case AuthRefusal::EmailDeliveryUnavailable:
        return "Email delivery is temporarily unavailable. Please try again later.";
    case AuthRefusal::SessionExpired: return "Your session has expired. Please sign in again.";
    case AuthRefusal::SessionRevoked: return "Your session has been revoked. Please sign in again.";
    case AuthRefusal::AccountMismatch:
        return "Use the account matching the email address you entered, or change email address.";
    case AuthRefusal::UserNotFound: return "No account found with this email address. Would you like to create one?";
    case AuthRefusal::UserExists:
        return "An account with this email already exists. Try signing in or reset your password if you've forgotten it.";
    case AuthRefusal::RateLimited: return "Too many attempts. Please wait a moment before trying again.";
    case AuthRefusal::ServiceUnavailable: return "Authentication service temporarily unavailable. Please try again.";
    case AuthRefusal::Other: return went_wrong;
    }
    // Reached only by a value outside the listed kinds. With no default case, a compiler can warn
    // when a new kind is added without a sentence.
    return went_wrong;
}

std::string_view service_sentence(api::ApiError const& error)
{
    switch (error.kind()) {
    case api::ApiError::Kind::Transport: return cannot_connect;
    case api::ApiError::Kind::Decode: return went_wrong;
    // The rejection is dereferenced only under this kind, the one that carries it.
    case api::ApiError::Kind::Rejected: return rejection_sentence(*error.rejection());
    }
    return went_wrong;
}

std::string_view firebase_sentence(auth::AuthError const& error)
{
    using K = auth::AuthError::Kind;
    // The sentences follow the error, not the step. Account creation already turns `AccountExists`
    // into success and `InvalidCredentials` into a malformed address, so neither reaches this
    // switch from there.
    switch (error.kind()) {
    case K::InvalidCredentials: return "Invalid email or password. Please check your credentials and try again.";
    case K::AccountExists:
        return "An account with this email already exists. Try signing in or reset your password if you've forgotten it.";
    case K::WeakPassword:
        return "Password is too weak. Please use at least 12 characters with a mix of letters and numbers.";
    case K::TooManyAttempts: return "Too many attempts. Please wait a moment before trying again.";
    case K::SessionEnded: return "Your session has expired. Please sign in again.";
    case K::Transport: return cannot_connect;
    // These four share the general sentence. The password step answers `EmailNotVerified` with a
    // code before any refusal is made of it.
    case K::EmailNotVerified:
    case K::AccountDisabled:
    case K::Rejected:
    case K::Decode: return went_wrong;
    }
    return went_wrong;
}

// Gives a fragment that fits after "Password must", without capital or full stop, so
// `policy_sentence` can join several. Only the two length kinds read `length`.
std::string phrase(auth::PasswordRequirement const& requirement)
{
    using K = auth::PasswordRequirement::Kind;
    switch (requirement.kind) {
    case K::MinimumLength: return fmt::format("be at least {} characters long", requirement.length);
    case K::MaximumLength: return fmt::format("be no more than {} characters long", requirement.length);
    case K::Lowercase: return "include a lowercase letter";
    case K::Uppercase: return "include an uppercase letter";
    case K::Number: return "include a number";
    case K::Special: return "include a special character";
    }
    return {};
}

std::string_view transport_kind_name(api::HttpError::Kind kind)
{
    switch (kind) {
    case api::HttpError::Kind::Builder: return "Builder";
    case api::HttpError::Kind::Connect: return "Connect";
    case api::HttpError::Kind::Request: return "Request";
    case api::HttpError::Kind::Body: return "Body";
    case api::HttpError::Kind::TooLarge: return "TooLarge";
    case api::HttpError::Kind::Aborted: return "Aborted";
    }
    return "Unknown";
}

std::string service_debug(api::ApiError const& error)
{
    switch (error.kind()) {
    case api::ApiError::Kind::Rejected: {
        auto const& rejection = *error.rejection();
        // Doubled braces print as single ones, and `{:?}` quotes and escapes the code, so odd
        // characters in it cannot break up the log line. Status 401 with code `expired` gives
        // `Rejected { status: 401, reason: "expired" }`.
        return fmt::format("Rejected {{ status: {}, reason: {} }}", rejection.status,
                           rejection.code ? fmt::format("{:?}", *rejection.code) : std::string("none"));
    }
    case api::ApiError::Kind::Transport:
        // Only the kind of the transport error is logged, and the pointer is dereferenced only in
        // this case.
        return fmt::format("Transport({})", transport_kind_name(error.transport_error()->kind));
    case api::ApiError::Kind::Decode: return "Decode";
    }
    return "Unknown";
}

std::string firebase_debug(auth::AuthError const& error)
{
    using K = auth::AuthError::Kind;
    switch (error.kind()) {
    case K::InvalidCredentials: return "InvalidCredentials";
    case K::EmailNotVerified: return "EmailNotVerified";
    case K::AccountExists: return "AccountExists";
    case K::WeakPassword: return "WeakPassword";
    case K::AccountDisabled: return "AccountDisabled";
    case K::TooManyAttempts: return "TooManyAttempts";
    case K::SessionEnded: return "SessionEnded";
    // The one Firebase kind logged with its code, since the name alone would not tell which
    // rejection it was.
    case K::Rejected: return fmt::format("Rejected {{ code: {:?} }}", error.code());
    case K::Transport: return "Transport";
    case K::Decode: return "Decode";
    }
    return "Unknown";
}

}  // namespace

// Joins by count: one fragment stands alone, two take "and", three or more take commas with ",
// and" before the last. A number and a lowercase letter give "Password must include a number and
// include a lowercase letter."
std::string policy_sentence(std::vector<auth::PasswordRequirement> const& unmet)
{
    std::string joined;
    // An empty list still yields a whole sentence instead of "Password must ."
    if (unmet.empty()) {
        joined = "meet the configured requirements";
    } else if (unmet.size() == 1) {
        joined = phrase(unmet[0]);
    } else if (unmet.size() == 2) {
        joined = phrase(unmet[0]) + " and " + phrase(unmet[1]);
    } else {
        // Stops before the last fragment, which gets its own joining word below. The first has no
        // separator in front, so three fragments read "a, b, and c".
        for (std::size_t i = 0; i + 1 < unmet.size(); ++i) {
            joined += (i == 0 ? "" : ", ") + phrase(unmet[i]);
        }
        joined += ", and " + phrase(unmet.back());
    }
    return "Password must " + joined + ".";
}

std::string Refusal::message() const
{
    // Each `std::get` relies on the kind agreeing with the type held in `cause_`; a mismatch would
    // throw `std::bad_variant_access`.
    switch (kind()) {
    case Kind::Service: return std::string(service_sentence(std::get<api::ApiError>(cause_)));
    case Kind::Firebase: return std::string(firebase_sentence(std::get<auth::AuthError>(cause_)));
    case Kind::Ticket: return "This sign-in link is invalid or has expired. Sign in again.";
    case Kind::Password: return policy_sentence(std::get<std::vector<auth::PasswordRequirement>>(cause_));
    case Kind::Interrupted: return std::string(went_wrong);
    // A notice brings its own wording, which is shown unchanged.
    case Kind::Notice: return std::get<NoticeText>(cause_).text;
    case Kind::MalformedAddress: return std::string(invalid_email);
    }
    return std::string(went_wrong);
}

std::string Refusal::debug() const
{
    switch (kind()) {
    case Kind::Service: return fmt::format("Service({})", service_debug(std::get<api::ApiError>(cause_)));
    case Kind::Firebase: return fmt::format("Firebase({})", firebase_debug(std::get<auth::AuthError>(cause_)));
    case Kind::Ticket: return "Ticket";
    case Kind::Password: {
        std::string list;
        for (auto const& requirement : std::get<std::vector<auth::PasswordRequirement>>(cause_)) {
            // The list is empty only before the first item, provided no debug text is empty, so
            // the separator falls between items: `Password([a, b])`.
            list += (list.empty() ? "" : ", ") + requirement.debug();
        }
        return fmt::format("Password([{}])", list);
    }
    case Kind::Interrupted: return "Interrupted";
    // Only the name is logged; the notice's text is left out.
    case Kind::Notice: return "Notice";
    case Kind::MalformedAddress: return "MalformedAddress";
    }
    return "Unknown";
}

}  // namespace onboarding::refusal
