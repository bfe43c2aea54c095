#include <gtest/gtest.h>

#include <set>

#include "api/json/writer.h"
#include "api/tests/standin_fixture.h"

// The canvas requests against the stand-in over HTTPS.
namespace {

using api::ApiError;
using api::canvas::CardKind;
using api::canvas::CardUpdate;
using api::testing_support::StandIn;
using api::testing_support::wait;

using CanvasRequests = StandIn;

TEST_F(CanvasRequests, ReadsTheCanvasWithEveryKindOfCard)
{
    auto canvas = wait(client->ensure_canvas(token, "project-salt-road"));
    ASSERT_TRUE(canvas) << canvas.error().debug();
    EXPECT_EQ(canvas->id, "canvas-salt-road");
    expect_sent(only("POST", "projects/project-salt-road/workspace/ensure"), "{}");

    {
        // The guard lives to the end of this block, so the lock is released before the next
        // request goes out.
        auto guard = service->lock();
        // The second card is archived in the library itself. The list below then has five cards,
        // because the client asks with `include_archived=false`.
        library().canvases["project-salt-road"].cards.at(1)["is_archived"] = true;
    }
    auto cards = wait(client->canvas_cards(token, "project-salt-road"));
    ASSERT_TRUE(cards) << cards.error().debug();
    ASSERT_EQ(cards->size(), 5u);
    EXPECT_EQ(only("GET", "projects/project-salt-road/workspace/cards").query, "include_archived=false");
    auto const& ilse = cards->at(0);
    EXPECT_EQ(ilse.card_type, CardKind::Character);
    // Values arrive as JSON text: the age is the bare text 11, while the eye colour keeps its
    // quotes.
    EXPECT_EQ(ilse.attributes, (api::canvas::Attributes{{"age", "11"}, {"eyes", R"("grey")"}, {"fears", R"(["the sea","being wrong"])"}}));
    EXPECT_EQ(ilse.aliases, (std::vector<std::string>{"Ilse", "the apprentice"}));
    EXPECT_EQ(ilse.height, 160.5);
    std::set<CardKind> kinds;
    for (auto const& card : *cards) {
        kinds.insert(card.card_type);
    }
    // Five kinds among five cards means that no two of them share a kind.
    EXPECT_EQ(kinds.size(), 5u);

    auto relations = wait(client->canvas_relations(token, "project-salt-road"));
    ASSERT_TRUE(relations) << relations.error().debug();
    ASSERT_EQ(relations->size(), 3u);
    EXPECT_EQ(relations->at(0).label, "arrives");
    EXPECT_EQ(relations->at(2).label, std::nullopt);
    EXPECT_EQ(relations->at(1).relation_type, api::canvas::RelationKind::Opposes);

    auto viewport = wait(client->canvas_viewport(token, "project-salt-road"));
    ASSERT_TRUE(viewport) << viewport.error().debug();
    EXPECT_EQ(*viewport, (api::canvas::Viewport{-120.5, 40, 0.85}));
}

TEST_F(CanvasRequests, WritesCardsPositionsRelationsAndTheCamera)
{
    // The service keeps the camera with a 204 and no body: saved.
    auto saved = wait(client->save_canvas_viewport(token, "project-salt-road", {10, -20.25, 1.5}));
    EXPECT_TRUE(saved) << saved.error().debug();
    expect_sent(only("PUT", "projects/project-salt-road/workspace/viewport"), R"({"x":10,"y":-20.25,"zoom":1.5})");
    // Reading the camera back shows that the service kept the new values, since a 204 carries
    // nothing to compare.
    EXPECT_EQ(wait(client->canvas_viewport(token, "project-salt-road")).value(), (api::canvas::Viewport{10, -20.25, 1.5}));

    // `auto` copies the card out of the temporary list, so it stays valid for the comparisons
    // further down.
    auto const original = wait(client->canvas_cards(token, "project-salt-road")).value().at(2);
    auto copy = wait(client->create_card(token, "project-salt-road", api::canvas::NewCard::copy_of(original, 900, 90)));
    ASSERT_TRUE(copy) << copy.error().debug();
    EXPECT_NE(copy->id, original.id);
    EXPECT_EQ(copy->title, original.title);
    EXPECT_EQ(copy->act_number, 2u);
    EXPECT_EQ(copy->tags, original.tags);
    EXPECT_EQ(copy->position_x, 900);
    auto const created = only("POST", "projects/project-salt-road/workspace/cards");
    expect_sent(created, std::string(api::json::to_json(api::canvas::NewCard::copy_of(original, 900, 90)).value()));
    // The check above builds its expected body with the same encoder, so it cannot notice a wrong
    // spelling there. This literal fragment pins the two members independently.
    EXPECT_NE(created.body.find(R"("act_number":2,"color":"#6b8e23")"), std::string::npos);

    auto archived = wait(client->update_card(token, "project-salt-road", copy->id, CardUpdate{.is_archived = true}));
    ASSERT_TRUE(archived) << archived.error().debug();
    expect_sent(only("PATCH", "projects/project-salt-road/workspace/cards/" + copy->id), R"({"is_archived":true})");
    // Six is the count without the copy: it was created and then archived, so the default list
    // leaves it out again.
    EXPECT_EQ(wait(client->canvas_cards(token, "project-salt-road"))->size(), 6u);

    // An update with nothing set is still sent, as `{}`, and returns the card as it stands.
    auto unchanged = wait(client->update_card(token, "project-salt-road", "card-ilse", CardUpdate{}));
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(unchanged->title, "Ilse Marrow");
    EXPECT_EQ(only("PATCH", "projects/project-salt-road/workspace/cards/card-ilse").body, "{}");

    std::vector<api::canvas::CardPosition> const moves{{"card-ilse", 1.5, 2}, {"card-vell", -3, 4}, {"no-such-card", 0, 0}};
    // Three moves are sent and two are counted. The unknown id adds nothing to the count and does
    // not make the request fail.
    EXPECT_EQ(wait(client->move_cards(token, "project-salt-road", moves)), 2u);
    EXPECT_EQ(wait(client->move_cards(token, "project-salt-road", {})), 0u);
    // Two requests went to this path, so they are taken by index. `requests_to` wants the full
    // path with `/api/v1/`, which the paths given to `only` leave out.
    auto const positions = service->requests_to("POST", "/api/v1/projects/project-salt-road/workspace/cards/positions");
    EXPECT_EQ(positions.at(0).body,
              R"({"updates":[{"id":"card-ilse","position_x":1.5,"position_y":2},{"id":"card-vell","position_x":-3,"position_y":4},)"
              R"({"id":"no-such-card","position_x":0,"position_y":0}]})");
    // An empty list of moves still makes a request; the client does not answer 0 by itself.
    EXPECT_EQ(positions.at(1).body, R"({"updates":[]})");

    auto related = wait(client->create_relation(token, "project-salt-road",
                                                {"card-compass", "card-map-lies", api::canvas::RelationKind::Requires}));
    ASSERT_TRUE(related) << related.error().debug();
    EXPECT_EQ(related->relation_type, api::canvas::RelationKind::Requires);
    expect_sent(only("POST", "projects/project-salt-road/workspace/relations"),
                R"({"source_card_id":"card-compass","target_card_id":"card-map-lies","relation_type":"requires"})");
}

TEST_F(CanvasRequests, SegmentsRefusalsAndUnreadableLists)
{
    {
        auto guard = service->lock();
        auto& canvas = library().canvases["project-salt-road"];
        standin::Json card = canvas.cards.front();
        // The slash is the point of this id: put into a path unescaped, it would split into two
        // segments.
        card["id"] = "c/1";
        canvas.cards.push_back(card);
    }
    EXPECT_TRUE(wait(client->update_card(token, "project-salt-road", "c/1", CardUpdate{.title = "Two"})));
    // The slash is sent as %2F, so the id stays one segment, and the service finds the card by its
    // decoded id.
    EXPECT_EQ(only("PATCH", "projects/project-salt-road/workspace/cards/c%2F1").body, R"({"title":"Two"})");

    script("PATCH", "projects/project-salt-road/workspace/cards/card-ilse",
           standin::Reply::refusal(409, "card_changed", "Someone else moved it."));
    auto refused = wait(client->update_card(token, "project-salt-road", "card-ilse", CardUpdate{.title = "X"}));
    ASSERT_FALSE(refused);
    // The code and message of the service's refusal reach the caller unchanged.
    EXPECT_EQ(refused.error().rejection()->code, "card_changed");
    EXPECT_EQ(refused.error().rejection()->message, "Someone else moved it.");

    std::string cards;
    {
        auto guard = service->lock();
        // `auto` makes a copy, so the library keeps its cards as they were. Only the scripted
        // reply carries the unknown kind, on the `c/1` card added last.
        auto list = library().canvases["project-salt-road"].cards;
        list.back()["card_type"] = "spell";
        cards = standin::Json{{"cards", list}}.dump();
    }
    script("GET", "projects/project-salt-road/workspace/cards", standin::Reply::json(200, cards));
    auto unread = wait(client->canvas_cards(token, "project-salt-road"));
    ASSERT_FALSE(unread);
    // One unreadable card costs the whole list, and the failure is of the Decode kind although the
    // status was 200.
    EXPECT_EQ(unread.error().kind(), ApiError::Kind::Decode);

    script("POST", "projects/project-salt-road/workspace/ensure",
           standin::Reply::json(200, R"({"canvas":{"id":"w","project_id":"p","name":"n"}})"));
    EXPECT_EQ(wait(client->ensure_canvas(token, "project-salt-road")).error().source(), "missing field `workspace`");
}

}  // namespace
