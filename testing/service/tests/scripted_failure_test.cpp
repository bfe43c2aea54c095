// Scripted failures and held requests.

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "testing/service/scripted_failure.h"
#include "testing/service/tests/plain_http.h"

namespace standin {
namespace {

// A script is one line of a method, a path and an outcome, which is a status, "drop", "garbage" or
// "hold".
TEST(ScriptedFailure, ReadsTheKindsAndRefusesAnythingElse)
{
    auto const status = parse_scripted_failure("POST /api/v1/auth/email-lookup 503");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->method, "POST");
    EXPECT_EQ(status->path, "/api/v1/auth/email-lookup");
    EXPECT_EQ(status->script.kind, Script::Kind::Respond);
    EXPECT_EQ(status->script.reply.status, 503);
    EXPECT_EQ(parse_scripted_failure("GET /api/v1/projects drop")->script.kind, Script::Kind::Drop);
    auto const garbage = parse_scripted_failure("GET /api/v1/projects garbage");
    ASSERT_TRUE(garbage);
    // Garbage comes with status 200, so a client cannot tell this failure by the status.
    EXPECT_EQ(garbage->script.reply.status, 200);
    auto const held = parse_scripted_failure("POST /api/v1/projects/{}/document-imports hold");
    ASSERT_TRUE(held);
    // The "{}" is kept in the path as written; it is matched against a real segment only when a
    // request comes.
    EXPECT_EQ(held->path, "/api/v1/projects/{}/document-imports");
    EXPECT_EQ(held->script.kind, Script::Kind::Hold);
    // In turn these lack everything, lack an outcome, have a path without its slash, name a status
    // below and one above what is taken, have a letter in the status, have a word too many, and
    // lack the method.
    for (char const* wrong : {"", "GET /x", "GET x 503", "GET /x 404", "GET /x 600", "GET /x 50x", "GET /x 503 extra", " /x 503"}) {
        EXPECT_FALSE(parse_scripted_failure(wrong)) << '"' << wrong << '"';
    }
}

// A held request waits with its connection open, other requests answered meanwhile, and its route
// answers it once released; the script matches a path by its "{}" segment and holds only once.
TEST(ScriptedFailure, AHeldRequestIsAnsweredByItsRouteOnceReleased)
{
    auto service = Service::start();
    auto const origin = service->http_origin();
    auto const port = static_cast<std::uint16_t>(std::stoi(origin.substr(origin.rfind(':') + 1)));
    // The handler sends back the segment that "{}" matched, so a reply shows which request it
    // belongs to.
    service->route("GET", "/held/{}/thing", [](Exchange const& exchange) {
        return Reply::json(200, nlohmann::json{{"id", exchange.params[0]}}.dump());
    });
    service->script("GET", "/held/{}/thing", Script::hold());

    // The exchange blocks until its reply is read, so it runs on a thread of its own while this
    // one goes on.
    auto waiting = std::async(std::launch::async, [port] { return testing_http::exchange(port, "GET", "/held/a%20b/thing"); });
    // The wait shows that no answer comes, and also gives this request time to arrive first. The
    // hold works once, so if the next request overtook it, that one would be held instead.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    auto const meanwhile = testing_http::exchange(port, "GET", "/held/c/thing");
    EXPECT_EQ(meanwhile.status, 200);
    EXPECT_EQ(meanwhile.json().value("id", ""), "c");
    EXPECT_EQ(testing_http::exchange(port, "GET", "/held/c/other").status, 404);
    // A wait of zero only looks: the first request is still held after the others were answered.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);

    service->release_held();
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    auto const answered = waiting.get();
    EXPECT_EQ(answered.status, 200);
    // The "a%20b" of the request comes back as "a b", so the route itself answered, with the
    // segment decoded.
    EXPECT_EQ(answered.json().value("id", ""), "a b");
}

}  // namespace
}  // namespace standin
