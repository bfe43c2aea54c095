// The disclosure, error screen, select and tooltip.

#include <memory>

#include <gtest/gtest.h>

#include "ui/disclosure.h"
#include "ui/error_screen.h"
#include "ui/focus.h"
#include "ui/init.h"
#include "ui/roles.h"
#include "ui/select.h"
#include "ui/tests/kit_fixture.h"
#include "ui/tooltip.h"

namespace ui {
namespace {

using testing::KitFixture;
using vorn::point;
using vorn::px;

// Drives the disclosure, error screen, select and tooltip through a `KitFixture` and checks what a
// user would see or cause. The fixture calls the builder lambda again for new frames, and the
// lambda reads the test's locals by reference, so a test changes a local, draws, and then looks at
// the result. What was painted is judged by the scene's quads: this helper looks for a solid
// background equal to the colour in all its parts, alpha included. Handles and views that must
// last from frame to frame are therefore kept outside the builder.
bool has_fill(KitFixture& f, vorn::Hsla colour)
{
    for (vorn::Quad const& q : f.scene().quads()) {
        if (q.background.solid == colour) {
            return true;
        }
    }
    return false;
}

// No window is needed: the label comes from the constructor's arguments alone, name and value
// joined by a colon and a space.
TEST(Select, ItsAccessibleLabelNamesTheChoiceAndItsValue)
{
    EXPECT_EQ(select::Select("font", "Font", "Serif").accessible_label(), util::SharedString("Font: Serif"));
}

TEST(Select, ADisabledSelectLeavesTheTabOrderAndIgnoresClicks)
{
    int clicks = 0;
    bool disabled = true;
    std::optional<vorn::FocusHandle> root;
    KitFixture f([&](vorn::Window&, vorn::App& app) {
        // Made on the first build only; a new handle in a later frame would not be the one focused
        // below.
        if (!root) {
            root = app.focus_handle();
        }
        select::Select s("font", "Font", "Serif");
        s.disabled = disabled;
        s.on_click = [&](vorn::ClickEvent const&, vorn::Window&, vorn::App&) { ++clicks; };
        return vorn::into_any_element(focus_navigation(testing::page().track_focus(*root).child(vorn::div().w(px(200)).child(std::move(s)))));
    });
    f.cx.update([](vorn::App& app) { init(app); });
    f.with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(*root, app); });
    f.draw();
    f.key("tab");
    // With the select out of the tab order there is nothing else to move to, so Tab leaves the
    // focus on the root.
    EXPECT_EQ(f.focused(), root->id());
    f.click(point(px(20), px(10)));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(has_fill(f, theme::Palette::light().*roles::fill_disabled));

    disabled = false;
    f.draw();
    f.key("tab");
    // The select's own handle is not reachable from here, so leaving the root is the sign that it
    // took the focus; Enter then proves it is the select.
    EXPECT_NE(f.focused(), root->id());
    f.key("enter");
    EXPECT_EQ(clicks, 1);
}

TEST(Disclosure, ClosedDrawsOnlyItsRowAndAClickOnlyAsksTheOwner)
{
    bool open = false;
    int toggles = 0;
    // Only the child is painted in this colour, so finding it tells whether the content was drawn.
    vorn::Hsla const marker = vorn::rgb(0x123456);
    KitFixture f([&](vorn::Window&, vorn::App&) {
        disclosure::Disclosure d("details", "Details");
        d.open = open;
        d.on_toggle = [&](vorn::ClickEvent const&, vorn::Window&, vorn::App&) { ++toggles; };
        return vorn::into_any_element(testing::page().child(std::move(d).child(vorn::div().w(px(10)).h(px(10)).bg(marker))));
    });
    EXPECT_FALSE(has_fill(f, marker));
    f.click(point(px(4), px(8)));
    EXPECT_EQ(toggles, 1);
    EXPECT_FALSE(has_fill(f, marker)) << "the owner has not opened it";
    open = true;
    f.draw();
    EXPECT_TRUE(has_fill(f, marker));
}

TEST(ErrorScreen, TheRowOfChildrenIsThereOnlyWithChildren)
{
    for (bool with_child : {false, true}) {
        KitFixture f([&](vorn::Window&, vorn::App&) {
            error_screen::ErrorScreen screen("error", "This page could not be opened", "Try again in a moment.");
            std::optional<vorn::Div> retry;
            if (with_child) {
                // Left empty in the first round; `child` is handed the optional either way.
                retry = vorn::div().w(px(30)).h(px(10)).bg(vorn::rgb(0x123456));
            }
            return vorn::into_any_element(testing::page().child(std::move(screen).child(std::move(retry))));
        });
        // The fixture has already drawn a frame when its constructor returns, so no `draw()` comes
        // first.
        EXPECT_TRUE(has_fill(f, theme::Palette::light().*roles::background));
        EXPECT_EQ(has_fill(f, vorn::rgb(0x123456)), with_child);
    }
}

TEST(Tooltip, FadesInOverItsFirst180MillisecondsUnlessMotionIsReduced)
{
    for (bool reduced : {false, true}) {
        std::optional<vorn::AnyView> bubble;
        KitFixture f([&](vorn::Window& window, vorn::App& app) {
            if (!bubble) {
                bubble = tooltip::tooltip("Copy")(window, app);
            }
            return vorn::into_any_element(testing::page().child(*bubble));
        });
        f.set_reduced_motion(reduced);
        f.draw();
        vorn::Hsla const background = theme::Palette::light().*roles::tooltip_background;
        auto bubble_alpha = [&] {
            float alpha = -1.0f;
            for (vorn::Quad const& q : f.scene().quads()) {
                // Alpha is what the fade changes, so the bubble is recognised by hue and lightness
                // alone.
                if (q.background.solid.h == background.h && q.background.solid.l == background.l) {
                    alpha = q.background.solid.a;
                }
            }
            return alpha;
        };
        if (reduced) {
            EXPECT_FLOAT_EQ(bubble_alpha(), 1.0f);
        } else {
            EXPECT_LT(bubble_alpha(), 0.1f);
            // 200 milliseconds is past the 180 of the fade, so the next frame shows the bubble at
            // full opacity.
            f.cx.advance_clock(std::chrono::milliseconds(200));
            f.draw();
            EXPECT_FLOAT_EQ(bubble_alpha(), 1.0f);
        }
    }
}

}  // namespace
}  // namespace ui
