/*
 * Reads literal JSON replies into the canvas records and writes request bodies out of them,
 * comparing exact error texts and exact output, with no service involved. A test wraps a card from
 * card_json in the reply's envelope, passes it to api::decode with status 200, and compares what
 * decode_error returns with the expected text, where an empty text means the read succeeded. The
 * body test goes the other way through to_json and positions_body, so member order and the
 * spelling of numbers are part of what it checks. The tests share no state, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <limits>

#include "api/client.h"
#include "api/json/writer.h"
#include "api/tests/support.h"

// The canvas records: cards and their kinds, relations, the camera, and the bodies that create,
// change, move and relate cards.
namespace {

using api::canvas::Card;
using api::canvas::CardKind;
using api::canvas::NewCard;

using api::testing_support::decode_error;

// A card with every key, `change` put in place of the key it names (or added).
std::string card_json(std::string_view key = {}, std::string_view value = {})
{
    // Values are raw JSON pasted into the text as they stand, so a string has to bring its own
    // quotes: "12" here is a number, while R"("p1")" is a string. The same holds for the `value` a
    // caller passes.
    std::vector<std::pair<std::string_view, std::string_view>> members{
        {"id", R"("c1")"},       {"card_type", R"("plot")"},    {"title", R"("The map lies")"},
        {"body", R"("<p>x</p>")"}, {"position_x", "12"},          {"position_y", "-3.5"},
        {"width", "240"},        {"height", "160.25"},          {"z_index", "4"},
        {"act_number", "2"},     {"attributes", R"({"b":1,"a":{"z":[true]}})"},
        {"tags", R"(["one","two"])"}, {"aliases", R"([])"},      {"color", R"("#b22222")"},
        {"updated_at", R"("2024-01-02T03:04:05Z")"}, {"project_id", R"("p1")"}, {"is_archived", "true"},
    };
    std::string text = "{";
    bool replaced = false;
    for (auto const& [name, json] : members) {
        if (name == key) {
            replaced = true;
            // An empty value drops the named key. `replaced` is already set at this point;
            // otherwise the step after the loop would append the key with nothing behind its
            // colon, which is not JSON.
            if (value.empty()) {
                continue;
            }
        }
        // The comma depends on the text built so far and not on the loop position: only the
        // opening brace gives size 1, so the object stays well formed even when the first member,
        // `id`, is the one left out.
        text += fmt::format("{}\"{}\":{}", text.size() > 1 ? "," : "", name, name == key ? value : json);
    }
    // A key the list does not hold goes at the end, as `something_new` does. Such a key needs a
    // value, and the default empty key adds nothing.
    if (!replaced && !key.empty()) {
        text += fmt::format(",\"{}\":{}", key, value);
    }
    return text + "}";
}

// Each row alters one member of an otherwise readable card, so the error can only come from that
// member.
TEST(CardRecords, ReadEveryFieldStrictly)
{
    struct Case {
        std::string_view key;
        std::string_view value;  // empty: the key is left out
        std::string error;       // empty: reads
    };
    // `act_number` may be missing or null, but a missing `updated_at`, `tags`, `aliases` or
    // `attributes` is an error. Integers are judged by spelling as well as value: 2.0 is refused
    // for `z_index`. Its range is that of i32, so -2147483648 reads and 2147483648, one past the
    // top, does not. Kinds match by exact case, and may also be written as an object with the kind
    // as key and null as value; `{"plot":{}}` fails because the value has to be null. Unknown keys
    // are ignored.
    Case const cases[] = {
        {{}, {}, ""},
        {"act_number", {}, ""},
        {"act_number", "null", ""},
        {"act_number", "-1", "invalid value: integer `-1`, expected u32"},
        {"updated_at", {}, "missing field `updated_at`"},
        {"updated_at", "null", "invalid type: null, expected an RFC 3339 date-time"},
        {"tags", {}, "missing field `tags`"},
        {"aliases", {}, "missing field `aliases`"},
        {"attributes", {}, "missing field `attributes`"},
        {"attributes", "[]", "invalid type: sequence, expected a map"},
        {"tags", "[1]", "invalid type: integer `1`, expected a string"},
        {"z_index", "2.5", "invalid type: floating point `2.5`, expected i32"},
        {"z_index", "2.0", "invalid type: floating point `2.0`, expected i32"},
        {"z_index", "2147483648", "invalid value: integer `2147483648`, expected i32"},
        {"z_index", "-2147483648", ""},
        {"position_x", "\"12\"", "invalid type: string \"12\", expected f64"},
        {"card_type", R"("spell")",
         "unknown variant `spell`, expected one of `character`, `location`, `lore`, `plot`, `item`, `faction`"},
        {"card_type", R"("Character")",
         "unknown variant `Character`, expected one of `character`, `location`, `lore`, `plot`, `item`, `faction`"},
        {"card_type", R"({"plot":null})", ""},
        {"card_type", R"({"plot":{}})", "invalid type: map, expected unit"},
        {"title", "null", "invalid type: null, expected a string"},
        {"color", "null", ""},
        {"something_new", R"({"nested":[1,2]})", ""},
    };
    for (auto const& c : cases) {
        std::string const card = card_json(c.key, c.value);
        EXPECT_EQ(decode_error(api::decode<api::canvas::CardReply>(200, R"({"card":)" + card + "}")), c.error) << card;
    }
    auto const card = api::decode<api::canvas::CardReply>(200, R"({"card":)" + card_json() + "}").value().card;
    EXPECT_EQ(card.card_type, CardKind::Plot);
    EXPECT_EQ(card.position_x, 12.0);
    EXPECT_EQ(card.height, 160.25);
    EXPECT_EQ(card.act_number, 2u);
    // Attribute values are held as JSON text and not as parsed values: the number 1 becomes "1",
    // and the nested object keeps its braces.
    EXPECT_EQ(card.attributes, (api::canvas::Attributes{{"b", "1"}, {"a", R"({"z":[true]})"}}));
    EXPECT_EQ(card.tags, (std::vector<std::string>{"one", "two"}));

    // One card of an unknown kind fails the whole list.
    std::string const list = R"({"cards":[)" + card_json() + "," + card_json("card_type", R"("spell")") + "]}";
    EXPECT_FALSE(api::decode<api::canvas::CardList>(200, list));
}

// A kind of relation follows the same rule as a kind of card: a plain name or an object holding
// null, with an unknown name failing the whole list.
TEST(CanvasRecords, RelationsViewportsAndReplies)
{
    auto const relation =
        api::decode<api::canvas::RelationReply>(200, R"({"relation":{"id":"r1","source_card_id":"c1","target_card_id":"c2","relation_type":{"appears_in":null}}})")
            .value()
            .relation;
    EXPECT_EQ(relation.relation_type, api::canvas::RelationKind::AppearsIn);
    EXPECT_EQ(relation.label, std::nullopt);
    EXPECT_EQ(decode_error(api::decode<api::canvas::RelationList>(
                  200, R"({"relations":[{"id":"r1","source_card_id":"c1","target_card_id":"c2","relation_type":"loves"}]})")),
              "unknown variant `loves`, expected one of `related_to`, `appears_in`, `located_in`, `owns`, `belongs_to`, "
              "`opposes`, `follows`, `requires`, `involves`");

    EXPECT_EQ(api::decode<api::canvas::ViewportReply>(200, R"({"viewport":{"x":1,"y":-2.5,"zoom":0.85}})").value().viewport,
              (api::canvas::Viewport{1, -2.5, 0.85}));
    // An empty body under status 200 is a decode error where a record is expected, reported at
    // column 0 because there is no character to point at.
    EXPECT_EQ(decode_error(api::decode<api::canvas::ViewportReply>(200, "")), "EOF while parsing a value at line 1 column 0");

    auto const canvas =
        api::decode<api::canvas::CanvasReply>(200, R"({"workspace":{"id":"w1","project_id":"p1","name":"Salt"}})").value();
    EXPECT_EQ(canvas.workspace.name, "Salt");
    // The record sits under `workspace`. The same object under `canvas` is skipped as an unknown
    // key, so the error names the missing field.
    EXPECT_EQ(decode_error(api::decode<api::canvas::CanvasReply>(200, R"({"canvas":{"id":"w1","project_id":"p1","name":"Salt"}})")),
              "missing field `workspace`");
    EXPECT_EQ(api::decode<api::canvas::MovedCards>(200, R"({"updated_count":3})").value().updated_count, 3u);
    EXPECT_EQ(decode_error(api::decode<api::canvas::MovedCards>(200, R"({"updated_count":-3})")),
              "invalid value: integer `-3`, expected u64");
}

TEST(CanvasBodies, NewCardsCopiesAndUpdates)
{
    // The tags are deliberately out of alphabetical order, so a copy that sorted them would fail
    // the comparison.
    auto const card = api::decode<api::canvas::CardReply>(200, R"({"card":)" + card_json("tags", R"(["c","a","b"])") + "}")
                          .value()
                          .card;
    // The copy takes its position from the arguments and its content from the card. `id`,
    // `updated_at`, `project_id` and `is_archived` do not appear in the body, although the source
    // card is archived.
    NewCard const copy = NewCard::copy_of(card, 300, -0.5);
    EXPECT_EQ(api::json::to_json(copy).value(),
              R"({"card_type":"plot","title":"The map lies","body":"<p>x</p>","position_x":300,"position_y":-0.5,)"
              R"("width":240,"height":160.25,"z_index":4,"attributes":{"b":1,"a":{"z":[true]}},"tags":["c","a","b"],)"
              R"("aliases":[],"act_number":2,"color":"#b22222"})");

    // JSON has no spelling for infinity or NaN, so both positions are written as null. The members
    // not set here are still written: empty text, 0, {} and [] for the plain ones, null for
    // `act_number` and `color`.
    NewCard bare{.card_type = CardKind::Faction, .title = "Guild", .position_x = std::numeric_limits<double>::infinity(),
                 .position_y = std::nan(""), .width = 1e21, .height = 0.1};
    EXPECT_EQ(api::json::to_json(bare).value(),
              R"({"card_type":"faction","title":"Guild","body":"","position_x":null,"position_y":null,"width":1e+21,)"
              R"("height":0.1,"z_index":0,"attributes":{},"tags":[],"aliases":[],"act_number":null,"color":null})");

    using api::canvas::CardUpdate;
    // Unlike a new card, an update writes only the members that were set, so an unset one is left
    // out and not sent as null.
    EXPECT_EQ(api::json::to_json(CardUpdate{}).value(), "{}");
    EXPECT_EQ(api::json::to_json(CardUpdate{.is_archived = true}).value(), R"({"is_archived":true})");
    // Being set is what counts, not being non-zero: act 0 and `false` are both written. The markup
    // in the body passes through unchanged.
    EXPECT_EQ(api::json::to_json(CardUpdate{"T", "<p>&amp;</p>", 0u, false}).value(),
              R"({"title":"T","body":"<p>&amp;</p>","act_number":0,"is_archived":false})");

    EXPECT_EQ(api::json::to_json(api::canvas::NewRelation{"c1", "c/2", api::canvas::RelationKind::BelongsTo}).value(),
              R"({"source_card_id":"c1","target_card_id":"c/2","relation_type":"belongs_to"})");
    EXPECT_EQ(api::json::to_json(api::canvas::Viewport{-120.5, 40, 0.85}).value(), R"({"x":-120.5,"y":40,"zoom":0.85})");
    EXPECT_EQ(api::canvas::positions_body({}).value(), R"({"updates":[]})");
    // Moves keep the order given, c2 before c1, and whole numbers are written without a fraction,
    // 2 and not 2.0.
    std::vector<api::canvas::CardPosition> const moves{{"c2", 1.5, 2}, {"c1", -3, 1e-7}};
    EXPECT_EQ(api::canvas::positions_body(moves).value(),
              R"({"updates":[{"id":"c2","position_x":1.5,"position_y":2},{"id":"c1","position_x":-3,"position_y":1e-07}]})");
}

}  // namespace
