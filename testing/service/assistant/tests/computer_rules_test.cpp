/*
 * Checks how short typed orders become calls on a driver's tools, each a tool name with its
 * arguments as JSON text. computer_reply takes the message, the open applications with their
 * windows, and optionally the process ids by application name. It has three outcomes: no reply
 * when the message doesn't fit, a reply with a command, or a reply with text alone. After a tool
 * has run, computer_follow_up turns its result into the message the writer reads.
 */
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
    // The wording must fit from end to end: "list apps" is an order, but one more word makes it no
    // match at all.
    for (auto const* other : {"list", "list apps please", "what apps"}) {
        EXPECT_FALSE(computer_reply(other, {})) << other;
    }
}

TEST(ComputerRules, SayWhatTheRequestSaysIsOpen)
{
    // Windows follow their application in brackets, and an application without windows gets no
    // brackets. With nothing open there is still a reply, so the question is answered and not
    // passed over.
    auto const said = computer_reply("What is open", {{"Tidepad", {"Tide notes", "Shore"}}, {"Harbour", {}}});
    ASSERT_TRUE(said);
    EXPECT_FALSE(said->command);
    EXPECT_EQ(said->text, "Open on your computer: Tidepad (Tide notes, Shore); Harbour.");
    EXPECT_EQ(computer_reply("what is open", {})->text, "I can't see anything open on your computer.");
}

TEST(ComputerRules, ActInTheNamedAppByItsPidFromTheRequest)
{
    // Names are matched without regard to case, as "zenity" below finds Zenity and its pid 4120.
    std::vector<std::pair<std::string, std::int32_t>> const pids{{"Zenity", 4120}, {"Tidepad", 77}};
    auto use = [&](std::string_view message) {
        return std::get<vc::UseComputer>(computer_reply(message, {}, pids).value().command.value().argument);
    };
    EXPECT_EQ(use("type tide into Zenity"), (vc::UseComputer{"type_text", R"({"pid":4120,"text":"tide"})"}));
    // Quote marks are part of what is typed, so they stay and are escaped in the JSON. The
    // arguments are compared as text, which makes the order of the keys matter too.
    EXPECT_EQ(use("Type \"the tide\" into zenity"), (vc::UseComputer{"type_text", R"({"pid":4120,"text":"\"the tide\""})"}));
    EXPECT_EQ(use("press Return in Zenity"), (vc::UseComputer{"press_key", R"({"pid":4120,"key":"Return"})"}));
    EXPECT_EQ(use("click in Tidepad"), (vc::UseComputer{"click", R"({"pid":77})"}));
    // An app the request does not list is named, for the client to look up (and refuse).
    EXPECT_EQ(use("click in Orlith"), (vc::UseComputer{"click", R"({"app":"Orlith"})"}));
    // Each lacks a piece: the text, the key between two spaces, the application's name, the word
    // "in", or the application altogether.
    for (auto const* other : {"type into Zenity", "press  in Zenity", "click in ", "click on Zenity", "press Return"}) {
        EXPECT_FALSE(computer_reply(other, {}, pids)) << other;
    }
}

TEST(ComputerRules, LookAtAnAppByItsPidWithAPicture)
{
    std::vector<std::pair<std::string, std::int32_t>> const pids{{"Tidepad", 77}};
    auto look = [&](std::string_view message) {
        return std::get<vc::UseComputer>(computer_reply(message, {}, pids).value().command.value().argument);
    };
    // The picture is asked for whether or not the pid is known.
    EXPECT_EQ(look("Look at tidepad"), (vc::UseComputer{"get_window_state", R"({"pid":77,"include_screenshot":true})"}));
    // An app the request does not list is named, for the client to look up (and refuse).
    EXPECT_EQ(look("look at Harbour"), (vc::UseComputer{"get_window_state", R"({"app":"Harbour","include_screenshot":true})"}));
    EXPECT_FALSE(computer_reply("look at ", {}, pids));
}

TEST(ComputerRules, FollowUpsQuoteTheReceipt)
{
    namespace run = api::vael::run;
    // Without a tool result the follow-up is the summary sentence alone.
    run::ActionResult result{run::Stage::observed, "Looked in Tidepad (get_window_state)."};
    EXPECT_EQ(computer_follow_up(result), "Looked in Tidepad (get_window_state).");
    // Two lines and twenty rows make 22 lines, more than the follow-up quotes: it keeps the first
    // 12, so row 9 is the last one shown.
    std::string text = "Tidepad, pid 77\nwindow Tide notes";
    for (int line = 0; line < 20; ++line) {
        text += "\nrow " + std::to_string(line);
    }
    // The picture's data is not put in the message; only a closing sentence says that it came.
    result.tool = run::ToolResult{text, "data:image/jpeg;base64,/9j/"};
    EXPECT_EQ(computer_follow_up(result), "Looked in Tidepad (get_window_state).\n\n> Tidepad, pid 77\n> window Tide notes\n> row 0\n> row 1"
                                          "\n> row 2\n> row 3\n> row 4\n> row 5\n> row 6\n> row 7\n> row 8\n> row 9\n\nA picture came with it.");
}

}  // namespace
}  // namespace standin::assistant
