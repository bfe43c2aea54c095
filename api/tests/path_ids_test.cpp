// Every call that puts an id into its path refuses an id that cannot stand as one segment: the
// endpoint builder skips "." and "..", and leaves "" a bare slash, so the request would reach the
// path above (deleting page ".." would send DELETE to the page list).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "api/chat_sessions.h"
#include "api/tests/standin_fixture.h"
#include "api/vael/memory.h"
#include "api/vael/replies.h"
#include "api/writing_record.h"

namespace {

using api::ApiError;
using api::testing_support::StandIn;
using api::testing_support::wait;

using PathIds = StandIn;

// Tries each listed call with each of the three ids. The table is kept by hand, so a new client
// call that takes an id into its path is covered only once it has a row here.
TEST_F(PathIds, AnIdThatCannotStandAsAPathSegmentFailsEveryCallUnsent)
{
    // The calls return results with different value types. Keeping just the error, copied out of
    // the temporary result, lets them all share one signature; an empty optional means the call
    // succeeded.
    auto const failed = [](auto const& result) -> std::optional<ApiError> {
        return result ? std::nullopt : std::optional<ApiError>(result.error());
    };
    struct Call {
        // Names the call in the failure messages, since all rows run through the same checks.
        std::string what;
        std::function<std::optional<ApiError>(std::string const& id)> run;
    };
    // The rows capture the fixture and the helper above by reference, so they must not outlive
    // this test. Where a call takes a second id, that one is fixed: "update card" varies the id
    // after "p1", "download export" the one before "e1".
    Call const calls[] = {
        {"page content", [&](std::string const& id) { return failed(wait(client->page_content(token, id))); }},
        {"rename page", [&](std::string const& id) { return failed(wait(client->rename_page(token, id, "T"))); }},
        {"delete page", [&](std::string const& id) { return failed(wait(client->delete_page(token, id))); }},
        {"save page", [&](std::string const& id) { return failed(wait(client->save_page_content(token, id, "p1", "{}", 1, std::nullopt))); }},
        {"keep last page", [&](std::string const& id) { return failed(wait(client->keep_last_page(token, id, "page-1"))); }},
        {"rename project", [&](std::string const& id) { return failed(wait(client->rename_project(token, id, "T"))); }},
        {"duplicate project", [&](std::string const& id) { return failed(wait(client->duplicate_project(token, id))); }},
        {"pin project", [&](std::string const& id) { return failed(wait(client->toggle_pin(token, id))); }},
        {"delete project", [&](std::string const& id) { return failed(wait(client->delete_project(token, id))); }},
        {"update scene", [&](std::string const& id) { return failed(wait(client->update_scene(token, id, {}))); }},
        {"delete scene", [&](std::string const& id) { return failed(wait(client->delete_scene(token, id))); }},
        {"canvas cards", [&](std::string const& id) { return failed(wait(client->canvas_cards(token, id))); }},
        {"update card", [&](std::string const& id) { return failed(wait(client->update_card(token, "p1", id, {}))); }},
        {"correct memory", [&](std::string const& id) { return failed(wait(client->correct_vael_memory(token, id, "c", 1, ""))); }},
        {"forget memory", [&](std::string const& id) { return failed(wait(client->forget_vael_memory(token, id, 1))); }},
        {"dismiss utterance", [&](std::string const& id) { return failed(wait(client->dismiss_vael_utterance(token, id))); }},
        {"start import", [&](std::string const& id) { return failed(wait(client->start_import(token, id))); }},
        {"cancel import", [&](std::string const& id) { return failed(wait(client->cancel_import(token, id))); }},
        {"read import", [&](std::string const& id) { return failed(wait(client->document_import(token, id))); }},
        {"read export", [&](std::string const& id) { return failed(wait(client->document_export(token, "p1", id))); }},
        {"download export", [&](std::string const& id) { return failed(wait(client->download_export(token, id, "e1"))); }},
        {"voice seed", [&](std::string const& id) { return failed(wait(client->voice_seed(token, id))); }},
        {"share link", [&](std::string const& id) { return failed(wait(client->create_share_link(token, id))); }},
        {"chat session", [&](std::string const& id) { return failed(wait(client->chat_session(token, id, std::nullopt))); }},
        {"writing record", [&](std::string const& id) { return failed(wait(client->writing_record(token, id, std::nullopt))); }},
    };
    // The empty string and the two dot segments are the whole set of refused ids tried here.
    for (std::string const id : {"", ".", ".."}) {
        for (auto const& call : calls) {
            // Cleared before each call, so that a request found afterwards belongs to this call
            // and not to an earlier row.
            service->clear_records();
            auto const failure = call.run(id);
            // This check and the next end the test on failure, because the lines after them
            // dereference the error and its transport part.
            ASSERT_TRUE(failure) << call.what << " with id \"" << id << "\"";
            ASSERT_EQ(failure->kind(), ApiError::Kind::Transport) << call.what << " with id \"" << id << "\"";
            // Transport alone would also fit a connection that failed. Builder shows that the
            // request was refused while it was being put together.
            EXPECT_EQ(failure->transport_error()->kind, api::HttpError::Kind::Builder) << call.what << " with id \"" << id << "\"";
            // The streamed text is evaluated only when the check fails, and then there is at least
            // one request, so front() is not called on an empty list.
            EXPECT_TRUE(service->requests().empty()) << call.what << " with id \"" << id << "\" sent "
                                                     << service->requests().front().target;
        }
    }
    // An id of the usual kind, dots and spaces inside it, still goes out as one segment.
    service->clear_records();
    // The result is ignored because only the target matters, so no page with this id has to exist.
    // Two dots within a longer id are not a dot segment and stay as they are, while the space
    // becomes %20.
    wait(client->delete_page(token, "a..b c"));
    ASSERT_EQ(service->requests().size(), 1u);
    EXPECT_EQ(service->requests().front().target, "/api/v1/pages/a..b%20c");
}

}  // namespace
