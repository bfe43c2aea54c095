// The camera's geometry as tables: rounding for the service, saved viewports, zooming about a
// point, fitting the cards, the drawn area, the grid's spacing and the new card's spot.

#include <gtest/gtest.h>

#include "workspace/canvas/camera.h"

namespace workspace::canvas::camera::tests {

api::canvas::Card card_at(double x, double y, double width, double height)
{
    api::canvas::Card card;
    card.position_x = x;
    card.position_y = y;
    card.width = width;
    card.height = height;
    return card;
}

TEST(CanvasCameraTest, ValuesKeptByTheServiceRoundHalvesAwayFromZero)
{
    struct Case {
        double value;
        double kept;
    };
    for (auto const& [value, kept] : {Case{2.0625, 2.063}, Case{-2.0625, -2.063}, Case{10.12345, 10.123}, Case{0.99, 0.99}, Case{0, 0}}) {
        EXPECT_DOUBLE_EQ(thousandths(value), kept) << value;
    }
}

TEST(CanvasCameraTest, ASavedViewportIsClampedOrReplacedWhenNotFinite)
{
    struct Case {
        char const* name;
        api::canvas::Viewport viewport;
        Camera camera;
    };
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    Case const cases[] = {
        {"as saved", {-120.5, 40, 0.85}, {-120.5, 40, 0.85}},
        {"too close", {10.12345, -2.0625, 4}, {10.12345, -2.0625, 2.5}},
        {"too far", {0, 0, 0.001}, {0, 0, 0.02}},
        {"x not a number", {nan, 3, 1.5}, {0, 0, 1}},
        {"zoom infinite", {1, 3, inf}, {0, 0, 1}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(from_viewport(c.viewport), c.camera) << c.name;
    }
    EXPECT_EQ(rounded(from_viewport({10.12345, -2.0625, 4})), (Camera{10.123, -2.063, 2.5}));
}

TEST(CanvasCameraTest, ZoomingKeepsThePointUnderThePointerAndStaysInBounds)
{
    Camera const start{0, 0, 1};
    Camera const in = zoom_at(start, {100, 100}, zoom_in_step);
    Camera const out = zoom_at(in, {100, 100}, zoom_out_step);
    EXPECT_DOUBLE_EQ(thousandths(out.zoom), 0.99) << "one step out does not undo one step in";
    for (Camera const from : {Camera{-40, 25, MAX_ZOOM}, Camera{300, -80, MIN_ZOOM}, Camera{12, 7, 0.85}}) {
        for (double factor : {zoom_in_step, zoom_out_step}) {
            Point const p{250, 180};
            Camera const to = zoom_at(from, p, factor);
            EXPECT_GE(to.zoom, MIN_ZOOM);
            EXPECT_LE(to.zoom, MAX_ZOOM);
            Point const before = world_of(from, p);
            Point const after = world_of(to, p);
            EXPECT_NEAR(before.x, after.x, 1e-9);
            EXPECT_NEAR(before.y, after.y, 1e-9);
        }
    }
}

TEST(CanvasCameraTest, ResettingFitsTheCardsWithTheirMargin)
{
    // A card of no size fits as a 1 x 1 box at the highest zoom, centred half a unit in.
    std::vector<api::canvas::Card> dot{card_at(10, 20, 0, 0)};
    Camera const fitted_dot = fitted({}, dot, {800, 600});
    EXPECT_EQ(fitted_dot, (Camera{400 - 10.5 * 2.5, 300 - 20.5 * 2.5, 2.5}));

    std::vector<api::canvas::Card> two{card_at(0, 0, 200, 100), card_at(400, 300, 200, 100)};
    Camera const both = fitted({}, two, {1000, 800});
    EXPECT_DOUBLE_EQ(both.zoom, std::min(808.0 / 600, 608.0 / 400));
    EXPECT_DOUBLE_EQ(both.x, 500 - 300 * both.zoom);

    // A stage narrower than the margin counts one pixel of room.
    EXPECT_DOUBLE_EQ(fitted({}, two, {150, 800}).zoom, MIN_ZOOM);

    // No cards: zoom 1 about the stage's centre.
    Camera const empty = fitted({100, 50, 2}, {}, {1000, 600});
    EXPECT_EQ(empty, (Camera{500 - (500 - 100) / 2.0, 300 - (300 - 50) / 2.0, 1}));
}

TEST(CanvasCameraTest, TheDrawnAreaReachesOneStageBeyondEveryEdge)
{
    Area const area = drawn_area({0, 0, 1}, {1000, 600});
    EXPECT_EQ(area, (Area{-1000, -1000, 3000, 2600}));
    EXPECT_TRUE(meets({-210, 0, 200, 100}, area)) << "a card whose right edge is at -10";
    EXPECT_FALSE(meets({-1300, 0, 200, 100}, area)) << "a card whose right edge is at -1100";
    EXPECT_TRUE(meets({-1200, 0, 200, 100}, area)) << "edges touching meet";
}

TEST(CanvasCameraTest, GridDotsAreAtLeastFourteenPixelsApart)
{
    struct Case {
        double zoom;
        double spacing;
    };
    for (auto const& [zoom, spacing] : {Case{0.25, 14}, Case{0.1, 22.4}, Case{1, 28}, Case{2.5, 70}, Case{0.02, 17.92}}) {
        EXPECT_NEAR(grid_spacing(zoom), spacing, 1e-9) << zoom;
    }
    EXPECT_DOUBLE_EQ(whole(-3.6), -4);
    EXPECT_DOUBLE_EQ(whole(10.5), 11);
    EXPECT_DOUBLE_EQ(whole(-10.5), -10);
}

TEST(CanvasCameraTest, ANewCardTakesTheFreeSpotNearestTheMiddleOfTheView)
{
    Camera const camera{0, 0, 1};
    Extent const stage{1000, 800};
    Area const first = open_position(camera, stage, {});
    EXPECT_EQ(first, (Area{344, 274, NEW_CARD_WIDTH, NEW_CARD_HEIGHT})) << "centred in the view on an empty canvas";

    // A second press before the service answered keeps clear of the first one's reserved area.
    std::vector<Area> reserved{first};
    EXPECT_EQ(open_position(camera, stage, reserved), (Area{680, 274, NEW_CARD_WIDTH, NEW_CARD_HEIGHT}))
        << "24 units right of the reserved area, the nearer of the two sides in view";

    // Beside a card whose sides leave the view, the card goes below it although nearer spots exist.
    std::vector<Area> wide{{0, 200, 1000, 200}};
    EXPECT_EQ(open_position(camera, stage, wide), (Area{344, 424, NEW_CARD_WIDTH, NEW_CARD_HEIGHT}));

    // Where nothing in view is free, the nearest free spot beyond it.
    std::vector<Area> everywhere{{-5000, -5000, 10000, 10000}};
    EXPECT_EQ(open_position(camera, stage, everywhere), (Area{5024, 274, NEW_CARD_WIDTH, NEW_CARD_HEIGHT}));
}

}  // namespace workspace::canvas::camera::tests
