/*
 * Sends requests over plain HTTP to a running service and checks the status that comes back, with
 * tables of cases that mostly break one rule at a time. The fixture turns the service's origin
 * into a port and adds the API prefix to the target. It also reads the project's count of accepted
 * operations, which shows whether a report left a trace. In both tests a well-formed request is
 * accepted too, so the refusals can be put down to what was broken.
 */
#include <gtest/gtest.h>

#include "testing/service/json_replies.h"
#include "testing/service/service.h"
#include "testing/service/tests/plain_http.h"

// What the provenance area refuses of requests the product's client never makes: reports and
// listings that break their form are refused whole and record nothing.
namespace {

using standin::Json;
using standin::testing_http::exchange;

class ProvenanceAreaTest : public ::testing::Test {
protected:
    std::uint16_t port() const
    {
        std::string const origin = service->http_origin();
        return static_cast<std::uint16_t>(std::stoi(origin.substr(origin.rfind(':') + 1)));
    }

    // Leaves the token at exchange's default, so these requests are signed in; the signed-out case
    // calls exchange itself.
    standin::testing_http::Answer call(std::string const& method, std::string const& target, std::string const& body = {})
    {
        return exchange(port(), method, "/api/v1/" + target, body);
    }

    // Asks the service over HTTP for the project's summary, so the count is the one a client would
    // see.
    std::uint64_t operations()
    {
        return call("GET", "provenance/projects/project-salt-road").json()["summary"]["accepted_ai_operations"].get<std::uint64_t>();
    }

    // GoogleTest builds a new fixture for each test, so a report recorded in one does not count in
    // another.
    std::unique_ptr<standin::Service> service = standin::Service::start();
};

TEST_F(ProvenanceAreaTest, AReportThatBreaksItsFormIsRefusedAndRecordsNothing)
{
    // The one well-formed report. The cases below are mostly copies of it with one field changed
    // or removed.
    Json const report{{"project_id", "project-salt-road"}, {"page_id", "page-salt-road-1"}, {"proposal_id", "insert_1"},
                      {"proposal_kind", "editor_insert"},  {"change_kind", "rewrite"},      {"proposed_word_count", 4},
                      {"replaced_word_count", 0}};
    struct Case {
        char const* what;
        std::string body;
        int status;
    };
    // Works on a copy and returns its text, so a value keeps its JSON type: the text "4" goes out
    // in quotes and is refused, where the number 4 would pass.
    auto with = [&](char const* key, Json value) {
        Json changed = report;
        changed[key] = std::move(value);
        return changed.dump();
    };
    auto without = [&](char const* key) {
        Json changed = report;
        changed.erase(key);
        return changed.dump();
    };
    // A report that breaks its form gets 400. One that is well formed but names a project that
    // does not exist, or a page that is not the project's, gets 404.
    Case const cases[] = {
        {"not JSON", "{\"project_id\": ", 400},
        {"an array", "[]", 400},
        {"no page", without("page_id"), 400},
        {"no word count", without("proposed_word_count"), 400},
        {"a negative count", with("proposed_word_count", -4), 400},
        {"a fraction", with("replaced_word_count", 1.5), 400},
        {"a count as text", with("proposed_word_count", "4"), 400},
        {"a kind outside the two", with("proposal_kind", "EDITOR_INSERT"), 400},
        {"a model that is no string", with("model_key", 7), 400},
        {"an empty id", with("proposal_id", ""), 400},
        {"an unknown project", with("project_id", "project-none"), 404},
        {"a page of another project", with("page_id", "page-letters-january"), 404},
    };
    // The project may already have operations, so the count is compared with this one and not with
    // zero.
    std::uint64_t const before = operations();
    for (auto const& c : cases) {
        EXPECT_EQ(call("POST", "provenance/events", c.body).status, c.status) << c.what;
    }
    EXPECT_EQ(operations(), before);
    // The unchanged report has to pass and raise the count by one; otherwise the refusals above
    // could come from a fault in the report they share.
    auto const recorded = call("POST", "provenance/events", report.dump());
    EXPECT_EQ(recorded.status, 200);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(recorded.json(), (Json{{"recorded", true}}));
    EXPECT_EQ(operations(), before + 1);
}

TEST_F(ProvenanceAreaTest, AListingNeedsItsWindowSnapshotAndABoundedLimit)
{
    // The colons of the time are written as %3A, as this goes into the request line as it stands.
    std::string const good = "from=2024-03-14&to=2025-03-15&as_of=2025-03-14T09%3A00%3A00Z";
    struct Case {
        std::string query;
        int status;
    };
    // The limit is tried at its edge, 100 passing and 101 not, and with 0, with a letter after the
    // digit and left out. The other refusals have a month of one digit, a snapshot that is no
    // time, and a window without its start.
    Case const cases[] = {
        {good + "&limit=50", 200},
        {good + "&limit=100", 200},
        {good, 400},
        {good + "&limit=0", 400},
        {good + "&limit=101", 400},
        {good + "&limit=5x", 400},
        {"from=2024-3-14&to=2025-03-15&as_of=2025-03-14T09%3A00%3A00Z&limit=50", 400},
        {"from=2024-03-14&to=2025-03-15&as_of=yesterday&limit=50", 400},
        {"to=2025-03-15&as_of=2025-03-14T09%3A00%3A00Z&limit=50", 400},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(call("GET", "provenance/projects/project-salt-road/events?" + c.query).status, c.status) << c.query;
    }
    EXPECT_EQ(call("GET", "provenance/projects/project-none/events?" + good + "&limit=50").status, 404);
    EXPECT_EQ(call("GET", "provenance/projects/project-salt-road").status, 200);
    // The empty token makes exchange leave out the Authorization header. The empty body is passed
    // only to reach that argument.
    EXPECT_EQ(exchange(port(), "GET", "/api/v1/provenance/projects/project-salt-road", {}, "").status, 401) << "signed out";
}

}  // namespace
