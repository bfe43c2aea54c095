#include "workspace/chat/reasoning/trace.h"

#include <algorithm>

#include <fmt/format.h>

#include "workspace/account/names.h"

namespace workspace::chat::reasoning {

namespace {

std::string counted(std::size_t n, std::string_view noun) { return fmt::format("{} {}{}", n, noun, n == 1 ? "" : "s"); }

}  // namespace

std::string Activity::line() const
{
    if (failed) {
        return fmt::format("{} failed", label);
    }
    if (count >= 2) {
        return fmt::format("{} {} times", label, count);
    }
    return label;
}

std::string humanized(std::string_view key)
{
    std::string words;
    std::size_t from = 0;
    while (from <= key.size()) {
        std::size_t end = key.find_first_of("_-", from);
        if (end == std::string_view::npos) {
            end = key.size();
        }
        if (end > from) {
            words += words.empty() ? "" : " ";
            words += key.substr(from, end - from);
        }
        from = end + 1;
    }
    if (words.empty()) {
        return "Tool activity";
    }
    std::string const first = account::upper_first_character(words);
    std::size_t const first_length = account::first_character_length(words);
    return first + words.substr(first_length);
}

bool is_active(api::chat_agents::ChatAgent const& agent)
{
    return agent.status == api::chat_agents::AgentStatus::started || agent.status == api::chat_agents::AgentStatus::working;
}

}  // namespace workspace::chat::reasoning

namespace workspace::chat::reasoning::trace {

std::string lowercase_first(std::string_view text)
{
    if (text.empty()) {
        return {};
    }
    std::size_t const first_length = account::first_character_length(text);
    return account::lower_case(text.substr(0, first_length)) + std::string(text.substr(first_length));
}

std::string agents_label(std::vector<api::chat_agents::ChatAgent> const& agents)
{
    std::string const count = counted(agents.size(), "reader agent");
    return std::ranges::any_of(agents, is_active) ? fmt::format("Running {}", count) : fmt::format("Ran {}", count);
}

std::string sources_label(std::size_t count) { return fmt::format("Found {}", counted(count, "source")); }

std::string duration(std::chrono::nanoseconds elapsed)
{
    auto const ms = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    std::uint64_t const s = (ms + 500) / 1000;
    if (ms < 59'500) {
        return fmt::format("{}s", s);
    }
    return fmt::format("{}m {}s", (ms + 500) / 60'000, s % 60);
}

}  // namespace workspace::chat::reasoning::trace
