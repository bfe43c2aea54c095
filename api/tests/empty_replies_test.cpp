#include <gtest/gtest.h>

#include "api/tests/standin_fixture.h"

// Requests whose caller expects nothing back take a 2xx without a body as done, whatever the
// status; a body, when there is one, must still read as the reply's record.
namespace {

using api::ApiError;
using api::testing_support::StandIn;
using api::testing_support::wait;

using EmptyReplies = StandIn;

TEST_F(EmptyReplies, ASuccessWithoutABodyIsDone)
{
    struct Operation {
        std::string method;
        std::string path;
        std::function<api::ApiCall<void>()> call;
        std::string readable;  // a body that reads as the record
    };
    // The delete_scene body repeats `id` and must still read, and the last-page reply may be an
    // empty array.
    Operation const operations[] = {
        {"DELETE", "projects/x", [&] { return client->delete_project(token, "x"); }, R"({"deleted":true})"},
        {"PATCH", "projects/x/last-page", [&] { return client->keep_last_page(token, "x", "pg"); }, "[]"},
        {"DELETE", "pages/x", [&] { return client->delete_page(token, "x"); }, "{}"},
        {"DELETE", "scenes/x", [&] { return client->delete_scene(token, "x"); }, R"({"id":"x","id":"x"})"},
        {"PUT", "projects/x/workspace/viewport", [&] { return client->save_canvas_viewport(token, "x", {1, 2, 3}); },
         R"({"viewport":{"x":1,"y":2,"zoom":3}})"},
    };
    struct Reply {
        std::uint16_t status;
        std::string body;  // "readable" for the operation's own readable body
        std::optional<ApiError::Kind> failure;
    };
    // An empty body passes under 204, 200 and 202 alike, but "null" is a body and fails as Decode.
    // The 404 and 301 rows are empty too, yet they are Rejected, so a missing body does not excuse
    // the status.
    Reply const replies[] = {
        {204, "", std::nullopt},
        {200, "", std::nullopt},
        {202, "", std::nullopt},
        {200, "readable", std::nullopt},
        {200, "not json", ApiError::Kind::Decode},
        {200, "null", ApiError::Kind::Decode},
        {200, "{} {}", ApiError::Kind::Decode},
        {404, "", ApiError::Kind::Rejected},
        {301, "", ApiError::Kind::Rejected},
    };
    for (auto const& operation : operations) {
        for (auto const& reply : replies) {
            SCOPED_TRACE(operation.path + " " + std::to_string(reply.status) + " " + reply.body);
            service->clear_records();
            script(operation.method, operation.path,
                   standin::Reply::json(reply.status, reply.body == "readable" ? operation.readable : reply.body));
            auto outcome = wait(operation.call());
            if (reply.failure) {
                ASSERT_FALSE(outcome);
                EXPECT_EQ(outcome.error().kind(), *reply.failure);
            } else {
                EXPECT_TRUE(outcome) << outcome.error().debug();
            }
            // This holds for the failing replies as well: neither a refusal nor an unreadable body
            // may make the client send the request again.
            EXPECT_EQ(service->requests().size(), 1u);
        }
    }
}

}  // namespace
