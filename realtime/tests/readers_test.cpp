// Reading envelopes, companion frames, open errors and service errors.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "realtime/link/envelope.h"
#include "realtime/link/open_error.h"
#include "realtime/vael/incoming.h"

namespace realtime {
namespace {

using link::Envelope;

// One text and what reading it must give. An unset `type` marks a row that must fail, and
// `operation_id` is then not looked at. An empty `error` asks for a failure without pinning its
// wording, as the three rows with trailing, cut-off or empty text do.
struct EnvelopeCase {
    std::string_view text;
    std::optional<std::string_view> type;  // none when the reading fails
    std::optional<std::string_view> operation_id;
    std::string_view error = {};
};

TEST(EnvelopeReading, ReadsTheFirstTypeAndTheFirstStringOperationIdAndSkipsTheRest)
{
    EnvelopeCase const cases[] = {
        {R"({"type":"connection_ack"})", "connection_ack", std::nullopt},
        {R"({"type":"connection_ack","operation_id":null,"extra":[1,{"a":2}]})", "connection_ack", std::nullopt},
        {R"({"operation_id":null,"type":"token","operation_id":"op_2"})", "token", "op_2"},
        {R"({"operation_id":"op_1","operation_id":"op_2","type":"token"})", "token", "op_1"},
        {R"({"type":"first","type":"second"})", "first", std::nullopt},
        {R"({"ty\u0070e":"esc\"aped"} )", "esc\"aped", std::nullopt},
        {R"({"nested":{"type":"inner"},"type":"outer"})", "outer", std::nullopt},
        {R"([{"type":"token"}])", std::nullopt, std::nullopt, "invalid type: sequence, expected an event"},
        {R"("token")", std::nullopt, std::nullopt, "invalid type: string \"token\", expected an event"},
        {R"({"type":5})", std::nullopt, std::nullopt, "invalid type: integer `5`, expected a string"},
        {R"({"type":"token","operation_id":7})", std::nullopt, std::nullopt, "invalid type: integer `7`, expected a string"},
        {R"({"operation_id":"op_1"})", std::nullopt, std::nullopt, "missing field `type`"},
        {R"({"type":"token"} x)", std::nullopt, std::nullopt},
        {R"({"type":"token","skipped":[1,)", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (auto const& c : cases) {
        auto envelope = link::read_envelope(c.text);
        if (!c.type) {
            // An ASSERT, because the next check takes the error out of the result and needs a
            // failed one. It also ends the test, so rows after a wrong one are not tried.
            ASSERT_FALSE(envelope) << c.text;
            if (!c.error.empty()) {
                EXPECT_EQ(envelope.error().message, c.error) << c.text;
            }
            continue;
        }
        ASSERT_TRUE(envelope) << c.text << ": " << envelope.error().message;
        EXPECT_EQ(envelope->type, *c.type) << c.text;
        // The expected view is turned into an owned string to match the envelope's optional. An
        // unset expectation demands an absent id, so an empty string in its place would fail.
        EXPECT_EQ(envelope->operation_id, c.operation_id ? std::optional<std::string>(*c.operation_id) : std::nullopt)
            << c.text;
    }
}

TEST(EnvelopeReading, RefusesNestingBeyondTheLimit)
{
    // The brackets balance and the object is closed, so depth is the one reason to refuse this
    // text. With the object around them the 200 arrays make 201 levels. The exact limit is not
    // pinned here.
    std::string deep = R"({"type":"token","skip":)" + std::string(200, '[') + std::string(200, ']') + "}";
    EXPECT_FALSE(link::read_envelope(deep));
}

TEST(ServiceErrorReading, ReadsTheRecordAndRefusesWhatIsMissingOrMistyped)
{
    auto error = link::read_service_error(R"({"type":"error","operation_id":"op","code":"result_pending","message":"Later."})");
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, (ServiceError{"result_pending", "Later.", std::nullopt}));
    // A null `request_id` reads the same as a missing one.
    EXPECT_EQ(link::read_service_error(R"({"code":"c","message":"m","request_id":null})")->request_id, std::nullopt);
    EXPECT_EQ(link::read_service_error(R"({"code":"c","message":"m","request_id":"req_1"})")->request_id, "req_1");
    EXPECT_EQ(link::read_service_error(R"({"message":"m"})").error().message, "missing field `code`");
    EXPECT_FALSE(link::read_service_error(R"({"code":"c","message":5})"));
    // A repeated `code` is refused, unlike a repeated `type` in an envelope, where the first one
    // stands.
    EXPECT_FALSE(link::read_service_error(R"({"code":"c","code":"d","message":"m"})"));
    // The values in field order inside an array do not pass for a record.
    EXPECT_FALSE(link::read_service_error(R"(["c","m"])"));
}

TEST(IncomingReading, ReadsTheFourCompanionFrames)
{
    // The type comes last, so the reader has to pick the kind of frame whatever the key order. The
    // null claim and the missing events must both come out empty.
    auto accepted = vael::read_incoming(
        R"({"vael_protocol_version":2,"run":{"id":"r","state":"waiting_action","revision":3},"claim":null,"type":"vael2_accepted"})");
    ASSERT_TRUE(accepted) << accepted.error().message;
    auto const& record = std::get<vael::Accepted>(*accepted);
    EXPECT_EQ(record.run.state, vael::RunState::WaitingAction);
    EXPECT_TRUE(record.events.empty());
    EXPECT_FALSE(record.claim);

    // This run has no revision and still reads.
    auto claimed = vael::read_incoming(
        R"({"type":"vael2_accepted","vael_protocol_version":2,"run":{"id":"r","state":"running"},"claim":{"action":{"kind":"edit"},"token":"t"}})");
    ASSERT_TRUE(claimed);
    EXPECT_EQ(std::get<vael::Accepted>(*claimed).claim->token, "t");

    // The run, each event and the claimed action are handed on as the bytes that came, spaces,
    // key order and number tokens included, not written out again.
    std::string_view const event = R"({"sequence":4, "run_id":"r","kind":"state","payload":{"x":1.50,"a":null}})";
    std::string_view const action = R"({"kind":"edit","id":"a\u00e9"})";
    // The joined text is a temporary that is gone after this statement, so what the checks below
    // read must not point into it.
    auto events = vael::read_incoming(R"({"type":"vael2_accepted","vael_protocol_version":2,"run":{"state":"running","id":"r"},"events":[)" +
                                      std::string(event) + R"(],"claim":{"action":)" + std::string(action) +
                                      R"(,"token":"t"}})");
    ASSERT_TRUE(events) << events.error().message;
    auto const& kept = std::get<vael::Accepted>(*events);
    EXPECT_EQ(kept.run.json, R"({"state":"running","id":"r"})");
    // An ASSERT, since the lines below index the first event.
    ASSERT_EQ(kept.events.size(), 1u);
    EXPECT_EQ(kept.events[0].json, event);
    EXPECT_EQ(kept.events[0].sequence, 4u);
    EXPECT_EQ(kept.claim->action, action);

    auto cancel = vael::read_incoming(R"({"type":"vael2_cancel_requested","vael_protocol_version":3,"operation_id":"r"})");
    ASSERT_TRUE(cancel);
    EXPECT_EQ(vael::protocol_version(*cancel), 3u) << "another version reads; the connection refuses it";

    // Each row spoils a different thing, such as a missing run, an unknown type or state, a
    // negative version, or text after the object. A null `events` is refused here, although the
    // accepted frame above could leave the key out.
    std::string_view const unreadable[] = {
        R"({"type":"vael2_events","vael_protocol_version":2,"run":{"id":"r","state":"running"},"events":null})",
        R"({"type":"vael2_accepted","vael_protocol_version":2})",
        R"({"type":"vael2_error","vael_protocol_version":2,"message":"m"})",
        R"({"type":"vael2_error","vael_protocol_version":2,"code":"c","message":5})",
        R"({"type":"vael2_paused","vael_protocol_version":2})",
        R"({"type":"vael2_cancel_requested","vael_protocol_version":-1})",
        R"({"type":"vael2_events","vael_protocol_version":2,"run":{"id":"r","state":"sleeping"}})",
        R"({"type":"vael2_events","vael_protocol_version":2,"run":{"id":"r","state":"running"},"events":[{"sequence":1}]})",
        R"({"type":"vael2_cancel_requested","vael_protocol_version":2} [])",
    };
    for (auto text : unreadable) {
        EXPECT_FALSE(vael::read_incoming(text)) << text;
    }
}

TEST(OpenErrorText, NamesEachFailureAndItsCause)
{
    using link::OpenError;
    // 429 has a standard reason phrase and 299 has none, so the second check covers the fallback
    // text.
    EXPECT_EQ(OpenError::declined(429).text(), "the service refused the handshake (HTTP 429 Too Many Requests)");
    EXPECT_EQ(OpenError::declined(299).text(), "the service refused the handshake (HTTP 299 <unknown status code>)");
    EXPECT_EQ(OpenError::incomplete("the application subprotocol").text(),
              "the service answered the handshake without the application subprotocol");
    // Three layers are joined with ": ", outermost first: the missing grant, the unreadable
    // response, then the decoding message. The timeout below has no cause and so ends without a
    // colon.
    auto no_grant = OpenError::no_grant(api::ApiError::decode(api::DecodeError{"missing field `grant`"}));
    EXPECT_EQ(no_grant.to_error().chain_text(),
              "no grant was issued: Orlith sent a response this version cannot read: missing field `grant`");
    EXPECT_EQ(OpenError::timed_out().to_error().chain_text(), "the connection did not open in time");
}

}  // namespace
}  // namespace realtime
