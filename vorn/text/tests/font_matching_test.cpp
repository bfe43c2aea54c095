// Font matching by the CSS rules.

#include <gtest/gtest.h>

#include "vorn/text/font_matching.h"

namespace vorn::testing {
namespace {

TEST(FontMatching, WeightsFollowTheCssOrder)
{
    std::vector<FaceProperties> faces;
    for (float w : {100.0f, 300.0f, 400.0f, 600.0f, 900.0f}) {
        faces.push_back({FontStyle::Normal, w, 1.0f});
    }
    struct Case {
        float wanted;
        float chosen;
    } cases[] = {
        {400, 400}, {450, 400}, {500, 400},  // 400–500: up to 500, then lighter, then heavier
        {350, 300}, {200, 100}, {50, 100},   // below 400: lighter first, then heavier
        {700, 900}, {600, 600}, {1000, 900}, // above 500: heavier first, then lighter
    };
    for (auto const& c : cases) {
        auto i = match_face(faces, {FontStyle::Normal, c.wanted, 1.0f});
        ASSERT_TRUE(i);
        EXPECT_EQ(faces[*i].weight, c.chosen) << c.wanted;
    }
    std::vector<FaceProperties> heavy{{FontStyle::Normal, 500, 1}, {FontStyle::Normal, 700, 1}, {FontStyle::Normal, 300, 1}};
    EXPECT_EQ(heavy[*match_face(heavy, {FontStyle::Normal, 400, 1})].weight, 500);
    EXPECT_EQ(heavy[*match_face(heavy, {FontStyle::Normal, 450, 1})].weight, 500);
    EXPECT_FALSE(match_face({}, {}));
}

TEST(FontMatching, StylesAndStretchComeBeforeWeight)
{
    std::vector<FaceProperties> faces{
        {FontStyle::Normal, 400, 1.0f},
        {FontStyle::Italic, 700, 1.0f},
        {FontStyle::Oblique, 400, 1.0f},
        {FontStyle::Normal, 400, 0.75f},
    };
    struct Case {
        FaceProperties wanted;
        std::size_t chosen;
    } cases[] = {
        {{FontStyle::Italic, 400, 1.0f}, 1},   // italic wins over weight
        {{FontStyle::Oblique, 700, 1.0f}, 2},  // oblique before italic
        {{FontStyle::Normal, 400, 1.0f}, 0},
        {{FontStyle::Normal, 400, 0.8f}, 3},   // narrower than normal: the closest narrower width
        {{FontStyle::Normal, 400, 1.5f}, 0},   // wider: none wider, so the closest narrower
        {{FontStyle::Italic, 400, 0.75f}, 3},  // the width is decided first; no italic there
    };
    for (auto const& c : cases) {
        EXPECT_EQ(*match_face(faces, c.wanted), c.chosen) << int(c.wanted.style) << " " << c.wanted.stretch;
    }
    std::vector<FaceProperties> upright_and_oblique{{FontStyle::Normal, 400, 1}, {FontStyle::Oblique, 400, 1}};
    EXPECT_EQ(*match_face(upright_and_oblique, {FontStyle::Italic, 400, 1}), 1u);
    std::vector<FaceProperties> italic_only{{FontStyle::Italic, 400, 1}};
    EXPECT_EQ(*match_face(italic_only, {FontStyle::Normal, 400, 1}), 0u);
}

}  // namespace
}  // namespace vorn::testing
