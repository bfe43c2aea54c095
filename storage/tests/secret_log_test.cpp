// The store holds no credential; what it keeps that is the writer's alone is their words: drafts
// not yet saved and the values kept on this computer. Neither may reach the log, even when a value
// cannot be read back at start and the reason is logged. Every record is captured down to trace.
#include <gtest/gtest.h>

#include "storage/kept_at_start.h"
#include "storage/tests/store_fixture.h"
#include "testing/log/test_log.h"
#include "util/log_capture.h"

namespace storage {
namespace {

using SecretLog = testing::StoreTest;

TEST_F(SecretLog, KeptWordsStayOutOfTheLogEvenWhenTheyCannotBeRead)
{
    std::string const words = "She never told anyone about the lighthouse letters";
    std::string const kept_value = "private-search-lighthouse";
    ASSERT_TRUE(store().keep_draft("user", {"page-1", "project-a", 3, words, drafts::Time(std::chrono::seconds(1'700'000'000))}));
    ASSERT_TRUE(store().keep_settings({{"theme", "dark"}, {"search", kept_value}}));
    ASSERT_TRUE(store().keep_window_placement({std::nullopt, WindowMode::Maximized, 10, 20, 800, 600}));
    auto const draft = store().draft("user", "page-1");
    ASSERT_TRUE(draft && *draft);
    EXPECT_EQ((*draft)->content, words);

    // The value turns into text that is not UTF-8, and the window's mode into the writer's words.
    sql("UPDATE settings SET value = CAST(x'707269766174652d7365617263682d6c69676874686f757365ff' AS TEXT) "
        "WHERE key = 'search';"
        "UPDATE window_placement SET mode = 'She never told anyone about the lighthouse letters'");
    auto const kept = read_kept_at_start(store());
    EXPECT_EQ(kept.settings, Settings{});
    EXPECT_EQ(kept.placement, std::nullopt);

    EXPECT_GE(util::log::capture::records().size(), 2u) << "both failures are logged";
    EXPECT_TRUE(test_log::no_secret_logged({words, kept_value}));
}

}  // namespace
}  // namespace storage
