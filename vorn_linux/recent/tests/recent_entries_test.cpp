/*
 * Feeds literal XBEL texts to recent_entries and checks the paths, times and order that come back.
 * Of six bookmarks two survive: the web address, the file on another host, the one without a time
 * and the one dated 4048 are left out, and the rest keep the list's order. Blank text succeeds
 * with no entries, while text cut off inside a tag is an error.
 */
#include <gtest/gtest.h>

#include "vorn_linux/recent/recent_entries.h"

// Reading the desktop's recently-used list: which entries are the writer's local files, and when
// each was last used.
namespace vorn_linux {
namespace {

using namespace std::chrono;

TEST(RecentEntries, ReadsLocalFilesAtTheirLatestTime)
{
    auto const entries = recent_entries(R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks">
  <bookmark href="file:///home/ada/Documents/Chapter%20one.docx" added="2026-12-01T10:00:00Z"
            modified="2026-12-20T10:00:00.5Z" visited="2026-12-03T10:00:00+01:00"/>
  <bookmark href="https://example.com/page.html" added="2026-12-20T10:00:00Z"/>
  <bookmark href="file://otherhost/x.md" added="2026-12-20T10:00:00Z"/>
  <bookmark href="file:///home/ada/no-time.md"/>
  <bookmark href="file:///home/ada/far.md" visited="4048-01-01T00:00:00Z"/>
  <bookmark href="file:///home/ada/Letters.rtf" visited="2026-12-28 09:30:00Z"/>
</xbel>)");
    ASSERT_TRUE(entries) << entries.error().chain_text();
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].path, "/home/ada/Documents/Chapter one.docx");
    // The modified time wins; visited, at +01:00, is 09:00 UTC on the third.
    EXPECT_EQ((*entries)[0].used, sys_days(2026y / 12 / 20) + 10h + 500ms);
    EXPECT_EQ((*entries)[1].path, "/home/ada/Letters.rtf");
    EXPECT_EQ((*entries)[1].used, sys_days(2026y / 12 / 28) + 9h + 30min);
}

TEST(RecentEntries, AnEmptyListHasNoEntriesAndABrokenOneIsAnError)
{
    EXPECT_TRUE(recent_entries("")->empty());
    EXPECT_TRUE(recent_entries(" \n")->empty());
    EXPECT_FALSE(recent_entries("<xbel><bookmark href="));
}

}  // namespace
}  // namespace vorn_linux
