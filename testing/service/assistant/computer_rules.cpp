#include "testing/service/assistant/computer_rules.h"

#include "util/ascii.h"

namespace standin::assistant {

std::optional<CompanionReply> computer_reply(std::string_view message)
{
    std::string const said = util::ascii::lowered(message);
    if (said == "list apps") {
        return asking(api::vael::command::UseComputer{"list_apps", "{}"});
    }
    if (said == "list windows") {
        return asking(api::vael::command::UseComputer{"list_windows", "{}"});
    }
    if (said == "screenshot") {
        return asking(api::vael::command::UseComputer{"get_desktop_state", "{}"});
    }
    return std::nullopt;
}

}  // namespace standin::assistant
