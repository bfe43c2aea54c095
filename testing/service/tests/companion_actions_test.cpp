/*
 * Drives the action routes over HTTP against a started service, then checks the choice of undo on
 * a bare area with no service around it. The fixture seeds one run with two actions, one for the
 * client and one for the application, and reads the area directly under the service's lock. The
 * route test is one long sequence: the claim yields the token the receipt needs, and the refusals
 * in between are compared with the state the claim left. Its steps cannot be reordered without
 * setting that state up again.
 */
#include <gtest/gtest.h>

#include "testing/service/companion_area.h"
#include "testing/service/service.h"
#include "testing/service/tests/plain_http.h"

// The companion's action routes as the application meets them: the claim made by the execute
// request, the service's own actions executed, the kept record, and the receipt that carries the
// claim. Every refused request gets the service's error envelope and changes nothing.
namespace {

using standin::testing_http::exchange;
namespace command = api::vael::command;
namespace run = api::vael::run;

// GoogleTest builds a new fixture for each test, so a test added here starts with its own service
// and untouched actions.
class CompanionActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The port is what follows the last colon; searching from the end passes over the colon of
        // the scheme. An origin ending in :8080 gives 8080, and one without a port would make stoi
        // throw.
        std::string const origin = service->http_origin();
        port = static_cast<std::uint16_t>(std::stoi(origin.substr(origin.rfind(':') + 1)));
        auto guard = service->lock();
        auto& area = service->area<standin::CompanionArea>();
        area.add_run("run-1", "conv-1", run::RunState::waiting_action);
        // The two actions carry the same bare command, so the executor decides what execute does:
        // the client's action is handed out with a token and stays executing, the application's is
        // carried out within the request.
        area.add_action("act-client", "run-1", 1, command::Command::bare(command::Kind::observe), run::Executor::client);
        area.add_action("act-service", "run-1", 2, command::Command::bare(command::Kind::observe), run::Executor::application);
    }

    // Takes no lock itself; whoever reads through it while the service runs holds service->lock(),
    // as kept() does.
    standin::CompanionArea& area() const { return service->area<standin::CompanionArea>(); }

    // What a refused request must leave as it was.
    struct Kept {
        std::map<std::string, run::Receipt> receipts;
        std::map<std::string, std::string> claims;
        // States are stored without their ids, in the order the area's actions iterate, so two
        // snapshots are matched by position.
        std::vector<run::ActionState> states;
        bool operator==(Kept const&) const = default;
    };
    Kept kept() const
    {
        // One guard spans the copies and the loop, so the snapshot shows a single moment; it is
        // released on return, before the next request goes out.
        auto guard = service->lock();
        Kept out{area().receipts, area().claims, {}};
        for (auto const& [id, action] : area().actions) {
            out.states.push_back(action.state);
        }
        return out;
    }

    static std::string receipt_body(std::string const& token, std::string const& action, std::string const& outcome = "succeeded")
    {
        // nlohmann turns a braced list into an object when every item is a pair that starts with a
        // string, which is why the nested braces here come out as objects and not arrays.
        return nlohmann::json{{"token", token},
                              {"receipt",
                               {{"action_id", action}, {"outcome", outcome}, {"result", {{"stage", "observed"}, {"summary", "Looked."}}}}}}
            .dump();
    }

    std::unique_ptr<standin::Service> service = standin::Service::start();
    std::uint16_t port = 0;
};

TEST_F(CompanionActions, TheClaimExecuteRecordAndReceiptAnswerAsTheServiceDoes)
{
    auto const actions = std::string("/api/v1/vael/actions/");
    // The client's action is claimed by its first execute request.
    auto const claimed = exchange(port, "POST", actions + "act-client/execute", "{}");
    ASSERT_EQ(claimed.status, 200) << claimed.body;
    auto const token = claimed.json().value("token", "");
    // The exact form matters further down too: the receipt missing its result spells this token by
    // hand.
    EXPECT_EQ(token, "claim-act-client-1");
    EXPECT_EQ(claimed.json()["action"]["id"], "act-client");
    EXPECT_EQ(claimed.json()["action"]["state"], "executing");

    auto const record = exchange(port, "GET", actions + "act-client");
    ASSERT_EQ(record.status, 200) << record.body;
    // Passes when the key is absent and when it is null; only a receipt with content fails.
    EXPECT_FALSE(record.json().contains("receipt") && !record.json()["receipt"].is_null()) << "claimed, not yet receipted";

    struct Case {
        char const* name;
        std::string method;
        std::string target;
        std::string body;
        // The sign-in sent with the request, not the claim's token, which travels in the body.
        // Empty stands for no sign-in.
        std::string token;
        int status;
        // Empty where only the status and the envelope are checked.
        std::string code;
    };
    Case const refused[] = {
        {"a second claim", "POST", actions + "act-client/execute", "{}", "token-1", 409, "action_claimed"},
        {"an execute body that is no object", "POST", actions + "act-client/execute", "[1]", "token-1", 400, ""},
        {"execute garbage", "POST", actions + "act-client/execute", "{\"", "token-1", 400, ""},
        {"an unknown action executed", "POST", actions + "act-none/execute", "{}", "token-1", 404, ""},
        {"an unknown action read", "GET", actions + "act-none", "", "token-1", 404, ""},
        {"a receipt without sign-in", "POST", actions + "act-client/receipt", receipt_body(token, "act-client"), "", 401, ""},
        {"a receipt of garbage", "POST", actions + "act-client/receipt", "\x01\xff{", "token-1", 400, ""},
        {"a receipt missing its result", "POST", actions + "act-client/receipt",
         R"({"token":"claim-act-client-1","receipt":{"action_id":"act-client","outcome":"succeeded"}})", "token-1", 400, ""},
        {"a receipt with an outcome unheard of", "POST", actions + "act-client/receipt", receipt_body(token, "act-client", "maybe"),
         "token-1", 400, ""},
        {"a receipt with another claim", "POST", actions + "act-client/receipt", receipt_body("claim-forged", "act-client"), "token-1",
         409, "claim_mismatch"},
        {"a receipt naming another action", "POST", actions + "act-client/receipt", receipt_body(token, "act-service"), "token-1",
         400, ""},
        {"a receipt of an unclaimed action", "POST", actions + "act-service/receipt", receipt_body(token, "act-service"), "token-1",
         409, "claim_mismatch"},
        {"a receipt of an unknown action", "POST", actions + "act-none/receipt", receipt_body(token, "act-none"), "token-1", 404, ""},
    };
    // Taken after the claim, since the claim itself changes the area. One snapshot serves all the
    // cases, so if a refusal does change something, the later cases fail as well and the first
    // name reported is the cause.
    auto const before = kept();
    for (auto const& c : refused) {
        auto const answer = exchange(port, c.method, c.target, c.body, c.token);
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
        auto const error = answer.json();
        EXPECT_TRUE(error.is_object() && error.contains("error")) << c.name << ": the service's envelope: " << answer.body;
        // EXPECT_TRUE lets the loop go on, so the shape is tested again: indexing a const json by
        // a missing key is undefined.
        if (!c.code.empty() && error.is_object() && error.contains("error")) {
            EXPECT_EQ(error["error"].value("code", ""), c.code) << c.name;
        }
        EXPECT_EQ(kept(), before) << c.name << " changed nothing";
    }

    // The claim's receipt is saved once, answered with the event that follows it.
    auto const saved = exchange(port, "POST", actions + "act-client/receipt", receipt_body(token, "act-client"));
    ASSERT_EQ(saved.status, 200) << saved.body;
    EXPECT_EQ(saved.json()["outcome"], "succeeded");
    EXPECT_EQ(saved.json()["result"]["summary"], "Looked.");
    ASSERT_TRUE(saved.json()["events"].is_array() && !saved.json()["events"].empty()) << saved.body;
    EXPECT_EQ(saved.json()["events"][0]["sequence"], 1);
    // The token is still the right one, so the refusal rests on the saved receipt. The different
    // outcome would show in the read below if this receipt had replaced the first.
    auto const again = exchange(port, "POST", actions + "act-client/receipt", receipt_body(token, "act-client", "failed"));
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(again.json()["error"].value("code", ""), "receipt_saved");
    auto const read = exchange(port, "GET", actions + "act-client");
    EXPECT_EQ(read.json()["receipt"]["outcome"], "succeeded") << "the first receipt stays";
    EXPECT_EQ(read.json()["action"]["state"], "succeeded");

    // What the service carries out itself is executed there, once.
    auto const executed = exchange(port, "POST", actions + "act-service/execute", "{}");
    ASSERT_EQ(executed.status, 200) << executed.body;
    EXPECT_EQ(executed.json()["result"]["summary"], "Done.");
    // A finished action answers with another code than one merely claimed, which gave
    // action_claimed above.
    auto const finished = exchange(port, "POST", actions + "act-service/execute", "{}");
    EXPECT_EQ(finished.status, 409);
    EXPECT_EQ(finished.json()["error"].value("code", ""), "action_finished");
}

// "undo" names the newest change not yet undone, in the order the changes were made: the action
// ids hold the client's random run ids, so the ids' own order must not decide (a change made later
// under an id that sorts first was once passed over, and the client refused the older key).
TEST(CompanionUndo, NamesTheNewestChangeNotYetUndone)
{
    standin::CompanionArea area;
    area.add_run("run-1", "conv-1", run::RunState::succeeded);
    // Every action gets the same number, 1, so neither it nor the id tells which came later; only
    // the order of these calls does. The state is set through the reference add_action returns.
    auto const made = [&](std::string id, command::Command command, run::ActionState state = run::ActionState::succeeded) {
        area.add_action(std::move(id), "run-1", 1, std::move(command), run::Executor::client).state = state;
    };
    auto const rewrite = [](std::string page) {
        return command::Command::of(command::EditText{std::move(page), {command::TextEdit{"a very long line", "a long line", std::nullopt}}});
    };
    auto const undo = [](std::string page, std::string undoes) {
        return command::Command::of(command::UndoEdit{std::move(page), std::move(undoes)});
    };

    EXPECT_EQ(area.undoable_edit("page-1"), std::nullopt) << "nothing made yet";
    made("action-f0-1", rewrite("page-1"));
    made("action-3a-1", rewrite("page-1"));
    // "3a" sorts before "f0", so taking the greatest id would wrongly name action-f0-1 here.
    EXPECT_EQ(area.undoable_edit("page-1"), "action-3a-1") << "the later change, though its id sorts first";
    made("action-99-1", rewrite("page-2"));
    made("action-07-1", rewrite("page-1"), run::ActionState::failed);
    EXPECT_EQ(area.undoable_edit("page-1"), "action-3a-1") << "another page's change and a failed one are not the page's newest";

    made("action-c1-1", undo("page-1", "action-3a-1"), run::ActionState::failed);
    EXPECT_EQ(area.undoable_edit("page-1"), "action-3a-1") << "an undo the client refused takes nothing back";
    made("action-c2-1", undo("page-1", "action-3a-1"));
    EXPECT_EQ(area.undoable_edit("page-1"), "action-f0-1") << "an undone change is passed over";
    // A new change after an undo becomes the newest again, under the id that sorts first of all.
    made("action-00-1", rewrite("page-1"));
    EXPECT_EQ(area.undoable_edit("page-1"), "action-00-1");
    made("action-c3-1", undo("page-1", "action-00-1"));
    made("action-c4-1", undo("page-1", "action-f0-1"));
    EXPECT_EQ(area.undoable_edit("page-1"), std::nullopt) << "every change undone";
    // Undoing everything on page-1 leaves the change on page-2 still open to undo.
    EXPECT_EQ(area.undoable_edit("page-2"), "action-99-1");
}

}  // namespace
