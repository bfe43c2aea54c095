// The sign-in refusals' sentences and debug forms.

#include <gtest/gtest.h>

#include "onboarding/refusal.h"

namespace refusal_test {
namespace {

using onboarding::refusal::Refusal;
using Req = auth::PasswordRequirement;
using K = auth::PasswordRequirement::Kind;

Refusal refused(std::uint16_t status, std::optional<std::string> code)
{
    api::Rejection rejection;
    rejection.status = status;
    rejection.code = std::move(code);
    return Refusal::service(api::ApiError::rejected(rejection));
}

constexpr std::string_view went_wrong = "Something went wrong. Please try again.";
constexpr std::string_view no_connection = "Unable to connect. Please check your internet connection and try again.";

TEST(RefusalMessage, ServiceRefusalsByReasonThenStatus)
{
    struct Case {
        std::uint16_t status;
        std::optional<std::string> code;
        std::string_view sentence;
    };
    Case const cases[] = {
        {400, "invalid_verification_code", "That code is invalid or expired. Check the code and try again."},
        {400, "verification_code_expired", "That code is invalid or expired. Check the code and try again."},
        {429, "verification_attempts_exceeded", "Too many attempts. Request a new code."},
        // A known reason wins over its status.
        {429, "invalid_email", "Please enter a valid email address."},
        {429, "email_rate_limited", "Too many emails sent. Please wait a few minutes before requesting another."},
        {503, "email_delivery_unavailable", "Email delivery is temporarily unavailable. Please try again later."},
        {401, "expired_token", "Your session has expired. Please sign in again."},
        {403, "reauthentication_required", "Your session has expired. Please sign in again."},
        {401, "revoked_token", "Your session has been revoked. Please sign in again."},
        {409, "account_mismatch", "Use the account matching the email address you entered, or change email address."},
        {404, "user_not_found", "No account found with this email address. Would you like to create one?"},
        {409, "user_already_exists",
         "An account with this email already exists. Try signing in or reset your password if you've forgotten it."},
        {500, "service_unavailable", "Authentication service temporarily unavailable. Please try again."},
        {401, std::nullopt, "Your session has expired. Please sign in again."},
        {401, "something_else", "Your session has expired. Please sign in again."},
        {429, std::nullopt, "Too many attempts. Please wait a moment before trying again."},
        {502, std::nullopt, "Authentication service temporarily unavailable. Please try again."},
        {503, std::nullopt, "Authentication service temporarily unavailable. Please try again."},
        {504, "unknown", "Authentication service temporarily unavailable. Please try again."},
        {500, std::nullopt, went_wrong},
        {500, "unknown", went_wrong},
        {403, std::nullopt, went_wrong},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(refused(c.status, c.code).message(), c.sentence) << c.status << " " << c.code.value_or("-");
    }
}

TEST(RefusalMessage, TransportAndUnreadableRepliesReadTheSameFromEitherService)
{
    auto const http = api::HttpError{api::HttpError::Kind::Connect, "connection refused"};
    EXPECT_EQ(Refusal::service(api::ApiError::transport(http)).message(), no_connection);
    EXPECT_EQ(Refusal::firebase(auth::AuthError::transport(http)).message(), no_connection);
    EXPECT_EQ(Refusal::service(api::ApiError::decode({"expected a string"})).message(), went_wrong);
    EXPECT_EQ(Refusal::firebase(auth::AuthError::decode({"expected a string"})).message(), went_wrong);
}

TEST(RefusalMessage, IdentityServiceErrorsUseTheScreensOwnSentences)
{
    using A = auth::AuthError::Kind;
    struct Case {
        auth::AuthError error;
        std::string_view sentence;
    };
    Case const cases[] = {
        {A::InvalidCredentials, "Invalid email or password. Please check your credentials and try again."},
        {A::EmailNotVerified, went_wrong},
        {A::AccountExists,
         "An account with this email already exists. Try signing in or reset your password if you've forgotten it."},
        {A::WeakPassword,
         "Password is too weak. Please use at least 12 characters with a mix of letters and numbers."},
        {A::AccountDisabled, went_wrong},
        {A::TooManyAttempts, "Too many attempts. Please wait a moment before trying again."},
        {A::SessionEnded, "Your session has expired. Please sign in again."},
        {auth::AuthError::rejected("OPERATION_NOT_ALLOWED"), went_wrong},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(Refusal::firebase(c.error).message(), c.sentence) << c.error.debug();
    }
}

TEST(RefusalMessage, TicketInterruptedAndNotice)
{
    EXPECT_EQ(Refusal::ticket().message(), "This sign-in link is invalid or has expired. Sign in again.");
    EXPECT_EQ(Refusal::interrupted().message(), went_wrong);
    EXPECT_EQ(Refusal::notice("Your session has ended. Sign in again.").message(),
              "Your session has ended. Sign in again.");
}

TEST(RefusalMessage, PolicySentenceJoinsZeroToManyRequirements)
{
    struct Case {
        std::vector<Req> unmet;
        std::string_view sentence;
    };
    Case const cases[] = {
        {{}, "Password must meet the configured requirements."},
        {{{K::MinimumLength, 12}}, "Password must be at least 12 characters long."},
        {{{K::Lowercase}, {K::Number}}, "Password must include a lowercase letter and include a number."},
        {{{K::MinimumLength, 8}, {K::Uppercase}, {K::Special}},
         "Password must be at least 8 characters long, include an uppercase letter, and include a special "
         "character."},
        {{{K::MaximumLength, 4096}, {K::Lowercase}, {K::Uppercase}, {K::Number}},
         "Password must be no more than 4096 characters long, include a lowercase letter, include an uppercase "
         "letter, and include a number."},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(Refusal::password(c.unmet).message(), c.sentence);
    }
}

TEST(RefusalDebug, NamesKindStatusAndReasonButNoSecretOrAddress)
{
    EXPECT_EQ(refused(401, "revoked_token").debug(), R"(Service(Rejected { status: 401, reason: "revoked_token" }))");
    EXPECT_EQ(refused(503, std::nullopt).debug(), "Service(Rejected { status: 503, reason: none })");
    // The HTTP client's message may hold the request's address with its "key" query.
    auto const leaky = api::HttpError{api::HttpError::Kind::Connect,
                                      "https://identity.example/v1/accounts:signInWithPassword?key=SECRETKEY1"};
    auto const service = Refusal::service(api::ApiError::transport(leaky)).debug();
    auto const identity = Refusal::firebase(auth::AuthError::transport(leaky)).debug();
    EXPECT_EQ(service, "Service(Transport(Connect))");
    EXPECT_EQ(identity, "Firebase(Transport)");
    EXPECT_EQ(Refusal::firebase(auth::AuthError::rejected("USER_DISABLED")).debug(),
              R"(Firebase(Rejected { code: "USER_DISABLED" }))");
    EXPECT_EQ(Refusal::password({{K::MinimumLength, 12}, {K::Special}}).debug(), "Password([MinimumLength(12), Special])");
    EXPECT_EQ(Refusal::ticket().debug(), "Ticket");
    EXPECT_EQ(Refusal::notice("text").debug(), "Notice");
}

}  // namespace
}  // namespace refusal_test
