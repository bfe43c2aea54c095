// The pages around the open page read ahead, nearest first, and their limit.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "workspace/read_ahead.h"

namespace workspace::read_ahead {
namespace {

// Ids run from page-0 to page-(count - 1) in list order, so an id also tells its position.
std::vector<library::Page> pages(std::size_t count)
{
    std::vector<library::Page> list(count);
    for (std::size_t i = 0; i < count; ++i) {
        list[i].id = fmt::format("page-{}", i);
        list[i].project_id = "p";
    }
    return list;
}

// Each pair is a distance from the open page and the index of the page found there.
std::vector<PageAround> around(std::initializer_list<std::pair<std::uint64_t, int>> expected)
{
    std::vector<PageAround> made;
    for (auto [distance, index] : expected) {
        made.push_back({distance, fmt::format("page-{}", index)});
    }
    return made;
}

TEST(ReadAhead, PagesAroundTheOpenPageNearestFirst)
{
    auto const five = pages(5);
    struct Case {
        char const* name;
        std::size_t open;
        std::vector<PageAround> expected;
    };
    // With page 1 open, pages 0 and 2 share distance 1. The front of the list is then used up, so
    // pages 3 and 4 follow alone at distances 2 and 3.
    Case const cases[] = {
        {"first of five", 0, around({{1, 1}, {2, 2}, {3, 3}, {4, 4}})},
        {"middle: the page before comes first at each distance", 2, around({{1, 1}, {1, 3}, {2, 0}, {2, 4}})},
        {"second", 1, around({{1, 0}, {1, 2}, {2, 3}, {3, 4}})},
        {"last", 4, around({{1, 3}, {2, 2}, {3, 1}, {4, 0}})},
    };
    for (auto const& c : cases) {
        auto const found = pages_around(&five, fmt::format("page-{}", c.open));
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(found->project, "p");
        EXPECT_EQ(found->pages, c.expected) << c.name;
    }
}

TEST(ReadAhead, AtMostAHundredOfTheNearestPages)
{
    // Distances 1 to 29 give a page on both sides, 58 entries at indexes 0 to 57. The other 42 of
    // the hundred come from before page 120, at distances 30 to 71, which ends at page 49.
    auto const list = pages(150);
    auto const found = pages_around(&list, "page-120");
    ASSERT_TRUE(found);
    ASSERT_EQ(found->pages.size(), read_around_limit);
    // 29 pages follow page 120; past them only pages before it remain.
    EXPECT_EQ(found->pages[0], (PageAround{1, "page-119"}));
    EXPECT_EQ(found->pages[1], (PageAround{1, "page-121"}));
    EXPECT_EQ(found->pages[57], (PageAround{29, "page-149"}));
    EXPECT_EQ(found->pages[58], (PageAround{30, "page-90"}));
    EXPECT_EQ(found->pages.back(), (PageAround{71, "page-49"}));
    for (std::size_t i = 1; i < found->pages.size(); ++i) {
        EXPECT_LE(found->pages[i - 1].distance, found->pages[i].distance);
    }
}

// A page alone in its list still gives a result, with no pages in it. No result at all means there
// was no list, or the open page is not in it.
TEST(ReadAhead, NothingAroundWithoutAListOrThePage)
{
    auto const one = pages(1);
    auto const alone = pages_around(&one, "page-0");
    ASSERT_TRUE(alone);
    EXPECT_TRUE(alone->pages.empty());

    std::vector<library::Page> const empty;
    EXPECT_FALSE(pages_around(nullptr, "page-0"));
    EXPECT_FALSE(pages_around(&empty, "page-0"));
    EXPECT_FALSE(pages_around(&one, "elsewhere"));
}

// Numbers count from one, so page-2 is number 3. A missing page or a null list falls back to 1
// instead of failing.
TEST(ReadAhead, PageNumber)
{
    auto const list = pages(3);
    struct Case {
        std::vector<library::Page> const* list;
        char const* page;
        std::uint32_t number;
    };
    Case const cases[] = {
        {&list, "page-0", 1},
        {&list, "page-2", 3},
        {&list, "missing", 1},
        {nullptr, "page-2", 1},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(page_number(c.list, c.page), c.number) << c.page;
    }
}

}  // namespace
}  // namespace workspace::read_ahead
