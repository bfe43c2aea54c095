// The session's secrets never reach the log: a sign-in, a kept session resumed and refreshed with
// rotation, a custom-token sign-in and the refusals on the way, all with every record captured
// down to trace.
#include <gtest/gtest.h>

#include "auth/keychain.h"
#include "auth/signed_in.h"
#include "auth/tests/support.h"
#include "testing/log/test_log.h"

namespace auth {
namespace {

using testing_support::wait;

class AuthSecretLogTest : public testing_support::Identity {};

TEST_F(AuthSecretLogTest, SignInRefreshAndResumeLogNoSecret)
{
    std::string const password = "correct horse 1";
    std::string const custom_token = "custom-token-from-the-service-7f3a";
    {
        auto lock = service->lock();
        area().custom_tokens[custom_token] = "writer@example.com";
    }
    auto const session = wait(firebase->sign_in_with_password("writer@example.com", password));
    ASSERT_TRUE(session) << session.error().debug();
    EXPECT_FALSE(wait(firebase->sign_in_with_password("writer@example.com", "wrong horse 2")));

    // The kept form goes through the keychain's bytes, then a first use refreshes and rotates.
    auto const bytes = session->stored().to_bytes();
    auto const kept = load_kept_session(std::optional(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    ASSERT_TRUE(kept && *kept);
    auto signed_in = SignedIn::kept(*firebase, **kept);
    auto rotated = signed_in.subscribe_rotated();
    auto const fresh = wait(signed_in.id_token());
    ASSERT_TRUE(fresh) << fresh.error().debug();
    auto const rotated_refresh = rotated.borrow_and_update().refresh_token;
    EXPECT_NE(rotated_refresh, session->refresh_token);
    EXPECT_TRUE(wait(signed_in.provider_profile()));

    auto const by_token = wait(firebase->sign_in_with_custom_token(custom_token));
    ASSERT_TRUE(by_token) << by_token.error().debug();

    // A refresh the service refuses ends the session; that path logs no token either.
    {
        auto lock = service->lock();
        area().refresh_tokens.clear();
    }
    EXPECT_FALSE(wait(signed_in.renew()));

    EXPECT_TRUE(test_log::no_secret_logged({password, "wrong horse 2", session->id_token, session->refresh_token, *fresh,
                                            rotated_refresh, custom_token, by_token->id_token,
                                            by_token->refresh_token}));
}

}  // namespace
}  // namespace auth
