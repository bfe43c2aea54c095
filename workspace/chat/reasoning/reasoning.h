#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/chat_agents.h"
#include "api/chat_meta.h"
#include "api/web_research.h"
#include "workspace/chat/reasoning/trace.h"

// The reasoning trace of one chat turn: what the model thought, the tools and research it went
// through, its reader agents and web sources, and how long it thought. The chat panel keeps one
// for the streaming turn and one per stored answer; this is plain data the trace view draws.
namespace workspace::chat::reasoning {

// What one row of the trace stands for.
struct TraceStep {
    // One line of the activity, by its index in `Reasoning::activity`.
    struct Activity {
        std::size_t index = 0;
        friend bool operator==(Activity const&, Activity const&) = default;
    };
    // The single row for all reader agents.
    struct Agents {
        friend bool operator==(Agents const&, Agents const&) = default;
    };
    // The single row for all web sources.
    struct Sources {
        friend bool operator==(Sources const&, Sources const&) = default;
    };

    std::variant<Activity, Agents, Sources> row;
    friend bool operator==(TraceStep const&, TraceStep const&) = default;
};

// Which fold of a trace a toggle acts on.
enum class TraceFold : std::uint8_t { Trace, Agents, Sources };

// The most tool steps a turn keeps: a long run of tools must not grow the trace without end.
inline constexpr std::size_t most_tool_steps = 12;

struct Reasoning {
    std::string text;
    std::vector<Activity> activity;
    // At most one per agent id, in the order each was first reported.
    std::vector<api::chat_agents::ChatAgent> agents;
    std::vector<api::web_research::WebSource> sources;
    // How long the model thought; unset while it still does, and in a trace rebuilt from metadata.
    std::optional<std::chrono::nanoseconds> elapsed;
    std::optional<std::string> phase;
    // The view's folds live here only, so they are lost when the panel rebuilds its messages.
    bool open = false;
    bool sources_open = false;
    // Set or cleared by the reader; unset follows the agents (open while any is active).
    std::optional<bool> agents_open;

    // The trace of a stored answer, or none when it has no text, activity or agents: sources alone
    // make no trace.
    [[nodiscard]] static std::optional<Reasoning> kept(api::chat_meta::MessageMeta const& meta);

    // Moves the live trace to the phase of a realtime stage; nothing once the thinking is timed.
    void reach(std::string_view stage);
    // Records an agent's latest state in place, or appends a new agent.
    void track_agent(api::chat_agents::ChatAgent agent);
    // The rows in display order.
    [[nodiscard]] std::vector<TraceStep> steps() const;
    // Whether the agents list shows expanded now.
    [[nodiscard]] bool agents_shown() const;
    // Flips one fold, as a click on its toggle does.
    void toggle(TraceFold fold);

    // Feeding the live trace from the turn's events.

    // Times the thinking at the first answer text: later calls keep the first time.
    void answered(std::chrono::nanoseconds since_start);
    // A tool call ended: its step (a repeat of the same outcome counts once more) and the phase.
    void tool_completed(std::string_view tool, bool failed, std::optional<std::string_view> error);
    // Folds the finished answer's metadata into the live trace: the summary when none streamed,
    // the web research in place of the live web steps, its sources and the final agents.
    void merge(api::chat_meta::MessageMeta const& meta);
    // Adds what the live trace gathered after this one was handed to a streamed message: its
    // summary after this one's, its steps counted in as `tool_completed` counts them, its agents
    // tracked, its sources when it found any, and its folds when it was the one drawn.
    void join(Reasoning later);
    // The turn ended: agents still under way are stopped, their progress cleared.
    void stop_agents();
    // Whether the trace holds anything worth keeping with its message.
    [[nodiscard]] bool holds_anything() const;

    friend bool operator==(Reasoning const&, Reasoning const&) = default;
};

}  // namespace workspace::chat::reasoning

namespace workspace::chat::reasoning::trace {

// The header while the answer streams: the agents under way, "Thinking", the phase or the last
// activity.
std::string status_line(Reasoning const& reasoning);

// The header afterwards: how long it took, or the first three distinct step labels; none when
// the trace holds nothing to show.
std::optional<std::string> summary_line(Reasoning const& reasoning);

// The line text of one row.
std::string step_label(Reasoning const& reasoning, TraceStep const& step);

}  // namespace workspace::chat::reasoning::trace
