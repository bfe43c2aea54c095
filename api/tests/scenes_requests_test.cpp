#include <gtest/gtest.h>

#include "api/tests/standin_fixture.h"

// The scene requests against the stand-in over HTTPS.
namespace {

using api::ApiError;
using api::scenes::SceneUpdate;
using api::testing_support::StandIn;
using api::testing_support::wait;

using SceneRequests = StandIn;

TEST_F(SceneRequests, ListCreateChangeAndDelete)
{
    auto scenes = wait(client->scenes(token, "project-salt-road"));
    ASSERT_TRUE(scenes) << scenes.error().debug();
    ASSERT_EQ(scenes->size(), 4u);
    EXPECT_EQ(scenes->at(0).title, "Arrival at Vell");
    EXPECT_EQ(scenes->at(1).summary, std::nullopt);
    EXPECT_EQ(scenes->at(3).page_id, std::nullopt);
    EXPECT_EQ(only("GET", "scenes").query, "project_id=project-salt-road");

    // Starts from four scenes, so 4 is the next sort_order after 0 to 3 if they count from zero;
    // the service must hand the same number back.
    auto created = wait(client->create_scene(token, api::scenes::NewScene{.project_id = "project-salt-road", .sort_order = 4}));
    ASSERT_TRUE(created) << created.error().debug();
    EXPECT_EQ(created->sort_order, 4u);
    EXPECT_EQ(created->title, std::nullopt);
    expect_sent(only("POST", "scenes"),
                R"({"project_id":"project-salt-road","page_id":null,"page_number":null,"sort_order":4,"title":null,"summary":null})");

    auto changed = wait(client->update_scene(token, "scene-lanterns", SceneUpdate{.summary = "They burn on salt."}));
    ASSERT_TRUE(changed) << changed.error().debug();
    EXPECT_EQ(changed->summary, "They burn on salt.");
    // The title was not part of the change and must come back as it was.
    EXPECT_EQ(changed->title, "Lanterns without oil");
    expect_sent(only("PATCH", "scenes/scene-lanterns"), R"({"summary":"They burn on salt."})");

    // The scenes are named in the order wanted, and the reply is expected in that same order, so
    // at(1) is the harbour scene with sort_order 1.
    std::vector<api::scenes::SceneChange> const order{{"scene-three-coastlines", {.sort_order = 0}},
                                                      {"scene-harbour-arrival", {.sort_order = 1}}};
    auto reordered = wait(client->update_scenes(token, order));
    ASSERT_TRUE(reordered) << reordered.error().debug();
    ASSERT_EQ(reordered->size(), 2u);
    EXPECT_EQ(reordered->at(0).id, "scene-three-coastlines");
    EXPECT_EQ(reordered->at(1).sort_order, 1u);
    expect_sent(only("PATCH", "scenes/batch/update"),
                R"({"items":[{"id":"scene-three-coastlines","updates":{"sort_order":0}},)"
                R"({"id":"scene-harbour-arrival","updates":{"sort_order":1}}]})");
    EXPECT_TRUE(wait(client->update_scenes(token, {})));
    // The batch path has been called twice by now, so the latest request is picked out. An empty
    // list still goes to the service as an empty items array.
    EXPECT_EQ(service->requests_to("PATCH", "/api/v1/scenes/batch/update").back().body, R"({"items":[]})");

    // A change that sets nothing is sent too, with {} as its body, and succeeds.
    auto empty = wait(client->update_scene(token, "scene-unplaced", SceneUpdate{}));
    ASSERT_TRUE(empty) << empty.error().debug();
    EXPECT_EQ(only("PATCH", "scenes/scene-unplaced").body, "{}");

    auto deleted = wait(client->delete_scene(token, "scene-unplaced"));
    EXPECT_TRUE(deleted) << deleted.error().debug();
    // No value here stands for a request without a body.
    expect_sent(only("DELETE", "scenes/scene-unplaced"), std::nullopt);
    // Four at the start, one created and one deleted make four again.
    EXPECT_EQ(wait(client->scenes(token, "project-salt-road"))->size(), 4u);
}

TEST_F(SceneRequests, AnIdHoldingASlashAndRepliesThatDoNotRead)
{
    {
        // The guard covers the change to the library and ends with this block, before the client's
        // request goes out.
        auto guard = service->lock();
        // Copying an existing scene supplies the other required fields, so just the id differs.
        standin::Json scene = library().scenes.front();
        scene["id"] = "s/1";
        library().scenes.push_back(scene);
    }
    EXPECT_TRUE(wait(client->update_scene(token, "s/1", SceneUpdate{.title = "Moved"})));
    // The slash is sent as %2F, which keeps the id a single path segment. Left bare it would split
    // into two.
    EXPECT_EQ(only("PATCH", "scenes/s%2F1").body, R"({"title":"Moved"})");

    // The status is 200, so the failure comes from the body alone: it has `scenes` where `updated`
    // is required.
    script("PATCH", "scenes/batch/update", standin::Reply::json(200, R"({"scenes":[]})"));
    auto unread = wait(client->update_scenes(token, {}));
    ASSERT_FALSE(unread);
    EXPECT_EQ(unread.error().kind(), ApiError::Kind::Decode);
    EXPECT_EQ(unread.error().source(), "missing field `updated`");

    // 4294967296 is one more than a u32 holds, and one such scene fails the whole list.
    script("GET", "scenes", standin::Reply::json(200, R"({"scenes":[{"id":"s","project_id":"p","sort_order":4294967296,"updated_at":"2025-01-01T00:00:00Z"}]})"));
    EXPECT_EQ(wait(client->scenes(token, "project-salt-road")).error().kind(), ApiError::Kind::Decode);
}

}  // namespace
