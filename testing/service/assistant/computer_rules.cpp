#include "testing/service/assistant/computer_rules.h"

#include "util/ascii.h"

namespace standin::assistant {

std::optional<CompanionReply> computer_reply(std::string_view message,
                                             std::vector<std::pair<std::string, std::vector<std::string>>> const& open_apps)
{
    std::string const said = util::ascii::lowered(message);
    if (said == "what is open") {
        if (open_apps.empty()) {
            return CompanionReply{std::nullopt, "I can't see anything open on your computer.", std::nullopt, {}};
        }
        std::string text = "Open on your computer:";
        for (std::size_t i = 0; i < open_apps.size(); ++i) {
            auto const& [name, titles] = open_apps[i];
            text += (i == 0 ? " " : "; ") + name;
            if (!titles.empty()) {
                text += " (";
                for (std::size_t j = 0; j < titles.size(); ++j) {
                    text += (j == 0 ? "" : ", ") + titles[j];
                }
                text += ")";
            }
        }
        text += ".";
        return CompanionReply{std::nullopt, std::move(text), std::nullopt, {}};
    }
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
