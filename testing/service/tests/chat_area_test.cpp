#include <gtest/gtest.h>

#include "testing/service/demo.h"
#include "testing/service/realtime_features.h"
#include "testing/service/service.h"
#include "testing/service/tests/plain_http.h"

// The chat area as the client meets it over HTTP: sessions and their files, and the decisions on
// the seeded answers' proposals.
namespace {

using standin::Json;
using standin::testing_http::exchange;

class ChatAreaTest : public ::testing::Test {
protected:
    // A null `body` sends no body at all, while `Json::object()` sends "{}"; the tests use both.
    // `target` is the part after "/api/v1/" and may carry a query.
    standin::testing_http::Answer call(std::string const& method, std::string const& target, Json const& body = nullptr)
    {
        std::string const origin = service->http_origin();
        // Searched from the end, because the scheme has a colon of its own before the one in front
        // of the port.
        auto const port = static_cast<std::uint16_t>(std::stoi(origin.substr(origin.rfind(':') + 1)));
        return exchange(port, method, "/api/v1/" + target, body.is_null() ? std::string() : body.dump());
    }

    // Takes no lock: a caller that reads or changes records through the reference must hold
    // `service->lock()` for as long as it uses them.
    standin::Library& library() { return standin::demo::library_of(*service); }

    // Returns a copy made under the lock, so the text can be compared or sent after the lock is
    // released. The page must exist, as the result of `content` is dereferenced unchecked.
    std::string page_text(std::string const& id)
    {
        auto guard = service->lock();
        return library().content(id)->text;
    }

    // The session must exist and have at least one message. The copy is a snapshot that later
    // requests do not change.
    Json last_message(std::string const& session)
    {
        auto guard = service->lock();
        return library().chat(session)->messages.back();
    }

    // The idempotency key is built from the proposal and the action, so the same decision sent
    // twice carries the same key, while accepting and dismissing one proposal carry different
    // keys.
    static Json decision(std::string const& proposal, std::string const& action)
    {
        return Json{{"project_id", "project-salt-road"}, {"proposal_id", proposal}, {"idempotency_key", "proposal:" + proposal + ":" + action}};
    }

    std::unique_ptr<standin::Service> service = standin::Service::start();
};

TEST_F(ChatAreaTest, SessionsAreListedOpenedCreatedAndRenamed)
{
    auto listed = call("GET", "chat/sessions?project_id=project-salt-road&limit=50");
    ASSERT_EQ(listed.status, 200) << listed.body;
    ASSERT_EQ(listed.json().size(), 2u);
    EXPECT_EQ(listed.json()[0]["id"], "chat-salt-road-2") << "the latest change first";
    EXPECT_EQ(listed.json()[0].size(), 6u);

    // A limit keeps the end of the conversation, oldest first: 3 messages end with message-11 at
    // index 2.
    auto opened = call("GET", "chat/sessions/chat-salt-road-2?limit=3");
    ASSERT_EQ(opened.status, 200);
    ASSERT_EQ(opened.json()["messages"].size(), 3u);
    EXPECT_EQ(opened.json()["messages"][2]["id"], "message-11") << "the latest messages";
    // With a `message_id` the window ends at that message instead: a limit of 2 at message-5 gives
    // message-4 and message-5.
    auto around = call("GET", "chat/sessions/chat-salt-road-2?limit=2&message_id=message-5");
    ASSERT_EQ(around.status, 200);
    EXPECT_EQ(around.json()["messages"][0]["id"], "message-4");
    EXPECT_EQ(around.json()["messages"][1]["id"], "message-5");

    auto created = call("POST", "chat/sessions",
                        Json{{"project_id", "project-letters"}, {"title", "Asked"},
                             {"messages", Json::array({Json{{"role", "user"}, {"content", "Why March?"}},
                                                       Json{{"role", "assistant"}, {"content", "Because of the thaw."}}})}});
    ASSERT_EQ(created.status, 201) << created.body;
    std::string const id = created.json()["id"];
    EXPECT_EQ(created.json()["title"], "Asked");
    auto seeded = call("GET", "chat/sessions/" + id + "?limit=200").json()["messages"];
    ASSERT_EQ(seeded.size(), 2u);
    EXPECT_EQ(seeded[1]["role"], "assistant");
    EXPECT_EQ(seeded[1]["meta_json"], nullptr);
    auto bare = call("POST", "chat/sessions", Json{{"project_id", "project-letters"}});
    EXPECT_EQ(bare.json()["title"], "");
    // A client may name the id of a new session, but one already in use is a conflict and does not
    // overwrite the session.
    EXPECT_EQ(call("POST", "chat/sessions", Json{{"id", id}, {"project_id", "project-letters"}}).status, 409);

    auto renamed = call("PATCH", "chat/sessions/" + id, Json{{"title", "Renamed"}});
    EXPECT_EQ(renamed.json()["title"], "Renamed");
    EXPECT_EQ(renamed.json()["archived"], false);
    EXPECT_EQ(call("PATCH", "chat/sessions/" + id, Json{{"archived", true}}).json()["archived"], true);
    // A patch with no fields is accepted and leaves the title as it was.
    EXPECT_EQ(call("PATCH", "chat/sessions/" + id, Json::object()).json()["title"], "Renamed");

    struct Case {
        std::string method;
        std::string target;
        Json body;
        int status;
    };
    // A missing field is 400, an unknown project, session or message 404, and a wrong type or role
    // 422. A null `archived` counts as 400, not as a field left out.
    Case const refused[] = {
        {"GET", "chat/sessions?limit=50", nullptr, 400},
        {"GET", "chat/sessions?project_id=no-such&limit=50", nullptr, 404},
        {"GET", "chat/sessions/no-such?limit=200", nullptr, 404},
        {"GET", "chat/sessions/chat-salt-road-2?limit=200&message_id=no-such", nullptr, 404},
        {"POST", "chat/sessions", Json{{"title", "No project"}}, 400},
        {"POST", "chat/sessions", Json{{"project_id", "no-such"}}, 404},
        {"POST", "chat/sessions", Json{{"project_id", "project-letters"}, {"messages", Json::array({Json{{"role", "system"}, {"content", "x"}}})}}, 422},
        {"POST", "chat/sessions", Json{{"project_id", "project-letters"}, {"title", 3}}, 422},
        {"PATCH", "chat/sessions/no-such", Json{{"title", "x"}}, 404},
        {"PATCH", "chat/sessions/chat-salt-road-1", Json{{"archived", nullptr}}, 400},
    };
    for (auto const& each : refused) {
        EXPECT_EQ(call(each.method, each.target, each.body).status, each.status) << each.method << " " << each.target;
    }
    // Two of the refused creations name this project, so a session left behind by either would
    // raise the count.
    EXPECT_EQ(call("GET", "chat/sessions?project_id=project-letters&limit=50").json().size(), 2u);
}

TEST_F(ChatAreaTest, FilesAreListedAndReadAndASessionWithoutHasNone)
{
    auto listed = call("GET", "chat/sessions/chat-salt-road-1/files");
    ASSERT_EQ(listed.status, 200);
    EXPECT_EQ(listed.json(), Json::parse(R"([{"id":"file-seed-report","path":"research/salt-and-fire.md"}])"));
    auto read = call("GET", "chat/sessions/chat-salt-road-1/files/file-seed-report");
    ASSERT_EQ(read.status, 200);
    EXPECT_TRUE(read.json()["content"].get<std::string>().starts_with("# Salt and fire"));
    // Three different causes give 404: a seeded session without a file list, an unknown file in a
    // session that has one, and an unknown session. A session just created differs from the first:
    // it answers 200 with an empty list.
    EXPECT_EQ(call("GET", "chat/sessions/chat-salt-road-2/files").status, 404);
    EXPECT_EQ(call("GET", "chat/sessions/chat-salt-road-1/files/no-such").status, 404);
    EXPECT_EQ(call("GET", "chat/sessions/no-such/files").status, 404);
    auto const made = call("POST", "chat/sessions", Json{{"project_id", "project-salt-road"}});
    auto const fresh = call("GET", "chat/sessions/" + made.json()["id"].get<std::string>() + "/files");
    EXPECT_EQ(fresh.status, 200) << "a session made through the service lists its files from the start";
    EXPECT_EQ(fresh.json(), Json::array());
}

TEST_F(ChatAreaTest, AcceptingAReplacementChangesTheStoredPagesOnceAndIsKeptInItsChat)
{
    Json body = decision("proposal-seed-replace", "accept");
    // Tells the service which page the client has open; the answer then carries that page's id and
    // new content next to the list of changed pages.
    body["active_page_number"] = 1;
    auto accepted = call("POST", "proposals/project-replace/accept", body);
    ASSERT_EQ(accepted.status, 200) << accepted.body;
    EXPECT_EQ(accepted.json()["applied_page_ids"], Json::array({"page-salt-road-1"}));
    EXPECT_EQ(accepted.json()["active_page_id"], "page-salt-road-1");
    EXPECT_EQ(accepted.json()["active_page_content"]["revision"], 2);
    EXPECT_NE(page_text("page-salt-road-1").find("tar and mackerel"), std::string::npos);
    EXPECT_EQ(page_text("page-salt-road-1").find("herring"), std::string::npos);
    EXPECT_EQ(last_message("chat-salt-road-2")["meta_json"]["client_event"],
              (Json{{"type", "proposal_resolution"}, {"proposal_id", "proposal-seed-replace"}, {"proposal_kind", "project_replace"},
                    {"status", "accepted"}}));
    // Kept to show that the repeated request adds no second message to the chat.
    auto const kept = last_message("chat-salt-road-2");

    // The same key again: the same answer, and nothing changes twice.
    auto again = call("POST", "proposals/project-replace/accept", body);
    EXPECT_EQ(again.status, 200);
    // Comparing the whole body covers the revision too: it still says 2, so the replacement did
    // not run again.
    EXPECT_EQ(again.body, accepted.body);
    EXPECT_EQ(last_message("chat-salt-road-2"), kept);
    // Dismissing has another key than accepting, so this is a new decision on a settled proposal
    // and not a repeat.
    EXPECT_EQ(call("POST", "proposals/dismiss", decision("proposal-seed-replace", "dismiss")).json()["error"]["code"], "proposal_conflict");
}

TEST_F(ChatAreaTest, DecisionsTheProposalCannotTakeAreRefused)
{
    {
        // The block ends the guard before the first call. The handler needs the same lock on
        // another thread, where the mutex being recursive does not help, so holding it here would
        // leave the call waiting.
        auto guard = service->lock();
        auto& text = library().content("page-salt-road-3")->text;
        // 11 is the length of "Tide tables". The seeded page must contain these words, since
        // `replace` throws when `find` comes back with npos.
        text.replace(text.find("Tide tables"), 11, "Herring and herring tables");
    }
    Json changed = decision("proposal-seed-replace", "accept");
    changed["active_page_number"] = 1;
    // The edit was made on page 3, while accepting the untouched proposal applies to page 1 alone;
    // a change there is still enough to refuse the whole replacement.
    auto refused = call("POST", "proposals/project-replace/accept", changed);
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.json()["error"]["code"], "page_changed");

    // Has to come before the table, whose first case expects this card to be dismissed already.
    auto dismissed = call("POST", "proposals/dismiss", decision("proposal-seed-card", "dismiss"));
    ASSERT_EQ(dismissed.status, 200) << dismissed.body;
    EXPECT_EQ(last_message("chat-salt-road-1")["meta_json"]["client_event"]["status"], "dismissed");
    struct Case {
        std::string path;
        Json body;
        int status;
        std::string code;
    };
    Json other_project = decision("proposal-seed-edit", "dismiss");
    other_project["project_id"] = "project-letters";
    // The second case sends a replacement to the route for cards. The fourth names a proposal that
    // exists, but under another project, and gets the same answer as an unknown id. The last
    // leaves out the idempotency key.
    Case const cases[] = {
        {"proposals/canvas-card/accept", decision("proposal-seed-card", "accept"), 409, "proposal_already_dismissed"},
        {"proposals/canvas-card/accept", decision("proposal-seed-replace", "accept"), 409, "proposal_conflict"},
        {"proposals/dismiss", decision("no-such", "dismiss"), 404, "proposal_not_found"},
        {"proposals/dismiss", other_project, 404, "proposal_not_found"},
        {"proposals/dismiss", Json{{"project_id", "project-salt-road"}, {"proposal_id", "proposal-seed-edit"}}, 400, "invalid_request"},
    };
    for (auto const& each : cases) {
        auto answer = call("POST", each.path, each.body);
        EXPECT_EQ(answer.status, each.status) << each.body;
        EXPECT_EQ(answer.json()["error"]["code"], each.code) << each.body;
    }
}

TEST_F(ChatAreaTest, AcceptingACardPutsItOnTheCanvas)
{
    auto accepted = call("POST", "proposals/canvas-card/accept", decision("proposal-seed-card", "accept"));
    ASSERT_EQ(accepted.status, 200) << accepted.body;
    Json const card = accepted.json()["card"];
    EXPECT_EQ(card["title"], "Master Oren");
    EXPECT_EQ(card["card_type"], "character");
    EXPECT_EQ(card["body"], "<p>Master Oren appears on page 2.</p>");
    // Taken only after the call has returned, then held to the end of the test while the library
    // is read directly.
    auto guard = service->lock();
    EXPECT_EQ(library().canvases["project-salt-road"].cards.back(), card);
    EXPECT_EQ(library().proposals.at("proposal-seed-card").status, standin::IssuedProposal::Status::Accepted);
}

TEST_F(ChatAreaTest, AnEditTheAssistantProposedIsRecordedOnceWithTheSaveThatAppliesIt)
{
    standin::RealtimeFeatures features(*service);
    Json const request{{"type", "chat_request"}, {"operation_id", "chat_op-9"}, {"message", "Tighten page two"},
                       {"project_id", "project-salt-road"}, {"page_number", 2}, {"chat_session_id", "chat-salt-road-1"}};
    // Asks the feature code for its frames directly, with no socket. The proposals are in the
    // metadata of the last frame but one, so at least two frames are needed before indexing.
    auto const frames = features.stream(request.dump());
    ASSERT_GE(frames.size(), 2u);
    ASSERT_TRUE(Json::parse(frames[frames.size() - 2])["metadata"].contains("proposals")) << frames[frames.size() - 2];
    Json const proposal = Json::parse(frames[frames.size() - 2])["metadata"]["proposals"][0];
    ASSERT_EQ(proposal["page_id"], "page-salt-road-2");
    // What a save carries to show that it applies this proposal: its id, the hash and base
    // revision it was issued with, and the key of an accept.
    Json const proof{{"proposal_id", proposal["proposal_id"]}, {"payload_hash", proposal["payload_hash"]},
                     {"base_revision", proposal["base_revision"]},
                     {"idempotency_key", "proposal:" + proposal["proposal_id"].get<std::string>() + ":accept"}};
    // Saves the page's present text again, so what varies between saves is the proof and the
    // expected revision. A null `carried` leaves the `proposal` field out.
    auto save = [&](std::uint64_t revision, Json const& carried) {
        Json body{{"project_id", "project-salt-road"}, {"content", page_text("page-salt-road-2")}, {"expected_revision", revision}};
        if (!carried.is_null()) {
            body["proposal"] = carried;
        }
        return call("PUT", "pages/page-salt-road-2/content", body);
    };
    Json forged = proof;
    forged["payload_hash"] = "sha256:other";
    struct Case {
        Json proof;
        bool recorded;
    };
    // The order matters. The forged hash comes first and must leave the proposal open, so that the
    // true proof can be recorded next; the same proof again is not recorded twice, and a plain
    // save records nothing. The save itself succeeds with 200 in all four cases.
    Case const cases[] = {{forged, false}, {proof, true}, {proof, false}, {nullptr, false}};
    std::uint64_t revision = 1;
    for (auto const& each : cases) {
        // Every save moves the page on by one revision even though the text is the same, so the
        // four saves expect 1, 2, 3 and 4.
        auto saved = save(revision++, each.proof);
        ASSERT_EQ(saved.status, 200) << saved.body;
        EXPECT_EQ(saved.json()["proposal_recorded"], each.recorded) << each.proof;
    }
    EXPECT_EQ(last_message("chat-salt-road-1")["meta_json"]["client_event"]["proposal_id"], proposal["proposal_id"]);
    // The recorded save counts as the decision, so the proposal can no longer be dismissed.
    EXPECT_EQ(call("POST", "proposals/dismiss", decision(proposal["proposal_id"].get<std::string>(), "dismiss")).json()["error"]["code"], "proposal_conflict");
}

}  // namespace
