#include "testing/service/assistant/computer_rules.h"

#include <gtest/gtest.h>

// The companion's commands on the writer's other applications: the driver's listing tools.
namespace standin::assistant {
namespace {

namespace vc = api::vael::command;

TEST(ComputerRules, AskForTheDriversListings)
{
    auto command = [](std::string_view message) { return computer_reply(message, {}).value().command.value(); };
    EXPECT_EQ(std::get<vc::UseComputer>(command("List apps").argument), (vc::UseComputer{"list_apps", "{}"}));
    EXPECT_EQ(std::get<vc::UseComputer>(command("list windows").argument), (vc::UseComputer{"list_windows", "{}"}));
    EXPECT_EQ(std::get<vc::UseComputer>(command("Screenshot").argument), (vc::UseComputer{"get_desktop_state", "{}"}));
    for (auto const* other : {"list", "list apps please", "what apps"}) {
        EXPECT_FALSE(computer_reply(other, {})) << other;
    }
}

TEST(ComputerRules, SayWhatTheRequestSaysIsOpen)
{
    auto const said = computer_reply("What is open", {{"Tidepad", {"Tide notes", "Shore"}}, {"Harbour", {}}});
    ASSERT_TRUE(said);
    EXPECT_FALSE(said->command);
    EXPECT_EQ(said->text, "Open on your computer: Tidepad (Tide notes, Shore); Harbour.");
    EXPECT_EQ(computer_reply("what is open", {})->text, "I can't see anything open on your computer.");
}

}  // namespace
}  // namespace standin::assistant
