// The uniform list's rows in view.

#include <set>

#include "vorn/elements/tests/div_fixture.h"
#include "vorn/elements/uniform_list.h"

namespace vorn::testing {
namespace {

TEST(UniformList, VisibleRowsCoverTheViewportWithOneRowEitherSide)
{
    struct Case {
        char const* name;
        std::size_t count;
        float offset;
        float height;
        VisibleRows rows;
    };
    // Rows of 20 px.
    Case const cases[] = {
        {"at the top", 1000, 0, 100, {0, 6}},
        {"scrolled by whole rows", 1000, -200, 100, {9, 16}},
        {"scrolled mid-row", 1000, -210, 100, {9, 17}},
        {"at the end", 1000, -19900, 100, {994, 1000}},
        {"fewer rows than room", 3, 0, 100, {0, 3}},
        {"no rows", 0, 0, 100, {0, 0}},
        {"offset past the end", 10, -5000, 100, {10, 10}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(visible_rows(c.count, px(20), px(c.offset), px(c.height)), c.rows) << c.name;
    }
}

TEST(UniformList, OnlyTheRowsInViewAreMadeAndTheListScrollsItsWholeLength)
{
    ScrollHandle handle;
    std::set<std::size_t> made;
    DivFixture f([&](Window& window, App&) {
        made.clear();
        return div().size_full().child(uniform_list("rows", 1000, px(20), handle, window, [&](std::size_t i) {
                                           made.insert(i);
                                           return into_any_element(div().h(px(20)).bg(rgb(0x102030 + std::uint32_t(i))));
                                       }).h(px(100)).w(px(200)));
    });
    f.draw();
    EXPECT_LE(made.size(), 7u);
    EXPECT_EQ(*made.begin(), 0u);
    // The spacers give the list its full height: it scrolls to the last row and no further.
    EXPECT_EQ(handle.max_offset().height, px(19900));

    handle.set_offset({px(0), px(-5010)});
    f.draw();
    EXPECT_TRUE(made.contains(250));
    EXPECT_TRUE(made.contains(255));
    EXPECT_LE(made.size(), 8u);
    // Row 251 sits where its place in the whole list puts it: 251 * 20 - 5010 px from the top.
    EXPECT_EQ(f.background_at({{px(0), px(10)}, {px(200), px(20)}}), rgb(0x102030 + 251));
}

}  // namespace
}  // namespace vorn::testing
