#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "vorn/app/window_base.h"
#include "vorn/base/callback.h"
#include "vorn/base/runtime.h"
#include "vorn/input/dispatch_tree.h"
#include "vorn/input/events.h"
#include "vorn/input/hitbox.h"
#include "vorn/input/keystroke_event.h"
#include "vorn/input/platform_window_input.h"
#include "vorn/input/tab_stop.h"
#include "vorn/input/touch_gestures.h"
#include "vorn/window_input/input_handler.h"

namespace vorn {

class App;
class Window;

using MouseListener = Callback<void(EventRef, DispatchPhase, Window&, App&)>;

// A cursor shape asked for over a hitbox (or the whole window).
struct CursorRequest {
    std::optional<HitboxId> hitbox;
    CursorStyle style = CursorStyle::Arrow;
};

// What input reads of one frame: its dispatch tree, tab order, hitboxes and mouse listeners, the
// cursor requests, its focus and whether the window was active. The frame being built is filled
// while elements prepaint and paint; the frame on screen is read by dispatch until it is replaced.
struct InputFrame {
    InputFrame(std::shared_ptr<KeymapCell> keymap, std::shared_ptr<ActionRegistry const> actions)
        : dispatch_tree(std::move(keymap), std::move(actions))
    {
    }

    DispatchTree dispatch_tree;
    TabStopMap tab_stops;
    std::vector<Hitbox> hitboxes;
    std::vector<MouseListener> mouse_listeners;
    std::vector<CursorRequest> cursor_requests;
    std::optional<FocusId> focus;
    // The modal part drawn last, which keeps Tab and F6 among its own stops.
    std::optional<FocusId> focus_holder;
    bool window_active = false;
    // The text input handler registered for this frame by the focused text element.
    std::unique_ptr<PlatformInputHandler> input_handler;
    // How many handlers paint registered so far, and at which count this frame's handler came:
    // a reused paint range that holds it (`Window::reuse_paint`) keeps the handler the window
    // already has, since the element that registered it drew no new one.
    std::size_t input_handlers = 0;
    std::optional<std::size_t> input_handler_at;
    bool keeps_input_handler = false;

    void clear();
};

// The focus paths before and after a frame; a side is empty when nothing was focused or the
// window was inactive then.
struct WindowFocusEvent {
    FocusPath previous_path;
    FocusPath current_path;
};

// How an element's focus changed in a frame, as entity views ask for it.
enum class FocusChange : std::uint8_t {
    Focused,   // the current path ends with it, the previous one did not
    Blurred,   // the previous path ended with it, the current one does not
    FocusOut,  // the previous path held it, the current one does not
};
bool focus_changed(WindowFocusEvent const& event, FocusId id, FocusChange change);

// The first tab stop inside `container` after (before) `from` in `stops`' order, wrapping around
// the window; none when it holds none.
std::optional<FocusId> stop_within(TabStopMap const& stops, DispatchTree const& tree, FocusId container,
                                   std::optional<FocusId> from, bool forward);

// A multi-keystroke sequence typed so far, with the focus it was typed in.
struct PendingInput {
    TypedKeystrokes keystrokes;
    std::optional<FocusId> focus;
    std::optional<Task<void>> timer;  // the running one-second timeout
};

// The input half of a window: the input parts of its two frames, its focus, the pending keystroke
// sequence, the pointer's state and the touch recognizer, and every dispatch over them. The window
// layer's `Window` holds one, draws through the hook it gives, and calls `finish_frame` when it
// swaps frames.
class WindowInput {
public:
    struct Hooks {
        // Draws the window now (a dirty window is drawn before keys are dispatched).
        Callback<void(App&)> draw;
        // Whether the platform window is the active one.
        Callback<bool()> is_active;
    };

    WindowInput(Window& window, WindowBase& base, App& app, std::shared_ptr<PlatformWindowInput> platform_window,
                Hooks hooks);
    WindowInput(WindowInput const&) = delete;
    WindowInput& operator=(WindowInput const&) = delete;

    Window& window() const { return *window_; }
    AnyWindowHandle const& handle() const { return base_->handle(); }
    PlatformWindowInput& platform_window() const { return *platform_window_; }

    // ---- frames ----
    InputFrame& rendered_frame() { return *rendered_frame_; }
    InputFrame& next_frame() { return *next_frame_; }
    // Swaps the frames after a draw: reports focus changes, recomputes the hovered hitboxes and
    // hands the platform the new frame's text input handler and input region.
    void finish_frame(App& app);
    // One-shot callbacks for the next frame (the fling momentum tick).
    void on_next_frame(Callback<void(Window&, App&)> callback);
    void run_next_frame_callbacks(App& app);
    bool has_next_frame_callbacks() const { return !next_frame_callbacks_.empty(); }

    // ---- registration while the next frame is painted ----
    template <typename E, typename F>
    void on_mouse_event(F handler)
    {
        next_frame_->mouse_listeners.emplace_back(
            [handler = std::move(handler)](EventRef event, DispatchPhase phase, Window& window, App& app) mutable {
                if (auto const* typed = event.as<E>()) {
                    handler(*typed, phase, window, app);
                }
            });
    }
    template <typename E, typename F>
    void on_key_event(F handler)
    {
        next_frame_->dispatch_tree.on_key_event(std::make_shared<Callback<void(EventRef, DispatchPhase, Window&, App&)> const>(
            [handler = std::move(handler)](EventRef event, DispatchPhase phase, Window& window, App& app) mutable {
                if (auto const* typed = event.as<E>()) {
                    handler(*typed, phase, window, app);
                }
            }));
    }
    template <typename F>
    void on_modifiers_changed(F handler)
    {
        next_frame_->dispatch_tree.on_modifiers_changed(
            std::make_shared<Callback<void(ModifiersChangedEvent const&, Window&, App&)> const>(std::move(handler)));
    }
    // An action listener on the active node, called in both phases.
    template <typename A, typename F>
    void on_action(F handler)
    {
        next_frame_->dispatch_tree.on_action(
            TypeId::of<A>(), std::make_shared<Callback<void(Action const&, DispatchPhase, Window&, App&)> const>(
                                 [handler = std::move(handler)](Action const& action, DispatchPhase phase, Window& window,
                                                                App& app) mutable {
                                     handler(static_cast<A const&>(action), phase, window, app);
                                 }));
    }
    Hitbox insert_hitbox(Bounds<Pixels> bounds, Bounds<Pixels> content_mask, HitboxBehaviour behaviour);
    void set_cursor_style(CursorStyle style, std::optional<HitboxId> hitbox);
    // Registers the text input handler of a text element for the next frame, when it is focused.
    void handle_input(FocusHandle const& focus_handle, std::unique_ptr<InputHandler> handler, App& app);

    // ---- the entry of all input ----
    DispatchEventResult dispatch_event(PlatformInput const& input, App& app);
    void dispatch_mouse_event(EventRef event, App& app);
    HitTest hit_test(Point<Pixels> position) const;
    // Hit-tests the pointer against the frame being built, once it is prepainted, so that its
    // paint styles and listeners see what the pointer is over in that frame.
    void hit_test_next_frame();
    void dispatch_recognized_touch_gesture(gestures::RecognizedTouchGesture const& gesture, App& app);

    // ---- actions ----
    // Dispatches after the current update, from the node focused now.
    void dispatch_action(std::unique_ptr<Action> action, App& app);
    void dispatch_action_on_node(DispatchNodeId node, Action const& action, App& app);
    bool is_action_available(Action const& action, App& app) const;
    std::vector<KeyContext> context_stack() const;

    // ---- focus ----
    std::optional<FocusId> focus() const { return focus_; }
    std::uint64_t focus_generation() const { return focus_generation_; }
    bool focus_allowed() const { return focus_allowed_; }
    void set_focus_allowed(bool allowed) { focus_allowed_ = allowed; }
    void focus(FocusHandle const& handle, App& app);
    // A handle of the focused id while one lives.
    std::optional<FocusHandle> focused(App& app) const;
    bool is_focused(FocusHandle const& handle) const { return focus_ == handle.id(); }
    // Whether the focused element is `id` or lies inside it.
    bool contains_focused(FocusId id, App& app) const;
    // Whether `id` is the focused element or lies inside it.
    bool within_focused(FocusId id, App& app) const;
    // Along the tab order; while a modal part is drawn (`Div::holds_focus`), among its stops.
    void focus_next(App& app);
    void focus_prev(App& app);
    // Tab and Shift-Tab held inside `container` (a modal dialog): the next or previous tab stop that
    // lies inside it, wrapping around inside it; from outside it, its first or last one.
    void focus_next_within(FocusId container, App& app);
    void focus_prev_within(FocusId container, App& app);
    // F6 and Shift-F6: the focus moves to the next or previous of the window's regions drawn in
    // this frame (in the order they are drawn, wrapping around), onto its first tab stop, or onto
    // the region itself when it holds none. `regions` are the regions' own handles' ids; those not
    // drawn now are passed over.
    void focus_next_region(std::span<FocusId const> regions, bool forward, App& app);
    // Clears the focus after its last handle was released.
    void release_focus(FocusId id, App& app);
    // Clears the focus without refreshing, as a blur does.
    void clear_focus()
    {
        focus_.reset();
        ++focus_generation_;
    }
    // Clears the focus of a handle whose last copy was released (the application's sweep, which
    // refreshes): the frame drawn next hands the focus on, as when its element goes.
    void focus_released()
    {
        released_ = focus_drawn_ ? focus_ : std::nullopt;
        clear_focus();
    }
    // Puts the focus inside `container` in the frame that first draws it, before that frame's
    // accessibility tree goes out, as a dialog opening does: on `first` when given, else on its first
    // tab stop (else on the container itself); a tab stop inside it that has the focus already keeps
    // it. Asked for while the frame is built; a container that frame does not draw is passed over.
    void place_focus_within(FocusId container, std::optional<FocusId> first) { placing_ = Placing{container, first}; }
    // Called once the frame being built is painted, before `hand_on_focus`: carries out the placement
    // asked for while it was built.
    void place_focus(App& app);
    // Called once the frame being built is painted. A focus that names nothing this frame drew (its
    // element closed, hidden or removed, its handle released) cannot stay. It stays inside the lost
    // element's nearest focusable ancestor that still stands (a dialog whose step changed), where
    // it goes to the control the focus came from (the button that opened a dialog or a menu), else
    // to the stop beside the lost one; with no such ancestor, to the control the focus came from,
    // else to the window's first stop. Answers the new focus when it moved, so the frame's
    // accessibility tree says so.
    std::optional<FocusId> hand_on_focus(App& app);
    using FocusListener = Callback<bool(WindowFocusEvent const&, Window&, App&)>;
    std::pair<Subscription, std::move_only_function<void()>> new_focus_listener(FocusListener listener);
    Subscription on_focus_lost(Callback<bool(Window&, App&)> listener);
    // Calls `callback` at the end of each frame in which `id`'s focus changed so; the listener is
    // active from the end of the current update on.
    Subscription on_focus_change(FocusId id, FocusChange change, Callback<void(Window&, App&)> callback, App& app);

    // ---- keys ----
    void clear_pending_keystrokes(App& app);
    // Whether a sequence is pending that was typed in the element that has focus now.
    bool has_pending_keystrokes_for_focus() const;
    std::optional<PendingInput> const& pending_input() const { return pending_input_; }
    Subscription observe_pending_input(Callback<bool(Window&, App&)> observer);

    // ---- pointer state ----
    Point<Pixels> mouse_position() const { return mouse_position_; }
    Modifiers modifiers() const { return modifiers_; }
    bool capslock() const { return capslock_; }
    // What the platform window reports when it becomes active again.
    void set_modifiers(Modifiers modifiers, bool capslock)
    {
        modifiers_ = modifiers;
        capslock_ = capslock;
    }
    InputModality input_modality() const { return input_modality_; }
    bool default_prevented() const { return default_prevented_; }
    void prevent_default() { default_prevented_ = true; }
    HitTest const& pointer_hit_test() const { return pointer_hit_test_; }
    void capture_pointer(HitboxId id) { pointer_capture_ = id; }
    std::optional<HitboxId> pointer_capture() const { return pointer_capture_; }
    // From now on the pointer reaches this window only over its mouse-blocking hitboxes, and each
    // frame that changes them sends the platform window the new region. It starts empty and unsent.
    void start_input_region();
    bool has_input_region() const { return input_region_.has_value(); }
    bool is_hovered(HitboxId id) const;
    gestures::TouchGestureRecognizer const& touch_recognizer() const { return touch_; }

private:
    void refresh();
    DispatchNodeId focus_target(std::optional<FocusId> focus) const;
    std::optional<FocusId> alive_focus(App& app) const;
    void move_focus(FocusId id, App& app);
    bool focus_within(FocusId container, bool forward, App& app);
    void remember_focus_left(FocusId left, bool drawn, FocusId entered);
    std::optional<FocusId> heir_of(FocusId lost, App& app) const;
    std::optional<FocusId> stop_beside(FocusId lost, FocusId ancestor, App& app) const;
    // Whether the frame being built drew `id`'s element and a handle of it lives.
    bool drawn_next(FocusId id, App& app) const;

    void dispatch_key_event(EventRef event, App& app);
    void finish_dispatch_key_event(EventRef event, DispatchPath const& path, std::optional<Keystroke> const& keystroke,
                                   bool binding_eligible, std::vector<KeyContext> contexts, App& app);
    void dispatch_key_down_up_event(EventRef event, DispatchPath const& path, App& app);
    void dispatch_keystroke_observers(Keystroke const& keystroke, bool binding_eligible, Action const* action,
                                      std::vector<KeyContext> const& contexts, App& app);
    void replay_pending_input(ReplayList replays, App& app);
    Task<void> start_pending_input_timeout(App& app);
    void pending_input_changed(App& app);
    void defer_pending_input_changed(App& app);
    bool text_input_accepts(App& app);

    void dispatch_file_drop(FileDropEvent const& event, App& app);
    void hand_out_drag_if_outside(MouseMoveEvent const& event, App& app);
    void dispatch_touch(TouchEvent const& event, App& app);
    void schedule_long_press_timer(App& app);
    void schedule_touch_momentum_tick(App& app);
    void reset_cursor_style();

    Window* window_;
    WindowBase* base_;
    std::shared_ptr<PlatformWindowInput> platform_window_;
    Hooks hooks_;
    std::unique_ptr<InputFrame> rendered_frame_;
    std::unique_ptr<InputFrame> next_frame_;
    std::vector<Callback<void(Window&, App&)>> next_frame_callbacks_;
    HitboxId next_hitbox_id_ = 1;

    std::optional<FocusId> focus_;
    std::uint64_t focus_generation_ = 0;
    bool focus_allowed_ = true;
    // Where the focus was before, the latest last and each id once, with whether its element was
    // drawn while it had the focus: where a lost focus goes back to.
    struct Left {
        FocusId id;
        bool drawn = false;
    };
    std::vector<Left> trail_;
    // Whether the focused element was drawn since the focus went to it (or before, while it had
    // it). Only such a focus is handed on when its element is gone: one put on an element about
    // to be drawn for the first time (a page's editor while the page loads) waits for it.
    bool focus_drawn_ = false;
    // The focus whose handle was released since the last frame.
    std::optional<FocusId> released_;
    struct Placing {
        FocusId container;
        std::optional<FocusId> first;
    };
    std::optional<Placing> placing_;
    SubscriberSet<NoKey, FocusListener, NoKeyHash> focus_listeners_;
    SubscriberSet<NoKey, Callback<bool(Window&, App&)>, NoKeyHash> focus_lost_listeners_;

    std::optional<PendingInput> pending_input_;
    struct LoneModifier {
        Modifiers modifiers;
        bool other_key_seen = false;
    } lone_modifier_;
    SubscriberSet<NoKey, Callback<bool(Window&, App&)>, NoKeyHash> pending_input_observers_;

    Point<Pixels> mouse_position_;
    Modifiers modifiers_;
    bool capslock_ = false;
    InputModality input_modality_ = InputModality::Mouse;
    bool default_prevented_ = true;
    HitTest pointer_hit_test_;
    std::optional<HitboxId> pointer_capture_;
    std::optional<std::vector<Bounds<Pixels>>> input_region_;

    gestures::TouchGestureRecognizer touch_;
    std::optional<Task<void>> long_press_timer_;
};

}  // namespace vorn
