#include "ui/link_text.h"

#include <memory>

#include <gtest/gtest.h>

#include "ui/roles.h"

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

}  // namespace
}  // namespace ui::link_text
