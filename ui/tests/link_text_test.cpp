// Link text's wrapping, hovering and keys.

#include "ui/link_text.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/focus.h"
#include "ui/init.h"
#include "ui/roles.h"
#include "ui/tests/kit_fixture.h"

namespace ui::link_text {
namespace {

// Stands for a link that can be followed: the action is non-null but does nothing. An inactive
// link gets nullptr in its place.
LinkAction action()
{
    return std::make_shared<std::function<void(vorn::Window&, vorn::App&)>>([](vorn::Window&, vorn::App&) {});
}

TEST(LinkText, LinksKeepTheirWordsTogetherAndAClosingLinkGainsAZeroWidthSpace)
{
    theme::Palette const p = theme::Palette::light();
    struct Case {
        char const* what;
        std::vector<Segment> segments;
        std::string text;
        // Byte ranges into the text, ends excluded, one for each link with an action. In the first
        // case "Read the " takes bytes 0 to 9, and the link's 12 characters grow to 14 bytes
        // because each of its two spaces becomes a two-byte no-break space, so the range ends at
        // 23. The zero-width space after it stays outside the range.
        std::vector<vorn::TextRange> clickable;
    };
    Case const cases[] = {
        {"plain then a two-word link", {Text{"Read the "}, Link{"terms of use", action()}}, "Read the terms\u00A0of\u00A0use\u200B", {{9, 23}}},
        {"ends with plain text", {Link{"Help", action()}, Text{" here"}}, "Help here", {{0, 4}}},
        {"no segments", {}, "", {}},
        {"an inactive link is not clickable", {Link{"Soon", nullptr}, Text{" or "}, Link{"now", action()}}, "Soon or now\u200B", {{8, 11}}},
    };
    for (Case const& c : cases) {
        Built const built = build(c.segments, p, std::nullopt);
        EXPECT_EQ(built.text, c.text) << c.what;
        EXPECT_EQ(built.clickable, c.clickable) << c.what;
        // One action for each range, not for each link, so a range's number also fits the list of
        // actions. The last case has two links but one range and one action.
        EXPECT_EQ(built.actions.size(), c.clickable.size()) << c.what;
    }
}

TEST(LinkText, HoverNumbersCountOnlyLinksWithActions)
{
    theme::Palette const p = theme::Palette::light();
    // The text is "Soon First Second", so the links lie at 0 to 4, 5 to 10 and 11 to 17, ends
    // excluded. The offsets tried below are picked from these.
    std::vector<Segment> const segments = {Link{"Soon", nullptr}, Text{" "}, Link{"First", action()}, Text{" "}, Link{"Second", action()}};
    Built const resting = build(segments, p, std::nullopt);
    // The inactive link is highlighted too, so highlights[1] belongs to the link that link_at
    // calls number 0. The check is fatal because the entries are read by index next.
    ASSERT_EQ(resting.highlights.size(), 3u);
    EXPECT_EQ(resting.highlights[0].second.color, p.*roles::text_disabled);
    EXPECT_EQ(resting.highlights[0].second.underline->color, p.*roles::text_disabled);
    EXPECT_EQ(resting.highlights[1].second.color, p.*roles::link);
    EXPECT_EQ(resting.highlights[1].second.underline->thickness, vorn::px(1));

    EXPECT_EQ(link_at(resting.clickable, 5), 0u) << "the first actionable link is number 0";
    EXPECT_EQ(link_at(resting.clickable, 12), 1u);
    EXPECT_EQ(link_at(resting.clickable, 1), std::nullopt) << "over the inactive link";
    // Offset 10 is the end of "First", which its range leaves out; counting the end in would give
    // link 0 here.
    EXPECT_EQ(link_at(resting.clickable, 10), std::nullopt) << "over the space between";
    EXPECT_EQ(link_at(resting.clickable, std::nullopt), std::nullopt);
}

// The links of a paragraph are tab stops and link nodes, each named by its words; Return follows
// the focused one, the focused one is filled so that it shows, and a link without an action is
// neither.
TEST(LinkText, TabReachesEachLinkWithAnActionAndReturnFollowsIt)
{
    std::vector<std::string> followed;
    auto follow = [&](std::string name) {
        // The name is copied because the parameter is gone once follow returns, while the list is
        // shared by reference and outlives the window, being declared before it.
        return std::make_shared<std::function<void(vorn::Window&, vorn::App&)>>(
            [&followed, name](vorn::Window&, vorn::App&) { followed.push_back(name); });
    };
    auto root = std::make_shared<std::optional<vorn::FocusHandle>>();
    testing::KitFixture f([&](vorn::Window& window, vorn::App& app) {
        // Made in the first render, which the fixture's constructor causes, and kept for later
        // ones. A new handle each frame would lose the focus that is set on it below.
        if (!*root) {
            *root = app.focus_handle();
        }
        LinkText text = LinkText("terms")
                            .text("Agree to the ")
                            .link("Terms", follow("terms"))
                            .text(" and ")
                            .link("Privacy Policy", follow("privacy"))
                            .text(", ")
                            .link("Soon", nullptr);
        return vorn::into_any_element(focus_navigation(testing::page().track_focus(**root).child(std::move(text).render(window, app))));
    });
    f.cx.update([](vorn::App& app) { init(app); });
    (void)f.platform->simulate_a11y_activation();
    f.with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(**root, app); });
    f.draw();

    std::vector<std::string> links;
    for (auto const& [id, node] : f.platform->a11y_updates.back().nodes) {
        if (node.role == vorn::A11yRole::Link) {
            links.emplace_back(node.label.view());
            EXPECT_NE(std::ranges::find(node.actions, vorn::A11yAction::Focus), node.actions.end()) << links.back();
        }
    }
    // Sorted so that the check does not depend on the order of the nodes. "Soon" must be missing,
    // having no action.
    std::ranges::sort(links);
    EXPECT_EQ(links, (std::vector<std::string>{"Privacy Policy", "Terms"}));

    // The focused link's fill is the focus ring's colour at a quarter of its alpha. Backgrounds
    // are compared for exact equality, so the alpha is multiplied in the same way here.
    vorn::Hsla fill = theme::Palette::light().*roles::focus_ring;
    fill.a *= 0.25f;
    auto filled = [&] {
        return std::ranges::any_of(f.scene().quads(), [&](vorn::Quad const& q) { return q.background == vorn::solid_background(fill); });
    };
    EXPECT_FALSE(filled()) << "no link is filled before the keyboard reaches one";
    f.key("tab");
    EXPECT_TRUE(filled()) << "the focused link is filled";
    f.key("enter");
    f.key("tab");
    f.key("enter");
    // The third Tab comes from "Privacy Policy", the last stop, and must land on "Terms" again,
    // which is why "terms" is followed twice.
    f.key("tab");
    f.key("enter");
    EXPECT_EQ(followed, (std::vector<std::string>{"terms", "privacy", "terms"})) << "the inactive link is no stop; Tab wraps";
    f.platform->simulate_a11y_deactivation();
    f.cx.run_until_parked();
}

// A reader places each link by its node's box: the box of the link's drawn words, which the link's
// underline spans, on the line it is drawn on and as the lines are aligned; a link wrapped to a
// second line is placed there.
TEST(LinkText, EachLinksNodeHasTheBoxOfItsDrawnWords)
{
    struct Case {
        char const* what;
        vorn::TextAlign align;
        float width;
    };
    // Characters are 10 px wide, so the whole text of 41 characters needs 410 px and fits on one
    // line of 600. At 150 px a line holds 15 characters, and the links cannot share one: from the
    // start of "Terms" to the end of "Privacy Policy" is 280 px.
    Case const cases[] = {
        {"on one line", vorn::TextAlign::Left, 600.0f},
        {"the second link wrapped to the next line", vorn::TextAlign::Left, 150.0f},
        {"centred lines", vorn::TextAlign::Center, 150.0f},
    };
    for (Case const& c : cases) {
        testing::KitFixture f([&](vorn::Window& window, vorn::App& app) {
            LinkText text = LinkText("terms").text("Agree to the ").link("Terms", action()).text(" and the ").link("Privacy Policy", action());
            text.align = c.align;
            return vorn::into_any_element(testing::page().child(vorn::div().w(vorn::px(c.width)).child(std::move(text).render(window, app))));
        });
        f.cx.update([](vorn::App& app) { init(app); });
        (void)f.platform->simulate_a11y_activation();
        f.draw();
        f.draw();

        std::vector<vorn::A11yRect> boxes;
        for (auto const& [id, node] : f.platform->a11y_updates.back().nodes) {
            if (node.role == vorn::A11yRole::Link) {
                boxes.push_back(node.bounds);
            }
        }
        std::vector<vorn::Underline> underlines = f.scene().underlines();
        ASSERT_EQ(boxes.size(), 2u) << c.what;
        // One underline for each link also shows that "Privacy Policy" was not broken across
        // lines.
        ASSERT_EQ(underlines.size(), 2u) << c.what;
        // Both lists are put in reading order, by line and then from left to right, so that the
        // same index means the same link in each.
        std::ranges::sort(boxes, {}, [](vorn::A11yRect const& r) { return std::pair(r.y0, r.x0); });
        std::ranges::sort(underlines, {}, [](vorn::Underline const& u) { return std::pair(u.bounds.origin.y.value, u.bounds.origin.x.value); });
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // The window's scale factor is 1, so scaled pixels can be compared with the node's box
            // directly.
            vorn::Bounds<vorn::ScaledPixels> const& under = underlines[i].bounds;
            EXPECT_NEAR(boxes[i].x0, under.origin.x.value, 0.5) << c.what << ", link " << i;
            EXPECT_NEAR(boxes[i].x1, (under.origin.x + under.size.width).value, 0.5) << c.what << ", link " << i;
            EXPECT_LT(boxes[i].y0, under.origin.y.value) << c.what << ", link " << i << " stands above its underline";
            EXPECT_GE(boxes[i].y1, under.origin.y.value) << c.what << ", link " << i;
            // The box is as high as the 20 px line set by page(), not just the 10 px text.
            EXPECT_NEAR(boxes[i].y1 - boxes[i].y0, 20.0, 0.5) << c.what << ", a line high";
        }
        bool const wrapped = c.width < 200.0f;
        EXPECT_EQ(boxes[1].y0 > boxes[0].y0, wrapped) << c.what;
        f.platform->simulate_a11y_deactivation();
        f.cx.run_until_parked();
    }
}

}  // namespace
}  // namespace ui::link_text
