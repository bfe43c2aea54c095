// The access pass never reaches the log: a kept value that is no pass, a kept pass that has
// lapsed, the browser sign-ins that replace them, a keychain that refuses to keep it and guarded requests carrying its
// cookie, with every record captured down to trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "access/keeper.h"
#include "access/tests/support.h"
#include "testing/log/test_log.h"
#include "util/log_capture.h"

namespace access_proxy {
namespace {

using namespace std::chrono_literals;
using testing_support::wait;

class LockedKeychain final : public vorn::CredentialStore {
public:
    [[nodiscard]] vorn::KeychainResult<std::optional<vorn::Credential>> read(std::string_view) override { return std::nullopt; }
    [[nodiscard]] vorn::KeychainResult<void> write(std::string_view, std::string_view, std::span<std::uint8_t const>) override
    {
        return std::unexpected(vorn::KeychainError{vorn::KeychainOperation::Create, "the keyring is locked"});
    }
    [[nodiscard]] vorn::KeychainResult<void> remove(std::string_view) override { return {}; }
};

class AccessSecretLogTest : public testing_support::Guarded {
protected:
    // The writer's browser signs in at once with a fresh pass, which the test notes down.
    AccessPass keeper(std::shared_ptr<vorn::CredentialStore> store)
    {
        KeeperPlatform platform{std::move(store), [this](std::string const& url) -> util::Result<void> {
                                    std::lock_guard lock(mutex);
                                    links.push_back(url);
                                    auto service_lock = service->lock();
                                    passes.push_back(area().issue_pass(from_now(1h)));
                                    area().sign_in(passes.back());
                                    return {};
                                }};
        return AccessPass(gate, *http, std::move(platform), transfer_base(), 300ms);
    }

    std::mutex mutex;
    std::vector<std::string> links;
    std::vector<std::string> passes;
};

TEST_F(AccessSecretLogTest, KeepingRenewingAndUsingThePassLogNoPass)
{
    std::string const lapsed = [&] {
        auto lock = service->lock();
        return area().issue_pass(from_now(-1s));
    }();
    // A kept value that is no pass is logged as such; a lapsed one is replaced without a word.
    std::string const unreadable = "kept-value-without-claims-9f1e2d";
    auto credentials = std::make_shared<vorn::MemoryCredentials>();
    for (auto const& kept : {unreadable, lapsed}) {
        auto const pass_keeper = keeper(credentials);
        ASSERT_TRUE(credentials->write(pass_keeper.keychain_url(), "Cloudflare Access", vorn::bytes_of(kept)));
        auto const admitted = wait(pass_keeper.admit());
        ASSERT_TRUE(admitted) << fmt::format("{:#}", admitted.error());
    }
    auto const guarded = wait(http->execute(api::Request(api::Method::Get, *api::Url::parse(service->https_origin() + "/guarded"))));
    ASSERT_TRUE(guarded);
    EXPECT_EQ(guarded->status, 200);

    ASSERT_TRUE(wait(keeper(std::make_shared<LockedKeychain>()).admit()));

    // Both troubles were logged, so the search below had lines to look at.
    auto const records = util::log::capture::records();
    EXPECT_GE(std::ranges::count_if(records, [](auto const& r) { return r.message.find("Cloudflare Access pass") != std::string::npos; }), 2);

    std::lock_guard lock(mutex);
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_TRUE(test_log::no_secret_logged({unreadable, lapsed, passes[0], passes[1], passes[2]}));
}

}  // namespace
}  // namespace access_proxy
