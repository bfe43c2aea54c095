#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/press.h"
#include "vorn/element/element.h"
#include "vorn/element/element_id.h"
#include "workspace/chat/reasoning/reasoning.h"

// The reasoning trace above an answer: a header with the live status or the summary, and, opened,
// the reasoning text in sections, the activity rows, the reader agents and the web sources. It is
// rebuilt from the record on every draw and keeps nothing but its controls' focus.
namespace workspace::chat::reasoning::view {

// Where the trace's clicks go: the chat panel that owns the traces.
struct TraceActions {
    // Flips a fold of the trace of a stored message, or of the streaming turn without an index.
    std::function<void(std::optional<std::size_t> message, TraceFold fold, vorn::Window&, vorn::App&)> toggle;
    // Shows a chat file, such as an agent's report.
    std::function<void(std::string const& file_id, vorn::Window&, vorn::App&)> open_files;
};
using Actions = std::shared_ptr<TraceActions const>;

// The trace of a stored message (`message`) or of the streaming turn (none); none when it has
// nothing to show. `answered` tells that the answer has text or a proposal.
std::optional<vorn::AnyElement> render_reasoning(std::optional<std::size_t> message, Reasoning const& reasoning, bool answered,
                                                 bool streaming, Actions const& actions, vorn::Window& window, vorn::App& app);

// A click that flips `fold` through the panel.
ui::press::ClickHandler toggle(std::optional<std::size_t> message, TraceFold fold, Actions const& actions);

// The agents row's words after the label: progress while any works, else the findings and how
// many did not finish.
std::string agents_subtitle(std::vector<api::chat_agents::ChatAgent> const& agents);

// One agent's words after its label.
std::string agent_status(api::chat_agents::ChatAgent const& agent);

// The title a source is shown by: its own, or its domain when that is blank.
std::string shown_title(api::web_research::WebSource const& source);

}  // namespace workspace::chat::reasoning::view
