#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/service/assistant/companion_rules.h"

namespace standin::assistant {

// The writer's other applications: "what is open" is answered from what the request says is open
// (each app's name and window titles); "list apps" and "list windows" ask the desktop for the
// driver's listing tools, "screenshot" for the desktop's state with its picture; none for any
// other message.
std::optional<CompanionReply> computer_reply(std::string_view message,
                                             std::vector<std::pair<std::string, std::vector<std::string>>> const& open_apps);

}  // namespace standin::assistant
