// The anchors and the companion's targets recorded each frame.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ui/anchors.h"
#include "ui/tests/kit_fixture.h"
#include "ui/vael_target.h"
#include "vorn/element/kept_element.h"
#include "vorn/elements/canvas.h"

namespace ui {
namespace {

using testing::KitFixture;
using vorn::px;

// Draws frames in a fixture window and reads back what the anchor registry and the companion's
// targets recorded in them. The fixture runs the given builder to draw a full screen, so a test
// changes a captured local, draws and then checks. Anchors hold their bounds until a later frame
// replaces them or they are forgotten. Targets belong to one frame: next_frame must run first in
// the builder, and the list then fills in drawing order, reused output included.
TEST(Anchors, RecordEachFrameKeepTheLastProbeAndAreSharedOnlyByClones)
{
    anchors::Anchors registry;
    // Copying shares the records, even with a const copy, while a registry made on its own shares
    // nothing. That is why the checks read through `clone` what was recorded through `registry`.
    anchors::Anchors const clone = registry;
    anchors::Anchors const apart;
    float left = 10;
    bool drawn = true;
    EXPECT_FALSE(registry.get("box")) << "before any frame";
    KitFixture f([&](vorn::Window&, vorn::App&) {
        vorn::Div page = testing::page().relative();
        if (drawn) {
            page = std::move(page)
                       .child(vorn::div().absolute().left(px(left)).top(px(5)).w(px(40)).h(px(20)).child(registry.probe("box")))
                       // Prepainted later under the same name: its bounds win.
                       .child(vorn::div().absolute().left(px(300)).top(px(5)).w(px(10)).h(px(10)).child(registry.probe("late")))
                       .child(vorn::div().absolute().left(px(400)).top(px(5)).w(px(10)).h(px(10)).child(registry.probe("late")));
        }
        return vorn::into_any_element(std::move(page));
    });
    // The fixture has already drawn once by now, so no draw is needed before the first read.
    ASSERT_TRUE(clone.get("box"));
    EXPECT_EQ(*clone.get("box"), (vorn::Bounds<vorn::Pixels>{{px(10), px(5)}, {px(40), px(20)}}));
    EXPECT_FLOAT_EQ(registry.get("late")->left().value, 400.0f);
    EXPECT_FALSE(apart.get("box"));

    left = 50;
    f.draw();
    EXPECT_FLOAT_EQ(registry.get("box")->left().value, 50.0f) << "a moved parent, from the next frame on";

    // No longer drawn: the last bounds stay until forgotten.
    drawn = false;
    f.draw();
    EXPECT_TRUE(registry.get("box"));
    registry.forget("box");
    // Forgetting a name that was never recorded must do no harm.
    registry.forget("never");
    EXPECT_FALSE(clone.get("box"));
}

// A kept element copies its last output rather than drawing it: the anchor inside must still be
// recorded, or a menu opened from it would find nothing (or an old place) once forgotten.
TEST(Anchors, OutputCopiedRatherThanDrawnStillRecords)
{
    anchors::Anchors registry;
    int builds = 0;
    auto box = [](vorn::Div d) { return std::move(d).w(px(40)).h(px(20)); };
    // Gives the kept element the same 40 by 20 size as the box inside it. It is made once, outside
    // the builder, so that each frame passes an unchanged style.
    auto const style = std::make_shared<vorn::StyleRefinement const>(box(vorn::div()).style());
    KitFixture f([&](vorn::Window&, vorn::App&) {
        return vorn::into_any_element(testing::page().relative().child(
            vorn::div().absolute().left(px(300)).top(px(5)).child(vorn::kept_element(
                vorn::ElementId("kept"), "the same", style, [&registry, &builds, box](vorn::Window&, vorn::App&) {
                    ++builds;
                    return vorn::into_any_element(box(vorn::div()).relative().child(registry.probe("box")));
                }))));
    });
    f.draw();
    // Taken after the first draws, so the test does not depend on how many builds it takes before
    // the output is reused.
    int const settled = builds;
    for (int frame = 0; frame < 2; ++frame) {
        // Bounds outlive the frame that recorded them, so without this the checks below would pass
        // on an old record.
        registry.forget("box");
        f.draw();
        ASSERT_EQ(builds, settled) << "the output is copied, not built again";
        ASSERT_TRUE(registry.get("box")) << "recorded by the copy itself, frame " << frame;
        EXPECT_EQ(*registry.get("box"), (vorn::Bounds<vorn::Pixels>{{px(300), px(5)}, {px(40), px(20)}}));
    }
}

TEST(VaelTargets, RecordInDrawingOrderEnclosingFirstAndTurnOverEachFrame)
{
    // Makes `on` false in the first frame and true from the second, so the check of `on` below
    // also shows that the list read is the newer one.
    int frame = 0;
    KitFixture f([&](vorn::Window& window, vorn::App& app) {
        ++frame;
        // Must come before the targets are drawn: it sets the current list aside as the one `last`
        // returns and opens an empty one for this frame.
        vael_target::VaelTargets::next_frame(window, app);
        // While rendering, only the frame before is there to read.
        EXPECT_TRUE(vael_target::VaelTargets::on_screen(window, app).empty());
        vorn::Div inner = vorn::div().w(px(20)).h(px(10));
        return vorn::into_any_element(
            testing::page()
                .child(vael_target::VaelTarget("library.project", vorn::div().w(px(100)).h(px(30)).child(
                                                                       vael_target::VaelTarget("library.project.menu", std::move(inner)).on(frame > 1)))
                           .of("p-1")
                           .label("Open the project"))
                .child(vael_target::VaelTarget("library.project", vorn::div().w(px(100)).h(px(30))).of("p-2")));
    });
    f.draw();
    auto drawn = f.with_window([](vorn::Window& window, vorn::App& app) {
        auto list = vael_target::VaelTargets::on_screen(window, app);
        // Copied out so that the checks can run after the callback has returned.
        return std::vector<vael_target::Drawn>(list.begin(), list.end());
    });
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].id, "library.project");
    EXPECT_EQ(drawn[0].of, util::SharedString("p-1"));
    EXPECT_EQ(drawn[0].label, util::SharedString("Open the project"));
    EXPECT_EQ(drawn[1].id, "library.project.menu") << "the enclosed target after its enclosing one";
    EXPECT_EQ(drawn[1].on, true);
    EXPECT_EQ(drawn[2].of, util::SharedString("p-2"));
    auto both = f.with_window([](vorn::Window& window, vorn::App& app) {
        return vael_target::VaelTargets::all_on_screen("library.project", window, app);
    });
    ASSERT_EQ(both.size(), 2u);
    // The second target with this id stands below the first, which is 30 px high, so its top is at
    // 30.
    EXPECT_FLOAT_EQ(both[1].top().value, 30.0f);
    f.with_window([](vorn::Window& window, vorn::App& app) {
        // Opens a frame in which nothing is drawn: the current list is empty, and the three
        // targets are now the frame before's.
        vael_target::VaelTargets::next_frame(window, app);
        EXPECT_TRUE(vael_target::VaelTargets::on_screen(window, app).empty());
        EXPECT_EQ(vael_target::VaelTargets::last(window, app).size(), 3u);
    });
}

TEST(VaelTargets, ReadingBeforeAnyTargetMakesNoRegistry)
{
    KitFixture f([](vorn::Window&, vorn::App&) { return vorn::into_any_element(testing::page()); });
    f.with_window([](vorn::Window& window, vorn::App& app) {
        EXPECT_TRUE(vael_target::VaelTargets::on_screen(window, app).empty());
        EXPECT_TRUE(vael_target::VaelTargets::last(window, app).empty());
        EXPECT_TRUE(vael_target::VaelTargets::all_on_screen("x", window, app).empty());
        // Checked after all three ways of reading, so that one which creates the registry in order
        // to answer would be caught.
        EXPECT_FALSE(app.has_global<vael_target::VaelTargets>());
    });
}

// Two targets in a view of their own, cached in the screen below.
struct TargetShelf {
    vorn::AnyElement render(vorn::Window&, vorn::Context<TargetShelf>&)
    {
        return vorn::into_any_element(vorn::div()
                                          .flex()
                                          .w(px(100))
                                          .h(px(30))
                                          .child(vael_target::VaelTarget("shelf.first", vorn::div().w(px(40)).h(px(30))))
                                          .child(vael_target::VaelTarget("shelf.second", vorn::div().w(px(40)).h(px(30)))));
    }
};

// What only the screen's layer reads, as a caret's pulse is.
struct Beat {
    int count = 0;
};

TEST(VaelTargets, OutputReusedFromTheLastFrameKeepsItsTargetsOnScreenOnce)
{
    // Filled in the first build, where an App is at hand, and kept outside the builder. A new
    // shelf in each frame would have no earlier output to reuse.
    std::optional<vorn::Entity<TargetShelf>> shelf;
    std::optional<vorn::Entity<Beat>> beat;
    KitFixture f([&](vorn::Window& window, vorn::App& app) {
        vael_target::VaelTargets::next_frame(window, app);
        if (!shelf) {
            shelf = app.new_entity<TargetShelf>([](vorn::Context<TargetShelf>&) { return TargetShelf{}; });
            beat = app.new_entity<Beat>([](vorn::Context<Beat>&) { return Beat{}; });
        }
        // The canvas is there only for this callback, which queues the layer; the 0 it returns is
        // handed to the second callback and ignored.
        auto const defer = [beat = *beat](vorn::Bounds<vorn::Pixels>, vorn::Window& window, vorn::App&) {
            window.defer_layer(
                [beat](vorn::Window& window, vorn::App& app) {
                    (void)app.read_entity(beat).count;
                    vorn::AnyElement layer = vorn::into_any_element(vael_target::VaelTarget("layer.beat", vorn::div().w(px(10)).h(px(10))));
                    (void)layer.layout_as_root({vorn::AvailableSpace::min_content(), vorn::AvailableSpace::min_content()}, window, app);
                    return layer;
                },
                {px(0), px(60)}, 1);
            return 0;
        };
        // Stacked from the top, the title takes 0 to 10 px and the shelf 10 to 40, while the layer
        // is placed at 60. These are the tops expected below.
        return vorn::into_any_element(
            testing::page()
                .child(vael_target::VaelTarget("page.title", vorn::div().w(px(100)).h(px(10))))
                .child(vorn::AnyView(*shelf).cached(vorn::div().w(px(100)).h(px(30)).style()))
                .child(vorn::canvas(defer, [](vorn::Bounds<vorn::Pixels>, int, vorn::Window&, vorn::App&) {}).w(px(1)).h(px(1))));
    });
    auto const ids = [&] {
        return f.with_window([](vorn::Window& window, vorn::App& app) {
            std::vector<std::string> ids;
            for (auto const& drawn : vael_target::VaelTargets::on_screen(window, app)) {
                // With the top in the string, a reused target recorded at a wrong place fails the
                // comparison, just as a missing, doubled or misplaced one does.
                ids.emplace_back(fmt::format("{}@{}", drawn.id, drawn.bounds.top().value));
            }
            return ids;
        });
    };
    std::vector<std::string> const all{"page.title@0", "shelf.first@10", "shelf.second@10", "layer.beat@60"};
    EXPECT_EQ(ids(), all);

    // The screen draws again around the shelf, whose output is reused: its targets come with it.
    f.draw();
    EXPECT_EQ(ids(), all);

    // Only the layer draws again; everything else is the last frame's, targets included, once.
    f.cx.update_entity(*beat, [](Beat& b, vorn::Context<Beat>& c) {
        ++b.count;
        c.notify();
    });
    // Draws through the window itself, since the fixture's own draw builds the whole screen again,
    // as in the step before.
    f.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    EXPECT_EQ(ids(), all);
    EXPECT_EQ(f.with_window([](vorn::Window& window, vorn::App& app) { return vael_target::VaelTargets::last(window, app).size(); }), 4u)
        << "the frame before is the one drawn before";
}

}  // namespace
}  // namespace ui
