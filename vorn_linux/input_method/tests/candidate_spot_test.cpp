// The input method's candidate spot.

#include <gtest/gtest.h>

#include "vorn/geometry/tests/test_geometry.h"
#include "vorn/window_input/tests/scripted_input.h"
#include "vorn_linux/input_method/candidate_spot.h"

namespace vorn_linux {
namespace {

using vorn::testing::rect;

// Covers the two steps from a text element to the candidate window's place: caret_bounds asks the
// platform's input handler for the caret's rectangle, and candidate_spot scales its lower left
// corner to whole device pixels. The first test is a table of rectangles and scales, the second
// reads the scripted element's call log.
TEST(CandidateSpotTest, TheSpotIsTheCaretsFootInDevicePixelsHeldToXCoordinates)
{
    struct Case {
        vorn::Bounds<vorn::Pixels> caret;
        float scale;
        CandidateSpot spot;
    };
    // The foot is y plus height, then scaled: (20 + 16) * 2 = 72. Results outside the signed
    // 16-bit range stop at -32768 or 32767.
    Case const cases[] = {
        {rect(10, 20, 0, 16), 1.0f, {10, 36}},
        {rect(10, 20, 0, 16), 2.0f, {20, 72}},
        {rect(10.3f, 20.2f, 2, 15.5f), 1.5f, {15, 54}},  // 15.45 and 53.55, rounded
        {rect(-4, -30, 0, 16), 1.0f, {-4, -14}},        // a caret scrolled above the window
        {rect(40000, 70000, 0, 16), 1.0f, {32767, 32767}},
        {rect(-1e9f, 0, 0, 16), 2.0f, {-32768, 32}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(candidate_spot(c.caret, c.scale), c.spot)
            << c.caret.origin.x.value << "," << c.caret.origin.y.value << " at " << c.scale;
    }
}

TEST(CandidateSpotTest, TheCaretIsTheEndTheSelectionMovesAndNothingWithoutAnElementOrSelection)
{
    vorn::input_test::TextInputFixture f;
    EXPECT_EQ(caret_bounds(*f.platform), std::nullopt) << "no selection";
    EXPECT_TRUE(f.script->calls.empty());

    // The flag says which end moves: false asks for the bounds at 5, true for those at 2.
    f.script->selected = vorn::Utf16Selection{{2, 5}, false};
    EXPECT_EQ(caret_bounds(*f.platform), rect(10, 20, 5, 16));
    f.script->selected = vorn::Utf16Selection{{2, 5}, true};
    caret_bounds(*f.platform);
    EXPECT_EQ(f.script->calls, (std::vector<std::string>{"bounds 5..5", "bounds 2..2"}));
    EXPECT_TRUE(f.platform->input_handler) << "the handler is given back";

    auto handler = std::move(f.platform->input_handler);
    EXPECT_EQ(caret_bounds(*f.platform), std::nullopt) << "no focused text element";
}

}  // namespace
}  // namespace vorn_linux
