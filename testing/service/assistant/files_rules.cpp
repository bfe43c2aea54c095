// The companion's rules about the writer's files and notes.

#include "testing/service/assistant/files_rules.h"

#include <string>

#include "util/ascii.h"

namespace standin::assistant {

namespace {

namespace vc = api::vael::command;

// How many of the first notes found come with their whole text.
constexpr std::uint64_t notes_read_whole = 3;

}  // namespace

std::optional<CompanionReply> files_reply(std::string_view message, std::optional<std::string> const& project,
                                          std::optional<std::pair<std::string, std::uint64_t>> const& read_on)
{
    std::string const said = util::ascii::lowered(message);
    auto rest = [&](std::size_t prefix) { return std::string(message.substr(prefix)); };
    if (said == "recent") {
        return asking(vc::FindFiles{""});
    }
    if (said.starts_with("find ")) {
        return asking(vc::FindFiles{rest(5)});
    }
    if (said == "read on") {
        if (!read_on) {
            return CompanionReply{std::nullopt, "There is nothing more to read: the last file was read to its end."};
        }
        return asking(vc::ReadFile{read_on->first, read_on->second});
    }
    if (said.starts_with("read ")) {
        return asking(vc::ReadFile{rest(5), 0});
    }
    if (said.starts_with("notes ")) {
        return asking(vc::FindNotes{rest(6), notes_read_whole});
    }
    if (said.starts_with("note ")) {
        return asking(vc::ReadNote{rest(5), 0});
    }
    if (said.starts_with("import note ")) {
        return asking(vc::ImportNote{rest(12), project});
    }
    // A bare "import" opens the import dialog for the writer to choose; only a path is a file.
    if (said.starts_with("import /") || said.starts_with("import ~")) {
        return asking(vc::ImportFile{rest(7), project});
    }
    return std::nullopt;
}

}  // namespace standin::assistant
