// The writing record's two calls against the stand-in over HTTPS, each reply scripted: what the
// service receives, and how each kind of reply and failure comes back.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "api/tests/standin_fixture.h"

namespace {

using api::ApiError;
using api::testing_support::StandIn;
using api::testing_support::wait;
using namespace api::writing_record;
using namespace std::chrono;

using WritingRecordRequests = StandIn;

// Scripts a reply for each call, makes the call through the client, then compares both the request
// the service recorded and the result handed back. This text is a small valid record for the whole
// project, used as it stands or with one field changed. The fixture is StandIn under another name,
// so the tests share its client, token, and its script() and only() helpers. Records are cleared
// wherever a later check must not see earlier requests.
std::string const record_reply = nlohmann::ordered_json{
    {"project", {{"id", "p 1"}, {"title", "The Salt Road"}, {"current_saved_word_count", 900}}},
    {"scope", {{"kind", "project"}, {"current_saved_word_count", 900}, {"page", nullptr}}},
    {"measurement",
     {{"basis", "entry_flow"}, {"timezone", "UTC"}, {"coverage_gap_status", "not_tracked"}, {"from", "2024-03-01"},
      {"to", "2024-04-01"}, {"snapshot_at", "2024-03-05T10:00:00+02:00"}, {"earliest_available_day", nullptr}}},
    {"summary", {{"typed_words", 1}, {"pasted_words", 0}, {"active_seconds", 60}, {"ai_entered_words", 0}, {"accepted_ai_operations", 0}}},
    {"daily", nlohmann::ordered_json::array()},
    {"ai_by_feature", nlohmann::ordered_json::array()},
    {"ai_by_model", nlohmann::ordered_json::array()},
    {"model_coverage", {{"recorded_operations", 0}, {"unrecorded_operations", 0}}},
}.dump();

TEST_F(WritingRecordRequests, TheRecordAsAskedAndAPagesRequestAnsweredForTheProject)
{
    // In the path the blank of the id becomes %20, while in the query below the blank of "page 2"
    // becomes a plus sign.
    script("GET", "provenance/projects/p%201", standin::Reply::json(200, record_reply));
    auto record = wait(client->writing_record(token, "p 1", "page 2"));
    ASSERT_TRUE(record) << record.error().debug();
    // A page was asked for, but the reply's scope has none. The result follows the reply, so a
    // caller can tell that it got the project's record.
    EXPECT_EQ(record->page, std::nullopt);
    auto const sent = only("GET", "provenance/projects/p%201");
    EXPECT_EQ(sent.query, "page_id=page+2");
    expect_sent(sent, std::nullopt);

    // The same path is requested again, so the first request has to go before only() looks for the
    // second.
    service->clear_records();
    script("GET", "provenance/projects/p%201", standin::Reply::json(200, record_reply));
    ASSERT_TRUE(wait(client->writing_record(token, "p 1", std::nullopt)));
    // Without a page there is no query at all, not an empty page_id.
    EXPECT_EQ(only("GET", "provenance/projects/p%201").query, std::nullopt);

    // A broken rule has no place appended: it is the record's, not the text's.
    auto page_kind = nlohmann::ordered_json::parse(record_reply);
    // The scope now claims to be a page while its page is still null: valid JSON with the right
    // types, but a contradiction between two fields.
    page_kind["scope"]["kind"] = "page";
    script("GET", "provenance/projects/p1", standin::Reply::json(200, page_kind.dump()));
    auto broken = wait(client->writing_record(token, "p1", std::nullopt));
    ASSERT_FALSE(broken);
    // The reply had status 200, yet a broken rule counts as a decoding failure, just as unreadable
    // text does.
    EXPECT_EQ(broken.error().kind(), ApiError::Kind::Decode);
    EXPECT_EQ(broken.error().debug().find(" at line "), std::string::npos) << broken.error().debug();
    EXPECT_NE(broken.error().debug().find("the writing record breaks its rules: the scope does not match its page"), std::string::npos)
        << broken.error().debug();
}

TEST_F(WritingRecordRequests, ReceiptsAskForTheRecordsWindowAndFilters)
{
    // The snapshot time goes back to the service as the very text it sent, with its +02:00 offset
    // and no conversion to UTC. The two days are the window's from and to.
    Measurement const measurement{"2024-03-05T10:00:00+02:00", {}, Day(year(2024), March, day(1)), Day(year(2024), April, day(1)), std::nullopt};
    struct Case {
        std::optional<std::string_view> cursor;
        std::optional<std::string_view> page;
        std::optional<ModelFilter> model;
        std::string_view query;
    };
    // In as_of the plus sign has to be written %2B, since a bare plus in a query reads as a blank.
    // The filter for receipts without a recorded model sends an empty model_key, while no filter
    // leaves the key out, so the two stay distinct. The limit is 50 in all three cases.
    Case const cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, "from=2024-03-01&to=2024-04-01&as_of=2024-03-05T10%3A00%3A00%2B02%3A00&limit=50"},
        {"c 2", "page-2", model_filter::Model{"model a"},
         "from=2024-03-01&to=2024-04-01&as_of=2024-03-05T10%3A00%3A00%2B02%3A00&limit=50&cursor=c+2&page_id=page-2&model_key=model+a"},
        {std::nullopt, std::nullopt, model_filter::NotRecorded{},
         "from=2024-03-01&to=2024-04-01&as_of=2024-03-05T10%3A00%3A00%2B02%3A00&limit=50&model_key="},
    };
    for (auto const& c : cases) {
        // All cases use the same path, so each starts without the requests of the one before.
        service->clear_records();
        script("GET", "provenance/projects/p1/events", standin::Reply::json(200, R"({"events": [], "next_cursor": null})"));
        auto page = wait(client->writing_receipts(token, "p1", measurement, c.cursor, c.page, c.model));
        ASSERT_TRUE(page) << page.error().debug();
        auto const sent = only("GET", "provenance/projects/p1/events");
        EXPECT_EQ(sent.query, c.query);
        expect_sent(sent, std::nullopt);
    }
}

TEST_F(WritingRecordRequests, FailuresComeBackAsTheirKindAndAnUnusableIdIsNeverSent)
{
    struct Case {
        char const* what;
        standin::Script script;
        ApiError::Kind kind;
    };
    // A refusal with an HTTP status is Rejected, a connection that ends without a reply is
    // Transport, and a 200 reply that is not JSON is Decode.
    Case const cases[] = {
        {"a 5xx", standin::Script::respond(standin::Reply::refusal(503, "maintenance", "Back soon.")), ApiError::Kind::Rejected},
        {"a dropped connection", standin::Script::drop(), ApiError::Kind::Transport},
        {"a page of markup", standin::Script::respond(standin::Reply::json(200, "<html>Welcome</html>")), ApiError::Kind::Decode},
    };
    Measurement const measurement{"2024-03-05T10:00:00Z", {}, Day(year(2024), March, day(1)), Day(year(2024), April, day(1)), std::nullopt};
    for (auto const& c : cases) {
        // Both calls get the same script, so one case covers the record and its receipts.
        script("GET", "provenance/projects/p1", c.script);
        script("GET", "provenance/projects/p1/events", c.script);
        auto record = wait(client->writing_record(token, "p1", std::nullopt));
        auto page = wait(client->writing_receipts(token, "p1", measurement, std::nullopt, std::nullopt, std::nullopt));
        ASSERT_FALSE(record) << c.what;
        ASSERT_FALSE(page) << c.what;
        EXPECT_EQ(record.error().kind(), c.kind) << c.what;
        EXPECT_EQ(page.error().kind(), c.kind) << c.what;
    }
    // From here on the requests are counted, and those of the failure cases would spoil the count.
    service->clear_records();
    // None of these can be a path segment: an empty one leaves a gap, and URL rules drop "." and
    // let ".." remove the segment before it. The request would then reach another address than the
    // one meant, so both calls have to fail beforehand.
    for (std::string_view id : {"", ".", ".."}) {
        EXPECT_FALSE(wait(client->writing_record(token, std::string(id), std::nullopt))) << id;
        EXPECT_FALSE(wait(client->writing_receipts(token, std::string(id), measurement, std::nullopt, std::nullopt, std::nullopt))) << id;
    }
    EXPECT_TRUE(service->requests_to("GET", "/api/v1/provenance/projects").empty());
    // This is where the receipts request for the id "." would arrive once the dot is dropped from
    // the path.
    EXPECT_TRUE(service->requests_to("GET", "/api/v1/provenance/projects/events").empty());
}

}  // namespace
