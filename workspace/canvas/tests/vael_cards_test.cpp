// Framing the companion's made cards and the steps they are written in with.

#include <gtest/gtest.h>

#include "workspace/canvas/vael_cards.h"

namespace workspace::canvas::vael_cards::tests {

api::canvas::Card made_card(double x, double y, double width, double height)
{
    return {.position_x = x, .position_y = y, .width = width, .height = height};
}

TEST(VaelCardsFraming, CentresTheUnionAndClampsTheZoom)
{
    struct Case {
        char const* name;
        std::vector<api::canvas::Card> cards;
        camera::Extent stage;
        camera::Camera expected;
    };
    std::vector<Case> const cases{
        // (1000 - 192) / 100 = 8.08: never closer than 1.
        {"one small card", {made_card(0, 0, 100, 50)}, {1000, 800}, {450, 375, 1.0}},
        // Height limits: (800 - 192) / 1216 = 0.5; 96 free above and below once scaled.
        {"two cards, height limits", {made_card(0, 0, 300, 200), made_card(400, 1016, 300, 200)}, {1000, 800}, {325, 96, 0.5}},
        {"spread beyond every zoom", {made_card(0, 0, 100, 100), made_card(1'000'000, 0, 100, 100)}, {1000, 800},
         {500 - 500'050 * camera::MIN_ZOOM, 400 - 50 * camera::MIN_ZOOM, camera::MIN_ZOOM}},
        // A stage narrower than the margin keeps a width of 1; a card without size counts as 1 wide.
        {"stage narrower than the margin", {made_card(10, 20, 0, 0)}, {100, 100}, {50 - 10.5, 50 - 20.5, 1.0}},
    };
    for (auto const& c : cases) {
        auto const framed = framing(c.cards, c.stage);
        ASSERT_TRUE(framed) << c.name;
        EXPECT_NEAR(framed->x, c.expected.x, 1e-9) << c.name;
        EXPECT_NEAR(framed->y, c.expected.y, 1e-9) << c.name;
        EXPECT_NEAR(framed->zoom, c.expected.zoom, 1e-12) << c.name;
    }
    EXPECT_FALSE(framing({}, {1000, 800})) << "no card: the camera stays";
}

TEST(VaelCardsSteps, ThreeUnicodeCharactersAStep)
{
    struct Case {
        std::string_view text;
        std::vector<std::string> expected;
    };
    std::vector<Case> const cases{
        {"", {}},
        {"Tar", {"Tar"}},
        {"Tar, salt", {"Tar", ", s", "alt"}},
        {"Äö🧂ßx", {"Äö🧂", "ßx"}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(steps(c.text), c.expected) << c.text;
    }
}

}  // namespace workspace::canvas::vael_cards::tests
