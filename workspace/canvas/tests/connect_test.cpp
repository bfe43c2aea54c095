// Which cards the connect panel offers for a query, and which pairs of a selection get linked.

#include <gtest/gtest.h>

#include "workspace/canvas/connect.h"

namespace workspace::canvas::tests {

namespace {

using api::canvas::CardKind;
using api::canvas::RelationKind;

// Only the id, kind and title are set; the other fields keep their defaults, so a match in the
// tests below can come from nothing else a test put in.
api::canvas::Card card(std::string id, CardKind kind, std::string title)
{
    api::canvas::Card made;
    made.id = std::move(id);
    made.card_type = kind;
    made.title = std::move(title);
    return made;
}

api::canvas::Relation relation(std::string from, std::string to, RelationKind kind)
{
    // The id has to be built before the moves. Braces evaluate their elements left to right, so
    // the first element still reads both strings whole: "a" and "b" give "r-a-b".
    return {"r-" + from + "-" + to, std::move(from), std::move(to), kind, std::nullopt};
}

// Keeps the order of the cards, so a comparison of the ids checks the order of the targets as well
// as which ones are there.
std::vector<std::string> ids_of(std::vector<api::canvas::Card const*> const& cards)
{
    std::vector<std::string> ids;
    for (auto const* each : cards) {
        ids.push_back(each->id);
    }
    return ids;
}

}  // namespace

TEST(Connect, TargetsMatchTitleAndKindInAnyCaseAndNeverTheSelection)
{
    std::vector<api::canvas::Card> const cards{
        card("ilse", CardKind::Character, "Ilse Marrow"), card("vell", CardKind::Location, "Harbour of Vell"),
        card("blank", CardKind::Lore, ""), card("orchard", CardKind::Location, "Orchard of Chars"),
        card("eszter", CardKind::Character, "ÉSZTER"),
    };
    struct Case {
        char const* typed;
        std::vector<std::string> selected;
        std::vector<std::string> expected;
    };
    // An empty query offers every unselected card in the order of the list, the untitled one
    // included. "char" finds ilse and eszter through their kind, Character, and orchard through
    // its title, although that card is a Location.
    Case const cases[] = {
        {"", {}, {"ilse", "vell", "blank", "orchard", "eszter"}},
        {"", {"vell"}, {"ilse", "blank", "orchard", "eszter"}},
        // Blanks of any kind around the query go; the kind word and the title both count.
        {" \u00a0CHAR\u2003", {}, {"ilse", "orchard", "eszter"}},
        {"unTITLED", {}, {"blank"}},
        {"lore", {}, {"blank"}},
        // Lower case beyond ASCII.
        {"észt", {}, {"eszter"}},
        {"vell", {"vell"}, {}},
        {"nothing like it", {}, {}},
    };
    for (auto const& c : cases) {
        // The typed text passes through query_of before targets sees it, so a row covers the
        // cleaning of the query and the matching together. A selected card stays out even if the
        // query fits it, as the "vell" row shows.
        EXPECT_EQ(ids_of(connect::targets(connect::query_of(c.typed), cards, c.selected)), c.expected) << c.typed;
    }
    // The third card has an empty title. The name shown in its place is also what the query
    // "unTITLED" found above.
    EXPECT_EQ(connect::shown_title(cards[2]), "Untitled");
}

TEST(Connect, APickedTargetCountsOnlyWhileItIsOffered)
{
    std::vector<api::canvas::Card> const cards{card("ilse", CardKind::Character, "Ilse"), card("vell", CardKind::Location, "Vell")};
    auto const all = connect::targets("", cards, {});
    // Neither the title "Vell" nor the kind Location contains "ilse", so vell drops out of this
    // list while it is still among the cards.
    auto const hidden = connect::targets("ilse", cards, {});
    EXPECT_EQ(connect::picked(all, std::string("vell")), "vell");
    // The pick is judged against the list offered, not against all cards, so a pick the query has
    // hidden comes back as nullopt.
    EXPECT_EQ(connect::picked(hidden, std::string("vell")), std::nullopt);
    EXPECT_EQ(connect::picked(all, std::nullopt), std::nullopt);
    EXPECT_EQ(connect::picked(all, std::string("gone")), std::nullopt);
}

TEST(Connect, NeighboursInSelectionOrderSkipPairsAlreadyLinkedThatWay)
{
    std::vector<std::string> const abc{"a", "b", "c"};
    struct Case {
        char const* name;
        std::vector<std::string> selected;
        std::vector<api::canvas::Relation> relations;
        RelationKind kind;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // A selection of n cards has n - 1 neighbouring pairs, and an existing relation takes out a
    // pair only if its kind is the one asked for. Follows has a direction, so b to a leaves a to b
    // open; RelatedTo has none, so b to a already covers a to b.
    Case const cases[] = {
        {"a sequence of three gives two", abc, {}, RelationKind::Follows, {{"a", "b"}, {"b", "c"}}},
        {"one card gives none", {"a"}, {}, RelationKind::RelatedTo, {}},
        {"a follows from a to b suppresses that pair", abc, {relation("a", "b", RelationKind::Follows)}, RelationKind::Follows,
         {{"b", "c"}}},
        {"a follows from b to a does not", abc, {relation("b", "a", RelationKind::Follows)}, RelationKind::Follows,
         {{"a", "b"}, {"b", "c"}}},
        {"related to counts either way", abc, {relation("b", "a", RelationKind::RelatedTo)}, RelationKind::RelatedTo, {{"b", "c"}}},
        {"another kind does not count", abc, {relation("a", "b", RelationKind::Owns)}, RelationKind::RelatedTo,
         {{"a", "b"}, {"b", "c"}}},
    };
    for (auto const& c : cases) {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (auto const& made : connect::neighbours(c.selected, c.relations, c.kind)) {
            // The pairs compared below carry no kind, so it is checked here for each relation to
            // be made.
            EXPECT_EQ(made.relation_type, c.kind) << c.name;
            pairs.emplace_back(made.source_card_id, made.target_card_id);
        }
        EXPECT_EQ(pairs, c.expected) << c.name;
    }
}

}  // namespace workspace::canvas::tests
