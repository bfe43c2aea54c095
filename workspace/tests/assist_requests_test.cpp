#include <gtest/gtest.h>

#include <algorithm>

#include "assist/host/host_request.h"
#include "util/log_capture.h"
#include "workspace/tests/workspace_fixture.h"
#include "workspace/writing_settings/writing_settings.h"

// An Ask carried to the chat: the session is created with the trimmed title, and the card is told
// the outcome: false while no chat panel shows sessions, and false at once when a newer hand-off
// replaces its call. (A card gone by then only logs.)
namespace workspace::testing {
namespace {

using namespace std::chrono_literals;

std::size_t cards_gone()
{
    std::size_t found = 0;
    for (auto const& record : util::log::capture::records()) {
        found += record.target == "assist::host" && record.message == "the Ask card closed before its chat opened" ? 1 : 0;
    }
    return found;
}

TEST_F(WorkspaceTest, AnAskCarriedToTheChatCreatesItsSessionAndTellsEachCard)
{
    open();
    auto const host = read([](Workspace const& w, vorn::App& app) { return app.read_entity(w.writing_settings()).assist_host(); });
    auto const handoff = [&](std::string title) {
        cx->update_entity(host, [&](assist::host::AssistHost&, vorn::Context<assist::host::AssistHost>& hcx) {
            hcx.emit(assist::host::HostRequest{assist::host::requests::ContinueInChat{
                {.project_id = "project-salt-road", .title = std::move(title), .messages = {{api::chat_sessions::SeedRole::user, "Why the lantern?"}}, .card = {}}}});
        });
    };
    std::size_t const before = cards_gone();
    handoff("  First  ");
    handoff("  Why the lantern?  ");
    // The replaced hand-off's card is told before any call comes back.
    EXPECT_EQ(cards_gone(), before + 1);
    ASSERT_TRUE(run_until([&] { return cards_gone() == before + 2; }));
    // The replaced call may already be on the wire, and the two can reach the service in either
    // order: what matters is that the newer hand-off's session was asked for.
    auto const created = service->requests_to("POST", "/api/v1/chat/sessions");
    EXPECT_TRUE(std::ranges::any_of(created, [](auto const& request) { return request.body.find("\"title\":\"Why the lantern?\"") != std::string::npos; }))
        << created.size() << " sessions asked for";
}

}  // namespace
}  // namespace workspace::testing
