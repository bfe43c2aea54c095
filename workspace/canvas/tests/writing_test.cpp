// The bounded texts the companion is shown of each card.

#include <gtest/gtest.h>

#include "workspace/canvas/writing.h"

namespace workspace::canvas::tests {

namespace {

// Checks how card texts are shortened for the companion: first truncated() alone over a table of
// limits and markers, then context_card(), which applies such limits to a whole card. Long inputs
// are built by repeating a piece, which may be several bytes long, so that counts in characters
// and in bytes differ.
std::string repeated(std::string_view piece, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

}  // namespace

TEST(Writing, TextsAreTrimmedAndCutToTheirLimitInCharacters)
{
    using writing::body_marker;
    using writing::title_marker;
    struct Case {
        char const* name;
        std::string text;
        std::size_t limit;
        std::string_view marker;
        std::string expected;
    };
    // The marker counts towards the limit: 240 - 222 leaves 18 characters for the title's and 1200
    // - 1178 leaves 22 for the body's. Trimming comes before counting, so 1202 characters with a
    // blank at either end still fit 1200, and it also takes the Unicode space U+2003.
    Case const cases[] = {
        {"short stays", "  Ilse \u2003", 240, title_marker, "Ilse"},
        {"a 300-character title keeps 222 and the marker", repeated("t", 300), 240, title_marker, repeated("t", 222) + std::string(title_marker)},
        {"exactly the limit after trimming stays whole", " " + repeated("b", 1200) + "\n", 1200, body_marker, repeated("b", 1200)},
        {"one over is cut to 1178 and the marker", repeated("b", 1201), 1200, body_marker, repeated("b", 1178) + std::string(body_marker)},
        // Characters, not bytes: a two-byte letter counts once.
        {"counted in characters", repeated("é", 241), 240, title_marker, repeated("é", 222) + std::string(title_marker)},
        {"a limit under the marker keeps only the marker", "abcdef", 3, title_marker, std::string(title_marker)},
        {"malformed bytes count as one replacement each", "ab\xff", 240, title_marker, "ab\xEF\xBF\xBD"},
    };
    for (auto const& c : cases) {
        auto const got = writing::truncated(c.text, c.limit, c.marker);
        EXPECT_EQ(got, c.expected) << c.name;
        // With a limit of 3 the 18-character title marker is returned whole and exceeds the limit,
        // so the bound holds only for limits that have room for the marker.
        if (c.limit >= writing::characters(c.marker)) {
            EXPECT_LE(writing::characters(got), c.limit) << c.name;
        }
    }
}

TEST(Writing, ACardIsShownWithABoundedTitleAndBody)
{
    api::canvas::Card card;
    card.id = "card-ilse";
    card.card_type = api::canvas::CardKind::Faction;
    card.title = "   ";
    // The markup counts like other text: 22 characters of it and 6000 letters make 6022, enough to
    // force a cut.
    card.body = "<p>Owns every hull</p>" + repeated("x", 6000);
    auto const shown = writing::context_card(card, writing::reference_body_limit);
    EXPECT_EQ(shown.card_id, "card-ilse");
    EXPECT_EQ(shown.card_kind, api::canvas::CardKind::Faction);
    EXPECT_EQ(shown.title, "Untitled") << "a blank title";
    // A cut body fills the limit exactly, marker included.
    EXPECT_EQ(writing::characters(shown.body), writing::reference_body_limit);
    EXPECT_TRUE(shown.body.starts_with("<p>Owns every hull</p>")) << "the stored body, sent unchanged";
    EXPECT_TRUE(shown.body.ends_with(writing::body_marker));
}

}  // namespace workspace::canvas::tests
