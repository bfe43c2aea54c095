// Store work run as background jobs.

#include <gtest/gtest.h>

#include "runtime/test_dispatcher.h"
#include "storage/tests/store_fixture.h"
#include "workspace/local/background.h"
#include "workspace/local/local_store.h"

namespace workspace::local {
namespace {

using storage::drafts::DraftWrite;

// Members are initialised in declaration order and both executors are built from `dispatcher`, so
// it has to stay first. Sharing one dispatcher lets a single `run_until_parked` drive the
// background job and the main-thread task that awaits it.
class InBackground : public storage::testing::StoreTest {
protected:
    std::shared_ptr<runtime::TestDispatcher> dispatcher = std::make_shared<runtime::TestDispatcher>(3);
    runtime::ForegroundExecutor foreground{dispatcher};
    runtime::BackgroundExecutor background{dispatcher};

    // Counts rows with SQL on the file itself, so a test sees what reached the table and not what
    // a handle reports. The count comes back as text, hence the comparisons with "0" and "1".
    std::string drafts_kept() const { return storage::testing::query_text(file(), "SELECT count(*) FROM drafts"); }
};

TEST_F(InBackground, AKeepRunsAsABackgroundJobAndItsResultComesBackToTheMainThread)
{
    PageBackup const backup(LocalStore::open(store()), "user", "page", "project");
    std::optional<LocalResult<DraftWrite>> result;
    bool on_main_thread = false;
    foreground
        .spawn([&, backup]() -> runtime::Task<void> {
            // Named first: g++ 12 destroys a lambda temporary inside a co_await expression twice.
            auto keep = in_background(background, [backup] { return backup.keep("text", 3); });
            result = co_await std::move(keep);
            on_main_thread = dispatcher->is_main_thread();
        })
        .detach();
    EXPECT_EQ(drafts_kept(), "0") << "nothing runs inside the spawning call";
    dispatcher->run_until_parked();

    ASSERT_TRUE(result.has_value());
    // The table was empty before the task ran, so this is the page's first keep and its write is
    // number 1.
    EXPECT_EQ(*result, DraftWrite{1});
    EXPECT_TRUE(on_main_thread);
    EXPECT_EQ(drafts_kept(), "1");
}

TEST_F(InBackground, FailuresComeBackAsValues)
{
    LocalStore const closed = LocalStore::closed("the store could not be opened");
    std::optional<LocalResult<std::optional<std::string>>> result;
    foreground
        .spawn([&]() -> runtime::Task<void> {
            auto read = in_background(background, [closed] { return closed.setting("theme"); });
            result = co_await std::move(read);
        })
        .detach();
    dispatcher->run_until_parked();
    ASSERT_TRUE(result.has_value());
    // Two layers are checked: the outer optional says the task finished, and the `LocalResult`
    // inside it holds the failure.
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error().message(), "the store could not be opened");
}

TEST_F(InBackground, ATaskDroppedBeforeItsJobStartsKeepsNothing)
{
    PageBackup const backup(LocalStore::open(store()), "user", "page", "project");
    {
        // The job is queued by this call alone, without a `co_await`, as the pending count of 1
        // shows. The end of the block destroys the task before the dispatcher has run anything, so
        // `keep` is never called.
        auto task = in_background(background, [backup] { return backup.keep("text", 3); });
        EXPECT_EQ(dispatcher->pending_background(), 1u);
    }
    dispatcher->run_until_parked();
    EXPECT_EQ(drafts_kept(), "0");
}

}  // namespace
}  // namespace workspace::local
