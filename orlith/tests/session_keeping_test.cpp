// The kept session's credential item against a store whose operations take as long as the test
// says, as a desktop's credential service may: a write it has begun cannot be called back, so what
// counts is the order in which the operations land.

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "api/bridge/on_main.h"
#include "auth/rotated.h"
#include "orlith/main_window/session_keeping.h"
#include "vorn/application/test_app_context.h"

namespace orlith::main_window {
namespace {

// The item as the store holds it, and every operation in the order the store began it and the
// order it landed. Each operation waits for `release` unless the test lets it through at once.
struct SlowStore {
    std::optional<auth::StoredSession> item;
    std::vector<std::string> begun;
    std::vector<std::string> landed;
    bool hold = false;
    std::map<std::string, runtime::OneshotSender<bool>> held;

    KeptSessionItem::Store store(vorn::App& app)
    {
        auto const run = [this, executor = app.foreground_executor()](std::string what, std::optional<auth::StoredSession> next) {
            begun.push_back(what);
            auto [release, released] = runtime::oneshot<bool>();
            if (hold) {
                held.emplace(what, std::move(release));
            } else {
                release.send(true);
            }
            // Begun by the store, the operation goes on whoever stops waiting for it.
            auto [outcome, yields] = runtime::oneshot<util::Result<void>>();
            executor
                .spawn([](SlowStore& self, std::string what, std::optional<auth::StoredSession> next,
                          runtime::OneshotReceiver<bool> released, runtime::OneshotSender<util::Result<void>> outcome) -> vorn::Task<void> {
                    (void)co_await released;
                    self.item = std::move(next);
                    self.landed.push_back(what);
                    outcome.send(util::Result<void>());
                }(*this, std::move(what), std::move(next), std::move(released), std::move(outcome)))
                .detach();
            return [](runtime::OneshotReceiver<util::Result<void>> yields) -> vorn::Task<util::Result<void>> {
                auto done = co_await yields;
                co_return done ? std::move(*done) : util::fail("the store went");
            }(std::move(yields));
        };
        return {[run](auth::StoredSession stored) { return run("write " + stored.refresh_token, stored); },
                [run] { return run("delete", std::nullopt); }};
    }

    void release(std::string const& what)
    {
        auto found = held.find(what);
        ASSERT_NE(found, held.end()) << what << " was not begun";
        found->second.send(true);
        held.erase(found);
    }
};

class KeptSessionItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cx.update([&](vorn::App& app) { app.set_global(api::GlobalRuntime{runtime}); });
        item.emplace(cx.update([&](vorn::App& app) { return KeptSessionItem(app, slow.store(app)); }));
    }
    void TearDown() override
    {
        keeper.reset();
        item.reset();
        cx.release_app();
        cx.run_until_parked();
        std::promise<void> idle;
        runtime.post([&] { idle.set_value(); });
        idle.get_future().wait();
    }

    void start_keeper(auth::RotatedSender const& rotated, auth::StoredSession first)
    {
        keeper.emplace(cx.update([&](vorn::App& app) { return keep_rotated_sessions(app, *item, rotated.subscribe_keeper(), first); }));
    }

    static auth::StoredSession session(std::string token) { return {"user_1", "writer@example.com", std::move(token)}; }

    api::IoRuntime runtime = api::IoRuntime::start(1);
    vorn::TestAppContext cx;
    SlowStore slow;
    std::optional<KeptSessionItem> item;
    std::optional<vorn::Task<void>> keeper;
};

// Signing out while the keeper's write of a rotation is still being made: the deletion waits for
// it, so the next start finds nothing and asks the writer to sign in.
TEST_F(KeptSessionItemTest, ARotationBeingWrittenAtSignOutLandsBeforeTheDeletion)
{
    auth::RotatedSender rotated(session("refresh-0"));
    start_keeper(rotated, session("refresh-0"));
    cx.run_until_parked();
    ASSERT_EQ(slow.landed, std::vector<std::string>{"write refresh-0"});

    slow.hold = true;
    auto kept = rotated.send_if_rotated(session("refresh-1"));
    ASSERT_TRUE(cx.run_until([&] { return slow.begun.size() == 2; })) << "the keeper begins writing the rotation";

    // Sign-out: the item is forgotten and the keeper goes with the signed-in screen.
    item->forget();
    keeper.reset();
    cx.run_until_parked();
    EXPECT_EQ(slow.begun, (std::vector<std::string>{"write refresh-0", "write refresh-1"}))
        << "the deletion waits for the write the store is making";

    slow.release("write refresh-1");
    cx.run_until_parked();
    ASSERT_EQ(slow.begun.size(), 3u);
    slow.release("delete");
    cx.run_until_parked();
    EXPECT_EQ(slow.landed, (std::vector<std::string>{"write refresh-0", "write refresh-1", "delete"}));
    EXPECT_FALSE(slow.item) << "nothing is kept after signing out";
}

// The other way round: a sign-in right after signing out is not undone by a deletion the store is
// still making, and operations asked for while one is under way keep their order.
TEST_F(KeptSessionItemTest, ASignInAfterASignOutIsKeptWhateverTheStoreTakes)
{
    slow.hold = true;
    item->forget();
    auto first = item->write(session("refresh-a"));
    auto second = item->write(session("refresh-b"));
    cx.run_until_parked();
    EXPECT_EQ(slow.begun, std::vector<std::string>{"delete"});
    slow.release("delete");
    cx.run_until_parked();
    slow.release("write refresh-a");
    cx.run_until_parked();
    EXPECT_TRUE(first.try_take()) << "the write's outcome reaches whoever asked";
    slow.release("write refresh-b");
    cx.run_until_parked();
    EXPECT_EQ(slow.landed, (std::vector<std::string>{"delete", "write refresh-a", "write refresh-b"}));
    ASSERT_TRUE(slow.item);
    EXPECT_EQ(slow.item->refresh_token, "refresh-b");
}

}  // namespace
}  // namespace orlith::main_window
