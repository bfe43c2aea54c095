// The signed-in state's refreshes and rotated tokens.

#include <gtest/gtest.h>

#include <thread>

#include "auth/signed_in.h"
#include "auth/tests/support.h"

namespace auth {
namespace {

using Kind = AuthError::Kind;
using testing_support::drain;
using testing_support::wait;
using namespace std::chrono_literals;

class SignedInTest : public testing_support::Identity {
protected:
    Session sign_in() { return wait(firebase->sign_in_with_password("writer@example.com", "correct horse 1")).value(); }

    // Takes the service's lock itself, so the tests call it outside their own locked scopes.
    int refreshes()
    {
        auto lock = service->lock();
        return area().refreshes;
    }
};

TEST_F(SignedInTest, AKeptSessionRefreshesOnFirstUseAndThenReusesTheToken)
{
    auto const session = sign_in();
    // The stored form carries no id token and no expiry, so the first `id_token` has to refresh.
    auto signed_in = SignedIn::kept(*firebase, session.stored());
    EXPECT_EQ(signed_in.user_id(), "user_1");
    auto const first = wait(signed_in.id_token());
    ASSERT_TRUE(first) << first.error().debug();
    EXPECT_NE(*first, session.id_token);
    EXPECT_EQ(wait(signed_in.id_token()), first);
    EXPECT_EQ(refreshes(), 1);

    auto const refresh = service->requests_to("POST", standin::IdentityArea::token_path).front();
    EXPECT_EQ(refresh.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(refresh.body, "grant_type=refresh_token&refresh_token=" + session.refresh_token);
    EXPECT_FALSE(refresh.header("Authorization"));
}

TEST_F(SignedInTest, RefreshesOnlyWhenTheTokenIsNearExpiry)
{
    auto session = sign_in();
    auto const original = session.id_token;
    // One second over the 300-second margin, so the old token is still handed out if the call
    // follows within that second.
    session.expires_at = std::chrono::system_clock::now() + 301s;
    auto fresh = SignedIn::create(*firebase, session);
    EXPECT_EQ(wait(fresh.id_token()), original);
    EXPECT_EQ(refreshes(), 0);

    // One second inside the margin, so the same call now refreshes first.
    session.expires_at = std::chrono::system_clock::now() + 299s;
    auto near = SignedIn::create(*firebase, session);
    auto const renewed = wait(near.id_token());
    ASSERT_TRUE(renewed);
    EXPECT_NE(*renewed, original);
    EXPECT_EQ(refreshes(), 1);

    // `renew` refreshes a session valid for an hour.
    EXPECT_TRUE(wait(near.renew()));
    EXPECT_EQ(refreshes(), 2);
}

TEST_F(SignedInTest, ALifetimeOfZeroRefreshesOnEveryCall)
{
    {
        auto lock = service->lock();
        area().expires_in = "0";
    }
    // The zero lifetime applies to the sign-in and to each refreshed token, so a token is due
    // again on arrival: two calls, two refreshes.
    auto signed_in = SignedIn::create(*firebase, sign_in());
    EXPECT_TRUE(wait(signed_in.id_token()));
    EXPECT_TRUE(wait(signed_in.id_token()));
    EXPECT_EQ(refreshes(), 2);
}

TEST_F(SignedInTest, ConcurrentCallersShareOneRefresh)
{
    auto signed_in = SignedIn::kept(*firebase, sign_in().stored());
    // The refresh is slow, so every caller arrives while it is in flight.
    service->script("POST", standin::IdentityArea::token_path,
                    standin::Script::respond(standin::Reply::json(200, R"({"user_id":"user_1","id_token":"slow-token",)"
                                                                       R"("refresh_token":"rotated","expires_in":"3600"})"),
                                             300ms));
    std::vector<AuthCall<std::string>> calls;
    std::vector<std::thread> threads;
    std::mutex mutex;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            auto call = signed_in.id_token();
            // The lock guards only the vector. `id_token` is called before taking it, so that the
            // eight calls can overlap.
            std::lock_guard lock(mutex);
            calls.push_back(std::move(call));
        });
    }
    // After the joins no thread touches `calls`, so it is read below without the lock.
    for (auto& thread : threads) {
        thread.join();
    }
    for (auto& call : calls) {
        EXPECT_EQ(wait(std::move(call)), "slow-token");
    }
    EXPECT_EQ(service->requests_to("POST", standin::IdentityArea::token_path).size(), 1u);
}

TEST_F(SignedInTest, ARefusedRefreshEndsTheSessionAndKeepsTheOldOne)
{
    auto session = sign_in();
    // Already due, so the next `id_token` must refresh, and clearing the service's tokens makes it
    // refuse.
    session.expires_at = std::chrono::system_clock::now();
    auto signed_in = SignedIn::create(*firebase, session);
    {
        auto lock = service->lock();
        area().refresh_tokens.clear();
    }
    auto const ended = wait(signed_in.id_token());
    ASSERT_FALSE(ended);
    EXPECT_EQ(ended.error(), Kind::SessionEnded);
    EXPECT_EQ(ended.error().message(), "Your session has ended. Sign in again.");
    // Every later caller tries again with the same refresh token.
    EXPECT_EQ(wait(signed_in.id_token()).error(), Kind::SessionEnded);
    auto const refusals = service->requests_to("POST", standin::IdentityArea::token_path);
    ASSERT_EQ(refusals.size(), 2u);
    EXPECT_EQ(refusals[0].body, refusals[1].body);

    // The status is 200, but "1e3" is not whole seconds, so this is a decode failure and not an
    // ended session.
    script("POST", standin::IdentityArea::token_path, 200,
           R"({"user_id":"user_1","id_token":"x","refresh_token":"y","expires_in":"1e3"})");
    EXPECT_EQ(wait(signed_in.id_token()).error(), Kind::Decode);
    // The third request still carries the first refresh token, so the two refusals neither cleared
    // nor replaced it.
    EXPECT_EQ(service->requests_to("POST", standin::IdentityArea::token_path).back().body, refusals[0].body);
}

TEST_F(SignedInTest, RotatedRefreshTokensReachTheChannelOnce)
{
    auto signed_in = SignedIn::create(*firebase, sign_in());
    auto receiver = signed_in.subscribe_rotated();
    // Reading marks the current value as seen, so `changed` below answers only for a later
    // rotation.
    auto const start = receiver.borrow_and_update();

    EXPECT_TRUE(wait(signed_in.renew()));
    EXPECT_TRUE(wait(signed_in.renew()));
    // Two rotations came before this one wait. The receiver holds just the latest value, so the
    // first is never seen.
    EXPECT_TRUE(wait(receiver.changed()));
    auto const latest = receiver.borrow_and_update();
    EXPECT_NE(latest.refresh_token, start.refresh_token);
    EXPECT_EQ(latest.user_id, "user_1");
    EXPECT_EQ(latest.email, "writer@example.com");
    {
        auto lock = service->lock();
        EXPECT_TRUE(area().refresh_tokens.contains(latest.refresh_token)) << "only the second rotation is seen";
        area().rotate_refresh_tokens = false;
    }
    // The same refresh token again: nothing is sent.
    EXPECT_TRUE(wait(signed_in.renew()));
    auto pending = receiver.changed();
    // Empty means still waiting, true a new value, and false a closed channel.
    std::optional<bool> woke;
    pending.on_done([&](bool changed) { woke = changed; });
    EXPECT_FALSE(woke);
    // The channel closes with the last holder.
    signed_in = SignedIn::create(*firebase, sign_in());
    // Read without waiting, so the pending call must have ended by the time the assignment
    // returned.
    EXPECT_EQ(woke, false);
}

TEST_F(SignedInTest, ARefreshWhoseCallerWentAwayStillInstallsItsResult)
{
    auto const stored = sign_in().stored();
    auto signed_in = SignedIn::kept(*firebase, stored);
    auto receiver = signed_in.subscribe_rotated();
    service->script("POST", standin::IdentityArea::token_path,
                    standin::Script::respond(standin::Reply::json(200, R"({"user_id":"user_1","id_token":"late",)"
                                                                       R"("refresh_token":"rotated-late","expires_in":"3600"})"),
                                             200ms));
    // The only caller leaves while the reply is still 200 ms away. The refresh must carry on
    // without it, and the later call gets "late" without a second request.
    signed_in.id_token().abort();
    EXPECT_TRUE(wait(receiver.changed()));
    EXPECT_EQ(receiver.borrow_and_update().refresh_token, "rotated-late");
    EXPECT_EQ(wait(signed_in.id_token()), "late");
    EXPECT_EQ(service->requests_to("POST", standin::IdentityArea::token_path).size(), 1u);
}

// The service forgets a refresh token once it has rotated it, so a token handed out before the
// keeper wrote its rotation would leave the store with a refresh token nobody accepts.
TEST_F(SignedInTest, ARotationIsHandedOutOnlyOnceItsKeeperHasKeptIt)
{
    auto const stored = sign_in().stored();
    auto signed_in = SignedIn::kept(*firebase, stored);
    // Taken before any caller starts, so the first rotation already has a keeper to wait for.
    auto keeper = signed_in.keep_rotated();
    std::mutex mutex;
    std::vector<std::string> order;
    // Callbacks note from the runtime's worker while the test reads from its own thread, hence the
    // mutex and the copy that `noted` returns.
    auto const note = [&](std::string what) {
        std::lock_guard lock(mutex);
        order.push_back(std::move(what));
    };
    auto const noted = [&] {
        std::lock_guard lock(mutex);
        return order;
    };
    std::vector<AuthCall<std::string>> callers;
    for (int i = 0; i < 2; ++i) {
        callers.push_back(signed_in.id_token());
        // `i` is captured by value because the callback runs after the loop has moved on.
        callers.back().on_done([&, i](AuthResult<std::string> token) { note(fmt::format("caller {}: {}", i, token.value_or("failed"))); });
    }

    ASSERT_TRUE(wait(keeper.changed()));
    auto const rotated = keeper.borrow_and_update();
    {
        auto lock = service->lock();
        EXPECT_TRUE(area().refresh_tokens.contains(rotated.refresh_token));
        EXPECT_FALSE(area().refresh_tokens.contains(stored.refresh_token)) << "the service has moved on";
    }
    // An absence can only be shown by giving an early callback time to appear.
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(noted().empty()) << "no caller has the new token before it is kept";

    // The keeper's write; marking it kept lets the callers go on, on the runtime's worker.
    note("kept " + rotated.refresh_token);
    keeper.mark_kept();
    // The runtime has a single worker, so once the drain's task has run, the callbacks queued
    // before it have run too. With more workers the check on `noted` could come too early.
    drain(*runtime);
    std::string const token = wait(signed_in.id_token()).value();
    EXPECT_EQ(noted(), (std::vector<std::string>{"kept " + rotated.refresh_token, "caller 0: " + token, "caller 1: " + token}));
    EXPECT_EQ(refreshes(), 1);

    // A keeper that goes without keeping releases the rotation it held, so nobody waits forever.
    auto renewing = signed_in.renew();
    ASSERT_TRUE(wait(keeper.changed()));
    // Assigning a plain observer drops the keeper before it called `mark_kept`, which lets the
    // waiting `renew` finish.
    keeper = signed_in.subscribe_rotated();
    EXPECT_TRUE(wait(std::move(renewing)));
    EXPECT_EQ(refreshes(), 2);
    // An observer holds nothing back.
    EXPECT_TRUE(wait(signed_in.renew()));
    EXPECT_TRUE(wait(keeper.changed()));
}

TEST_F(SignedInTest, ProviderProfileKeepsOnlyNamesThatAreNotBlank)
{
    auto signed_in = SignedIn::create(*firebase, sign_in());
    auto const profile = wait(signed_in.provider_profile());
    ASSERT_TRUE(profile) << profile.error().debug();
    // The seeded name comes back with its spaces: blankness decides whether a name is kept, but
    // the name is not trimmed.
    EXPECT_EQ(profile->display_name, "  Ada  ");
    EXPECT_FALSE(profile->photo_url);
}

}  // namespace
}  // namespace auth
