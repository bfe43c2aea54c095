// The identity service's errors: how each is made and the sentence it shows the writer.

#include "auth/error.h"

#include <array>
#include <tuple>
#include <utility>

#include "auth/reads.h"
#include "auth/text.h"

namespace auth {

// Makes the identity service's errors and turns them into text for the writer, for logs and for
// debugging. A refused reply's body enters through refusal, which takes the code out of the
// service's envelope and looks it up in a table, falling back to rejected when the code is not
// listed. One string, detail_, holds either that code or the inner error's message, so message,
// source and debug look at kind_ before they use it.
AuthError AuthError::rejected(std::string code) { return AuthError(Kind::Rejected, std::move(code)); }

AuthError AuthError::transport(api::HttpError error)
{
    AuthError result(Kind::Transport, std::move(error.message));
    // The private constructor sets only the kind and the text, so the HTTP error's own kind is
    // stored separately; defaulted equality compares it too.
    result.transport_kind_ = error.kind;
    return result;
}

AuthError AuthError::decode(api::DecodeError error) { return AuthError(Kind::Decode, std::move(error.message)); }

std::string AuthError::message() const
{
    switch (kind_) {
    case Kind::InvalidCredentials:
        return "The email or password is incorrect.";
    case Kind::EmailNotVerified:
        return "The email address has not been verified.";
    case Kind::AccountExists:
        return "An account with this email already exists.";
    case Kind::WeakPassword:
        return "The password is too weak.";
    case Kind::AccountDisabled:
        return "This account has been disabled.";
    case Kind::TooManyAttempts:
        return "Too many attempts. Try again later.";
    case Kind::SessionEnded:
        return "Your session has ended. Sign in again.";
    case Kind::Rejected:
        return fmt::format("Sign-in was refused ({}).", detail_);
    case Kind::Transport:
        return "The sign-in service could not be reached.";
    case Kind::Decode:
        return "The sign-in service sent a response this version cannot read.";
    }
    return {};
}

std::optional<std::string> AuthError::source() const
{
    if (kind_ == Kind::Transport || kind_ == Kind::Decode) {
        return detail_;
    }
    return std::nullopt;
}

util::Error AuthError::to_error() const
{
    // Transport and Decode have a cause, which becomes the base error with the display text
    // wrapped round it. The other kinds give the display text alone; for Rejected that text
    // already includes the code.
    if (auto cause = source()) {
        return util::Error(*cause).context(message());
    }
    return util::Error(message());
}

std::string AuthError::debug() const
{
    // Indexed by the enum's numeric value, so the order must match Kind: SessionEnded is 6 and
    // names[6] is its name. A new enumerator needs its entry at the same position.
    static constexpr std::array<std::string_view, 10> names = {
        "InvalidCredentials", "EmailNotVerified", "AccountExists", "WeakPassword", "AccountDisabled",
        "TooManyAttempts",    "SessionEnded",     "Rejected",      "Transport",    "Decode",
    };
    auto const name = names[static_cast<std::size_t>(kind_)];
    switch (kind_) {
    case Kind::Rejected:
        return fmt::format("Rejected {{ code: {:?} }}", detail_);
    case Kind::Transport:
        return fmt::format("Transport(HttpError {{ message: {:?} }})", detail_);
    case Kind::Decode:
        return fmt::format("Decode(DecodeError {{ message: {:?} }})", detail_);
    default:
        return std::string(name);
    }
}

namespace {

struct Body {
    std::string message;
};

struct Envelope {
    Body error;
};

}  // namespace

}  // namespace auth

// These specialisations must stand before refusal, because its read_body<Envelope> uses them.
// Together they describe a body shaped like {"error": {"message": "..."}}.
template <>
struct api::json::Schema<auth::Body> {
    static constexpr std::string_view name = "Body";
    static constexpr auto fields = std::tuple{required("message", &auth::Body::message)};
};
template <>
struct api::json::Codec<auth::Body> : ObjectOnly<auth::Body> {};

template <>
struct api::json::Schema<auth::Envelope> {
    static constexpr std::string_view name = "Envelope";
    static constexpr auto fields = std::tuple{required("error", &auth::Envelope::error)};
};
template <>
struct api::json::Codec<auth::Envelope> : ObjectOnly<auth::Envelope> {};

namespace auth {

AuthError refusal(std::string_view body)
{
    auto envelope = read_body<Envelope>(body);
    if (!envelope) {
        return AuthError::decode(std::move(envelope.error()));
    }
    std::string_view message = envelope->error.message;
    // The code is what precedes the first colon, so "WEAK_PASSWORD : too short" gives
    // "WEAK_PASSWORD". Without a colon, find returns npos and substr keeps the whole message. The
    // result is a view into the envelope, which has to outlive it.
    std::string_view const code = trim_white_space(message.substr(0, message.find(':')));

    using enum AuthError::Kind;
    // Several codes share a kind: an unknown email and a wrong password both become
    // InvalidCredentials, so the writer sees the same sentence for either.
    static constexpr std::array<std::pair<std::string_view, AuthError::Kind>, 14> codes = {{
        {"EMAIL_EXISTS", AccountExists},
        {"INVALID_EMAIL", InvalidCredentials},
        {"EMAIL_NOT_FOUND", InvalidCredentials},
        {"INVALID_PASSWORD", InvalidCredentials},
        {"INVALID_LOGIN_CREDENTIALS", InvalidCredentials},
        {"WEAK_PASSWORD", WeakPassword},
        {"PASSWORD_DOES_NOT_MEET_REQUIREMENTS", WeakPassword},
        {"USER_DISABLED", AccountDisabled},
        {"TOO_MANY_ATTEMPTS_TRY_LATER", TooManyAttempts},
        {"TOKEN_EXPIRED", SessionEnded},
        {"USER_NOT_FOUND", SessionEnded},
        {"INVALID_REFRESH_TOKEN", SessionEnded},
        {"MISSING_REFRESH_TOKEN", SessionEnded},
        {"INVALID_GRANT_TYPE", SessionEnded},
    }};
    for (auto const& [known, kind] : codes) {
        if (code == known) {
            return kind;
        }
    }
    // The code is copied into a string here because the view's envelope ends with this function.
    return AuthError::rejected(std::string(code));
}

}  // namespace auth
