// The identity service's errors and their sentences.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "auth/error.h"

namespace auth {
namespace {

using Kind = AuthError::Kind;

// The code is the text before the colon with the white space around it removed, so "WEAK_PASSWORD
// : Password should be..." is looked up as "WEAK_PASSWORD". Codes without a kind of their own
// become Rejected and keep their text.
TEST(Refusal, ReadsTheCodeBeforeTheColonIntoItsVariant)
{
    struct Case {
        std::string_view message;
        Kind kind;
        // Left empty for the named kinds, which are expected to report no code; a Rejected row
        // states the code it must keep.
        std::string_view code = "";
    };
    // The last rows hold the edges: matching is case-sensitive, a message with nothing before the
    // colon gives an empty code, and trimming also takes the no-break space U+00A0 and the
    // ideographic space U+3000.
    Case const cases[] = {
        {"EMAIL_EXISTS", Kind::AccountExists},
        {"INVALID_EMAIL", Kind::InvalidCredentials},
        {"EMAIL_NOT_FOUND", Kind::InvalidCredentials},
        {"INVALID_PASSWORD", Kind::InvalidCredentials},
        {"INVALID_LOGIN_CREDENTIALS", Kind::InvalidCredentials},
        {"WEAK_PASSWORD : Password should be at least 6 characters", Kind::WeakPassword},
        {"PASSWORD_DOES_NOT_MEET_REQUIREMENTS:Missing password requirements", Kind::WeakPassword},
        {"USER_DISABLED", Kind::AccountDisabled},
        {" TOO_MANY_ATTEMPTS_TRY_LATER : later", Kind::TooManyAttempts},
        {"TOKEN_EXPIRED", Kind::SessionEnded},
        {"USER_NOT_FOUND", Kind::SessionEnded},
        {"INVALID_REFRESH_TOKEN", Kind::SessionEnded},
        {"MISSING_REFRESH_TOKEN", Kind::SessionEnded},
        {"INVALID_GRANT_TYPE", Kind::SessionEnded},
        {"weak_password", Kind::Rejected, "weak_password"},
        {":", Kind::Rejected, ""},
        {"   ", Kind::Rejected, ""},
        {"\u00a0OPERATION_NOT_ALLOWED\u3000: Password sign-in is disabled", Kind::Rejected, "OPERATION_NOT_ALLOWED"},
    };
    for (auto const& c : cases) {
        // The numeric code is 400 in each row, so the kind can come only from the message.
        nlohmann::json body{{"error", {{"code", 400}, {"message", c.message}}}};
        auto const error = refusal(body.dump());
        EXPECT_EQ(error.kind(), c.kind) << c.message;
        EXPECT_EQ(error.code(), c.code) << c.message;
    }
}

TEST(Refusal, AnythingButTheEnvelopeIsUnreadable)
{
    // The bodies fail at different depths: no JSON, an "error" that is not an object, a missing
    // "message", a missing "error", and a good envelope followed by " x", which shows that the
    // whole body must be one JSON value.
    for (std::string_view body : {"", "<html>Service Unavailable</html>", R"({"error":"USER_DISABLED"})",
                                  R"({"error":{"code":400}})", R"({"message":"X"})", R"({"error":{"message":"X"}} x)"}) {
        auto const error = refusal(body);
        EXPECT_EQ(error.kind(), Kind::Decode) << body;
        // The failure to read the body stays attached as the cause.
        EXPECT_TRUE(error.source()) << body;
    }
}

TEST(AuthError, ShowsItsOwnSentenceAndDebugForm)
{
    // Kinds without a payload convert straight from Kind; Rejected, Transport and Decode carry a
    // code or a cause and are built by their own functions.
    struct Case {
        AuthError error;
        std::string_view text;
        std::string_view debug;
    };
    Case const cases[] = {
        {Kind::InvalidCredentials, "The email or password is incorrect.", "InvalidCredentials"},
        {Kind::EmailNotVerified, "The email address has not been verified.", "EmailNotVerified"},
        {Kind::AccountExists, "An account with this email already exists.", "AccountExists"},
        {Kind::WeakPassword, "The password is too weak.", "WeakPassword"},
        {Kind::AccountDisabled, "This account has been disabled.", "AccountDisabled"},
        {Kind::TooManyAttempts, "Too many attempts. Try again later.", "TooManyAttempts"},
        {Kind::SessionEnded, "Your session has ended. Sign in again.", "SessionEnded"},
        {AuthError::rejected("QUOTA"), "Sign-in was refused (QUOTA).", "Rejected { code: \"QUOTA\" }"},
        {AuthError::rejected(""), "Sign-in was refused ().", "Rejected { code: \"\" }"},
        {AuthError::transport({api::HttpError::Kind::Connect, "no route"}), "The sign-in service could not be reached.",
         "Transport(HttpError { message: \"no route\" })"},
        {AuthError::decode({"expected value"}), "The sign-in service sent a response this version cannot read.",
         "Decode(DecodeError { message: \"expected value\" })"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.error.message(), c.text);
        EXPECT_EQ(fmt::format("{}", c.error), c.text);
        EXPECT_EQ(c.error.debug(), c.debug);
    }
    // The alternate form adds the cause after the sentence, joined by ": "; the plain form above
    // leaves it out.
    EXPECT_EQ(fmt::format("{:#}", AuthError::decode({"expected value"}).to_error()),
              "The sign-in service sent a response this version cannot read.: expected value");
    // A kind that wraps no other failure has no source.
    EXPECT_FALSE(AuthError(Kind::SessionEnded).source());
}

}  // namespace
}  // namespace auth
