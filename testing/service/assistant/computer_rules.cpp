// The companion's rules about the writer's other applications.

#include "testing/service/assistant/computer_rules.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "util/ascii.h"

namespace standin::assistant {

namespace {

// The words between a message's leading `verb` and ` {link} `, and those after it, as written;
// none when the message is not of that shape or either part is empty.
std::optional<std::pair<std::string, std::string>> acting_parts(std::string_view message, std::string_view verb, std::string_view link)
{
    std::string const said = util::ascii::lowered(message);
    if (!said.starts_with(verb)) {
        return std::nullopt;
    }
    auto const at = said.rfind(link);
    if (at == std::string::npos || at < verb.size()) {
        return std::nullopt;
    }
    std::string what(message.substr(verb.size(), at - verb.size()));
    std::string app(message.substr(at + link.size()));
    if (app.empty() || (what.empty() && verb.back() == ' ')) {
        return std::nullopt;
    }
    return std::pair{std::move(what), std::move(app)};
}

// A tool call in the named app: by the pid the request gives for it, else by its name.
CompanionReply acting_in(std::string_view tool, std::string const& app, nlohmann::ordered_json arguments,
                         std::vector<std::pair<std::string, std::int32_t>> const& app_pids)
{
    nlohmann::ordered_json named;
    auto const found = std::find_if(app_pids.begin(), app_pids.end(),
                                    [&](auto const& open) { return util::ascii::lowered(open.first) == util::ascii::lowered(app); });
    if (found != app_pids.end()) {
        named["pid"] = found->second;
    } else {
        named["app"] = app;
    }
    named.update(arguments);
    return asking(api::vael::command::UseComputer{std::string(tool), named.dump()});
}

}  // namespace

std::optional<CompanionReply> computer_reply(std::string_view message,
                                             std::vector<std::pair<std::string, std::vector<std::string>>> const& open_apps,
                                             std::vector<std::pair<std::string, std::int32_t>> const& app_pids)
{
    if (auto const typed = acting_parts(message, "type ", " into ")) {
        return acting_in("type_text", typed->second, {{"text", typed->first}}, app_pids);
    }
    if (auto const pressed = acting_parts(message, "press ", " in ")) {
        return acting_in("press_key", pressed->second, {{"key", pressed->first}}, app_pids);
    }
    if (auto const clicked = acting_parts(message, "click", " in ")) {
        if (clicked->first.empty()) {
            return acting_in("click", clicked->second, nlohmann::ordered_json::object(), app_pids);
        }
    }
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
        return acting_in("get_window_state", std::string(message.substr(8)), {{"include_screenshot", true}}, app_pids);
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
