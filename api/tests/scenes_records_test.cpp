/*
 * Checks how scene replies decode from JSON and how the bodies for creating, changing and
 * batch-updating scenes are written. Replies go through api::decode with status 200 and are judged
 * by the exact error message. Bodies go through to_json or batch_body and are compared as text,
 * where the point is whether an unset field is skipped or sent as null.
 */
#include <gtest/gtest.h>

#include "api/client.h"
#include "api/json/writer.h"
#include "api/tests/support.h"

// The scenes of the page outline and the bodies that create and change them.
namespace {

using api::testing_support::decode_error;

TEST(SceneRecords, ReadScenesWithTheirOptionalFields)
{
    struct Case {
        std::string scene;
        std::string error;
    };
    // An empty error means the scene decodes. The limits sit at the edge of 32 bits: 4294967295
    // reads, while 4294967296 and -1 are refused instead of wrapping round. Null is fine for
    // page_id, page_number, title and summary, but sort_order and updated_at must be there. The
    // last case gives the fields by position, so 2 is the page_number and 0 the sort_order.
    Case const cases[] = {
        {R"({"id":"s1","project_id":"p1","sort_order":0,"updated_at":"2024-01-02T03:04:05Z"})", ""},
        {R"({"id":"s1","project_id":"p1","page_id":null,"page_number":null,"sort_order":4294967295,"title":null,"summary":null,"updated_at":"2024-01-02T03:04:05Z"})",
         ""},
        {R"({"id":"s1","project_id":"p1","sort_order":-1,"updated_at":"2024-01-02T03:04:05Z"})",
         "invalid value: integer `-1`, expected u32"},
        {R"({"id":"s1","project_id":"p1","sort_order":4294967296,"updated_at":"2024-01-02T03:04:05Z"})",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"id":"s1","project_id":"p1","page_number":4294967296,"sort_order":0,"updated_at":"2024-01-02T03:04:05Z"})",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"id":"s1","project_id":"p1","sort_order":0})", "missing field `updated_at`"},
        {R"({"id":"s1","project_id":"p1","updated_at":"2024-01-02T03:04:05Z"})", "missing field `sort_order`"},
        {R"({"id":"s1","project_id":"p1","sort_order":null,"updated_at":"2024-01-02T03:04:05Z"})",
         "invalid type: null, expected u32"},
        {R"(["s1","p1","pg1",2,0,"T","S","2024-01-02T03:04:05Z"])", ""},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(decode_error(api::decode<api::scenes::SceneReply>(200, R"({"scene":)" + c.scene + "}")), c.error) << c.scene;
    }
    // The scene is taken out by value, so it outlives the temporary reply it came from.
    auto const bare =
        api::decode<api::scenes::SceneReply>(200, R"({"scene":{"id":"s1","project_id":"p1","title":null,"sort_order":3,"updated_at":"2024-01-02T03:04:05Z"}})")
            .value()
            .scene;
    EXPECT_EQ(bare.page_id, std::nullopt);
    EXPECT_EQ(bare.page_number, std::nullopt);
    EXPECT_EQ(bare.title, std::nullopt);
    EXPECT_EQ(bare.summary, std::nullopt);
    EXPECT_EQ(bare.sort_order, 3u);

    // A batch reply lists its scenes under `updated`, so a body shaped like the plain list does
    // not pass for one.
    EXPECT_EQ(decode_error(api::decode<api::scenes::UpdatedScenes>(200, R"({"scenes":[]})")), "missing field `updated`");
    // Several required fields are missing here, and the message names project_id.
    EXPECT_EQ(decode_error(api::decode<api::scenes::SceneList>(200, R"({"scenes":[{"id":"s1"}]})")),
              "missing field `project_id`");
}

TEST(SceneBodies, SkipOrWriteNullAsEachSays)
{
    using api::scenes::SceneUpdate;
    EXPECT_EQ(api::json::to_json(SceneUpdate{}).value(), "{}");
    EXPECT_EQ(api::json::to_json(SceneUpdate{.summary = "They meet."}).value(), R"({"summary":"They meet."})");
    // An empty string or 0 is still a set value and gets written, which keeps "make it empty"
    // apart from "leave it alone", the {} above.
    EXPECT_EQ(api::json::to_json(SceneUpdate{.title = "", .summary = "", .sort_order = 0}).value(),
              R"({"title":"","summary":"","sort_order":0})");

    // Unlike an update, a new scene names every field and writes null for those without a value.
    EXPECT_EQ(api::json::to_json(api::scenes::NewScene{.project_id = "p1", .sort_order = 2}).value(),
              R"({"project_id":"p1","page_id":null,"page_number":null,"sort_order":2,"title":null,"summary":null})");
    // Filled by position, so this also depends on the order of NewScene's members: 4294967295 is
    // the page_number and 1 the sort_order.
    EXPECT_EQ(api::json::to_json(api::scenes::NewScene{"p1", "pg1", 4294967295u, 1, "T", "S"}).value(),
              R"({"project_id":"p1","page_id":"pg1","page_number":4294967295,"sort_order":1,"title":"T","summary":"S"})");

    EXPECT_EQ(api::scenes::batch_body({}).value(), R"({"items":[]})");
    // The id s2 comes twice on purpose: changes are neither merged nor sorted, and three entries
    // give three items in the order given.
    std::vector<api::scenes::SceneChange> const changes{{"s2", {.sort_order = 5}}, {"s1", {.sort_order = 4}},
                                                        {"s2", {.title = "again"}}};
    EXPECT_EQ(api::scenes::batch_body(changes).value(),
              R"({"items":[{"id":"s2","updates":{"sort_order":5}},{"id":"s1","updates":{"sort_order":4}},)"
              R"({"id":"s2","updates":{"title":"again"}}]})");
}

}  // namespace
