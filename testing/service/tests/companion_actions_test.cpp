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

class CompanionActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string const origin = service->http_origin();
        port = static_cast<std::uint16_t>(std::stoi(origin.substr(origin.rfind(':') + 1)));
        auto guard = service->lock();
        auto& area = service->area<standin::CompanionArea>();
        area.add_run("run-1", "conv-1", run::RunState::waiting_action);
        area.add_action("act-client", "run-1", 1, command::Command::bare(command::Kind::observe), run::Executor::client);
        area.add_action("act-service", "run-1", 2, command::Command::bare(command::Kind::observe), run::Executor::application);
    }

    standin::CompanionArea& area() const { return service->area<standin::CompanionArea>(); }

    // What a refused request must leave as it was.
    struct Kept {
        std::map<std::string, run::Receipt> receipts;
        std::map<std::string, std::string> claims;
        std::vector<run::ActionState> states;
        bool operator==(Kept const&) const = default;
    };
    Kept kept() const
    {
        auto guard = service->lock();
        Kept out{area().receipts, area().claims, {}};
        for (auto const& [id, action] : area().actions) {
            out.states.push_back(action.state);
        }
        return out;
    }

    static std::string receipt_body(std::string const& token, std::string const& action, std::string const& outcome = "succeeded")
    {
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
    EXPECT_EQ(token, "claim-act-client-1");
    EXPECT_EQ(claimed.json()["action"]["id"], "act-client");
    EXPECT_EQ(claimed.json()["action"]["state"], "executing");

    auto const record = exchange(port, "GET", actions + "act-client");
    ASSERT_EQ(record.status, 200) << record.body;
    EXPECT_FALSE(record.json().contains("receipt") && !record.json()["receipt"].is_null()) << "claimed, not yet receipted";

    struct Case {
        char const* name;
        std::string method;
        std::string target;
        std::string body;
        std::string token;
        int status;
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
    auto const before = kept();
    for (auto const& c : refused) {
        auto const answer = exchange(port, c.method, c.target, c.body, c.token);
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
        auto const error = answer.json();
        EXPECT_TRUE(error.is_object() && error.contains("error")) << c.name << ": the service's envelope: " << answer.body;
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
    auto const finished = exchange(port, "POST", actions + "act-service/execute", "{}");
    EXPECT_EQ(finished.status, 409);
    EXPECT_EQ(finished.json()["error"].value("code", ""), "action_finished");
}

}  // namespace
