// The kit's buttons and their colours.

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ui/button.h"
#include "ui/focus.h"
#include "ui/icon_button.h"
#include "ui/init.h"
#include "ui/roles.h"
#include "ui/tests/kit_fixture.h"
#include "ui/tool_button.h"

namespace ui {
namespace {

using button::Button;
using button::ButtonBackdrop;
using button::ButtonTone;
using button::ButtonVariant;
using button::StateColours;
using testing::KitFixture;
using vorn::point;
using vorn::px;

// Checks the buttons at two levels. The colour tests need no window: they compare what the colour
// functions return with palette roles, case by case. The behaviour tests draw three buttons, find
// them by searching the painted quads for a fill or border colour, and click or type there, so
// they depend on the light palette being the active one and on the resting colours being right.
// The fixture and the test share one Row, which carries settings into the next frame and click
// counts back out.
constexpr vorn::Hsla none = vorn::transparent_black();

theme::Palette const& light_palette()
{
    static theme::Palette const p = theme::Palette::light();
    return p;
}
theme::Palette const& dark_palette()
{
    static theme::Palette const p = theme::Palette::dark();
    return p;
}

// The cases mix settings to show which one wins. Inactive beats a toggle, as in the disabled
// secondary; a toggle on a track beats the tone, as in the light one, whose Muted text is drawn as
// plain text; a tone beats the variant's own text colour, as in the strong tone on primary.
TEST(ButtonColours, FollowVariantToneToggledBackdropAndInactiveInThatOrder)
{
    using namespace roles;
    struct Case {
        char const* what;
        ButtonVariant variant;
        ButtonTone tone;
        ButtonBackdrop backdrop;
        std::optional<bool> toggled;
        bool inactive;
        bool light;
        // Roles of rest, hover and pressed: background, border, text; null for none.
        Role rest[3], hover[3], pressed[3];
    };
    // On a light panel the hover fill is fill_selected in place of fill_hover. On a dark one the
    // resting fill is already fill_selected, so hover and pressed share fill_pressed.
    Case const cases[] = {
        {"secondary", ButtonVariant::Secondary, ButtonTone::Own, ButtonBackdrop::Own, {}, false, true,
         {surface, border, text}, {fill_hover, border, text}, {fill_pressed, border, text}},
        {"primary, light", ButtonVariant::Primary, ButtonTone::Own, ButtonBackdrop::Own, {}, false, true,
         {primary, primary, text_on_primary}, {primary_hover, primary_hover, text_on_primary}, {primary_pressed, primary_pressed, text_on_primary}},
        {"ghost", ButtonVariant::Ghost, ButtonTone::Own, ButtonBackdrop::Own, {}, false, false,
         {nullptr, nullptr, text_secondary}, {fill_hover, nullptr, text}, {fill_pressed, nullptr, text}},
        {"danger, dark", ButtonVariant::Danger, ButtonTone::Own, ButtonBackdrop::Own, {}, false, false,
         {danger, danger, text_on_danger}, {danger_hover, danger_hover, text_on_danger}, {danger_pressed, danger_pressed, text_on_danger}},
        {"muted tone", ButtonVariant::Secondary, ButtonTone::Muted, ButtonBackdrop::Own, {}, false, true,
         {surface, border, text_muted}, {fill_hover, border, text}, {fill_pressed, border, text}},
        {"strong tone on primary", ButtonVariant::Primary, ButtonTone::Strong, ButtonBackdrop::Own, {}, false, true,
         {primary, primary, text}, {primary_hover, primary_hover, text}, {primary_pressed, primary_pressed, text}},
        {"panel, light", ButtonVariant::Secondary, ButtonTone::Own, ButtonBackdrop::Panel, {}, false, true,
         {surface, border, text}, {fill_selected, border, text}, {fill_pressed, border, text}},
        {"panel, dark", ButtonVariant::Secondary, ButtonTone::Own, ButtonBackdrop::Panel, false, false, false,
         {fill_selected, border, text}, {fill_pressed, border, text}, {fill_pressed, border, text}},
        {"clear", ButtonVariant::Primary, ButtonTone::Own, ButtonBackdrop::Clear, {}, false, true,
         {nullptr, primary, text_on_primary}, {fill_hover_alt, primary_hover, text_on_primary}, {fill_pressed, primary_pressed, text_on_primary}},
        {"track", ButtonVariant::Ghost, ButtonTone::Own, ButtonBackdrop::Track, {}, false, true,
         {nullptr, nullptr, text_secondary}, {fill_pressed, nullptr, text}, {fill_pressed, nullptr, text}},
        {"toggled on a track, light", ButtonVariant::Ghost, ButtonTone::Muted, ButtonBackdrop::Track, true, false, true,
         {surface_raised, nullptr, text}, {surface_raised, nullptr, text}, {surface_raised, nullptr, text}},
        {"toggled on a track, dark", ButtonVariant::Secondary, ButtonTone::Own, ButtonBackdrop::Track, true, false, false,
         {fill_selected, nullptr, text}, {fill_selected, nullptr, text}, {fill_selected, nullptr, text}},
        {"disabled secondary, whatever the toggle", ButtonVariant::Secondary, ButtonTone::Strong, ButtonBackdrop::Panel, true, true, true,
         {fill_disabled, border_disabled, text_disabled}, {fill_disabled, border_disabled, text_disabled}, {fill_disabled, border_disabled, text_disabled}},
        {"inactive primary, light", ButtonVariant::Primary, ButtonTone::Own, ButtonBackdrop::Own, {}, true, true,
         {fill_disabled, fill_disabled, text_disabled}, {fill_disabled, fill_disabled, text_disabled}, {fill_disabled, fill_disabled, text_disabled}},
        {"inactive primary, dark", ButtonVariant::Primary, ButtonTone::Own, ButtonBackdrop::Own, {}, true, false,
         {fill_pressed, fill_pressed, text_disabled}, {fill_pressed, fill_pressed, text_disabled}, {fill_pressed, fill_pressed, text_disabled}},
        {"inactive ghost", ButtonVariant::Ghost, ButtonTone::Own, ButtonBackdrop::Clear, {}, true, false,
         {nullptr, nullptr, text_disabled}, {nullptr, nullptr, text_disabled}, {nullptr, nullptr, text_disabled}},
    };
    for (Case const& c : cases) {
        theme::Palette const& p = c.light ? light_palette() : dark_palette();
        // A role is a pointer to a palette member, so one table works with either palette.
        // Background and border may be null, but the text role is read without a check and must be
        // given in each case.
        auto expect = [&](Role const (&roles)[3]) {
            return StateColours{roles[0] ? p.*roles[0] : none, roles[1] ? p.*roles[1] : none, p.*roles[2]};
        };
        // The light flag is passed besides the palette because it changes which roles are picked:
        // an inactive primary rests on fill_disabled in light and on fill_pressed in dark.
        button::ButtonColours const got = button::button_colours(c.variant, c.tone, c.backdrop, c.toggled, c.inactive, p, c.light);
        EXPECT_EQ(got.rest, expect(c.rest)) << c.what;
        EXPECT_EQ(got.hover, expect(c.hover)) << c.what;
        EXPECT_EQ(got.pressed, expect(c.pressed)) << c.what;
    }
}

// Three buttons in a row at the top left under a root with focus navigation; the second can be
// disabled, and every click is counted per button. The row itself counts clicks too.
struct Row {
    bool second_disabled = false;
    bool loading = false;
    // Three zeros; braces in place of the parentheses would give the two elements 3 and 0.
    std::vector<int> clicks = std::vector<int>(3, 0);
    int row_clicks = 0;
    std::optional<vorn::FocusHandle> root;

    vorn::AnyElement build(vorn::Window&, vorn::App& app)
    {
        // Made in the first build and kept, so that focus given to the root still holds in later
        // frames.
        if (!root) {
            root = app.focus_handle();
        }
        // Counts the clicks that reach the row, which shows whether a button keeps its own click
        // from what lies around it.
        vorn::Div row = vorn::div().id("row").flex().flex_row().gap(px(10)).on_click(
            [this](vorn::ClickEvent const&, vorn::Window&, vorn::App&) { ++row_clicks; });
        for (int i = 0; i < 3; ++i) {
            Button b(vorn::ElementId::named_integer("button", i), "Go");
            b.variant = ButtonVariant::Primary;
            b.disabled = i == 1 && second_disabled;
            b.loading = i == 2 && loading;
            // Holds `this`, so the Row must live as long as the drawn frame; the builder's shared
            // pointer sees to that.
            b.on_click = [this, i](vorn::ClickEvent const&, vorn::Window&, vorn::App&) { ++clicks[i]; };
            row = std::move(row).child(std::move(b));
        }
        return vorn::into_any_element(focus_navigation(testing::page().track_focus(*root).child(std::move(row))));
    }
};

struct ButtonFixture : KitFixture {
    // The base is initialised before the member, so the builder copies `row` before it is moved
    // from. Both then point to the same Row, and a change made by a test shows at the next draw.
    explicit ButtonFixture(std::shared_ptr<Row> row)
        : KitFixture([row](vorn::Window& window, vorn::App& app) { return row->build(window, app); }), row(std::move(row))
    {
        cx.update([](vorn::App& app) { init(app); });
        // The root handle exists because the fixture has already drawn once. With focus on the
        // page's root, the first Tab leads to the first button.
        with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(*this->row->root, app); });
        // Parks the pointer away from the row, since a button under it would have its hover fill
        // and be missed by a search for the resting one.
        move_to(point(px(400), px(400)));
    }
    std::shared_ptr<Row> row;

    // The quads filled with `colour`, in paint order.
    std::vector<vorn::Bounds<vorn::ScaledPixels>> filled(vorn::Hsla colour)
    {
        std::vector<vorn::Bounds<vorn::ScaledPixels>> found;
        for (vorn::Quad const& q : scene().quads()) {
            // The match is exact, and a transparent colour finds nothing, since a fill in it could
            // not be seen.
            if (q.background.solid == colour && !colour.is_transparent()) {
                found.push_back(q.bounds);
            }
        }
        return found;
    }
    // The box a border of `colour` is drawn around (its sides may come as several quads), with
    // its widest side and largest corner; none when nothing has that border.
    struct Ring {
        vorn::Bounds<vorn::ScaledPixels> bounds;
        float width = 0.0f;
        float radius = 0.0f;
    };
    std::optional<Ring> ring(vorn::Hsla colour)
    {
        std::optional<Ring> found;
        for (vorn::Quad const& q : scene().quads()) {
            // The widest side stands for the border, so a quad that draws just one side still
            // counts.
            float const width = std::max({q.border_widths.top.value, q.border_widths.left.value, q.border_widths.bottom.value,
                                          q.border_widths.right.value});
            if (q.border_color != colour || width == 0.0f) {
                continue;
            }
            // The first matching quad sets the bounds; later ones can only raise the width and
            // radius, as the sides of one border are taken to share a box.
            if (!found) {
                found = Ring{q.bounds};
            }
            found->width = std::max(found->width, width);
            found->radius = std::max(found->radius, q.corner_radii.top_left.value);
        }
        return found;
    }
};

TEST(Button, MediumPrimaryIsAtLeast32PixelsHighWithItsFillAndRunsItsHandlerAlone)
{
    ButtonFixture f(std::make_shared<Row>());
    auto const fills = f.filled(light_palette().*roles::primary);
    // All three buttons are primary and at rest, so each has this fill, and paint order makes
    // index 0 the first button.
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_GE(fills[0].size.height.value, 32.0f);
    vorn::Bounds<vorn::ScaledPixels> const first = fills[0];
    // The quad is in scaled pixels and the click in plain ones, so using the number unchanged
    // holds at a window scale of 1. The 5 px take the point off the corner and into the button.
    f.click(point(px(first.origin.x.value + 5), px(first.origin.y.value + 5)));
    EXPECT_EQ(f.row->clicks, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(f.row->row_clicks, 0);
}

TEST(Button, DisabledIgnoresClicksAndLeavesTheTabOrder)
{
    auto row = std::make_shared<Row>();
    row->second_disabled = true;
    ButtonFixture f(row);
    auto const disabled = f.filled(light_palette().*roles::fill_disabled);
    ASSERT_EQ(disabled.size(), 1u);
    f.click(point(px(disabled[0].origin.x.value + 5), px(disabled[0].origin.y.value + 5)));
    EXPECT_EQ(row->clicks, (std::vector<int>{0, 0, 0}));

    f.key("tab");
    f.key("tab");
    // Tab went from the first straight to the third.
    auto const primaries = f.filled(light_palette().*roles::primary);
    // The disabled button has lost the primary fill, so two are left and index 1 is the third
    // button.
    ASSERT_EQ(primaries.size(), 2u);
    auto const ring = f.ring(light_palette().*roles::focus_ring);
    ASSERT_TRUE(ring);
    // Four pixels outside the button's padding box, which sits inside its 1 pixel border.
    EXPECT_FLOAT_EQ(ring->bounds.origin.x.value, primaries[1].origin.x.value + 1.0f - 4.0f);
    // The padding box is 2 px narrower than the button and the ring reaches 4 px past it on both
    // sides, so a 60 px button gets a 60 - 2 + 8 = 66 px ring.
    EXPECT_FLOAT_EQ(ring->bounds.size.width.value, primaries[1].size.width.value - 2.0f + 8.0f);
    EXPECT_FLOAT_EQ(ring->width, 2.0f);
    EXPECT_FLOAT_EQ(ring->radius, 12.0f + 4.0f);
    f.key("enter");
    f.key("space");
    EXPECT_EQ(row->clicks, (std::vector<int>{0, 0, 2})) << "Enter and Space press the focused button";
}

TEST(Button, TheRingShowsAfterTabNotAfterAClick)
{
    ButtonFixture f(std::make_shared<Row>());
    auto const fills = f.filled(light_palette().*roles::primary);
    f.click(point(px(fills[0].origin.x.value + 5), px(fills[0].origin.y.value + 5)));
    EXPECT_FALSE(f.ring(light_palette().*roles::focus_ring));
    // Pressed after the click has been shown to draw no ring, so the ring found next is due to the
    // key.
    f.key("tab");
    EXPECT_TRUE(f.ring(light_palette().*roles::focus_ring));
}

TEST(Button, LoadingKeepsItsSizeAndTakesNoClicks)
{
    auto row = std::make_shared<Row>();
    ButtonFixture f(row);
    // Read before loading starts, because a loading button has the disabled fill instead and has
    // to be searched for under that colour. The equal bounds below then show that neither its size
    // nor its place changed.
    auto const before = f.filled(light_palette().*roles::primary).at(2);
    row->loading = true;
    f.draw();
    auto const loading = f.filled(light_palette().*roles::fill_disabled);
    ASSERT_EQ(loading.size(), 1u);
    EXPECT_EQ(loading[0], before);
    f.click(point(px(before.origin.x.value + 5), px(before.origin.y.value + 5)));
    EXPECT_EQ(row->clicks[2], 0);
}

// The cases fix this order: disabled beats raised, raised beats disclosure and primary, disclosure
// beats toggled, open and primary, and open beats toggled. A new state needs a case that sets it
// against its neighbours in that order.
TEST(IconButtonColours, TheFirstMatchingRowDecides)
{
    using icon_button::HoverFill;
    using icon_button::IconButton;
    using icon_button::IconButtonColours;
    using icon_button::IconButtonTone;
    // The wanted colours are written with this light palette. The one dark case names
    // dark_palette() itself, and another dark case would have to do the same.
    theme::Palette const& p = light_palette();
    // Applies the edit to a plain button, so that a case names just the settings that differ from
    // the defaults.
    auto make = [](auto&& edit) {
        IconButton b("b", "Close", icon::IconName::Close);
        edit(b);
        return b;
    };
    struct Case {
        char const* what;
        IconButton button;
        bool light;
        // In order: fill, icon, icon under the pointer, hover fill, pressed fill, and a flag that
        // only the raised case sets. An empty entry means no colour of its own for that part.
        IconButtonColours want;
    };
    using namespace roles;
    // Setting `disclosure` to false still makes the button a disclosure and hides its fills, so an
    // ordinary button has to leave it unset.
    Case const cases[] = {
        {"tiny muted: only the icon darkens", make([](IconButton& b) { b.size = ControlSize::Tiny, b.tone = IconButtonTone::Muted; }), true,
         {{}, p.*text_muted, p.*text, {}, {}}},
        {"small muted: hover and press fills", make([](IconButton& b) { b.tone = IconButtonTone::Muted; }), true,
         {{}, p.*text_muted, p.*text, p.*fill_hover_alt, p.*fill_pressed}},
        {"soft plain", make([](IconButton& b) { b.hover_fill = HoverFill::Soft; }), true, {{}, p.*text, {}, p.*fill_hover, p.*fill_pressed}},
        {"no hover fill", make([](IconButton& b) { b.hover_fill = HoverFill::None; }), true, {{}, p.*text, {}, {}, {}}},
        {"toggled and open: open wins", make([](IconButton& b) { b.toggled = true, b.expanded = true; }), true,
         {p.*fill_pressed, p.*text, {}, {}, p.*fill_pressed}},
        {"toggled", make([](IconButton& b) { b.toggled = true; }), true, {p.*fill_selected, p.*text, {}, {}, p.*fill_pressed}},
        {"toggled, compact muted", make([](IconButton& b) { b.toggled = true, b.size = ControlSize::Tiny, b.tone = IconButtonTone::Muted; }),
         true, {p.*fill_selected, p.*text, {}, {}, {}}},
        {"disclosure hides every fill", make([](IconButton& b) { b.disclosure = false, b.toggled = true, b.expanded = true; }), true,
         {{}, p.*text_faint, p.*text, {}, {}}},
        {"primary disclosure", make([](IconButton& b) { b.disclosure = true, b.primary = true; }), true,
         {{}, p.*text_faint, p.*text_on_primary, {}, {}}},
        {"primary", make([](IconButton& b) { b.primary = true; }), true, {p.*primary, p.*text_on_primary, {}, p.*primary_hover, p.*primary_pressed}},
        {"raised ignores the rest", make([](IconButton& b) { b.tone = IconButtonTone::Raised, b.primary = true, b.disclosure = true; }), true,
         {{}, p.*text_secondary, p.*text, p.*surface_raised, p.*fill_pressed, true}},
        {"disabled primary, light", make([](IconButton& b) { b.disabled = true, b.primary = true, b.tone = IconButtonTone::Raised; }), true,
         {vorn::rgb(0xf3f3f3), p.*text_disabled, {}, {}, {}}},
        {"disabled primary, dark", make([](IconButton& b) { b.disabled = true, b.primary = true; }), false,
         {vorn::rgb(0x333333), dark_palette().*text_disabled, {}, {}, {}}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(c.button.colours(c.light ? light_palette() : dark_palette(), c.light), c.want) << c.what;
    }
}

TEST(ToolButtonColours, SelectedFalseIsMutedAndOpenDropsTheHover)
{
    using tool_button::ToolButton;
    theme::Palette const& p = light_palette();
    ToolButton plain("t", "Shorter");
    EXPECT_EQ(plain.colours(p).text, p.*roles::text);
    ToolButton unselected = plain;
    // False is not the same as unset: `plain` leaves `selected` alone and keeps the full text
    // colour, while an explicit false mutes it.
    unselected.selected = false;
    EXPECT_EQ(unselected.colours(p).text, p.*roles::text_muted);
    ToolButton open = plain;
    open.expanded = true;
    // An open button already rests on the pressed fill, so pointing at it changes nothing.
    EXPECT_EQ(open.colours(p).hover, std::nullopt);
    EXPECT_EQ(open.colours(p).rest, p.*roles::fill_pressed);
    ToolButton disabled = plain;
    disabled.disabled = true;
    EXPECT_EQ(disabled.colours(p).rest, p.*roles::fill_disabled);
    // Empty, so that pressing a disabled button gives no sign of a response.
    EXPECT_EQ(disabled.colours(p).pressed, std::nullopt);
}

}  // namespace
}  // namespace ui
