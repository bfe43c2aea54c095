// The keeper: the first sign-in, a kept pass, a refusing keychain and renewals.

#include <gtest/gtest.h>

#include <mutex>

#include "access/keeper.h"
#include "access/tests/support.h"

namespace access_proxy {
namespace {

using namespace std::chrono_literals;
using testing_support::wait;

// A keychain that refuses every write.
class RefusingCredentials final : public vorn::CredentialStore {
public:
    // An empty result means "nothing kept", not a failure, so the keeper goes on to a browser
    // sign-in and only then meets the refused write.
    [[nodiscard]] vorn::KeychainResult<std::optional<vorn::Credential>> read(std::string_view) override { return std::nullopt; }
    [[nodiscard]] vorn::KeychainResult<void> write(std::string_view, std::string_view, std::span<std::uint8_t const>) override
    {
        return std::unexpected(vorn::KeychainError{vorn::KeychainOperation::Create, "the keyring is locked"});
    }
    [[nodiscard]] vorn::KeychainResult<void> remove(std::string_view) override { return {}; }
};

// The browser callback reads writer_signs_in and lifetime when a link is opened, not when the
// keeper is built, so a test can change them between two sign-ins of the same keeper.
class KeeperTest : public testing_support::Guarded {
protected:
    // The browser: every link opened is recorded, and the writer signs in with a pass that lapses
    // `lifetime` from now, unless told not to.
    AccessPass keeper(std::shared_ptr<vorn::CredentialStore> store = nullptr)
    {
        if (!store) {
            store = credentials;
        }
        // The callback captures the fixture, so a keeper must not outlive it. It takes
        // browser_mutex first and the service lock second; a test that called links_opened() while
        // holding the service lock would take them the other way round and could deadlock.
        KeeperPlatform platform{store, [this](std::string const& url) -> util::Result<void> {
                                    std::lock_guard lock(browser_mutex);
                                    opened.push_back(url);
                                    if (writer_signs_in) {
                                        auto service_lock = service->lock();
                                        // The pass is handed to the service before the callback
                                        // returns, so it is already waiting when the opened link
                                        // is reported as a success.
                                        area().sign_in(area().issue_pass(from_now(lifetime)));
                                    }
                                    return {};
                                }};
        return AccessPass(gate, *http, std::move(platform), transfer_base(), 300ms);
    }

    std::size_t links_opened()
    {
        // A renewal can open links while the test thread is counting, hence the lock.
        std::lock_guard lock(browser_mutex);
        return opened.size();
    }

    // A request to the guarded path goes through the proxy only with a pass.
    std::uint16_t guarded_status()
    {
        auto reply = wait(http->execute(api::Request(api::Method::Get, *api::Url::parse(service->https_origin() + "/guarded"))));
        // A request that got no reply counts as 0, which matches neither the 403 nor the 200 the
        // tests expect.
        return reply ? reply->status : 0;
    }

    std::shared_ptr<vorn::MemoryCredentials> credentials = std::make_shared<vorn::MemoryCredentials>();
    std::mutex browser_mutex;
    std::vector<std::string> opened;
    bool writer_signs_in = true;
    std::chrono::seconds lifetime = 1h;
};

TEST_F(KeeperTest, FirstRunSignsInThroughTheBrowserAndKeepsThePass)
{
    auto const pass_keeper = keeper();
    EXPECT_EQ(pass_keeper.keychain_url(), service->https_origin() + "/cdn-cgi/access");
    EXPECT_EQ(guarded_status(), 403);

    auto const admitted = wait(pass_keeper.admit());
    ASSERT_TRUE(admitted) << fmt::format("{:#}", admitted.error());
    ASSERT_EQ(links_opened(), 1u);
    // Reading opened without the lock is fine here: admit() has finished and no renewal loop was
    // started.
    EXPECT_TRUE(opened.front().starts_with(service->https_origin() + "/cdn-cgi/access/cli?token="));

    auto const item = credentials->read(pass_keeper.keychain_url()).value();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->account, "Cloudflare Access");
    std::string const token(item->secret.begin(), item->secret.end());
    {
        auto lock = service->lock();
        // The keychain holds the token exactly as it was issued, with no wrapping, so it can be
        // looked up among the issued ones.
        EXPECT_TRUE(area().issued.contains(token));
    }
    EXPECT_EQ(guarded_status(), 200);
    // The last request is the one to look at, because the earlier call that got 403 was recorded
    // too.
    EXPECT_EQ(service->requests_to("GET", "/guarded").back().header("Cookie"), "CF_Authorization=" + token);
}

TEST_F(KeeperTest, AKeptPassThatStillLetsThroughNeedsNoBrowser)
{
    // The lock ends with the lambda, before the keeper starts talking to the service.
    std::string const token = [&] {
        auto lock = service->lock();
        return area().issue_pass(from_now(1h));
    }();
    auto const pass_keeper = keeper();
    // The keeper has to exist first, since the item is stored under the address it reports.
    ASSERT_TRUE(credentials->write(pass_keeper.keychain_url(), "Cloudflare Access", vorn::bytes_of(token)));
    ASSERT_TRUE(wait(pass_keeper.admit()));
    EXPECT_EQ(links_opened(), 0u);
    EXPECT_EQ(guarded_status(), 200);
}

TEST_F(KeeperTest, AKeptPassThatIsNoUseLeadsToASignIn)
{
    std::string const lapsed = [&] {
        auto lock = service->lock();
        return area().issue_pass(from_now(-1s));
    }();
    // Three ways to be no use: a well-formed pass one second past its lapse, text without a claims
    // part, and bytes that are not even UTF-8. Each must lead to a sign-in rather than an error.
    for (std::string kept : {lapsed, std::string("no dots at all"), std::string("\xff\xfe")}) {
        auto const pass_keeper = keeper();
        ASSERT_TRUE(credentials->write(pass_keeper.keychain_url(), "Cloudflare Access", vorn::bytes_of(kept)));
        // The fixture lives through all three rounds and the links add up, so each round compares
        // with its own starting count.
        auto const before = links_opened();
        ASSERT_TRUE(wait(pass_keeper.admit()));
        EXPECT_EQ(links_opened(), before + 1);
        auto const rewritten = credentials->read(pass_keeper.keychain_url()).value();
        EXPECT_NE(std::string(rewritten->secret.begin(), rewritten->secret.end()), kept);
    }
}

TEST_F(KeeperTest, AKeychainThatRefusesTheWriteCostsNothingThisRun)
{
    auto const pass_keeper = keeper(std::make_shared<RefusingCredentials>());
    ASSERT_TRUE(wait(pass_keeper.admit()));
    // The gate holds the pass in memory, so requests get through although nothing was kept.
    EXPECT_EQ(guarded_status(), 200);
}

TEST_F(KeeperTest, AFailedSignInCarriesItsContext)
{
    writer_signs_in = false;
    auto const failed = wait(keeper().admit());
    ASSERT_FALSE(failed);
    // The alternate format prints the whole chain, the keeper's context first and the sign-in's
    // own message after the colon.
    EXPECT_EQ(fmt::format("{:#}", failed.error()), "Cloudflare Access handed over no pass: the writer did not sign in in time");

    {
        auto lock = service->lock();
        // The metadata now names another host, so this attempt fails while starting, before there
        // is a link to open. That is why it carries a different context from the one above.
        area().hostname = "elsewhere.example";
    }
    auto const refused = wait(keeper().admit());
    ASSERT_FALSE(refused);
    EXPECT_EQ(fmt::format("{:#}", refused.error()),
              "Cloudflare Access could not start a sign-in: Access answered for elsewhere.example, not the deployment");
}

TEST_F(KeeperTest, RenewsAPassCloseToItsLapseAtOnce)
{
    // Two minutes left: admitted, and the renewal loop signs in again right away.
    lifetime = 2min;
    auto const pass_keeper = keeper();
    ASSERT_TRUE(wait(pass_keeper.admit()));
    // With two minutes left, the renewal time is about three minutes ago, so the loop finds it due
    // as soon as it starts.
    auto const first = gate->renew_at();
    // This must change before the loop starts. Another two-minute pass would be due at once again,
    // and the count of two links would not hold.
    lifetime = 1h;
    auto renewal = pass_keeper.keep_renewed(100ms);
    auto const deadline = std::chrono::steady_clock::now() + 10s;
    // The renewal happens in the background, so the test polls for it. If it never comes, the
    // deadline ends the loop and the expectations below report the failure.
    while (gate->renew_at() == first && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    // The old renewal time was about three minutes ago and the new one is about 55 minutes ahead,
    // a gap of some 58 minutes. The margin down to 50 allows for a slow run.
    EXPECT_GT(gate->renew_at(), first + 50min);
    EXPECT_EQ(links_opened(), 2u);
    // With an hour left the loop waits; nothing more is opened.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(links_opened(), 2u);
    EXPECT_EQ(guarded_status(), 200);
}

TEST_F(KeeperTest, ARequestThatFindsNoPassWakesTheRenewal)
{
    auto const pass_keeper = keeper();
    ASSERT_TRUE(wait(pass_keeper.admit()));
    // The pass is not due for renewal for about 55 minutes, so a second link within the ten-second
    // deadline can only come from the signal raised by a request without a pass.
    auto renewal = pass_keeper.keep_renewed(1h);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(links_opened(), 1u) << "an hour left: the loop waits";

    // The computer slept past the lapse: the pass in the gate no longer lets through.
    std::string const lapsed = [&] {
        auto lock = service->lock();
        return area().issue_pass(from_now(-10s));
    }();
    // The lapsed pass goes straight into the gate, past the keeper and the keychain, while the
    // loop is already waiting.
    gate->admit(pass::Pass::create(lapsed).value());
    EXPECT_EQ(guarded_status(), 403);  // went out without the cookie, and woke the loop

    auto const deadline = std::chrono::steady_clock::now() + 10s;
    while (links_opened() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(links_opened(), 2u);
    // The link is recorded before the new pass has been collected and admitted, so the count alone
    // does not mean the gate is ready. A renewal time in the future does. Both waits share one
    // deadline.
    while (gate->renew_at() < std::chrono::system_clock::now() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(guarded_status(), 200);
    renewal.abort();
}

}  // namespace
}  // namespace access_proxy
