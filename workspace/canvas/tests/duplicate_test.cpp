// Where the copies of a duplication go.

#include <gtest/gtest.h>

#include "workspace/canvas/canvas.h"

namespace workspace::canvas::tests {

namespace {

// Every source card gets the same title, so one check in the loop holds for all copies.
api::canvas::Card source_card(std::string id, double x, double y)
{
    api::canvas::Card card;
    card.id = std::move(id);
    card.title = "Ilse Marrow";
    card.position_x = x;
    card.position_y = y;
    return card;
}

}  // namespace

TEST(Duplicating, TheNthCardFoundSteps28TimesNFromItsSource)
{
    Loaded const loaded{{source_card("a", 0, 0), source_card("b", 100, 0), source_card("c", 0, 100)}, {}};
    struct Case {
        char const* name;
        std::vector<api::canvas::CardId> selected;
        std::vector<std::pair<double, double>> expected;
    };
    // The step counts cards found, on both axes. Card b is second in the first case, so (100, 0)
    // becomes (156, 56), and c as third moves by 84 to (84, 184). After the unknown id, b is still
    // the first card found and moves by only 28.
    std::vector<Case> const cases{
        {"three cards", {"a", "b", "c"}, {{28, 28}, {156, 56}, {84, 184}}},
        {"in selection order", {"c", "a"}, {{28, 128}, {56, 56}}},
        {"an id without a card counts for nothing", {"gone", "b"}, {{128, 28}}},
        {"nothing found", {"gone"}, {}},
        {"nothing selected", {}, {}},
    };
    for (auto const& c : cases) {
        // The copies come back in the order of the selection, not of the loaded cards; the case
        // {"c", "a"} relies on it.
        auto const copies = duplicates_of(c.selected, loaded);
        std::vector<std::pair<double, double>> places;
        for (auto const& copy : copies) {
            places.emplace_back(copy.position_x, copy.position_y);
            EXPECT_EQ(copy.title, "Ilse Marrow") << c.name << ": the title is kept as it is";
        }
        EXPECT_EQ(places, c.expected) << c.name;
    }
}

}  // namespace workspace::canvas::tests
