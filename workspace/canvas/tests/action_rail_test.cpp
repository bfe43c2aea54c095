// Where the action rail and its panel stand, and the rows each panel offers.

#include <gtest/gtest.h>

#include "workspace/canvas/action_rail.h"

namespace workspace::canvas::tests {

namespace {

using action_rail::Box;
using action_rail::Placement;
using action_rail::RailPanel;

// The labels are views into the rows' text, so the callers keep the rows in a local while they
// compare.
std::vector<std::string_view> labels_of(std::vector<action_rail::Row> const& rows)
{
    std::vector<std::string_view> labels;
    for (auto const& row : rows) {
        labels.push_back(row.label);
    }
    return labels;
}

// A row whose action is not a Compose makes std::get throw, which fails the test. The reference
// points into the row; where the rows are a temporary it lasts to the end of that statement, long
// enough for the comparison.
std::string const& composed(action_rail::Row const& row)
{
    return std::get<action_rail::Compose>(row.action).text;
}

}  // namespace

TEST(ActionRail, StandsOnTheSideWithRoomAndClearOfTheTrayAndChat)
{
    struct Case {
        char const* name;
        camera::Area area;
        camera::Camera camera;
        camera::Extent stage;
        // The free places beside an obstacle are its top less 150 and its bottom plus 8: a tray at
        // 420 gives 270, one ending at 100 gives 108. With both a tray and a chat, 150 and 158
        // each come too near one of them, so the rail takes 360 + 8 = 368.
        std::vector<Box> obstacles;
        Placement expected;
    };
    // The numbers follow from a rail 40 wide and 142 tall, 16 beside the area and 8 inside the
    // stage's edges. The first area ends at 300, so the rail stands at 316. Near the right edge
    // 950 + 16 + 40 passes 1000, so it goes left to 700 - 16 - 40 = 644. In the scaled case the
    // area starts at 100 * 0.5 + 50 = 100 and is 100 wide, which gives 216. A clamped right
    // position is the stage's width less 48.
    Case const cases[] = {
        {"room on the right", {100, 100, 200, 100}, {}, {1000, 600}, {}, {316, 100, true}},
        {"the camera moves and scales the area", {100, 100, 200, 100}, {50, -20, 0.5}, {1000, 600}, {}, {216, 30, true}},
        {"near the right edge it goes left", {700, 100, 250, 100}, {}, {1000, 600}, {}, {644, 100, false}},
        {"more room left goes left", {600, 100, 100, 100}, {}, {1000, 600}, {}, {544, 100, false}},
        {"fits nowhere, equal room, the left position under 8: right, clamped", {50, 100, 100, 100}, {}, {200, 600}, {},
         {152, 100, true}},
        {"fits nowhere with more room left: left, clamped to 8", {20, 100, 175, 100}, {}, {200, 600}, {}, {8, 100, false}},
        {"fits nowhere with more room right: right, clamped", {-20, 100, 120, 100}, {}, {150, 600}, {}, {102, 100, true}},
        {"a stage narrower than 48 keeps x at 8", {0, 0, 10, 10}, {}, {30, 600}, {}, {8, 8, true}},
        {"the top clamps into the stage", {100, 580, 200, 100}, {}, {1000, 600}, {}, {316, 450, true}},
        {"a short stage puts the top at 8", {100, 50, 200, 100}, {}, {1000, 100}, {}, {316, 8, true}},
        {"a tray across the preferred top: just above it", {100, 300, 200, 100}, {}, {1000, 600},
         {{250, 420, 500, 60}}, {316, 270, true}},
        {"a tray above: just below it", {100, 60, 200, 100}, {}, {1000, 600}, {{250, 0, 500, 100}}, {316, 108, true}},
        {"the tray out of the rail's column is ignored", {100, 300, 200, 100}, {}, {1000, 600},
         {{400, 300, 500, 60}}, {316, 300, true}},
        {"tray and chat: the free candidate nearest the preferred top", {100, 200, 200, 100}, {}, {1000, 600},
         {{300, 300, 400, 60}, {300, 0, 100, 150}}, {316, 368, true}},
        {"no free candidate keeps the preferred top", {100, 200, 200, 100}, {}, {1000, 600},
         {{300, 0, 100, 600}}, {316, 200, true}},
        {"an obstacle off the stage is ignored", {100, 200, 200, 100}, {}, {1000, 600},
         {{300, 600, 100, 60}, {300, -80, 100, 60}}, {316, 200, true}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(action_rail::place_rail(c.area, c.camera, c.stage, c.obstacles), c.expected) << c.name;
    }
}

TEST(ActionRail, ThePanelNarrowsBesideTheRailAndStopsAboveTheChat)
{
    // The stage lies at (100, 50) in the window, while the rail's place counts from the stage. The
    // recorded boxes are therefore shifted before use: a tray at window x 600 starts at stage x
    // 500.
    Box const stage{100, 50, 1000, 600};
    struct Case {
        char const* name;
        Placement rail;
        action_rail::Recorded recorded;
        double rem;
        action_rail::PanelPlacement expected;
    };
    // The gap is 6 at a rem of 16 and 7.5 at 20. A rail at 300 puts the panel at 300 + 40 + 6 =
    // 346, 232 wide or as wide as the room allows: 1000 - 846 - 6 = 148. The height limit is 600 -
    // 2 * 6 = 588, and a chat at stage y 400 lowers it to 388. The last value is the rail's top
    // less the gap, held at 0 for a rail at 3.
    Case const cases[] = {
        {"full width right of the rail", {300, 100, true}, {stage}, 16, {346, 232, 588, 94}},
        {"the gap follows the rem", {300, 100, true}, {stage}, 20, {347.5, 232, 585, 92.5}},
        {"left of the rail", {300, 100, false}, {stage}, 16, {62, 232, 588, 94}},
        {"narrow room right", {800, 100, true}, {stage}, 16, {846, 148, 588, 94}},
        {"no room at all is width 0", {960, 100, true}, {stage}, 16, {1006, 0, 588, 94}},
        {"narrow room left", {100, 100, false}, {stage}, 16, {6, 88, 588, 94}},
        {"a tray in the panel's span narrows it", {300, 100, true},
         {stage, std::nullopt, Box{600, 200, 400, 60}}, 16, {346, 148, 588, 94}},
        {"a tray outside the default span does not", {300, 100, true},
         {stage, std::nullopt, Box{600, 400, 400, 60}}, 16, {346, 232, 588, 94}},
        {"the measured panel span meets the tray", {300, 100, true},
         {stage, Box{446, 150, 232, 300}, Box{600, 400, 400, 60}}, 16, {346, 148, 588, 94}},
        {"the chat lowers the limit", {300, 100, true},
         {stage, std::nullopt, std::nullopt, Box{200, 450, 600, 200}}, 16, {346, 232, 388, 94}},
        {"a rail at the top keeps the panel at the gap", {300, 3, true}, {stage}, 16, {346, 232, 588, 0}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(action_rail::place_panel(c.rail, c.recorded, c.rem), c.expected) << c.name;
    }
}

TEST(ActionRail, RowsForOneCardAndForASet)
{
    action_rail::Subject const ilse{api::canvas::CardKind::Character, "Ilse Marrow"};
    auto const develop = action_rail::rows(RailPanel::Develop, ilse);
    EXPECT_EQ(labels_of(develop),
              (std::vector<std::string_view>{"Deepen details", "Add pressure", "Check continuity", "Custom instruction"}));
    auto const deepen = std::get<action_rail::Prompt>(develop[0].action);
    EXPECT_FALSE(deepen.beside);
    EXPECT_EQ(deepen.prompt, "Deepen this character card in place. Preserve its core identity, add specific story-useful "
                             "detail, and keep the result concise.");
    EXPECT_EQ(composed(develop[3]), "Update Ilse Marrow: ");

    // No subject stands for a set of cards. There is no single name to put in, so the custom
    // instruction starts empty.
    auto const set = action_rail::rows(RailPanel::Develop, std::nullopt);
    EXPECT_EQ(labels_of(set),
              (std::vector<std::string_view>{"Synthesize", "Find contradictions", "Summarize set", "Custom instruction"}));
    EXPECT_TRUE(std::get<action_rail::Prompt>(set[0].action).beside);
    EXPECT_EQ(composed(set[3]), "");

    auto const branch = action_rail::rows(RailPanel::Branch, ilse);
    // Asserted rather than expected, since the next lines index into the rows.
    ASSERT_EQ(branch.size(), 6U);
    EXPECT_EQ(branch[2].label, "Related location");
    EXPECT_EQ(std::get<action_rail::Prompt>(branch[2].action),
              (action_rail::Prompt{"Create exactly one new location card derived from the selected canvas context. It must fit "
                            "the established names, chronology, locations, relationships, and tone; do not merely repeat "
                            "an existing card.",
                            true}));
    EXPECT_EQ(action_rail::rows(RailPanel::Branch, std::nullopt), branch);

    // Connecting takes more than one card, so a single one is offered no rows.
    EXPECT_TRUE(action_rail::rows(RailPanel::Connect, ilse).empty());
    auto const connect = action_rail::rows(RailPanel::Connect, std::nullopt);
    ASSERT_EQ(connect.size(), 2U);
    EXPECT_EQ(connect[1].action, action_rail::RowAction{action_rail::Relate{api::canvas::RelationKind::Follows}});

    auto const more = action_rail::rows(RailPanel::More, ilse);
    EXPECT_EQ(labels_of(more), (std::vector<std::string_view>{"Find similar", "Duplicate card", "Delete"}));
    EXPECT_EQ(composed(more[0]), "Find cards similar to Ilse Marrow: ");
    EXPECT_EQ(more[1].tone, action_rail::RowTone::Plain);
    EXPECT_EQ(more[2].tone, action_rail::RowTone::Destructive);
    EXPECT_EQ(composed(action_rail::rows(RailPanel::More, std::nullopt)[0]), "Find cards similar to this selection: ");
}

TEST(ActionRail, AnUntitledCardIsNamedUntitled)
{
    action_rail::Subject const untitled{api::canvas::CardKind::Lore, ""};
    EXPECT_EQ(composed(action_rail::rows(RailPanel::Develop, untitled)[3]), "Update Untitled: ");
    EXPECT_EQ(composed(action_rail::rows(RailPanel::More, untitled)[0]), "Find cards similar to Untitled: ");
}

}  // namespace workspace::canvas::tests
