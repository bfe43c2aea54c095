#pragma once

#include <optional>
#include <string_view>

#include "testing/service/assistant/companion_rules.h"

namespace standin::assistant {

// The writer's files and notes: "find <words>" searches them, "recent" lists what the writer used
// lately, "read <path>" reads a file from its start, "notes <words>" searches the notes and
// "note <id>" reads one. The words and the path are the message's own, as typed; none for any
// other message.
std::optional<CompanionReply> files_reply(std::string_view message);

}  // namespace standin::assistant
