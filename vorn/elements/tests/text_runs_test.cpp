// Style runs from highlights and font overrides.

#include <gtest/gtest.h>

#include "vorn/elements/text_layout.h"
#include "vorn/elements/text_runs.h"

namespace vorn {
namespace {

std::vector<TextRun> runs_of(std::initializer_list<std::size_t> lengths)
{
    std::vector<TextRun> runs;
    for (std::size_t len : lengths) {
        TextRun run;
        run.len = len;
        runs.push_back(run);
    }
    return runs;
}

std::vector<std::size_t> lengths(std::vector<TextRun> const& runs)
{
    std::vector<std::size_t> out;
    for (TextRun const& run : runs) {
        out.push_back(run.len);
    }
    return out;
}

TEST(TextRuns, RunsMustCoverTheTextOnCharacterBoundaries)
{
    std::string const text = "na\xC3\xAFve";  // "naïve": the ï is two bytes, 2..4
    struct Case {
        std::vector<TextRun> runs;
        bool fits;
    } const cases[] = {
        {runs_of({6}), true},
        {runs_of({2, 2, 2}), true},
        {runs_of({0, 4, 0, 2}), true},
        {runs_of({5}), false},        // one byte short
        {runs_of({7}), false},        // past the end
        {runs_of({3, 3}), false},     // inside the ï
        {runs_of({}), false},         // nothing for a text that has something
        {runs_of({6, std::size_t(-1)}), false},  // a length that wraps around
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(runs_cover(text, cases[i].runs), cases[i].fits) << i;
    }
    EXPECT_TRUE(runs_cover("", runs_of({})));
}

TEST(TextRuns, HighlightsMustBeInOrderApartAndInsideTheText)
{
    std::string const text = "na\xC3\xAFve";
    HighlightStyle const style;
    struct Case {
        std::vector<Highlight> highlights;
        bool fits;
    } const cases[] = {
        {{{{0, 2}, style}, {{4, 6}, style}}, true},
        {{{{4, 2}, style}}, true},                      // ends before it starts: styles nothing
        {{{{0, 7}, style}}, false},                     // past the end
        {{{{0, 3}, style}}, false},                     // inside the ï
        {{{{2, 4}, style}, {{0, 1}, style}}, false},    // out of order
        {{{{0, 4}, style}, {{2, 5}, style}}, false},    // overlapping
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(highlights_fit(text, cases[i].highlights), cases[i].fits) << i;
    }
}

TEST(TextRuns, HighlightsBecomeRunsOverThePlainStyle)
{
    TextStyle plain;
    plain.color = Hsla{0.0f, 0.0f, 0.0f, 1.0f};
    HighlightStyle bold;
    bold.font_weight = font_weight_bold;
    bold.background_color = Hsla{0.1f, 0.5f, 0.5f, 1.0f};
    HighlightStyle faded;
    faded.color = Hsla{0.6f, 1.0f, 0.5f, 1.0f};
    faded.fade_out = 1.5f;  // clamped to 1

    std::vector<TextRun> runs = highlight_runs(plain, 12, std::vector<Highlight>{{{2, 4}, bold}, {{6, 9}, faded}});
    EXPECT_EQ(lengths(runs), (std::vector<std::size_t>{2, 2, 2, 3, 3}));
    EXPECT_EQ(runs[1].font.weight, font_weight_bold);
    EXPECT_EQ(runs[1].background_color, bold.background_color);
    EXPECT_EQ(runs[0].font.weight, font_weight_normal);
    EXPECT_EQ(runs[3].color.h, 0.6f);
    EXPECT_EQ(runs[3].color.a, 0.0f);
    EXPECT_EQ(runs[4].color, plain.color);

    // A highlight that ends before it starts gives an empty run and covers nothing twice.
    EXPECT_EQ(lengths(highlight_runs(plain, 12, std::vector<Highlight>{{{5, 3}, bold}})),
              (std::vector<std::size_t>{5, 0, 7}));
    // A highlight reaching the end leaves no plain run after it.
    EXPECT_EQ(lengths(highlight_runs(plain, 12, std::vector<Highlight>{{{0, 12}, bold}})), (std::vector<std::size_t>{12}));
}

TEST(TextRuns, FontFamilyOverridesApplyOnlyToRunsTheyCoverWhole)
{
    std::vector<TextRun> runs = runs_of({4, 4, 4, 4});
    for (TextRun& run : runs) {
        run.font.family = SharedString("Sans");
    }
    apply_font_family_overrides(runs, std::vector<FontFamilyOverride>{{{0, 6}, SharedString("Mono")},
                                                                     {{8, 16}, SharedString("Serif")}});
    std::vector<std::string> families;
    for (TextRun const& run : runs) {
        families.emplace_back(run.font.family.view());
    }
    // The second run is only partly inside the first override: it keeps its family.
    EXPECT_EQ(families, (std::vector<std::string>{"Mono", "Sans", "Serif", "Serif"}));
}

}  // namespace
}  // namespace vorn
