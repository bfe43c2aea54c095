#include "testing/service/assistant/computer_rules.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "util/ascii.h"

namespace standin::assistant {

std::optional<CompanionReply> computer_reply(std::string_view message,
                                             std::vector<std::pair<std::string, std::vector<std::string>>> const& open_apps,
                                             std::vector<std::pair<std::string, std::int32_t>> const& app_pids)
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
    if (said.starts_with("look at ") && said.size() > 8) {
        std::string const app(message.substr(8));
        nlohmann::ordered_json looked;
        auto const open = std::ranges::find_if(app_pids, [&](auto const& one) { return util::ascii::lowered(one.first) == said.substr(8); });
        if (open != app_pids.end()) {
            looked["pid"] = open->second;
        } else {
            looked["app"] = app;
        }
        looked["include_screenshot"] = true;
        return asking(api::vael::command::UseComputer{"get_window_state", looked.dump()});
    }
    return std::nullopt;
}

std::string computer_follow_up(api::vael::run::ActionResult const& result)
{
    constexpr std::size_t quoted_lines = 12;
    std::string said = result.summary;
    if (!result.tool) {
        return said;
    }
    std::string_view text = result.tool->text;
    std::string quote;
    for (std::size_t lines = 0; !text.empty() && lines < quoted_lines; ++lines) {
        auto const end = text.find('\n');
        quote += "\n> " + std::string(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    if (!quote.empty()) {
        said += "\n" + quote;
    }
    if (result.tool->screenshot) {
        said += "\n\nA picture came with it.";
    }
    return said;
}

}  // namespace standin::assistant
