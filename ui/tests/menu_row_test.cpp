// The menu row's colours and drawing.

#include <chrono>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "ui/anchors.h"
#include "ui/menu_row.h"
#include "ui/roles.h"
#include "ui/tests/kit_fixture.h"

namespace ui {
namespace {

using menu_row::MenuRow;
using menu_row::Tone;
using testing::KitFixture;
using vorn::px;

TEST(MenuRowColours, TextByToneAndStateAndHighlightsByStrength)
{
    theme::Palette const p = theme::Palette::light();
    struct Case {
        char const* name;
        Tone tone;
        bool selected;
        bool disabled;
        // A role is a pointer to a member of the palette, so the same table row can be checked
        // against whichever palette is passed in.
        roles::Role text;
        roles::Role strong;  // null: no hover look
    } const cases[] = {
        {"primary", Tone::Primary, false, false, roles::text, roles::text},
        {"secondary at rest", Tone::Secondary, false, false, roles::text_secondary, roles::text},
        {"secondary selected", Tone::Secondary, true, false, roles::text, roles::text},
        {"danger keeps its colour on hover", Tone::Danger, false, false, roles::text_danger, roles::text_danger},
        {"muted", Tone::Muted, false, false, roles::text_muted, roles::text},
        {"disabled, whatever the tone", Tone::Danger, true, true, roles::text_disabled, nullptr},
    };
    for (Case const& c : cases) {
        menu_row::RowColours const got = menu_row::colours(p, c.tone, c.selected, c.disabled, false);
        EXPECT_EQ(got.text, p.*c.text) << c.name;
        EXPECT_EQ(got.strong.has_value(), c.strong != nullptr) << c.name;
        // A null role must not be applied to the palette; the line above has already checked that
        // no strong colour was given.
        if (c.strong) {
            EXPECT_EQ(*got.strong, p.*c.strong) << c.name;
        }
        // These fills are the same for each case, even the disabled one. That a disabled row shows
        // no fill is therefore checked on the drawn frame, in the next test.
        EXPECT_EQ(got.hover, p.*roles::row_highlight);
        EXPECT_EQ(got.pressed, p.*roles::row_pressed);
        EXPECT_EQ(got.selected, p.*roles::row_highlight);
    }
    // The last argument changes the selected fill from row_highlight to row_highlight_strong.
    EXPECT_EQ(menu_row::colours(p, Tone::Primary, true, false, true).selected, p.*roles::row_highlight_strong);
}

// Where the label's first glyph was drawn, and the row's fill, in the frame on screen.
struct RowLook {
    // A negative value means that no glyph has been seen yet.
    float text_x = -1.0f;
    std::optional<vorn::Hsla> fill;
};

// Takes the leftmost glyph as the start of the label, and the last quad that is not transparent as
// the fill. The fill stays empty when there is none, so the page around the row must draw no
// background of its own.
RowLook look(KitFixture& f)
{
    RowLook seen;
    for (auto const& sprite : f.scene().monochrome_sprites()) {
        if (seen.text_x < 0.0f || sprite.bounds.origin.x.value < seen.text_x) {
            seen.text_x = sprite.bounds.origin.x.value;
        }
    }
    for (vorn::Quad const& q : f.scene().quads()) {
        if (!q.background.solid.is_transparent()) {
            seen.fill = q.background.solid;
        }
    }
    return seen;
}

TEST(MenuRowDrawing, LeadingSlotsInsetAndADisabledRowWithoutHoverOrClick)
{
    struct Case {
        char const* name;
        std::function<MenuRow(MenuRow)> build;
        // The blank slot moves the label by 22 px, from 9 to 31. The inset row must start at 31 as
        // well, so that its label lines up with those that follow a slot.
        float text_x;  // device pixels at scale 1
    } const cases[] = {
        {"no slot", [](MenuRow r) { return r; }, 9},
        {"blank slot", [](MenuRow r) { return std::move(r).blank_icon(); }, 9 + 14 + 8},
        {"inset drops the icon and indents", [](MenuRow r) { return std::move(r).icon(icon::IconName::Close).inset(true); }, 31},
    };
    for (Case const& c : cases) {
        KitFixture f([&](vorn::Window&, vorn::App&) {
            return vorn::into_any_element(testing::page().child(vorn::div().w(px(300)).child(c.build(MenuRow("row", "Rename")))));
        });
        EXPECT_NEAR(look(f).text_x, c.text_x, 1.0f) << c.name;
    }

    // Declared before the window because the click handler holds a reference to it.
    int clicks = 0;
    KitFixture f([&](vorn::Window&, vorn::App&) {
        return vorn::into_any_element(testing::page().child(vorn::div().w(px(300)).child(
            MenuRow("row", "Rename").disabled(true).on_click([&](vorn::ClickEvent const&, vorn::Window&, vorn::App&) { ++clicks; }))));
    });
    // The pointer stays over the row after the click, so the frame that look() reads would show a
    // hover fill if there were one.
    f.move_to({px(20), px(10)});
    f.click({px(20), px(10)});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(look(f).fill) << "no hover or pressed fill";
}

TEST(MenuRowDrawing, AHoverDescriptionRevealsOver180MillisecondsUnlessMotionIsReduced)
{
    for (bool reduced : {false, true}) {
        // Declared before the window, whose render closure uses it by reference in each frame.
        anchors::Anchors anchors;
        KitFixture f([&](vorn::Window&, vorn::App&) {
            // The padding puts the row at y = 100, so the pointer at y = 110 is over it. The probe
            // sits in the same relative box as the row, and its measured height follows the row's.
            return vorn::into_any_element(testing::page().child(
                vorn::div().pt(px(100)).child(vorn::div()
                                                  .relative()
                                                  .w(px(300))
                                                  .child(MenuRow("row", "Rename").hover_description("Give the page a new title"))
                                                  .child(anchors.probe("row")))));
        });
        f.set_reduced_motion(reduced);
        f.draw();
        // Reads the probe again at each call, so the height is that of the latest frame.
        auto height = [&] { return anchors.get("row")->size.height.value; };
        float const at_rest = height();
        f.move_to({px(20), px(110)});
        f.draw();
        // The clock has not moved since the pointer arrived, so this is the very start of the
        // reveal.
        float const started = height();
        // 90 ms is half of the 180 ms reveal; the 100 ms added next make 190, just past its end.
        f.next_frame(std::chrono::milliseconds(90));
        f.draw();
        float const midway = height();
        f.next_frame(std::chrono::milliseconds(100));
        f.draw();
        float const revealed = height();
        EXPECT_FLOAT_EQ(at_rest, 28.0f) << "hidden: zero height";
        // The label's 20 px line, a rem of description, the gap, the padding and the border.
        EXPECT_FLOAT_EQ(revealed, 20.0f + 16.0f + 4.0f + 8.0f + 2.0f);
        if (reduced) {
            EXPECT_FLOAT_EQ(started, revealed) << "at once";
            EXPECT_FALSE(f.wants_frame());
        } else {
            // Only the order of the heights is checked, so the test does not depend on the exact
            // curve of the motion.
            EXPECT_LT(midway, revealed);
            EXPECT_GT(midway, started);
        }
        f.move_to({px(500), px(500)});
        // 200 ms is longer than the 180 ms reveal, and draw() then makes a frame even if none was
        // asked for.
        f.next_frame(std::chrono::milliseconds(200));
        f.draw();
        EXPECT_FLOAT_EQ(height(), at_rest) << "and it hides again";
    }
}

}  // namespace
}  // namespace ui
