#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assist/caret/analysis.h"
#include "assist/caret/reveal.h"
#include "assist/caret/scene_context.h"
#include "assist/host/assist_host.h"
#include "realtime/text_generation/requests.h"
#include "vorn/base/runtime.h"

namespace editor {
class Editor;
}  // namespace editor
namespace vorn {
template <typename T>
class Context;
class Window;
}  // namespace vorn

// One continuation run: what it asks the service, and the run's own state while it streams.
namespace assist::caret::generation {

// The thirteen writing intents by ordinal, as the service names them.
inline constexpr std::array<std::string_view, 13> intents{
    "complete_sentence", "insert_next_sentence", "continue_paragraph", "start_new_paragraph", "expand_beat",
    "add_scene_detail",  "add_reaction",         "add_transition",     "start_dialogue",      "continue_dialogue",
    "add_subtext",       "add_action_beat",      "continue_scene"};

// The eight revision commands by ordinal.
inline constexpr std::array<std::string_view, 8> revision_commands{"regenerate",    "longer",        "shorter",     "more_interior",
                                                                   "more_physical", "less_dialogue", "more_direct", "more_subtle"};

// The revision a run is started with: the proposal it revises.
struct Revision {
    std::string text;
    std::uint32_t count = 0;
    std::uint8_t command = 0;
};

// What "cursor_context" carries: the analysis and the scenes near the caret.
struct CursorContext {
    analysis::CursorAnalysis const& analysis;
    std::optional<scene_context::SceneContext> scenes;
};

// "cursor_context" as JSON text, its keys in the order the service reads them.
std::string cursor_context(CursorContext const& context);

// What the request is built from beside the analysis.
struct RequestInputs {
    std::string project_id;
    std::string page_id;
    std::uint32_t page_number = 0;
    util::SharedString model;
    host::CaretSettings settings;
    std::vector<scenes::CaretScene> const* scenes = nullptr;
};

realtime::text_generation::VevuzUvoradRequest request(std::uint8_t intent, analysis::CursorAnalysis const& analysis,
                                                      std::optional<Revision> const& revision, RequestInputs const& inputs);

// The run in progress.
struct Generation {
    reveal::Reveal reveal;
    bool done = false;
    // The text last put into the editor's proposal.
    std::string proposed;
    std::optional<vorn::Task<void>> stream;
    std::optional<vorn::Task<void>> reveal_timer;
    // 255 when the run is no revision.
    std::uint8_t revision_command = 255;
    std::uint32_t revision_count = 0;
    bool must_have_text = false;
    bool completed = false;
    std::uint8_t mode = 0;
    std::uint8_t intent = 0;
};

// Puts the editor's caret at the start of its proposal and gives it the focus.
void place_caret_at_proposal(editor::Editor& editor, vorn::Window& window, vorn::Context<editor::Editor>& cx);

}  // namespace assist::caret::generation
