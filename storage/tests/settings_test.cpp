// Settings and the window's placement in the store.

#include <gtest/gtest.h>

#include "storage/kept_at_start.h"
#include "storage/store.h"
#include "storage/tests/store_fixture.h"
#include "util/log.h"

namespace storage {
namespace {

// Both kinds of value are tested in one suite because read_kept_at_start reads them together.
class SettingsAndPlacement : public testing::StoreTest {};

TEST_F(SettingsAndPlacement, SettingsKeepReplaceForgetAndReadInKeyOrder)
{
    // Settings have no "never kept" state: a fresh store gives an empty map, whereas the window's
    // place gives nullopt.
    EXPECT_EQ(store().settings().value(), Settings{});
    ASSERT_TRUE(store().keep_settings({{"theme", "dark"}}));
    ASSERT_TRUE(store().keep_settings({{"theme", "light"}}));
    // The same key appears twice in one call. Pairs take effect in order, so "mono" replaces
    // "serif" and the call succeeds.
    ASSERT_TRUE(store().keep_settings({{"settings:font", "serif"}, {"desktop:zoom", "1.25"}, {"settings:font", "mono"}}));
    // A call without pairs and the removal of an unknown key both succeed and change nothing.
    ASSERT_TRUE(store().keep_settings({}));
    ASSERT_TRUE(store().forget_setting("never-kept"));

    auto settings = store().settings();
    ASSERT_TRUE(settings);
    // Settings is a std::map, so walking it gives the keys in order; the pairs make that order
    // part of the comparison.
    std::vector<std::pair<std::string, std::string>> const in_order(settings->begin(), settings->end());
    EXPECT_EQ(in_order, (SettingPairs{{"desktop:zoom", "1.25"}, {"settings:font", "mono"}, {"theme", "light"}}));

    ASSERT_TRUE(store().forget_setting("theme"));
    EXPECT_FALSE(store().settings()->contains("theme"));
}

// Keys and values are data, never SQL: quotes and statements inside them are kept as written.
TEST_F(SettingsAndPlacement, ValuesNeverBecomeSql)
{
    // Pasted into a quoted statement, this key would close the string and drop the table. The read
    // that follows needs both the table and the exact key to be there.
    std::string const key = "x'); DROP TABLE settings; --";
    std::string const value = "\"quoted\" 'single' ; DELETE FROM drafts";
    ASSERT_TRUE(store().keep_settings({{key, value}}));
    EXPECT_EQ(store().settings()->at(key), value);
    // Removing a setting takes the key by another path than keeping it, so the same key is tried
    // there too.
    ASSERT_TRUE(store().forget_setting(key));
    EXPECT_EQ(store().settings().value(), Settings{});
}

TEST_F(SettingsAndPlacement, AFailedPairRollsBackTheWholeCall)
{
    ASSERT_TRUE(store().keep_settings({{"theme", "dark"}}));
    // The trigger refuses just the key "bad", which comes third in the call below, so two pairs
    // have been written by the time it fires. ABORT undoes only the failing insert; "light" and
    // "zoom" disappear because the store rolls back the transaction around them.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'bad' BEGIN SELECT RAISE(ABORT, 'no'); END");
    auto kept = store().keep_settings({{"theme", "light"}, {"zoom", "2"}, {"bad", "x"}});
    ASSERT_FALSE(kept);
    EXPECT_EQ(kept.error().kind(), StorageError::Kind::Sqlite);
    EXPECT_EQ(store().settings().value(), (Settings{{"theme", "dark"}}));
}

TEST_F(SettingsAndPlacement, PlacementRoundTrips)
{
    EXPECT_EQ(store().window_placement().value(), std::nullopt);
    // The values include a fraction and a negative position, as a window may lie partly off the
    // screen. These numbers are exact in binary floating point, so comparing with == is sound.
    WindowPlacement const placed{std::nullopt, WindowMode::Windowed, 100.5f, -20.f, 1280.f, 800.f};
    ASSERT_TRUE(store().keep_window_placement(placed));
    EXPECT_EQ(store().window_placement().value(), placed);

    // The second placement sets the first member, which was nullopt before, and uses another mode,
    // so the replacement must overwrite the text columns as well as the numbers.
    WindowPlacement const full{"0f8fad5b-d9cb-469f-a165-70867728950e", WindowMode::FullScreen, 0, 0, 2560, 1440};
    ASSERT_TRUE(store().keep_window_placement(full));
    EXPECT_EQ(store().window_placement().value(), full);
    EXPECT_EQ(testing::query_text(file(), "SELECT mode FROM window_placement"), "full_screen");
    // There is one main window and one row for it: a second keep replaces the row.
    EXPECT_EQ(testing::query_text(file(), "SELECT count(*) FROM window_placement"), "1");
}

TEST_F(SettingsAndPlacement, PlacementRowsWrittenOutsideTheProgram)
{
    struct Case {
        char const* row;
        // Empty when the row must be readable, otherwise the kind of error it must give.
        std::optional<StorageError::Kind> failure;
    };
    // Mode names are matched exactly: a capital letter or a trailing space makes the mode unknown,
    // and it is not quietly corrected.
    Case const cases[] = {
        {"(1, NULL, 'maximized', 1, 2, 3, 4)", std::nullopt},  // integers convert
        {"(1, NULL, 'Windowed', 1, 2, 3, 4)", StorageError::Kind::Corrupt},
        {"(1, NULL, 'windowed ', 1, 2, 3, 4)", StorageError::Kind::Corrupt},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.row);
        // Each row has 1 in its first column, so OR REPLACE puts it in place of the row from the
        // case before.
        sql((std::string("INSERT OR REPLACE INTO window_placement VALUES ") + c.row).c_str());
        auto placement = store().window_placement();
        if (!c.failure) {
            ASSERT_TRUE(placement) << placement.error().debug();
            EXPECT_EQ(*placement, (WindowPlacement{std::nullopt, WindowMode::Maximized, 1, 2, 3, 4}));
            continue;
        }
        ASSERT_FALSE(placement);
        EXPECT_EQ(placement.error().kind(), *c.failure);
        EXPECT_EQ(placement.error().message(),
                  "the local store holds a value this version cannot read: an unknown window mode");
    }
}

// The start-up reads both before the main window opens; what cannot be read falls back to
// nothing kept (every setting at its default) with a warning, and the other part is still read.
TEST_F(SettingsAndPlacement, WhatCannotBeReadAtStartFallsBackWithALogLine)
{
    ASSERT_TRUE(store().keep_settings({{"theme", "dark"}, {"desktop:zoom", "1.25"}}));
    WindowPlacement const placed{std::nullopt, WindowMode::Maximized, 10, 20, 800, 600};
    ASSERT_TRUE(store().keep_window_placement(placed));

    // The first read shows that both values are readable, so the fallback below can only come from
    // the damage done in between.
    KeptAtStart kept = read_kept_at_start(store());
    EXPECT_EQ(kept.settings.at("theme"), "dark");
    EXPECT_EQ(kept.placement, placed);

    // 0xc3 opens a two-byte UTF-8 sequence, but 0x28 cannot continue one, so the text is invalid.
    // The mode "tiled" is good text but names no known mode. The two reads thus fail for different
    // reasons.
    sql("UPDATE settings SET value = CAST(x'c328' AS TEXT) WHERE key = 'theme';"
        "UPDATE window_placement SET mode = 'tiled'");
    // The level lets warnings through, and the plain style keeps colour codes from breaking up the
    // text searched for below.
    util::log::init(util::log::Filter::parse("warn"), util::log::Style::never);
    ::testing::internal::CaptureStderr();
    kept = read_kept_at_start(store());
    // Records may still be waiting to be written; without the flush the captured text could lack
    // the lines looked for.
    util::log::flush();
    std::string const log = ::testing::internal::GetCapturedStderr();
    // "desktop:zoom" was not damaged but is gone too: settings are read as a whole, so one bad
    // value puts them all back to their defaults.
    EXPECT_EQ(kept.settings, Settings{});
    EXPECT_EQ(kept.placement, std::nullopt);
    EXPECT_NE(log.find("warning orlith] the settings could not be read: the local store could not be read or written"),
              std::string::npos)
        << log;
    // This second line shows that the failed settings did not stop the placement from being read.
    // Each warning carries its own log target and the store's message.
    EXPECT_NE(log.find("warning orlith::window_placement] the window's place could not be read: the local store "
                       "holds a value this version cannot read: an unknown window mode"),
              std::string::npos)
        << log;
}

}  // namespace
}  // namespace storage
