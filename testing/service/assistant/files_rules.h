#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "testing/service/assistant/companion_rules.h"

namespace standin::assistant {

// The writer's files and notes: "find <words>" searches them, "recent" lists what the writer used
// lately, "read <path>" reads a file from its start, "notes <words>" searches the notes and
// "note <id>" reads one; "import <path>" (a path from "/" or "~") brings a file into `project`, the
// project the writer is in (a new project outside one), and "import note <id>" a note. The words
// and the path are the message's own, as typed; none for any other message.
std::optional<CompanionReply> files_reply(std::string_view message, std::optional<std::string> const& project);

}  // namespace standin::assistant
