// The switch and the check mark.

#include <memory>

#include <gtest/gtest.h>

#include "ui/check_mark.h"
#include "ui/focus.h"
#include "ui/init.h"
#include "ui/roles.h"
#include "ui/switch.h"
#include "ui/tests/kit_fixture.h"

namespace ui {
namespace {

using testing::KitFixture;
using vorn::point;
using vorn::px;

// One switch at the top left whose owner keeps `on` and records each change it was asked for.
struct SwitchOwner {
    bool on = false;
    bool disabled = false;
    // When false, a request is recorded but `on` stays as it was, like an owner that refuses the
    // change.
    bool takes_changes = false;
    std::vector<bool> asked;
    // Empty until the first build, because making a handle needs the app. Later builds reuse it,
    // so focus on the page survives redraws.
    std::optional<vorn::FocusHandle> root;

    vorn::AnyElement build(vorn::Window&, vorn::App& app)
    {
        if (!root) {
            root = app.focus_handle();
        }
        switch_::Switch s("wrap", "Wrap lines", on);
        s.disabled = disabled;
        // The callback holds a bare `this`, so the owner must outlive the built elements. The
        // fixture's builder closure keeps a shared pointer to it for that reason.
        s.on_change = std::make_shared<std::function<void(bool const&, vorn::Window&, vorn::App&)>>(
            [this](bool const& wanted, vorn::Window&, vorn::App&) {
                asked.push_back(wanted);
                if (takes_changes) {
                    on = wanted;
                }
            });
        return vorn::into_any_element(focus_navigation(testing::page().track_focus(*root).child(std::move(s))));
    }
};

struct SwitchFixture : KitFixture {
    // The base is initialised before the member, so the closure copies `owner` before the move
    // empties the parameter.
    explicit SwitchFixture(std::shared_ptr<SwitchOwner> owner)
        : KitFixture([owner](vorn::Window& window, vorn::App& app) { return owner->build(window, app); }), owner(std::move(owner))
    {
        cx.update([](vorn::App& app) { init(app); });
        // `this->owner` is needed: plain `owner` would name the parameter, which has been moved
        // from by now. The handle exists because the base has already built the page once. Focus
        // starts on the page, so one tab reaches the switch.
        with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(*this->owner->root, app); });
        // Parks the pointer well away from the switch, so a test starts with it unhovered.
        move_to(point(px(400), px(400)));
    }
    std::shared_ptr<SwitchOwner> owner;

    // The thumb's left edge relative to the switch's 2 rem box.
    float thumb_left()
    {
        vorn::Hsla const white = theme::Palette::light().*roles::white;
        for (vorn::Quad const& q : scene().quads()) {
            // Colour and exact width together pick out the thumb, so a change to either in the
            // switch must be matched here.
            if (q.background.solid == white && q.bounds.size.width.value == 14.0f) {
                return q.bounds.origin.x.value - 2.0f;  // the track sits 0.125 rem into the box
            }
        }
        ADD_FAILURE() << "no thumb drawn";
        // The failure above doesn't stop the test. -1 is neither resting place, 2 or 12, so later
        // comparisons fail too.
        return -1.0f;
    }
    bool has_ring()
    {
        vorn::Hsla const ring = theme::Palette::light().*roles::focus_ring;
        for (vorn::Quad const& q : scene().quads()) {
            // The colour alone isn't enough: a border of zero width shows no ring.
            if (q.border_color == ring && q.border_widths.top.value > 0.0f) {
                return true;
            }
        }
        return false;
    }
};

TEST(Switch, FirstShownOnRestsAtTheRightWithoutASlide)
{
    auto owner = std::make_shared<SwitchOwner>();
    // Set before the fixture is made, because its constructor builds the switch for the first
    // time.
    owner->on = true;
    SwitchFixture f(owner);
    EXPECT_FLOAT_EQ(f.thumb_left(), 12.0f);
    EXPECT_FALSE(f.wants_frame());
}

TEST(Switch, EachChangeSlidesFromTheOtherEndOver180Milliseconds)
{
    auto owner = std::make_shared<SwitchOwner>();
    owner->takes_changes = true;
    SwitchFixture f(owner);
    EXPECT_FLOAT_EQ(f.thumb_left(), 2.0f);
    struct Step {
        // Waits add up, so the samples fall at 0, 45, 90, 180 and 280 ms. The travel is 10 pixels
        // from 2 to 12: at 45 ms the eased 0.125 gives 2 + 1.25 = 3.25. The last sample shows that
        // the thumb stays put after the slide.
        int after_ms;
        float left;
    };
    // ease_in_out: a quarter of the way gives 2 × 0.25² = 0.125, half gives 0.5.
    Step const slide_right[] = {{0, 2.0f}, {45, 3.25f}, {45, 7.0f}, {90, 12.0f}, {100, 12.0f}};
    f.click(point(px(16), px(16)));
    EXPECT_EQ(owner->asked, (std::vector<bool>{true}));
    for (Step const& step : slide_right) {
        f.cx.advance_clock(std::chrono::milliseconds(step.after_ms));
        f.draw();
        EXPECT_NEAR(f.thumb_left(), step.left, 0.5f) << step.after_ms << " ms on (quads snap to whole pixels)";
    }
    // A change halfway through a slide starts afresh from the other end's rest.
    f.click(point(px(16), px(16)));
    f.cx.advance_clock(std::chrono::milliseconds(90));
    f.draw();
    f.click(point(px(16), px(16)));
    // The thumb was about halfway, near 7, when clicked. Reading 2 with no time passed shows that
    // the new slide starts from the off end, not from where the thumb stood.
    EXPECT_NEAR(f.thumb_left(), 2.0f, 0.01f);
    EXPECT_EQ(owner->asked, (std::vector<bool>{true, false, true}));
}

TEST(Switch, UnderReducedMotionAChangeMovesAtOnce)
{
    auto owner = std::make_shared<SwitchOwner>();
    owner->takes_changes = true;
    SwitchFixture f(owner);
    f.set_reduced_motion(true);
    f.click(point(px(16), px(16)));
    // The clock hasn't moved since the click, so a slide would still show the thumb at 2.
    EXPECT_FLOAT_EQ(f.thumb_left(), 12.0f);
    EXPECT_FALSE(f.wants_frame());
}

TEST(Switch, TheOwnerKeepsTheTruth)
{
    auto owner = std::make_shared<SwitchOwner>();
    SwitchFixture f(owner);
    f.click(point(px(16), px(16)));
    // `takes_changes` is left false, so the request arrives but the next build still passes `on`
    // as false.
    EXPECT_EQ(owner->asked, (std::vector<bool>{true}));
    EXPECT_FLOAT_EQ(f.thumb_left(), 2.0f) << "still off until the owner says on";
}

TEST(Switch, KeysToggleItAndADisabledOneIsReachedButInert)
{
    auto owner = std::make_shared<SwitchOwner>();
    SwitchFixture f(owner);
    f.key("tab");
    EXPECT_TRUE(f.has_ring());
    f.key("space");
    f.key("enter");
    f.key("shift-space");
    // Both requests are for true because this owner doesn't apply them, so the switch is off at
    // each press. Space and enter add one each, and shift-space adds none.
    EXPECT_EQ(owner->asked, (std::vector<bool>{true, true}));

    owner->disabled = true;
    // Moves focus away and back, so the switch is reached afresh while disabled instead of just
    // keeping the focus it had.
    f.key("shift-tab");
    f.key("tab");
    EXPECT_TRUE(f.has_ring()) << "a disabled switch keeps its tab stop";
    f.key("space");
    f.click(point(px(16), px(16)));
    // Still the two requests from before: neither the space key nor the click added one.
    EXPECT_EQ(owner->asked.size(), 2u);
    EXPECT_FALSE(f.has_ring()) << "no ring after the pointer was used";
}

TEST(CheckMark, ForcedDarkInALightThemeAndDisabledColours)
{
    struct Case {
        check_mark::CheckMark mark;
        vorn::Hsla fill;
    };
    theme::Palette const light = theme::Palette::light();
    theme::Palette const dark = theme::Palette::dark();
    // The window's theme is light, so the dark palette's colours can come only from the forced
    // appearance. The last row leaves the appearance unset and gets the light accent.
    Case const cases[] = {
        {{true, true, {}}, vorn::rgb(0xa0a0a0)},
        {{false, false, check_mark::Appearance::Dark}, dark.*roles::surface},
        {{true, false, check_mark::Appearance::Dark}, dark.*roles::accent_strong},
        {{true, false, {}}, light.*roles::accent_strong},
    };
    for (Case const& c : cases) {
        // The closure takes its own copy of the mark, and a new window for each case keeps one
        // mark's quads out of the next search.
        KitFixture f([mark = c.mark](vorn::Window&, vorn::App&) { return vorn::into_any_element(testing::page().child(mark)); });
        bool found = false;
        for (vorn::Quad const& q : f.scene().quads()) {
            // The width of 13 pixels singles out the mark's box, so a page background of the same
            // colour can't pass for it.
            if (q.bounds.size.width.value == 13.0f && q.background.solid == c.fill) {
                found = true;
            }
        }
        EXPECT_TRUE(found);
    }
}

}  // namespace
}  // namespace ui
