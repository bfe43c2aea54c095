#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/vael/run.h"
#include "testing/service/assistant/companion_rules.h"

namespace standin::assistant {

// The writer's other applications: "what is open" is answered from what the request says is open
// (each app's name and window titles); "list apps" and "list windows" ask the desktop for the
// driver's listing tools, "screenshot" for the desktop's state with its picture; "look at <app>"
// for that app's window state with its picture; "type <words> into <app>", "press <key> in <app>"
// and "click in <app>" act in the app. The app is named by its pid from `app_pids` (what the
// request says is open) when it is there, else by its name; none for any other message.
std::optional<CompanionReply> computer_reply(std::string_view message,
                                             std::vector<std::pair<std::string, std::vector<std::string>>> const& open_apps,
                                             std::vector<std::pair<std::string, std::int32_t>> const& app_pids = {});

// What the companion says once a computer-use call came back: the receipt's summary, then the
// first lines of what the tool answered, quoted, and whether a picture came with it.
std::string computer_follow_up(api::vael::run::ActionResult const& result);

}  // namespace standin::assistant
