// A window's input half: the mouse and its hit test, cursors, focus and modifiers.

#include "vorn/window_input/window_input.h"

#include <algorithm>

#include "util/log.h"
#include "vorn/app/app.h"
#include "vorn/window_input/after_delay.h"

namespace vorn {

// Routes a window's input to its listeners and keeps the pointer, cursor, focus and modifier state
// they depend on. Painting registers hitboxes, cursor requests and the text input handler in the
// next frame; finish_frame swaps that frame in, and hit tests and mouse dispatch then read it.
// Moving the focus takes effect at once, but focus listeners hear of it when finish_frame compares
// the old and new focus paths. The delayed helper looks its window up again after the wait and
// logs an error if it cannot be reached.
Task<void> after_delay(AnyWindowHandle window, Duration delay, Callback<void(WindowInput&, App&)> fired, App& app)
{
    return app.spawn([window, delay, fired = std::move(fired)](AsyncApp cx) -> Task<void> {
        co_await cx.background_executor().timer(delay);
        auto updated = cx.update([&](App& app) {
            bool found = false;
            app.update_window_erased(window.window_id(), [&](WindowBase* base, App& app) {
                // The window may have closed during the wait, or have no input half; either leaves
                // `found` false and the callback unrun.
                if (base == nullptr || base->input() == nullptr) {
                    return;
                }
                found = true;
                fired(*base->input(), app);
            });
            return found;
        });
        // A failed update of the app and a window that was not found are separate outcomes, so
        // each gets its own message.
        if (!updated) {
            util::log::error("vorn::window", "{}", updated.error().message());
        } else if (!*updated) {
            util::log::error("vorn::window", "window not found");
        }
    });
}

// The two frames are swapped and reused, so whatever is not reset here would show up again in a
// later frame.
void InputFrame::clear()
{
    dispatch_tree.clear();
    tab_stops = TabStopMap();
    hitboxes.clear();
    mouse_listeners.clear();
    cursor_requests.clear();
    focus.reset();
    focus_holder.reset();
    window_active = false;
    input_handler.reset();
    input_handlers = 0;
    input_handler_at.reset();
    keeps_input_handler = false;
}

bool Hitbox::under_pointer(WindowInput const& window) const { return window.is_hovered(id); }

// The parameter is moved into platform_window_, and the modifiers, caps lock and touch settings
// are read through that member. It must therefore stay declared before them in the class, since
// members are initialised in declaration order.
WindowInput::WindowInput(Window& window, WindowBase& base, App& app,
                         std::shared_ptr<PlatformWindowInput> platform_window, Hooks hooks)
    : window_(&window),
      base_(&base),
      platform_window_(std::move(platform_window)),
      hooks_(std::move(hooks)),
      rendered_frame_(std::make_unique<InputFrame>(app.keymap(), app.action_registry())),
      next_frame_(std::make_unique<InputFrame>(app.keymap(), app.action_registry())),
      modifiers_(platform_window_->modifiers()),
      capslock_(platform_window_->capslock()),
      touch_(platform_window_->gesture_config().value_or(gestures::TouchGestureConfig{}))
{
}

void WindowInput::refresh() { base_->refresh(); }

// ---- frames --------------------------------------------------------------------------------

void WindowInput::finish_frame(App& app)
{
    auto path_of = [](InputFrame const& frame) {
        return frame.focus ? frame.dispatch_tree.focus_path(*frame.focus) : FocusPath{};
    };
    // Taken before the swap, because the old frame is cleared right after it and its tree is
    // needed for the path.
    FocusPath const previous_path = path_of(*rendered_frame_);
    bool const previously_active = rendered_frame_->window_active;

    next_frame_->focus = focus_;
    // Without a hook the window counts as active.
    next_frame_->window_active = hooks_.is_active ? hooks_.is_active() : true;
    // Noted now because the handler is moved out of the frame below, after which the pointer is
    // null.
    bool const text_input = next_frame_->input_handler != nullptr;
    // Unless the frame keeps the current handler, it is replaced even by none, so an element that
    // lost the focus stops receiving text.
    if (!next_frame_->keeps_input_handler) {
        (void)platform_window_->take_input_handler();
        platform_window_->set_input_handler(std::move(next_frame_->input_handler));
    }
    if (text_input) {
        platform_window_->update_ime_position();
    }
    std::swap(rendered_frame_, next_frame_);
    next_frame_->clear();

    FocusPath const current_path = path_of(*rendered_frame_);
    bool const active = rendered_frame_->window_active;
    if (previous_path != current_path || previously_active != active) {
        // This looks at the focus paths alone. A window that merely becomes inactive keeps its
        // path, so its focus is not reported as lost.
        if (!previous_path.empty() && current_path.empty()) {
            auto listeners = focus_lost_listeners_;
            listeners.retain(NoKey{}, [&](auto& listener) { return listener(*window_, app); });
        }
        // An inactive window is reported as having no focus. If the path a, b stays but the window
        // deactivates, the event goes from a, b to empty, so b is blurred although focus_ is
        // unchanged.
        WindowFocusEvent const event{previously_active ? previous_path : FocusPath{}, active ? current_path : FocusPath{}};
        auto listeners = focus_listeners_;
        listeners.retain(NoKey{}, [&](FocusListener& listener) { return listener(event, *window_, app); });
    }

    // The new frame's requests decide the cursor even over the same hitbox (a link within a text
    // asks for the hand only where it lies); while keys hide hover, it waits for the pointer.
    HitTest hit = hit_test(mouse_position_);
    // Compared before the move on the next line empties `hit`.
    bool const hit_changed = hit != pointer_hit_test_;
    pointer_hit_test_ = std::move(hit);
    if (hit_changed || input_modality_ != InputModality::Keyboard) {
        reset_cursor_style();
    }
    if (input_region_) {
        // The platform reshapes the native window on every call, so only a changed region is sent.
        std::vector<Bounds<Pixels>> region = blocking_regions(rendered_frame_->hitboxes);
        if (region != *input_region_) {
            input_region_ = std::move(region);
            platform_window_->set_input_region(input_region_);
        }
    }
}

void WindowInput::on_next_frame(Callback<void(Window&, App&)> callback)
{
    next_frame_callbacks_.push_back(std::move(callback));
}

void WindowInput::run_next_frame_callbacks(App& app)
{
    // Taking the list first lets a callback register another for the following frame, as the fling
    // tick does. Appending to the list being walked could invalidate the loop.
    auto callbacks = std::exchange(next_frame_callbacks_, {});
    for (auto& callback : callbacks) {
        callback(*window_, app);
    }
}

void WindowInput::start_input_region()
{
    // An empty region switches the tracking on: from now on hit tests are told of it, and
    // finish_frame sends the region when it changes.
    input_region_.emplace();
}

// ---- registration --------------------------------------------------------------------------

Hitbox WindowInput::insert_hitbox(Bounds<Pixels> bounds, Bounds<Pixels> content_mask, HitboxBehaviour behaviour)
{
    // Ids come from a counter of the window, not of the frame, so clearing a frame does not
    // restart them.
    Hitbox const hitbox{next_hitbox_id_++, bounds, content_mask, behaviour};
    next_frame_->hitboxes.push_back(hitbox);
    return hitbox;
}

void WindowInput::set_cursor_style(CursorStyle style, std::optional<HitboxId> hitbox)
{
    // A request without a hitbox applies wherever the pointer is. Order matters, since
    // reset_cursor_style reads the requests from the last to the first.
    next_frame_->cursor_requests.push_back(CursorRequest{hitbox, style});
}

void WindowInput::handle_input(FocusHandle const& focus_handle, std::unique_ptr<InputHandler> handler, App& app)
{
    // Only the focused element's handler is kept; if it registers twice, the later one wins.
    if (is_focused(focus_handle)) {
        next_frame_->input_handler =
            std::make_unique<PlatformInputHandler>(AsyncWindowContext(app.to_async(), handle()), std::move(handler));
        next_frame_->input_handler_at = next_frame_->input_handlers;
        next_frame_->keeps_input_handler = false;
    }
    // Counts every call, focused or not, so input_handler_at is a position among all of them: when
    // the third call is the focused one, it is 2.
    ++next_frame_->input_handlers;
}

// ---- the entry of all input ----------------------------------------------------------------

DispatchEventResult WindowInput::dispatch_event(PlatformInput const& input, App& app)
{
    // Only key-downs, mouse-downs, mouse moves and touches change the modality. Scrolling or
    // releasing a button leaves it as it was.
    InputModality const previous_modality = input_modality_;
    if (std::holds_alternative<KeyDownEvent>(input)) {
        input_modality_ = InputModality::Keyboard;
    } else if (std::holds_alternative<MouseDownEvent>(input) || std::holds_alternative<MouseMoveEvent>(input)) {
        input_modality_ = InputModality::Mouse;
    } else if (std::holds_alternative<TouchEvent>(input)) {
        input_modality_ = InputModality::Touch;
    }
    if (input_modality_ != previous_modality) {
        refresh();  // hover styling follows the kind of input
    }
    // Both flags may still be set by the previous event; without the reset, a stopped event would
    // cut the next one short.
    app.propagate();
    default_prevented_ = false;

    std::visit(
        [&](auto const& event) {
            using E = std::decay_t<decltype(event)>;
            if constexpr (std::is_same_v<E, KeyDownEvent> || std::is_same_v<E, KeyUpEvent>) {
                dispatch_key_event(EventRef(event), app);
            } else if constexpr (std::is_same_v<E, ModifiersChangedEvent>) {
                // Stored before the dispatch so that listeners asking the window see the new
                // state.
                modifiers_ = event.modifiers;
                capslock_ = event.capslock;
                dispatch_key_event(EventRef(event), app);
            } else if constexpr (std::is_same_v<E, MouseDownEvent> || std::is_same_v<E, MouseUpEvent> ||
                                 std::is_same_v<E, MouseMoveEvent> || std::is_same_v<E, ScrollWheelEvent> ||
                                 std::is_same_v<E, PinchEvent>) {
                // Must come before the dispatch, whose hit test uses the stored position and not
                // the event's.
                mouse_position_ = event.position;
                modifiers_ = event.modifiers;
                dispatch_mouse_event(EventRef(event), app);
                if constexpr (std::is_same_v<E, MouseMoveEvent>) {
                    hand_out_drag_if_outside(event, app);
                }
            } else if constexpr (std::is_same_v<E, MouseExitEvent>) {
                // The position is left alone, so the hit test runs at the last known one.
                modifiers_ = event.modifiers;
                dispatch_mouse_event(EventRef(event), app);
            } else if constexpr (std::is_same_v<E, MousePressureEvent>) {
                dispatch_mouse_event(EventRef(event), app);
            } else if constexpr (std::is_same_v<E, LongPressEvent>) {
                mouse_position_ = event.phase == TouchPhase::Started ? event.origin : event.position;
                dispatch_mouse_event(EventRef(event), app);
            } else if constexpr (std::is_same_v<E, TouchDragEvent>) {
                mouse_position_ = event.origin;
                dispatch_mouse_event(EventRef(event), app);
            } else if constexpr (std::is_same_v<E, FileDropEvent>) {
                dispatch_file_drop(event, app);
            } else if constexpr (std::is_same_v<E, TouchEvent>) {
                dispatch_touch(event, app);
            }
        },
        input);

    // Each gesture dispatched from a touch turns propagation on again, so for a touch this
    // reflects the last gesture, not all of them.
    return DispatchEventResult{app.propagating(), default_prevented_};
}

HitTest WindowInput::hit_test(Point<Pixels> position) const
{
    return vorn::hit_test(rendered_frame_->hitboxes, position, input_region_.has_value());
}

void WindowInput::hit_test_next_frame()
{
    // Tests against the frame still being built, so that is_hovered can answer for its hitboxes
    // before finish_frame swaps it in.
    pointer_hit_test_ = vorn::hit_test(next_frame_->hitboxes, mouse_position_, input_region_.has_value());
}

bool WindowInput::is_hovered(HitboxId id) const
{
    // Capture comes first: the capturing hitbox stays hovered when the pointer leaves it and even
    // while the keyboard is in use.
    if (pointer_capture_ == id) {
        return true;
    }
    if (input_modality_ == InputModality::Keyboard) {
        return false;  // keyboard navigation hides hover effects
    }
    return pointer_hit_test_.hovers(id);
}

void WindowInput::reset_cursor_style()
{
    // An inactive window leaves the cursor as it is.
    if (hooks_.is_active && !hooks_.is_active()) {
        return;
    }
    auto const& requests = rendered_frame_->cursor_requests;
    // The last applicable request wins. If a text asks for one style and a link registered after
    // it asks for the hand, the pointer over both shows the hand.
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
        if (!it->hitbox || is_hovered(*it->hitbox)) {
            platform_window_->set_cursor_style(it->style);
            return;
        }
    }
    platform_window_->set_cursor_style(CursorStyle::Arrow);
}

void WindowInput::dispatch_mouse_event(EventRef event, App& app)
{
    HitTest hit = hit_test(mouse_position_);
    // The hovered set is brought up to date before any listener runs, since listeners ask
    // is_hovered.
    if (hit != pointer_hit_test_) {
        pointer_hit_test_ = std::move(hit);
        reset_cursor_style();
    }

    // Taken out for the walk: a nested dispatch into this window finds no listener to run twice.
    InputFrame* const frame = rendered_frame_.get();
    auto listeners = std::exchange(frame->mouse_listeners, {});
    // Listeners A and B run as A, B in the capture phase, then B, A in the bubble phase. Stopping
    // during capture skips the bubble phase altogether.
    for (auto& listener : listeners) {
        if (listener) {
            listener(event, DispatchPhase::Capture, *window_, app);
        }
        if (!app.propagating()) {
            break;
        }
    }
    if (app.propagating()) {
        for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
            if (*it) {
                (*it)(event, DispatchPhase::Bubble, *window_, app);
            }
            if (!app.propagating()) {
                break;
            }
        }
    }
    frame->mouse_listeners = std::move(listeners);

    // Done after the walk, so listeners for the release can still read the active drag before it
    // is dropped.
    if (app.active_drag) {
        if (event.as<MouseMoveEvent>()) {
            refresh();  // the drag preview follows the pointer
        } else if (event.as<MouseUpEvent>()) {
            app.active_drag.reset();
            refresh();
        }
    }
    // Capture lasts through the release itself and ends even when a listener stopped the event.
    if (event.as<MouseUpEvent>()) {
        pointer_capture_.reset();
    }
}

// ---- focus ---------------------------------------------------------------------------------

void WindowInput::focus(FocusHandle const& handle, App& app)
{
    // Focusing the focused element again is a no-op: pending keystrokes survive and the generation
    // does not change.
    if (!focus_allowed_ || focus_ == handle.id()) {
        return;
    }
    move_focus(handle.id(), app);
}

void WindowInput::move_focus(FocusId id, App& app)
{
    // A focus going back to an element drawn while it had the focus before (a dialog's opener,
    // which may have gone meanwhile) counts as drawn.
    auto const before = std::ranges::find(trail_, id, &Left::id);
    bool const drawn = rendered_frame_->dispatch_tree.focusable_node_id(id).has_value() ||
                       (before != trail_.end() && before->drawn);
    if (focus_ && *focus_ != id) {
        // Must run before the assignments below, because focus_drawn_ still describes the element
        // being left.
        remember_focus_left(*focus_, focus_drawn_, id);
    }
    focus_drawn_ = drawn;
    focus_ = id;
    ++focus_generation_;
    // Keys typed towards a longer binding must not be completed in the newly focused element.
    clear_pending_keystrokes(app);
    // Focus listeners are called from finish_frame, so without a new frame they would not hear of
    // the move.
    refresh();
}

void WindowInput::release_focus(FocusId id, App& app)
{
    // Releasing an element that no longer has the focus must not take it from its successor.
    if (focus_ != id) {
        return;
    }
    clear_pending_keystrokes(app);
    if (focus_allowed_) {
        ++focus_generation_;
        focus_.reset();
        refresh();
    }
}

std::optional<FocusHandle> WindowInput::focused(App& app) const
{
    if (!focus_) {
        return std::nullopt;
    }
    return FocusHandle::for_id(*focus_, app.focus_map());
}

std::optional<FocusId> WindowInput::alive_focus(App& app) const
{
    // Goes through the focus map and not straight to focus_, so the result is empty when the map
    // yields no handle for that id.
    if (auto handle = focused(app)) {
        return handle->id();
    }
    return std::nullopt;
}

bool WindowInput::contains_focused(FocusId id, App& app) const
{
    auto const focused_id = alive_focus(app);
    return focused_id && rendered_frame_->dispatch_tree.focus_contains(id, *focused_id);
}

bool WindowInput::within_focused(FocusId id, App& app) const
{
    auto const focused_id = alive_focus(app);
    // The mirror image of contains_focused: here the focused element is the outer one and `id` the
    // inner. With the focus on a list, a row inside it is within the focus, while the list's
    // parent contains it.
    return focused_id && rendered_frame_->dispatch_tree.focus_contains(*focused_id, id);
}

void WindowInput::focus_next(App& app)
{
    if (!focus_allowed_) {
        return;
    }
    // While the frame names a holder, tabbing stays inside it, even if it has no stop to offer.
    if (std::optional<FocusId> const holder = rendered_frame_->focus_holder) {
        (void)focus_within(*holder, true, app);
        return;
    }
    // With a single tab stop the order wraps back to it; skipping that move avoids a needless new
    // generation and redraw.
    if (auto next = rendered_frame_->tab_stops.next(focus_); next && next->id() != focus_) {
        move_focus(next->id(), app);
    }
}

void WindowInput::focus_prev(App& app)
{
    if (!focus_allowed_) {
        return;
    }
    // The holder confines backward tabbing in the same way.
    if (std::optional<FocusId> const holder = rendered_frame_->focus_holder) {
        (void)focus_within(*holder, false, app);
        return;
    }
    if (auto prev = rendered_frame_->tab_stops.prev(focus_); prev && prev->id() != focus_) {
        move_focus(prev->id(), app);
    }
}

// With stops a, b, c, d and a container holding b and c, going forward from c passes d and a and
// returns b. If c is the only stop inside, the walk comes back round to c itself. A container
// without stops gives nothing.
std::optional<FocusId> stop_within(TabStopMap const& stops, DispatchTree const& tree, FocusId container,
                                   std::optional<FocusId> from, bool forward)
{
    // Each step wraps around the window, so the walk ends when it comes back to where it started.
    std::optional<FocusId> first;
    // The bound ends the walk even if the order never returns to the first candidate.
    for (std::size_t steps = 0; steps <= stops.log().size(); ++steps) {
        auto const candidate = forward ? stops.next(from) : stops.prev(from);
        // On the first step `first` is empty and equals no id, so the check can only end the walk
        // from the second step on.
        if (!candidate || candidate->id() == first) {
            return std::nullopt;
        }
        if (!first) {
            first = candidate->id();
        }
        if (tree.focus_contains(container, candidate->id())) {
            return candidate->id();
        }
        from = candidate->id();
    }
    return std::nullopt;
}

bool WindowInput::focus_within(FocusId container, bool forward, App& app)
{
    if (!focus_allowed_) {
        return false;
    }
    // From outside the container the walk starts at the container itself, whose own handle comes
    // before what it holds in the order.
    std::optional<FocusId> const from = contains_focused(container, app) ? focus_ : std::optional(container);
    std::optional<FocusId> const stop =
        stop_within(rendered_frame_->tab_stops, rendered_frame_->dispatch_tree, container, from, forward);
    // False means that the container has no stop. Callers such as focus_next_region use this to
    // fall back to the container itself.
    if (!stop) {
        return false;
    }
    // When the only stop already has the focus nothing moves, yet the answer is still true.
    if (*stop != focus_) {
        move_focus(*stop, app);
    }
    return true;
}

void WindowInput::focus_next_within(FocusId container, App& app) { (void)focus_within(container, true, app); }
void WindowInput::focus_prev_within(FocusId container, App& app) { (void)focus_within(container, false, app); }

// Moves between the given regions in the order they were drawn; the order of `regions` plays no
// part, and those not drawn are skipped.
void WindowInput::focus_next_region(std::span<FocusId const> regions, bool forward, App& app)
{
    if (!focus_allowed_) {
        return;
    }
    if (std::optional<FocusId> const holder = rendered_frame_->focus_holder) {
        (void)focus_within(*holder, forward, app);
        return;
    }
    // The regions drawn now, in the order they were drawn.
    std::vector<FocusHandle const*> drawn;
    for (auto const& operation : rendered_frame_->tab_stops.log()) {
        auto const* add = std::get_if<TabStopMap::AddHandle>(&operation);
        // The log holds other operations besides added handles, and a handle may be added more
        // than once; only its first place counts.
        if (add && std::ranges::find(regions, add->handle.id()) != regions.end() &&
            std::ranges::find(drawn, add->handle.id(), &FocusHandle::id) == drawn.end()) {
            drawn.push_back(&add->handle);
        }
    }
    if (drawn.empty()) {
        return;
    }
    DispatchTree const& tree = rendered_frame_->dispatch_tree;
    // Finds the region the focus is in now, which may be several levels above the focused element.
    auto const holding = std::ranges::find_if(
        drawn, [&](FocusHandle const* region) { return focus_ && tree.focus_contains(region->id(), *focus_); });
    std::size_t const count = drawn.size();
    std::size_t next = 0;
    if (holding != drawn.end()) {
        std::size_t const at = static_cast<std::size_t>(holding - drawn.begin());
        // Wraps at both ends: of three regions, forward from 2 gives 0, and backward from 0 gives
        // (0 + 3 - 1) % 3 = 2. Adding the count first keeps the unsigned subtraction from
        // wrapping.
        next = forward ? (at + 1) % count : (at + count - 1) % count;
    } else if (!forward) {
        next = count - 1;
    }
    // A region that is itself a tab stop (the manuscript) takes the focus itself.
    FocusId const region = drawn[next]->id();
    if (drawn[next]->tab_stop()) {
        move_focus(region, app);
        return;
    }
    // The direction chooses the region only; inside it the search runs forward either way. A
    // region without a stop takes the focus itself.
    if (!focus_within(region, true, app)) {
        move_focus(region, app);
    }
}

std::pair<Subscription, std::move_only_function<void()>> WindowInput::new_focus_listener(FocusListener listener)
{
    // The listener stays silent until the returned function is called, unlike those of
    // on_focus_lost, which are active at once.
    return focus_listeners_.insert(NoKey{}, std::move(listener));
}

Subscription WindowInput::on_focus_lost(Callback<bool(Window&, App&)> listener)
{
    return focus_lost_listeners_.insert_active(NoKey{}, std::move(listener));
}

// A path runs from the outermost element to the focused one. Going from root, list, row1 to root,
// list, row2 focuses row2, and gives row1 both a blur and a focus-out. The list hears nothing, as
// it is on both paths but ends neither. Moving on to root, button gives the list a focus-out.
bool focus_changed(WindowFocusEvent const& event, FocusId id, FocusChange change)
{
    auto ends_with = [&](FocusPath const& path) { return !path.empty() && path.back() == id; };
    auto holds = [&](FocusPath const& path) { return std::find(path.begin(), path.end(), id) != path.end(); };
    switch (change) {
    case FocusChange::Focused: return ends_with(event.current_path) && !ends_with(event.previous_path);
    case FocusChange::Blurred: return ends_with(event.previous_path) && !ends_with(event.current_path);
    case FocusChange::FocusOut: return holds(event.previous_path) && !holds(event.current_path);
    }
    return false;
}

Subscription WindowInput::on_focus_change(FocusId id, FocusChange change, Callback<void(Window&, App&)> callback,
                                          App& app)
{
    auto [subscription, activate] = new_focus_listener(
        [id, change, callback = std::move(callback)](WindowFocusEvent const& event, Window& window, App& app) {
            if (focus_changed(event, id, change)) {
                callback(window, app);
            }
            // Returning true keeps the listener registered for later changes.
            return true;
        });
    // Activation waits until the current update is done, so a subscription made in the middle of
    // it does not hear of changes reported before then.
    app.defer([activate = std::move(activate)](App&) mutable { activate(); });
    // A structured binding is not moved implicitly on return, so the move has to be written out.
    return std::move(subscription);
}

DispatchNodeId WindowInput::focus_target(std::optional<FocusId> focus) const
{
    if (focus) {
        if (auto node = rendered_frame_->dispatch_tree.focusable_node_id(*focus)) {
            return *node;
        }
    }
    // Node 0 is the fallback both without a focus and when the focused element is not in the
    // rendered tree.
    return 0;
}

}  // namespace vorn
