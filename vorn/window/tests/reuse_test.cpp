// Reusing the views that did not change.

#include <gtest/gtest.h>

#include <algorithm>

#include <fmt/format.h>

#include "vorn/elements/div.h"
#include "vorn/window/frame.h"
#include "vorn/window/tests/window_fixture.h"
#include "vorn/window_input/window_input.h"

namespace vorn {
namespace {

using testing::PaintBox;
using testing::paint_box;
using testing::test_box;
using testing::TestBox;
using testing::WindowFixture;

StyleRefinement ten_by_ten()
{
    return std::move(test_box()).w(px(10)).h(px(10)).base;
}

struct Cell {
    float hue = 0.0f;
    std::vector<std::string>* log = nullptr;
    int renders = 0;
    // Where the cell records its hue and shift outside the frame each time it prepaints, as the
    // companion's targets record themselves into a registry of their own; none records nothing.
    std::vector<std::string>* records = nullptr;
    PaintBox render(Window&, Context<Cell>&)
    {
        ++renders;
        PaintBox box = paint_box(hue);
        box.log = log;
        if (records) {
            box.on_prepaint = [hue = hue, records = records](GlobalElementId const*, Window& window, App& app) {
                window.record_prepaint(
                    [hue, records](Point<Pixels> shift, Window&, App&) { records->push_back(fmt::format("{} at {}", hue, shift.x.value)); },
                    app);
            };
        }
        return box;
    }
};

struct Grid {
    std::vector<Entity<Cell>> cells;
    TestBox render(Window&, Context<Grid>&)
    {
        TestBox box = std::move(test_box()).flex().w(px(100)).h(px(10));
        for (Entity<Cell> const& cell : cells) {
            box = std::move(box).child(AnyView(cell).cached(ten_by_ten()));
        }
        return box;
    }
};

// The outermost view holds the grid as a cached view of its own.
struct Outer {
    Entity<Grid> grid;
    TestBox render(Window&, Context<Outer>&)
    {
        return std::move(test_box()).size_full().child(AnyView(grid).cached(std::move(test_box()).w(px(100)).h(px(10)).base));
    }
};

struct ReuseFixture : WindowFixture {
    std::vector<std::string> log;
    std::vector<Entity<Cell>> cells;
    Entity<Grid> grid;
    Entity<Outer> outer;

    ReuseFixture()
    {
        for (float hue : {1.0f, 2.0f, 3.0f}) {
            cells.push_back(cx.new_entity<Cell>([&](Context<Cell>&) { return Cell{hue, &log}; }));
        }
        grid = cx.new_entity<Grid>([&](Context<Grid>&) { return Grid{cells}; });
        outer = cx.new_entity<Outer>([&](Context<Outer>&) { return Outer{grid}; });
        set_root(AnyView(outer));
    }
    std::vector<std::string> draw_logged()
    {
        log.clear();
        draw();
        return log;
    }
    int renders(std::size_t cell)
    {
        return cx.read_entity(cells[cell], [](Cell const& c, App&) { return c.renders; });
    }
    std::size_t hitboxes()
    {
        return with_window([](Window& w, App&) { return w.input()->rendered_frame().hitboxes.size(); });
    }
    std::vector<float> sorted_hues()
    {
        std::vector<float> hues = quad_hues();
        std::sort(hues.begin(), hues.end());
        return hues;
    }
};

TEST(WindowReuse, OnlyTheNotifiedViewPrepaintsAndPaintsAgain)
{
    ReuseFixture f;
    EXPECT_EQ(f.draw_logged(), (std::vector<std::string>{"1 prepaint", "2 prepaint", "3 prepaint", "1 paint", "2 paint",
                                                         "3 paint"}));

    f.notify(f.cells[1]);
    EXPECT_EQ(f.draw_logged(), (std::vector<std::string>{"2 prepaint", "2 paint"}));
    EXPECT_EQ(f.renders(0), 1);
    EXPECT_EQ(f.renders(1), 2);
    // The reused views' output is in the new frame as before.
    EXPECT_EQ(f.sorted_hues(), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(f.hitboxes(), 3u);

    // Ranges taken in a frame that reused output index that frame: the chain goes on.
    f.notify(f.cells[0]);
    EXPECT_EQ(f.draw_logged(), (std::vector<std::string>{"1 prepaint", "1 paint"}));
    EXPECT_EQ(f.sorted_hues(), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(f.hitboxes(), 3u);
    // A reused view still tells the window what it read: notifying it draws again.
    f.notify(f.cells[2]);
    EXPECT_TRUE(f.with_window([](Window& w, App&) { return w.invalidator().is_dirty(); }));
    EXPECT_EQ(f.draw_logged(), (std::vector<std::string>{"3 prepaint", "3 paint"}));
}

TEST(WindowReuse, AReusedHolderCarriesItsViewsWhichDrawAfreshBeforeTheirOwnReuse)
{
    ReuseFixture f;
    f.draw();
    // Only the outermost view renders: the whole grid comes over in one range.
    f.notify(f.outer);
    EXPECT_TRUE(f.draw_logged().empty());
    EXPECT_EQ(f.sorted_hues(), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(f.hitboxes(), 3u);

    // The grid draws afresh; its cells' ranges belong to the frame before the last, so they draw too.
    f.notify(f.grid);
    EXPECT_EQ(f.draw_logged().size(), 6u);
    f.notify(f.grid);
    EXPECT_TRUE(f.draw_logged().empty());
    EXPECT_EQ(f.sorted_hues(), (std::vector<float>{1, 2, 3}));
}

TEST(WindowReuse, AReusedViewsTooltipRequestComesOverWithItsId)
{
    ReuseFixture f;
    Entity<Cell> tip = f.cx.new_entity<Cell>([](Context<Cell>&) { return Cell{9.0f}; });
    int checks = 0;
    // The first cell asks for a tooltip each time it prepaints.
    struct Asking {
        Entity<Cell> tip;
        int* checks;
        PaintBox render(Window&, Context<Asking>&)
        {
            PaintBox box = paint_box(4.0f);
            box.on_prepaint = [tip = tip, checks = checks](GlobalElementId const*, Window& window, App&) {
                auto check = std::make_shared<Callback<bool(Bounds<Pixels> const&, Window&, App&)>>(
                    [checks](Bounds<Pixels> const&, Window&, App&) { return ++*checks > 0; });
                window.request_tooltip(AnyTooltip{AnyView(tip), Point<Pixels>{px(5), px(5)}, std::move(check)});
            };
            return box;
        }
    };
    Entity<Asking> asking = f.cx.new_entity<Asking>([&](Context<Asking>&) { return Asking{tip, &checks}; });
    struct Holder {
        Entity<Asking> asking;
        Entity<Cell> other;
        TestBox render(Window&, Context<Holder>&)
        {
            return std::move(test_box())
                .size_full()
                .child(AnyView(asking).cached(ten_by_ten()))
                .child(AnyView(other).cached(ten_by_ten()));
        }
    };
    Entity<Holder> holder = f.cx.new_entity<Holder>([&](Context<Holder>&) { return Holder{asking, f.cells[1]}; });
    f.set_root(AnyView(holder));
    f.draw();
    auto drawn = [&] { return f.with_window([](Window& w, App&) { return w.tooltip_bounds; }); };
    ASSERT_TRUE(drawn());
    TooltipId const first = drawn()->id;

    // The asking view is reused: its request is not made again but moves over, keeping its id,
    // and the tooltip is still checked and drawn.
    f.notify(f.cells[1]);
    f.draw();
    ASSERT_TRUE(drawn());
    EXPECT_EQ(drawn()->id, first);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(f.with_window([](Window& w, App&) { return w.rendered_frame().tooltip_requests.size(); }), 1u);

    // Drawn afresh, it asks again under the next id.
    f.notify(asking);
    f.draw();
    ASSERT_TRUE(drawn());
    EXPECT_EQ(drawn()->id, first + 1);
}

// A cell inside a box that clips it to `clip_width`.
struct Clipped {
    Entity<Cell> cell;
    float clip_width = 10.0f;
    Div render(Window&, Context<Clipped>&)
    {
        return div().w(px(clip_width)).h(px(10)).overflow_hidden().child(AnyView(cell).cached(ten_by_ten()));
    }
};

// The reused output carries the clip it was drawn under, so a view whose bounds stay but whose
// clip changed draws again: its hitbox is clipped anew and cannot take the pointer outside the box.
TEST(WindowReuse, AViewClippedAnewDrawsAgain)
{
    WindowFixture f;
    std::vector<std::string> log;
    Entity<Cell> cell = f.cx.new_entity<Cell>([&](Context<Cell>&) { return Cell{1.0f, &log}; });
    Entity<Clipped> clipped = f.cx.new_entity<Clipped>([&](Context<Clipped>&) { return Clipped{cell}; });
    f.set_root(AnyView(clipped));
    f.draw();
    auto cell_mask_width = [&] {
        return f.with_window([](Window& w, App&) { return w.input()->rendered_frame().hitboxes.back().content_mask.size.width; });
    };
    EXPECT_EQ(cell_mask_width(), px(10));

    // The same clip: the cell is reused.
    log.clear();
    f.notify(clipped);
    f.draw();
    EXPECT_TRUE(log.empty());

    f.cx.update_entity(clipped, [](Clipped& c, Context<Clipped>& cx) {
        c.clip_width = 5.0f;
        cx.notify();
    });
    log.clear();
    f.draw();
    EXPECT_EQ(log, (std::vector<std::string>{"1 prepaint", "1 paint"}));
    EXPECT_EQ(cell_mask_width(), px(5));
}

TEST(WindowReuse, ARefreshDrawsEveryViewAfresh)
{
    ReuseFixture f;
    f.draw();
    f.with_window([](Window& w, App&) { w.refresh(); });
    EXPECT_EQ(f.draw_logged().size(), 6u);
    EXPECT_EQ(f.renders(2), 2);
    EXPECT_EQ(f.sorted_hues(), (std::vector<float>{1, 2, 3}));
}

TEST(WindowReuse, AReusedViewsRecordsRunAgainInTheirPlace)
{
    ReuseFixture f;
    std::vector<std::string> records;
    for (auto const& cell : f.cells) {
        f.cx.update_entity(cell, [&](Cell& c, Context<Cell>&) { c.records = &records; });
    }
    f.draw();
    std::vector<std::string> const all{"1 at 0", "2 at 0", "3 at 0"};
    EXPECT_EQ(records, all);

    // Only the middle cell prepaints; the others' records come with their output, in drawing order.
    records.clear();
    f.notify(f.cells[1]);
    f.draw();
    EXPECT_EQ(f.renders(1), 2);
    EXPECT_EQ(f.renders(0), 1);
    EXPECT_EQ(records, all);

    // Records kept by a reused range are kept again: a later reuse still has them, and none twice.
    records.clear();
    f.notify(f.cells[2]);
    f.draw();
    EXPECT_EQ(f.renders(0), 1);
    EXPECT_EQ(records, all);
}

}  // namespace
}  // namespace vorn
