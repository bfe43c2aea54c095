#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "testing/service/assistant/companion_rules.h"

namespace standin::assistant {

// The writer's files and notes: "find <words>" searches them, "recent" lists what the writer used
// lately, "read <path>" reads a file from its start, "notes <words>" searches the notes and
// "note <id>" reads one; "read on" goes on reading the file the last read left unfinished
// (`read_on`, its path and offset), and answers that there is nothing left without one; "import <path>" (a path from "/" or "~") brings a file into `project`, the
// project the writer is in (a new project outside one), and "import note <id>" a note. The words
// and the path are the message's own, as typed; none for any other message.
std::optional<CompanionReply> files_reply(std::string_view message, std::optional<std::string> const& project,
                                          std::optional<std::pair<std::string, std::uint64_t>> const& read_on = std::nullopt);

}  // namespace standin::assistant
