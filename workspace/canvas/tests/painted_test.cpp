// The cards the stage paints far out: where their parts lie, as the card element lays them out,
// and which card and part a press meets.

#include <gtest/gtest.h>

#include "workspace/canvas/painted.h"

namespace workspace::canvas::painted::tests {

TEST(CanvasPaintedTest, PartsLieWhereTheCardElementLaysThemOut)
{
    // A 300 x 200 plot card at world (100, 50), camera (10, 20) at zoom 0.25, a 16-pixel rem: the
    // card spans 75 x 50 pixels from (35, 32.5); its title row is 2.25 rem tall (9 pixels).
    Parts const parts = parts_of({100, 50}, {300, 200}, {10, 20, 0.25}, 16, true, 6);
    EXPECT_EQ(parts.card, (camera::Area{35, 32.5, 75, 50}));
    EXPECT_EQ(parts.title, (camera::Area{35.75, 32.5, 73.5, 9}));
    EXPECT_EQ(parts.panel, (camera::Area{35.75, 41.5, 73.5, 50 - 9 - 0.75}));
    ASSERT_TRUE(parts.strip && parts.badge);
    // The act strip is 2.5 rem (10 pixels) at the panel's foot; the body text area takes the rest.
    EXPECT_EQ(parts.body, (camera::Area{35.75, 41.5, 73.5, 40.25 - 10}));
    EXPECT_EQ(*parts.strip, (camera::Area{35.75, 71.75, 73.5, 10}));
    // The badge: 0.75 rem in, 0.5 rem down, 1.5 rem tall; its padding, icon, gap and label.
    EXPECT_EQ(*parts.badge, (camera::Area{38.75, 73.75, 2 + 3 + 0.5 + 6, 6}));

    Parts const lore = parts_of({0, 0}, {300, 200}, {0, 0, 0.25}, 16, false, 0);
    EXPECT_FALSE(lore.strip || lore.badge);
    EXPECT_EQ(lore.body, lore.panel);

    // Shorter than its title row, a card keeps the row and an empty panel.
    Parts const thin = parts_of({0, 0}, {300, 20}, {0, 0, 0.25}, 16, false, 0);
    EXPECT_EQ(thin.panel.height, 0);
}

TEST(CanvasPaintedTest, APressMeetsTheTopmostCardAndThePartUnderIt)
{
    camera::Camera const camera{0, 0, 0.25};
    std::vector<Placed> const placed{
        {"card-under", parts_of({0, 0}, {300, 200}, camera, 16, true, 6)},
        {"card-over", parts_of({200, 0}, {300, 200}, camera, 16, false, 0)},
    };
    struct Case {
        char const* what;
        camera::Point at;
        std::optional<std::size_t> index;
        Hit part;
    };
    for (auto const& [what, at, index, part] : {
             Case{"the title row", {10, 4}, 0, Hit::Title},
             Case{"the body text", {20, 20}, 0, Hit::Body},
             Case{"the frame's side padding", {0.2, 20}, 0, Hit::Frame},
             Case{"the act badge", {5, 43}, 0, Hit::Badge},
             Case{"the act strip beside the badge", {30, 43}, 0, Hit::Frame},
             Case{"where the later card lies over the earlier", {60, 20}, 1, Hit::Body},
             Case{"the later card's title", {60, 4}, 1, Hit::Title},
             Case{"the stage beside both", {200, 20}, std::nullopt, Hit::Frame},
             Case{"below both", {20, 60}, std::nullopt, Hit::Frame},
         }) {
        auto const found = hit(placed, at);
        ASSERT_EQ(found.has_value(), index.has_value()) << what;
        if (found) {
            EXPECT_EQ(found->index, *index) << what;
            EXPECT_EQ(found->hit, part) << what;
        }
    }
}

}  // namespace workspace::canvas::painted::tests
