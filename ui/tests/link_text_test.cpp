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
        EXPECT_EQ(built.actions.size(), c.clickable.size()) << c.what;
    }
}

TEST(LinkText, HoverNumbersCountOnlyLinksWithActions)
{
    theme::Palette const p = theme::Palette::light();
    std::vector<Segment> const segments = {Link{"Soon", nullptr}, Text{" "}, Link{"First", action()}, Text{" "}, Link{"Second", action()}};
    Built const resting = build(segments, p, std::nullopt);
    ASSERT_EQ(resting.highlights.size(), 3u);
    EXPECT_EQ(resting.highlights[0].second.color, p.*roles::text_disabled);
    EXPECT_EQ(resting.highlights[0].second.underline->color, p.*roles::text_disabled);
    EXPECT_EQ(resting.highlights[1].second.color, p.*roles::link);
    EXPECT_EQ(resting.highlights[1].second.underline->thickness, vorn::px(1));

    EXPECT_EQ(link_at(resting.clickable, 5), 0u) << "the first actionable link is number 0";
    EXPECT_EQ(link_at(resting.clickable, 12), 1u);
    EXPECT_EQ(link_at(resting.clickable, 1), std::nullopt) << "over the inactive link";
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
        return std::make_shared<std::function<void(vorn::Window&, vorn::App&)>>(
            [&followed, name](vorn::Window&, vorn::App&) { followed.push_back(name); });
    };
    auto root = std::make_shared<std::optional<vorn::FocusHandle>>();
    testing::KitFixture f([&](vorn::Window& window, vorn::App& app) {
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
    std::ranges::sort(links);
    EXPECT_EQ(links, (std::vector<std::string>{"Privacy Policy", "Terms"}));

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
    f.key("tab");
    f.key("enter");
    EXPECT_EQ(followed, (std::vector<std::string>{"terms", "privacy", "terms"})) << "the inactive link is no stop; Tab wraps";
    f.platform->simulate_a11y_deactivation();
    f.cx.run_until_parked();
}

}  // namespace
}  // namespace ui::link_text
