#include <gtest/gtest.h>

#include "ui/anchors.h"
#include "ui/tests/kit_fixture.h"
#include "ui/vael_target.h"

namespace ui {
namespace {

using testing::KitFixture;
using vorn::px;

TEST(Anchors, RecordEachFrameKeepTheLastProbeAndAreSharedOnlyByClones)
{
    anchors::Anchors registry;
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
    registry.forget("never");
    EXPECT_FALSE(clone.get("box"));
}

TEST(VaelTargets, RecordInDrawingOrderEnclosingFirstAndTurnOverEachFrame)
{
    int frame = 0;
    KitFixture f([&](vorn::Window& window, vorn::App& app) {
        ++frame;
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
    EXPECT_FLOAT_EQ(both[1].top().value, 30.0f);
    f.with_window([](vorn::Window& window, vorn::App& app) {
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
        EXPECT_FALSE(app.has_global<vael_target::VaelTargets>());
    });
}

}  // namespace
}  // namespace ui
