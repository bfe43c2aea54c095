#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assist/assistant.h"
#include "assist/caret/actions.h"
#include "assist/caret/generation.h"
#include "assist/caret/proximity.h"
#include "assist/caret/view.h"
#include "document/node.h"
#include "editor/editor.h"
#include "editor/tools.h"
#include "ui/context_menu.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"

// The continuation at the caret: the writer rests the pointer by the caret, picks a writing
// intent, and the service's continuation streams into the page as an inline proposal to accept,
// revise or dismiss.
namespace assist::caret {

inline constexpr std::string_view log_target = "assist::caret";

// The last proposal that reached its final text, until the editor reports it accepted, dismissed
// or withdrawn.
struct Finished {
    std::string text;
    // 255 when the run was no revision.
    std::uint8_t revision_command = 255;
    std::uint32_t revision_count = 0;
    std::uint8_t intent = 0;
};

// The caret place last examined, so that an unchanged caret is not classified again.
struct PlaceCheck {
    std::optional<document::Node> root;
    document::Position caret = 0;
    // Unset until the first check.
    std::optional<bool> blocked;
};

// The open intents menu and the subscription to its dismissal.
struct OpenMenu {
    vorn::Entity<ui::context_menu::ContextMenu> menu;
    vorn::Subscription dismissed;
};

// The preview's rows: the eight revision commands, then the main actions.
namespace rows {
inline constexpr std::uint8_t accept = 8;
inline constexpr std::uint8_t revise = 9;
inline constexpr std::uint8_t dismiss = 10;
inline constexpr std::uint8_t back = 12;
inline constexpr std::uint8_t none = 255;
}  // namespace rows

// A change of the pointer, as the window's listeners report it.
struct PointerChange {
    enum class Kind : std::uint8_t { Move, Press, Release };
    Kind kind = Kind::Move;
    proximity::Point position;
    proximity::Point caret;
    bool dragging = false;
};

// The failure sentences shown with the trigger.
inline constexpr std::string_view settings_unavailable =
    "Writing settings are unavailable. Open Voice & Style settings and retry loading.";
inline constexpr std::string_view could_not_generate = "Couldn't generate. Try again.";

// One per page editor, held by the editor's caret tools callback; it holds the editor weakly.
class VevuzUvorad {
public:
    // Creates the controller and installs its drawing callback in the editor's caret tools, which
    // hold it; the handle given back is weak.
    static vorn::WeakEntity<VevuzUvorad> attach(vorn::Entity<editor::Editor> const& editor, Assistant assistant, vorn::Window& window, vorn::App& app);

    // ---- the controller ----
    bool can_open(vorn::App const& app) const;
    void step(bool forward, vorn::Context<VevuzUvorad>& cx);
    void follow_emphasis(vorn::Context<VevuzUvorad>& cx);
    void withdraw(vorn::Context<VevuzUvorad>& cx);
    void open_voice_settings(vorn::Context<VevuzUvorad>& cx);
    void accept(vorn::Window& window, vorn::Context<VevuzUvorad>& cx);

    // ---- the run ----
    void start(std::uint8_t intent, std::optional<generation::Revision> revision, vorn::Context<VevuzUvorad>& cx);
    realtime::text_generation::VevuzUvoradRequest request(std::uint8_t intent, analysis::CursorAnalysis const& analysis,
                                                          std::optional<generation::Revision> const& revision, vorn::App const& app) const;
    bool propose(std::string_view text, bool final, vorn::Context<VevuzUvorad>& cx);
    // One item of the run's stream: an event, or the channel's or the service's failure.
    void received(std::expected<realtime::text_generation::Event, realtime::RealtimeError> item, vorn::Context<VevuzUvorad>& cx);
    void reveal_or_complete(vorn::Context<VevuzUvorad>& cx);
    void reveal_step(vorn::Context<VevuzUvorad>& cx);
    void answered(vorn::Context<VevuzUvorad>& cx);

    // ---- the pointer ----
    void follow(PointerChange const& change, vorn::Context<VevuzUvorad>& cx);
    void follow_pointer(vorn::Context<VevuzUvorad>& cx);
    // Waits `wait`, then takes the pulse's next step: shown by the window from its last frame while
    // the look rests and nothing else is to be drawn, else by a frame the controller's notice brings.
    void tick_blink(vorn::Duration wait, vorn::AnyWindowHandle window, vorn::Context<VevuzUvorad>& cx);
    // One step of the pulse; the wait before the next one when the window showed it without a frame.
    std::optional<vorn::Duration> step_pulse(vorn::AnyWindowHandle const& window, vorn::Context<VevuzUvorad>& cx);

    // ---- the overlay and the menu ----
    vorn::AnyElement render_at(editor::caret_tools::CaretSpot spot, vorn::Window& window, vorn::Context<VevuzUvorad>& cx);
    void open_menu(vorn::Window& window, vorn::Context<VevuzUvorad>& cx);
    void close_menu(vorn::Window& window, vorn::Context<VevuzUvorad>& cx);

    // ---- the preview's actions ----
    std::vector<std::uint8_t> rows() const;
    void choose_row(std::uint8_t code, vorn::Window& window, vorn::Context<VevuzUvorad>& cx);
    vorn::AnyElement render_actions(vorn::Window& window, vorn::Context<VevuzUvorad>& cx);

    // ---- reading ----
    std::optional<generation::Generation> const& generation() const { return generation_; }
    std::optional<Finished> const& finished() const { return finished_; }
    proximity::Pointer const& pointer() const { return pointer_; }
    std::optional<util::SharedString> const& notice() const { return notice_; }
    std::optional<OpenMenu> const& menu() const { return menu_; }
    std::uint8_t selected() const { return selected_; }
    bool revising() const { return revising_; }
    bool accept_hovered() const { return accept_hovered_; }
    PlaceCheck const& place_check() const { return place_check_; }
    vorn::FocusHandle const& focus() const { return focus_; }
    actions::ActionKeys const& keys() const { return keys_; }
    bool streaming() const { return generation_ && generation_->stream.has_value(); }
    void set_accept_hovered(bool hovered, vorn::Context<VevuzUvorad>& cx);

private:
    VevuzUvorad(Assistant assistant, vorn::WeakEntity<editor::Editor> editor, vorn::FocusHandle focus, actions::ActionKeys keys);

    void check_place(editor::Editor const& editor, vorn::Context<VevuzUvorad>& cx);
    void editor_event(editor::EditorEvent event, vorn::Context<VevuzUvorad>& cx);
    void stream_failed(realtime::RealtimeError const& error, vorn::Context<VevuzUvorad>& cx);
    void complete(vorn::Context<VevuzUvorad>& cx);
    // `pulse` gets the pulse as drawn when the look pulses.
    vorn::AnyElement render_look(std::uint8_t level, float height, std::optional<view::Pulse>& pulse, vorn::Window& window,
                                 vorn::Context<VevuzUvorad>& cx) const;

    Assistant assistant_;
    std::optional<generation::Generation> generation_;
    std::optional<Finished> finished_;
    proximity::Pointer pointer_;
    vorn::FocusHandle focus_;
    actions::ActionKeys keys_;
    std::uint8_t selected_ = rows::none;
    bool accept_hovered_ = false;
    PlaceCheck place_check_;
    std::optional<vorn::Task<void>> rest_task_;
    // The blink's waiting task. Every frame that draws the look moves the next step later; the task
    // waiting already then waits out the rest when it wakes, rather than each frame dropping it for
    // a task (and a timer) of its own.
    struct Blink {
        vorn::Task<void> task;
        vorn::AnyWindowHandle window;
        // When the next step is due, and when the task wakes to look.
        vorn::Instant due;
        vorn::Instant wakes;
        // False once the task ended.
        bool waiting = true;
    };
    std::optional<Blink> blink_;
    // The resting pulse of the last frame that drew the look, when it was at rest.
    std::optional<view::Pulse> pulse_;
    std::optional<util::SharedString> notice_;
    vorn::WeakEntity<editor::Editor> editor_;
    std::optional<OpenMenu> menu_;
    vorn::Subscription editor_events_;
    vorn::Subscription editor_changes_;
    bool revising_ = false;
};

}  // namespace assist::caret
