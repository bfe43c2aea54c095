// The chat's calls against the stand-in over HTTPS, each reply scripted: what the service
// receives, and how each kind of reply and failure comes back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "api/chat_files.h"
#include "api/chat_sessions.h"
#include "api/proposals.h"
#include "api/tests/standin_fixture.h"

namespace {

using api::ApiError;
using api::chat_sessions::SeedMessage;
using api::chat_sessions::SeedRole;
using api::testing_support::StandIn;
using api::testing_support::wait;

using ChatRequests = StandIn;

// The project id holds a space so that the same id also exercises query encoding. One timestamp
// uses Z and the other a numeric offset, and both must read.
constexpr std::string_view session_json =
    R"({"id":"c1","project_id":"p 1","title":"Harbour","archived":false,"created_at":"2025-03-04T05:06:07Z","updated_at":"2025-03-04T05:06:07+01:00"})";

// The argument is raw JSON for the whole array, brackets included, so an opened session without
// messages is written as "[]".
std::string with_messages(std::string_view messages) { return fmt::format(R"({{"session":{},"messages":{}}})", session_json, messages); }

// The adjacent literals join into one text. The card sits inside an outer object under "card", and
// accepting a proposal hands back the inner record, which is why the test reads card->id directly.
constexpr std::string_view card_reply =
    R"({"card":{"id":"k9","card_type":"character","title":"Mara","body":"<p>A pilot.</p>","position_x":0,"position_y":0,)"
    R"("width":240,"height":160,"z_index":0,"act_number":null,"attributes":{},"tags":[],"aliases":[],"color":null,"updated_at":"2025-03-04T05:06:07Z"}})";

// Each step scripts a reply, makes the call and then looks at the recorded request. The script has
// to come first, because the call is waited for before the next line runs.
TEST_F(ChatRequests, SessionsAsTheServiceReceivesThem)
{
    script("GET", "chat/sessions", standin::Reply::json(200, "[" + std::string(session_json) + "]"));
    auto listed = wait(client->chat_sessions(token, "p 1"));
    ASSERT_TRUE(listed) << listed.error().debug();
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->at(0).project_id, "p 1");
    auto const list = only("GET", "chat/sessions");
    // In a query a space is written as a plus sign, unlike the %20 used in paths below. The limit
    // of 50 is added by the client, as the call passes only the project.
    EXPECT_EQ(list.query, "project_id=p+1&limit=50");
    expect_sent(list, std::nullopt);

    // The id "c 1" becomes the single path segment c%201, and both the script and the lookup name
    // the path in that encoded form.
    script("GET", "chat/sessions/c%201", standin::Reply::json(200, with_messages(R"([{"id":"m1","role":"assistant","content":"Tide.","meta_json":{"ai_operation_id":"op-1"},"created_at":"2025-03-04T05:06:07Z"}])")));
    auto opened = wait(client->chat_session(token, "c 1", std::nullopt));
    ASSERT_TRUE(opened) << opened.error().debug();
    EXPECT_EQ(opened->messages.at(0).meta_json->ai_operation_id, "op-1");
    EXPECT_EQ(only("GET", "chat/sessions/c%201").query, "limit=200");

    script("GET", "chat/sessions/c1", standin::Reply::json(200, with_messages("[]")));
    // The optional message id is appended after the limit, so "m 7" gives
    // limit=200&message_id=m+7. With std::nullopt, as in the call before, the parameter is absent
    // altogether.
    ASSERT_TRUE(wait(client->chat_session(token, "c1", "m 7")));
    EXPECT_EQ(only("GET", "chat/sessions/c1").query, "limit=200&message_id=m+7");

    struct Create {
        std::vector<SeedMessage> seeds;
        std::optional<std::string_view> title;
        std::optional<std::string_view> id;
        // The exact text the service must receive, compared as text and not as parsed JSON.
        std::string_view body;
    };
    // A title of std::nullopt disappears from the body while an empty one is sent as "". The id is
    // the last argument of the call yet the first member of the body.
    Create const creations[] = {
        {{}, std::nullopt, std::nullopt, R"({"project_id":"p 1"})"},
        {{{SeedRole::user, "Why the tide?"}, {SeedRole::assistant, "The moon."}},
         "",
         std::nullopt,
         R"({"project_id":"p 1","title":"","messages":[{"role":"user","content":"Why the tide?"},{"role":"assistant","content":"The moon."}]})"},
        {{}, "Run", "c-new", R"({"id":"c-new","project_id":"p 1","title":"Run"})"},
    };
    for (auto const& c : creations) {
        // Requests pile up under the same method and path, so the records are emptied before each
        // round to leave only this creation to look at.
        service->clear_records();
        script("POST", "chat/sessions", standin::Reply::json(201, std::string(session_json)));
        auto created = wait(client->create_chat_session(token, "p 1", c.seeds, c.title, c.id));
        ASSERT_TRUE(created) << created.error().debug();
        // The reply names c1 in all rounds, even when the caller proposed c-new: the id comes from
        // the service's answer and not from the argument.
        EXPECT_EQ(created->id, "c1");
        expect_sent(only("POST", "chat/sessions"), c.body);
    }

    struct Rename {
        std::optional<std::string_view> title;
        std::optional<bool> archived;
        std::string_view body;
    };
    // With neither value set the call still goes out, with {} as its body, instead of being
    // skipped on the client's side.
    for (auto const& c : {Rename{"New", std::nullopt, R"({"title":"New"})"}, Rename{std::nullopt, std::nullopt, "{}"},
                          Rename{"New", true, R"({"title":"New","archived":true})"}}) {
        service->clear_records();
        script("PATCH", "chat/sessions/c1", standin::Reply::json(200, std::string(session_json)));
        ASSERT_TRUE(wait(client->rename_chat_session(token, "c1", c.title, c.archived)));
        expect_sent(only("PATCH", "chat/sessions/c1"), c.body);
    }
}

TEST_F(ChatRequests, FilesOfASession)
{
    // This entry has no size member and must still read, since the list's records hold only an id
    // and a path.
    script("GET", "chat/sessions/c1/files", standin::Reply::json(200, R"([{"id":"f 1","path":"plans/plan.md"}])"));
    auto files = wait(client->chat_files(token, "c1"));
    ASSERT_TRUE(files) << files.error().debug();
    EXPECT_EQ(files->at(0).path, "plans/plan.md");
    expect_sent(only("GET", "chat/sessions/c1/files"), std::nullopt);

    // The file's id is encoded on its own as the last segment, so "f 1" becomes f%201 while the
    // slashes between segments stay as they are.
    script("GET", "chat/sessions/c1/files/f%201", standin::Reply::json(200, R"({"id":"f 1","path":"plans/plan.md","content":"# Plan"})"));
    auto file = wait(client->chat_file(token, "c1", "f 1"));
    ASSERT_TRUE(file) << file.error().debug();
    EXPECT_EQ(file->content, "# Plan");
    expect_sent(only("GET", "chat/sessions/c1/files/f%201"), std::nullopt);

    script("GET", "chat/sessions/c1/files/f2", standin::Reply::refusal(404, "not_found", "No such file."));
    auto missing = wait(client->chat_file(token, "c1", "f2"));
    ASSERT_FALSE(missing);
    // The rejection can be read only for an answer the service really gave; the assertion before
    // it makes sure there is an error to ask.
    EXPECT_EQ(missing.error().rejection()->status, 404);
}

// The idempotency key is derived from the proposal and the decision, not drawn afresh for each
// call. A repeat therefore carries the same key, which lets a service recognise the second request
// as the first one again.
TEST_F(ChatRequests, DecisionsCarryTheirKeyAndRepeatIdentically)
{
    // The key is "proposal:", the proposal's id, then ":accept", so p-1 gives proposal:p-1:accept.
    // The page number is sent as a JSON number.
    auto const replace_body = R"({"project_id":"q-9","proposal_id":"p-1","idempotency_key":"proposal:p-1:accept","active_page_number":3})";
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Scripted inside the loop so that each of the two attempts has its own reply.
        script("POST", "proposals/project-replace/accept",
               standin::Reply::json(200, R"({"applied_page_ids":["pg1","pg3"],"active_page_id":"pg3","active_page_content":{"type":"doc"}})"));
        auto accepted = wait(client->accept_replace_proposal(token, "q-9", "p-1", 3));
        ASSERT_TRUE(accepted) << accepted.error().debug();
        EXPECT_EQ(accepted->applied_page_ids, (std::vector<std::string>{"pg1", "pg3"}));
        // The page's content is kept as the JSON text it came in, so it is compared as a string.
        EXPECT_EQ(accepted->active_page_content->text, R"({"type":"doc"})");
    }
    // The lookup takes the full path from the root, while script() is given the part after
    // /api/v1/.
    auto const replaces = service->requests_to("POST", "/api/v1/proposals/project-replace/accept");
    // Asserted, not merely expected, because the next lines index both entries.
    ASSERT_EQ(replaces.size(), 2u);
    expect_sent(replaces[0], replace_body);
    expect_sent(replaces[1], replace_body);

    script("POST", "proposals/dismiss", standin::Reply::json(200, "{}"));
    EXPECT_TRUE(wait(client->dismiss_proposal(token, "q-9", "p-1")));
    // The key ends in the decision, so dismissing p-1 never shares a key with accepting it.
    expect_sent(only("POST", "proposals/dismiss"), R"({"project_id":"q-9","proposal_id":"p-1","idempotency_key":"proposal:p-1:dismiss"})");

    // A failed acceptance may be sent again: the second attempt is the same request.
    script("POST", "proposals/canvas-card/accept", standin::Script::drop());
    // The connection is dropped without an answer, so the caller cannot tell whether the card was
    // made. That is the situation in which an identical second request matters.
    EXPECT_FALSE(wait(client->accept_card_proposal(token, "q-9", "a:b")));
    script("POST", "proposals/canvas-card/accept", standin::Reply::json(200, std::string(card_reply)));
    auto card = wait(client->accept_card_proposal(token, "q-9", "a:b"));
    ASSERT_TRUE(card) << card.error().debug();
    EXPECT_EQ(card->id, "k9");
    EXPECT_EQ(card->title, "Mara");
    auto const cards = service->requests_to("POST", "/api/v1/proposals/canvas-card/accept");
    // The dropped attempt was recorded too, hence two requests for one success. The colon in "a:b"
    // goes into the key unescaped.
    ASSERT_EQ(cards.size(), 2u);
    for (auto const& attempt : cards) {
        expect_sent(attempt, R"({"project_id":"q-9","proposal_id":"a:b","idempotency_key":"proposal:a:b:accept"})");
    }
}

// Runs nine calls through the same four failures, so that no call reports a kind of its own for
// the same trouble. The checks after the table cover what a refusal carries and replies that are
// valid JSON but the wrong record.
TEST_F(ChatRequests, RefusalsDropsAndRepliesThatDoNotRead)
{
    struct Case {
        std::string_view name;
        standin::Script script;
        ApiError::Kind kind;
    };
    // The kind follows how far the exchange got. A 503 is a complete answer and so Rejected;
    // markup under a 200 arrives whole but is no JSON, so Decode. The cut body promises 50 bytes
    // and delivers six, which is Transport although the status line was a 200.
    std::vector<Case> const cases{
        {"a 5xx", standin::Script::respond(standin::Reply::refusal(503, "maintenance", "Back soon.")), ApiError::Kind::Rejected},
        {"a dropped connection", standin::Script::drop(), ApiError::Kind::Transport},
        {"a page of markup", standin::Script::respond(standin::Reply::json(200, "<html>Welcome</html>")), ApiError::Kind::Decode},
        {"a cut body", standin::Script::raw_bytes("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n{\"id\":"), ApiError::Kind::Transport},
    };
    // Makes the nine calls in a fixed order, each with the case's script set for its own method
    // and path just before it, and returns what each one reported.
    auto kinds = [&](Case const& c) {
        std::vector<std::optional<ApiError::Kind>> seen;
        auto record = [&](auto const& result) {
            // A success is noted as std::nullopt, so a call that wrongly succeeds shows up as a
            // mismatch instead of shortening the list.
            seen.push_back(result ? std::nullopt : std::optional<ApiError::Kind>(result.error().kind()));
        };
        script("GET", "chat/sessions", c.script);
        record(wait(client->chat_sessions(token, "p1")));
        script("GET", "chat/sessions/c1", c.script);
        record(wait(client->chat_session(token, "c1", std::nullopt)));
        script("POST", "chat/sessions", c.script);
        record(wait(client->create_chat_session(token, "p1", {}, std::nullopt)));
        script("PATCH", "chat/sessions/c1", c.script);
        record(wait(client->rename_chat_session(token, "c1", "T", std::nullopt)));
        script("GET", "chat/sessions/c1/files", c.script);
        record(wait(client->chat_files(token, "c1")));
        script("GET", "chat/sessions/c1/files/f1", c.script);
        record(wait(client->chat_file(token, "c1", "f1")));
        script("POST", "proposals/project-replace/accept", c.script);
        record(wait(client->accept_replace_proposal(token, "p1", "r1", 1)));
        script("POST", "proposals/dismiss", c.script);
        record(wait(client->dismiss_proposal(token, "p1", "r1")));
        script("POST", "proposals/canvas-card/accept", c.script);
        record(wait(client->accept_card_proposal(token, "p1", "k1")));
        return seen;
    };
    for (auto const& c : cases) {
        // The nine must equal the number of record() calls in the lambda; a call added there
        // without raising it here makes all cases fail.
        EXPECT_EQ(kinds(c), std::vector<std::optional<ApiError::Kind>>(9, c.kind)) << c.name;
    }

    // A conflict comes back with the service's own words.
    script("POST", "proposals/dismiss", standin::Reply::refusal(409, "proposal_already_dismissed", "Already dismissed.", "req-7"));
    auto const conflict = wait(client->dismiss_proposal(token, "p1", "r1"));
    ASSERT_FALSE(conflict);
    // rejection() gives a pointer, so it is asserted before the lines that read through it.
    ASSERT_NE(conflict.error().rejection(), nullptr);
    EXPECT_EQ(conflict.error().rejection()->status, 409);
    EXPECT_EQ(conflict.error().rejection()->code, "proposal_already_dismissed");
    EXPECT_EQ(conflict.error().rejection()->message, "Already dismissed.");
    EXPECT_EQ(conflict.error().rejection()->request_id, "req-7");

    // Well-formed JSON without the "card" member is a Decode failure, not an empty card.
    script("POST", "proposals/canvas-card/accept", standin::Reply::json(200, R"({"cards":[]})"));
    EXPECT_EQ(wait(client->accept_card_proposal(token, "p1", "k1")).error().kind(), ApiError::Kind::Decode);
    // A repeated member refuses this reply as well, since an acceptance is read into a record. A
    // dismissal, tested next, is not read into one and lets repeats pass.
    script("POST", "proposals/project-replace/accept", standin::Reply::json(200, R"({"applied_page_ids":["a"],"applied_page_ids":[]})"));
    EXPECT_EQ(wait(client->accept_replace_proposal(token, "p1", "r1", 1)).error().kind(), ApiError::Kind::Decode);
}

// Only whether the body is one JSON value, or nothing, decides the outcome; its type and members
// do not matter.
TEST_F(ChatRequests, ADismissalIsDoneByAnyOneValueOrNoBody)
{
    struct Case {
        standin::Reply reply;
        bool done;
    };
    // The two failures are bodies that are not exactly one value: "{} {}" holds two, and "nul" is
    // a word broken off. Repeated keys pass, as no record is filled from them.
    Case const cases[] = {
        // The service did dismiss: an empty 2xx must not offer the writer a retry of what is done.
        {standin::Reply::empty(204), true},
        {standin::Reply::json(200, ""), true},
        {standin::Reply::json(200, "null"), true},
        {standin::Reply::json(200, "{}"), true},
        {standin::Reply::json(200, R"("done")"), true},
        {standin::Reply::json(200, "7"), true},
        {standin::Reply::json(200, R"({"a":1,"a":2})"), true},
        {standin::Reply::json(200, "{} {}"), false},
        {standin::Reply::json(200, "nul"), false},
    };
    for (auto const& c : cases) {
        script("POST", "proposals/dismiss", c.reply);
        auto const dismissed = wait(client->dismiss_proposal(token, "p1", "r1"));
        EXPECT_EQ(dismissed.has_value(), c.done) << c.reply.status << " " << c.reply.body;
        if (!dismissed) {
            EXPECT_EQ(dismissed.error().kind(), ApiError::Kind::Decode) << c.reply.body;
        }
    }
}

// An empty or dot segment would not name a session or file: joined to the path it vanishes or
// leaves a bare slash, and the request would address something else. The call has to fail before
// anything is sent.
TEST_F(ChatRequests, AnIdThatCannotStandAsAPathSegmentFailsTheCallUnsent)
{
    for (std::string_view const id : {"", ".", ".."}) {
        service->clear_records();
        std::vector<std::optional<ApiError>> failures;
        auto record = [&](auto const& result) { failures.push_back(result ? std::nullopt : std::optional<ApiError>(result.error())); };
        record(wait(client->chat_session(token, id, std::nullopt)));
        record(wait(client->rename_chat_session(token, id, "T", std::nullopt)));
        record(wait(client->chat_files(token, id)));
        record(wait(client->chat_file(token, id, "f1")));
        // The session id is good here, so this call checks the file's segment separately from the
        // session's.
        record(wait(client->chat_file(token, "c1", id)));
        for (auto const& failure : failures) {
            ASSERT_TRUE(failure) << "id \"" << id << "\"";
            ASSERT_EQ(failure->kind(), ApiError::Kind::Transport);
            // A request that could not be built is reported as a transport failure, with Builder
            // as the inner kind that sets it apart from a broken connection.
            EXPECT_EQ(failure->transport_error()->kind, api::HttpError::Kind::Builder);
        }
        // The streamed text is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(service->requests().empty()) << "id \"" << id << "\" sent " << service->requests().front().target;
    }
}

}  // namespace
