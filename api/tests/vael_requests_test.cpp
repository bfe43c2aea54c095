// The companion's REST requests over HTTPS against the stand-in: each request's exact bytes, the
// client's claim and receipt exchange, an action the service carries out itself, a refused claim
// followed by the action's record, and the ways a reply can fail.
#include <gtest/gtest.h>

#include "api/tests/standin_fixture.h"
#include "api/vael/replies.h"
#include "testing/log/test_log.h"
#include "testing/service/companion_area.h"

namespace {

using api::testing_support::StandIn;
using api::testing_support::wait;
using namespace api::vael;

class VaelRequests : public StandIn {
protected:
    void SetUp() override
    {
        StandIn::SetUp();
        // Held to the end of set-up, so the whole seed is in place before a request can see it.
        auto guard = service->lock();
        auto& area = companion();
        area.conversations["c1"] = run::Conversation{ConversationId{{"c1"}}, "Novel talk", false, 2,
                                                      standin::CompanionArea::when(), standin::CompanionArea::when()};
        // The run waits on an action from the start; the history test reads this same state back.
        area.add_run("run_1", "c1", run::RunState::waiting_action);
        area.messages.push_back(run::Message{1, "m1", RunId{"run_1"}, run::Role::assistant, "Shall I?",
                                             standin::CompanionArea::when()});
        // Executor::client makes this the action that the tests claim and report on. Its command
        // carries an argument, WriteText, which the claim's reply must bring back intact.
        area.add_action("act_write", "run_1", 1,
                        command::Command::of(command::WriteText{"p1", command::Placement::end, std::nullopt, "Hello"}),
                        run::Executor::client);
        // A bare command has no argument. With Executor::application, one execute request both
        // runs it and returns the receipt, with no claim token between.
        area.add_action("act_rename", "run_1", 2, command::Command::bare(command::Kind::rename_page),
                        run::Executor::application);
        // What follows the client's receipt: the companion's next words and the run's end.
        area.follow_ups["act_write"] = {
            run::TextDelta{3, "Done.", std::nullopt},
            run::StateChange{run::RunState::succeeded, std::nullopt, std::nullopt, std::nullopt},
        };
    }

    // Gives direct access to the service's own state, not a copy. The callers here hold
    // service->lock() while they use the reference.
    standin::CompanionArea& companion() { return service->area<standin::CompanionArea>(); }
};

TEST_F(VaelRequests, AClaimedActionIsReceiptedAndTheSavedReceiptCarriesTheNextEvents)
{
    auto const claim = wait(client->claim_vael_action(token, ActionId{"act_write"}));
    ASSERT_TRUE(claim) << claim.error().debug();
    expect_sent(only("POST", "vael/actions/act_write/execute"), "{}");
    EXPECT_EQ(claim->action.id.text, "act_write");
    EXPECT_EQ(claim->action.state, run::ActionState::executing);
    // get_if gives null when the command holds another kind of argument, so the pointer is
    // asserted before it is read.
    auto const* write = std::get_if<command::WriteText>(&claim->action.command.argument);
    ASSERT_TRUE(write);
    EXPECT_EQ(write->text, "Hello");

    run::ActionResult result{run::Stage::saved, "Wrote the text at the end of the page."};
    result.page_id = "p1";
    // The members left as nullopt here are absent from the expected JSON below, whereas the empty
    // targets list is still written as [].
    result.context = context::Context{"/projects/pr1/page/1", context::Host::desktop, "pr1", std::nullopt,
                                      std::nullopt, {}, std::nullopt};
    // The token travels beside the receipt in the body, not inside it, so the receipt can be
    // compared later with the one the service keeps.
    ReceiptBody const body{claim->token, run::Receipt{claim->action.id, run::Outcome::succeeded, result}};
    auto const saved = wait(client->post_vael_receipt(token, claim->action.id, body));
    ASSERT_TRUE(saved) << saved.error().debug();
    // The comparison is of exact bytes, so member order counts: page_id comes after context in the
    // result although it was assigned first above.
    expect_sent(only("POST", "vael/actions/act_write/receipt"),
                R"({"token":")" + claim->token +
                    R"(","receipt":{"action_id":"act_write","outcome":"succeeded","result":{"stage":"saved","summary":"Wrote the text at the end of the page.","context":{"route":"/projects/pr1/page/1","host":"desktop","project_id":"pr1","targets":[]},"page_id":"p1"}}})");
    EXPECT_EQ(saved->receipt, body.receipt);
    ASSERT_TRUE(saved->run);
    EXPECT_EQ(saved->run->id.text, "run_1");
    // Three events come back: the receipt just posted, then the two follow-ups seeded for
    // act_write, the text "Done." and the change to succeeded.
    ASSERT_EQ(saved->events.size(), 3u);
    // std::get throws if an event holds another kind of body, so these lines check the order of
    // the events as well as their contents.
    EXPECT_EQ(std::get<run::Receipt>(saved->events[0].body), body.receipt);
    EXPECT_EQ(std::get<run::TextDelta>(saved->events[1].body).text, "Done.");
    EXPECT_EQ(std::get<run::StateChange>(saved->events[2].body).state, run::RunState::succeeded);
    EXPECT_LT(saved->events[1].sequence, saved->events[2].sequence);

    // The record now carries the receipt; the claim and the receipt's token left no log line.
    auto const kept = wait(client->vael_action_record(token, ActionId{"act_write"}));
    ASSERT_TRUE(kept) << kept.error().debug();
    EXPECT_EQ(kept->action.state, run::ActionState::succeeded);
    EXPECT_EQ(kept->receipt, body.receipt);
    EXPECT_TRUE(test_log::no_secret_logged({claim->token}));
}

TEST_F(VaelRequests, AClaimRefusedAsTakenLeadsToTheActionsRecord)
{
    {
        auto guard = service->lock();
        // Claims the action inside the service, so it is already taken when the client asks. The
        // block ends the lock before the request goes out.
        ASSERT_TRUE(companion().claim("act_write"));
    }
    auto const claim = wait(client->claim_vael_action(token, ActionId{"act_write"}));
    ASSERT_FALSE(claim);
    // Asserted before the status is read through it, so a failure that is not a rejection ends the
    // test here.
    ASSERT_TRUE(claim.error().rejection());
    EXPECT_EQ(claim.error().rejection()->status, 409);

    auto const kept = wait(client->vael_action_record(token, ActionId{"act_write"}));
    ASSERT_TRUE(kept) << kept.error().debug();
    // nullopt expects a request without a body, unlike the claim, which sends an empty object.
    expect_sent(only("GET", "vael/actions/act_write"), std::nullopt);
    // The record shows the claim made inside the service: the action is executing, and it has no
    // receipt until one is accepted.
    EXPECT_EQ(kept->action.state, run::ActionState::executing);
    EXPECT_FALSE(kept->receipt);

    // A receipt with another token is the service's to refuse.
    auto const stray = wait(client->post_vael_receipt(
        token, ActionId{"act_write"},
        ReceiptBody{"not-the-claim", run::Receipt{ActionId{"act_write"}, run::Outcome::failed, run::ActionResult::nothing("No.")}}));
    ASSERT_FALSE(stray);
    EXPECT_EQ(stray.error().rejection()->status, 409);
}

TEST_F(VaelRequests, AnApplicationActionIsExecutedByTheService)
{
    {
        auto guard = service->lock();
        // Prepares the result that the service will report for act_rename; the reply's receipt
        // must carry its renamed value.
        run::ActionResult renamed{run::Stage::saved, "Renamed the page."};
        renamed.renamed = run::Renamed::page;
        companion().service_results["act_rename"] = renamed;
    }
    auto const saved = wait(client->execute_vael_action(token, ActionId{"act_rename"}));
    ASSERT_TRUE(saved) << saved.error().debug();
    // The path and body have the same form as a claim's. What differs is the reply: this method
    // reads a saved receipt, where claim_vael_action reads an action and a token.
    expect_sent(only("POST", "vael/actions/act_rename/execute"), "{}");
    EXPECT_EQ(saved->receipt.outcome, run::Outcome::succeeded);
    EXPECT_EQ(saved->receipt.result.renamed, run::Renamed::page);
    // No follow-ups were seeded for act_rename, so the receipt is the only event.
    ASSERT_EQ(saved->events.size(), 1u);
    EXPECT_EQ(std::get<run::Receipt>(saved->events[0].body).action_id.text, "act_rename");
}

TEST_F(VaelRequests, ConversationsChatsAndUtterances)
{
    auto const history = wait(client->vael_history(token, ConversationId{{"c1"}}));
    ASSERT_TRUE(history) << history.error().debug();
    expect_sent(only("GET", "vael/conversations/c1"), std::nullopt);
    EXPECT_EQ(history->conversation.title, "Novel talk");
    ASSERT_EQ(history->messages.size(), 1u);
    ASSERT_EQ(history->runs.size(), 1u);
    EXPECT_EQ(history->runs[0].state, run::RunState::waiting_action);

    // The client chooses the conversation's id and sends it, and the service must answer with that
    // same id.
    auto const id = ConversationId::create();
    auto const created = wait(client->create_vael_conversation(token, NewConversation{id, "Chapter one"}));
    ASSERT_TRUE(created) << created.error().debug();
    expect_sent(only("POST", "vael/conversations"), R"({"id":")" + id.text + R"(","title":"Chapter one"})");
    EXPECT_EQ(created->id, id);

    {
        auto guard = service->lock();
        companion().chats["run_1"] = RunChat{"chat_9", "pr1", api::json::JsonText{R"({"session":{"id":"chat_9"},"messages":[]})"}};
        // The space in this id is deliberate: it makes the path below need percent-encoding.
        companion().utterances = {"utt 1"};
    }
    auto const chat = wait(client->continue_vael_in_chat(token, RunId{"run_1"}, ""));
    ASSERT_TRUE(chat) << chat.error().debug();
    // An empty project id is sent as an empty string, not left out.
    expect_sent(only("POST", "vael/runs/run_1/chat"), R"({"project_id":""})");
    EXPECT_EQ(chat->session_id, "chat_9");
    ASSERT_TRUE(chat->chat);

    auto const dismissed = wait(client->dismiss_vael_utterance(token, "utt 1"));
    ASSERT_TRUE(dismissed) << dismissed.error().debug();
    // The space is byte 0x20, so "utt 1" must arrive as utt%201. This check takes the full path,
    // with its /api/v1 prefix.
    EXPECT_EQ(service->requests_to("DELETE", "/api/v1/vael/utterances/utt%201").size(), 1u);
    // Answered with an empty object it is dismissed too; with an empty 200 body it is unreadable.
    script("DELETE", "vael/utterances/u2", standin::Reply::json(200, "{}"));
    EXPECT_TRUE(wait(client->dismiss_vael_utterance(token, "u2")));
    script("DELETE", "vael/utterances/u3", standin::Reply::json(200, ""));
    auto const empty = wait(client->dismiss_vael_utterance(token, "u3"));
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().kind(), api::ApiError::Kind::Decode);
}

TEST_F(VaelRequests, RefusalsDropsDelaysAndUnreadableReplies)
{
    ActionId const action{"act_write"};
    // Without a token the service answers 401, even though the action exists.
    EXPECT_EQ(wait(client->claim_vael_action("", action)).error().rejection()->status, 401);
    EXPECT_EQ(wait(client->vael_action_record(token, ActionId{"nope"})).error().rejection()->status, 404);

    std::string const path = "vael/actions/act_write";
    script("GET", path, standin::Reply::refusal(503, "unavailable", "Try later."));
    EXPECT_EQ(wait(client->vael_action_record(token, action)).error().rejection()->status, 503);
    script("GET", path, standin::Script::drop());
    // A dropped connection yields no status at all, so the error is of kind Transport and not a
    // rejection.
    EXPECT_EQ(wait(client->vael_action_record(token, action)).error().kind(), api::ApiError::Kind::Transport);
    script("GET", path, standin::Script::respond(standin::Reply::json(200, R"({"receipt":null})"), std::chrono::milliseconds(200)));
    auto const late = wait(client->vael_action_record(token, action));
    ASSERT_FALSE(late);
    // The delayed reply is still read, so the error concerns its contents. Column 16 is the
    // closing brace of {"receipt":null}: only there is it certain that action is missing.
    EXPECT_EQ(late.error().decode_error()->message, "missing field `action` at line 1 column 16");
    // An event of a kind this version does not know makes the whole saved receipt unreadable.
    script("POST", path + "/execute",
           standin::Reply::json(200, R"({"action_id":"a","outcome":"succeeded","result":{"stage":"none","summary":""},)"
                                     R"("events":[{"sequence":1,"run_id":"r","kind":"progress","payload":{}}]})"));
    auto const unreadable = wait(client->execute_vael_action(token, action));
    ASSERT_FALSE(unreadable);
    // Column 146 is the brace that closes the event, not the place of "progress": the kind is
    // judged once the whole event object has been read.
    EXPECT_EQ(unreadable.error().decode_error()->message,
              "unknown variant `progress`, expected one of `message`, `action`, `receipt`, `artifact`, `state`, `text` at line 1 column 146");
}

TEST_F(VaelRequests, TheClaimTokenNeverReachesTheLog)
{
    auto const claim = wait(client->claim_vael_action(token, ActionId{"act_write"}));
    ASSERT_TRUE(claim) << claim.error().debug();
    ReceiptBody const body{claim->token, run::Receipt{claim->action.id, run::Outcome::failed,
                                                      run::ActionResult::nothing("No.", "no_match")}};
    // Refused, unreachable, then saved: none of the three logs the token.
    script("POST", "vael/actions/act_write/receipt", standin::Reply::refusal(500, "internal", "Broke."));
    EXPECT_FALSE(wait(client->post_vael_receipt(token, claim->action.id, body)));
    // A second client on the same http object, aimed at port 1 of the local machine, where the
    // request is expected to fail before any service answers.
    auto const nowhere = api::Client::create(*http, *api::Url::parse("https://127.0.0.1:1/api/v1")).value();
    EXPECT_FALSE(wait(nowhere.post_vael_receipt(token, claim->action.id, body)));
    // The same token still works, since the scripted refusal stood in for the service's own
    // handling and applied to one request only.
    EXPECT_TRUE(wait(client->post_vael_receipt(token, claim->action.id, body)));
    EXPECT_TRUE(test_log::no_secret_logged({claim->token}));
}

}  // namespace
