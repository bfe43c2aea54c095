#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/chat_agents.h"
#include "api/web_research.h"

// The words the reasoning trace shows for a turn's activity: tool keys made readable, the agents'
// and sources' labels, one activity's line and how long the turn took.
namespace workspace::chat::reasoning {

// One line of a trace's activity.
struct Activity {
    std::string id;
    // The tool or step key, such as "web_search" or "get_page_text".
    std::string key;
    std::string label;
    std::optional<std::string> detail;
    std::uint32_t count = 1;
    bool failed = false;

    // The line of one search or page read of the answer's web research: what was searched or
    // which hosts were read, whether earlier results were reused and whether it may be retried.
    static Activity web(api::web_research::WebActivity const& web);

    // The label with its failure or its count; the detail is never part of it.
    std::string line() const;
    friend bool operator==(Activity const&, Activity const&) = default;
};

// A key's words: split at "_" and "-", joined by blanks, the first character upper-cased by the
// full mapping; "Tool activity" when no word is left.
std::string humanized(std::string_view key);

// An agent is active while it has started or is working.
bool is_active(api::chat_agents::ChatAgent const& agent);

}  // namespace workspace::chat::reasoning

namespace workspace::chat::reasoning::trace {

// The first character lower-cased by the full mapping, the rest as it was.
std::string lowercase_first(std::string_view text);

// "Running 2 reader agents" while any is active, else "Ran 1 reader agent".
std::string agents_label(std::vector<api::chat_agents::ChatAgent> const& agents);

// "Found 1 source", "Found 3 sources".
std::string sources_label(std::size_t count);

// "59s" below 59.5 s, else minutes and seconds ("1m 0s"), rounded to the nearest second.
std::string duration(std::chrono::nanoseconds elapsed);

}  // namespace workspace::chat::reasoning::trace
