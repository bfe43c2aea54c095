#pragma once

#include <optional>
#include <string_view>

#include "testing/service/assistant/companion_rules.h"

namespace standin::assistant {

// The writer's other applications: "list apps" and "list windows" ask the desktop for the driver's
// listing tools, "screenshot" for the desktop's state with its picture; none for any other message.
std::optional<CompanionReply> computer_reply(std::string_view message);

}  // namespace standin::assistant
