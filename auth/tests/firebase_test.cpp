// The identity service's client against the stand-in.

#include <gtest/gtest.h>

#include "auth/tests/support.h"

namespace auth {
namespace {

using Kind = AuthError::Kind;
using testing_support::wait;

class FirebaseTest : public testing_support::Identity {};

TEST_F(FirebaseTest, BuildsMethodUrlsWithOrWithoutATrailingSlash)
{
    // Unwraps with value(), so this helper is only for bases that must be accepted; the refused
    // ones below call with_endpoints directly.
    auto const with = [&](std::string_view base) {
        return Firebase::with_endpoints(*http, "k", *api::Url::parse(base), *api::Url::parse("https://t.example/v1/token")).value();
    };
    EXPECT_EQ(with("https://id.example/v1").identity_endpoint("accounts:lookup").text(), "https://id.example/v1/accounts:lookup");
    EXPECT_EQ(with("https://id.example/v1/").identity_endpoint("accounts:lookup").text(), "https://id.example/v1/accounts:lookup");
    // The version 2 address swaps the last path segment of the base, "v1", for "v2", and the
    // base's query moves behind the new path.
    EXPECT_EQ(with("https://id.example/identity/v1/?a=b").identity_v2_endpoint("passwordPolicy").text(),
              "https://id.example/identity/v2/passwordPolicy?a=b");
    EXPECT_EQ(Firebase::create(*http, "k").identity_v2_endpoint("passwordPolicy").path(), "/v2/passwordPolicy");

    auto const refused = Firebase::with_endpoints(*http, "k", *api::Url::parse("mailto:x@y.z"), *api::Url::parse("https://t.example"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().debug(), "InvalidEndpoint(\"mailto:x@y.z\")");
    // Here the identity base is good and the token address is not: both are checked.
    EXPECT_FALSE(Firebase::with_endpoints(*http, "k", *api::Url::parse("https://id.example"), *api::Url::parse("ftp://t.example/")));
}

TEST_F(FirebaseTest, SignsInWithPasswordAndCountsTheExpiryFromTheLookup)
{
    // Read before the call so that the lower bound holds however long the requests take; a time
    // read afterwards could make a correct expiry look too early.
    auto const before = std::chrono::system_clock::now();
    auto session = wait(firebase->sign_in_with_password("writer@example.com", "correct horse 1"));
    ASSERT_TRUE(session) << session.error().debug();
    EXPECT_EQ(session->user_id, "user_1");
    EXPECT_EQ(session->email, "writer@example.com");
    EXPECT_TRUE(session->id_token.starts_with("id_user_1_"));
    EXPECT_GE(session->expires_at, before + std::chrono::seconds(3600));

    auto const requests = service->requests();
    // The password exchange comes first, and the lookup then sends the identity token it returned.
    // The assertion also guards the indexing below.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/identity/v1/accounts:signInWithPassword");
    // Compared as text, so the member order and the compact form count too.
    EXPECT_EQ(requests[0].body, R"({"email":"writer@example.com","password":"correct horse 1","returnSecureToken":true})");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].query, "key=" + area().web_key);
    EXPECT_EQ(requests[1].path, "/identity/v1/accounts:lookup");
    EXPECT_EQ(requests[1].body, fmt::format(R"({{"idToken":"{}"}})", session->id_token));
}

TEST_F(FirebaseTest, SignInFailures)
{
    {
        auto lock = service->lock();
        area().accounts["new@example.com"] = {"user_2", "secret123", false};
    }
    EXPECT_EQ(wait(firebase->sign_in_with_password("writer@example.com", "wrong")).error(), Kind::InvalidCredentials);
    // The password is right here; the account's false flag, its unverified address, is what
    // refuses the sign-in.
    EXPECT_EQ(wait(firebase->sign_in_with_password("new@example.com", "secret123")).error(), Kind::EmailNotVerified);
    EXPECT_EQ(wait(make_firebase("AIzaSomeOtherKey").sign_in_with_password("writer@example.com", "correct horse 1")).error(),
              Kind::Rejected);

    // An unreadable body is a Decode error with status 200 and with 503 alike, so the status alone
    // does not choose the kind.
    script("POST", "/identity/v1/accounts:signInWithPassword", 200, "<html>ok</html>");
    EXPECT_EQ(wait(firebase->sign_in_with_password("writer@example.com", "correct horse 1")).error(), Kind::Decode);
    script("POST", "/identity/v1/accounts:signInWithPassword", 503, "<html>busy</html>");
    EXPECT_EQ(wait(firebase->sign_in_with_password("writer@example.com", "correct horse 1")).error(), Kind::Decode);
    // Everything is present, but "expiresIn" is a bare number, and the reader of Seconds takes
    // only a JSON string.
    script("POST", "/identity/v1/accounts:signInWithPassword", 200,
           R"({"localId":"u","idToken":"i","refreshToken":"r","expiresIn":3600})");
    EXPECT_EQ(wait(firebase->sign_in_with_password("writer@example.com", "correct horse 1")).error(), Kind::Decode);
    // Nothing is expected to listen on this port, so the connection itself fails and no reply
    // exists to decode: Transport, not Decode.
    auto const nowhere = Firebase::with_endpoints(*http, area().web_key, *api::Url::parse("https://127.0.0.1:1/v1"),
                                                  *api::Url::parse("https://127.0.0.1:1/v1/token"))
                             .value();
    EXPECT_EQ(wait(nowhere.sign_in_with_password("writer@example.com", "correct horse 1")).error(), Kind::Transport);
    // 99999999999999 fits in 64 bits, so seconds() accepts it, but after() allows at most
    // 9223372036 seconds and returns none. The lookup is scripted to succeed with a verified
    // account, which leaves the lifetime as the only thing to fail.
    script("POST", "/identity/v1/accounts:signInWithPassword", 200,
           R"({"localId":"u","idToken":"i","refreshToken":"r","expiresIn":"99999999999999"})");
    script("POST", "/identity/v1/accounts:lookup", 200, R"({"users":[{"localId":"u","emailVerified":true}]})");
    EXPECT_EQ(wait(firebase->sign_in_with_password("writer@example.com", "correct horse 1")).error(), Kind::Decode);
}

TEST_F(FirebaseTest, LookupReadsTheFirstAccountOnly)
{
    // An empty list is a readable answer that names no account, so it is a refusal with a code; a
    // reply without "users" cannot be read at all.
    script("POST", "/identity/v1/accounts:lookup", 200, R"({"users":[]})");
    auto const empty = wait(firebase->account("t"));
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error(), Kind::Rejected);
    EXPECT_EQ(empty.error().message(), "Sign-in was refused (USER_NOT_FOUND).");

    script("POST", "/identity/v1/accounts:lookup", 200, R"({})");
    EXPECT_EQ(wait(firebase->account("t")).error(), Kind::Decode);

    // A missing "emailVerified" reads as false. In the profile a blank display name becomes none,
    // while the photo address keeps its surrounding spaces.
    script("POST", "/identity/v1/accounts:lookup", 200,
           R"({"users":[{"localId":"a","displayName":"   ","photoUrl":" p "},{"localId":"b"}]})");
    auto const account = wait(firebase->account("t"));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->local_id, "a");
    EXPECT_FALSE(account->email_verified);
    EXPECT_EQ(ProviderProfile::of(*account), (ProviderProfile{std::nullopt, " p "}));
}

TEST_F(FirebaseTest, CustomTokenSignInSkipsTheVerificationCheck)
{
    {
        auto lock = service->lock();
        // Unverified, like the account that password sign-in refuses with EmailNotVerified.
        area().accounts["new@example.com"] = {"user_2", "secret123", false};
        area().custom_tokens["custom-1"] = "new@example.com";
    }
    auto session = wait(firebase->sign_in_with_custom_token("custom-1"));
    ASSERT_TRUE(session) << session.error().debug();
    EXPECT_EQ(session->user_id, "user_2");
    EXPECT_EQ(session->email, "new@example.com");
    EXPECT_EQ(wait(firebase->sign_in_with_custom_token("forged")).error(), Kind::Rejected);
}

TEST_F(FirebaseTest, SignUpCreatesNoSessionAndRefusesAnExistingAddress)
{
    EXPECT_TRUE(wait(firebase->sign_up("fresh@example.com", "secret123")));
    EXPECT_EQ(wait(firebase->sign_up("fresh@example.com", "secret123")).error(), Kind::AccountExists);
    EXPECT_EQ(wait(firebase->sign_up("other@example.com", "abc")).error(), Kind::WeakPassword);
}

TEST_F(FirebaseTest, ReadsThePasswordPolicy)
{
    auto policy = wait(firebase->password_policy());
    ASSERT_TRUE(policy) << policy.error().debug();
    EXPECT_EQ(service->requests().back().path, "/identity/v2/passwordPolicy");
    EXPECT_TRUE(policy->unmet("abcdefg1").empty());
    // Since "abcdefg1" passes, the two misses of "abc" can only be the minimum length and the
    // digit.
    EXPECT_EQ(policy->unmet("abc").size(), 2u);

    // These three replies are refused whole: the options object is missing, a length is negative
    // though the field is unsigned, and a flag is null though it must be a boolean.
    script("GET", "/identity/v2/passwordPolicy", 200, R"({"allowedNonAlphanumericCharacters":["!"]})");
    EXPECT_EQ(wait(firebase->password_policy()).error(), Kind::Decode);
    script("GET", "/identity/v2/passwordPolicy", 200, R"({"customStrengthOptions":{"minPasswordLength":-1}})");
    EXPECT_EQ(wait(firebase->password_policy()).error(), Kind::Decode);
    script("GET", "/identity/v2/passwordPolicy", 200, R"({"customStrengthOptions":{"containsNumericCharacter":null}})");
    EXPECT_EQ(wait(firebase->password_policy()).error(), Kind::Decode);
    // Unlike a flag, a length may be null, and the default of 6 then applies. "abcde" has five
    // characters and misses it by one; the minimum length comes first in the order of kinds.
    script("GET", "/identity/v2/passwordPolicy", 200, R"({"customStrengthOptions":{"minPasswordLength":null}})");
    auto defaulted = wait(firebase->password_policy());
    ASSERT_TRUE(defaulted);
    EXPECT_EQ(defaulted->unmet("abcde").front().debug(), "MinimumLength(6)");
}

}  // namespace
}  // namespace auth
