// The words the reasoning trace shows.

#include "workspace/chat/reasoning/trace.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "workspace/account/names.h"

namespace workspace::chat::reasoning {

namespace {

// Turns activity records, keys, counts and times into the short English phrases of the trace. A
// web record becomes one line with a label and an optional detail, and the failure or repeat count
// is added to the label only when the line is read. The label functions share one plural rule,
// which adds "s" for any count but 1, so 0 gives "0 sources". Nothing here keeps state between
// calls.
std::string counted(std::size_t n, std::string_view noun) { return fmt::format("{} {}{}", n, noun, n == 1 ? "" : "s"); }

}  // namespace

// The label says what was done and the detail says with what. The detail starts with the error,
// the hosts, the queries or the objective, and the notes on reuse and retry follow it.
Activity Activity::web(api::web_research::WebActivity const& web)
{
    using api::web_research::WebActivityKind;
    using api::web_research::WebActivityStatus;
    bool const failed = web.status == WebActivityStatus::failed;
    bool const search = web.kind == WebActivityKind::web_search;
    Activity line{web.id, search ? "web_search" : "web_fetch", "", std::nullopt, 1, failed};

    std::string first;
    if (search) {
        // A failed line needs a noun phrase, because line() puts " failed" after it: "Web search
        // failed".
        line.label = failed ? "Web search" : "Searched the web";
    } else if (failed) {
        line.label = "Reading web pages";
    } else if (web.urls.empty()) {
        line.label = "Read web pages";
    } else {
        line.label = fmt::format("Read {} web {}", web.urls.size(), web.urls.size() == 1 ? "page" : "pages");
    }
    if (failed) {
        if (web.error) {
            first = *web.error;
            // Error codes are made readable this way: "rate_limited" becomes "rate limited".
            std::ranges::replace(first, '_', ' ');
        }
    } else if (!search) {
        std::vector<std::string_view> hosts;
        for (util::url::Url const& url : web.urls) {
            // Hosts are named once, in the order first seen, while the label counts pages. Pages
            // on a.com, b.com and a.com give "Read 3 web pages" with "a.com, b.com".
            if (!url.host().empty() && std::ranges::find(hosts, url.host()) == hosts.end()) {
                hosts.push_back(url.host());
            }
        }
        first = fmt::format("{}", fmt::join(hosts, ", "));
    } else if (!web.queries.empty()) {
        std::vector<std::string> quoted;
        for (std::string const& query : web.queries) {
            quoted.push_back(fmt::format("\u201c{}\u201d", query));
        }
        first = fmt::format("{}", fmt::join(quoted, ", "));
    } else if (web.objective) {
        first = *web.objective;
    }

    // These are views, one of them into `first`, so that string must stay unchanged until the join
    // below.
    std::vector<std::string_view> parts;
    if (!first.empty()) {
        parts.push_back(first);
    }
    if (web.cached) {
        parts.push_back("Reused earlier results");
    }
    if (web.retryable) {
        parts.push_back("Can retry");
    }
    // With no part the detail stays unset rather than empty, so the view draws no element for it.
    if (!parts.empty()) {
        line.detail = fmt::format("{}", fmt::join(parts, " \u00b7 "));
    }
    return line;
}

std::string Activity::line() const
{
    // Failure comes first, so a failed line does not show its count.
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
        // Empty pieces from leading, trailing or doubled separators are skipped: "get__page-text"
        // gives "Get page text".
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
    // The length is taken from the original words, since the upper-cased character may take a
    // different number of bytes.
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
    // Adding 500 before dividing rounds to the nearest second. 59,499 ms gives "59s"; 59,500 ms
    // would round to 60, so it goes on to the minutes.
    std::uint64_t const s = (ms + 500) / 1000;
    if (ms < 59'500) {
        return fmt::format("{}s", s);
    }
    // Minutes use the same added 500, so both parts roll over together: 59,500 ms gives "1m 0s"
    // and 119,600 ms gives "2m 0s", not "1m 0s".
    return fmt::format("{}m {}s", (ms + 500) / 60'000, s % 60);
}

}  // namespace workspace::chat::reasoning::trace
