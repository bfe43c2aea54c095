#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "util/shared_string.h"
#include "vorn/a11y/a11y_node.h"
#include "vorn/base/callback.h"
#include "vorn/base/focus.h"
#include "vorn/base/runtime.h"
#include "vorn/element/element_id.h"
#include "vorn/element/view.h"
#include "vorn/element/element_blocks.h"
#include "vorn/elements/image_cache.h"
#include "vorn/elements/scroll_handle.h"
#include "vorn/elements/tooltip.h"
#include "vorn/input/action.h"
#include "vorn/input/events.h"
#include "vorn/input/hitbox.h"
#include "vorn/input/key_context.h"
#include "vorn/input/scroll_physics.h"
#include "vorn/layout/layout_id.h"
#include "vorn/style/style.h"

namespace vorn {

class App;
class Window;
enum class WindowControlArea : std::uint8_t;

// A click by mouse (the press and the release over the same element) or by keyboard (enter or
// space on the focused element, which has no pointer position, so it carries the element's bounds).
struct MouseClickEvent {
    MouseDownEvent down;
    MouseUpEvent up;
};
struct KeyboardClickEvent {
    std::string key;
    Bounds<Pixels> bounds;
};
struct ClickEvent {
    std::variant<MouseClickEvent, KeyboardClickEvent> event;

    bool is_keyboard() const { return std::holds_alternative<KeyboardClickEvent>(event); }
    std::uint64_t click_count() const
    {
        auto const* mouse = std::get_if<MouseClickEvent>(&event);
        return mouse ? mouse->up.click_count : 1;
    }
};

// A mouse move while a value of the listener's type is dragged, with the element's bounds.
template <typename T>
struct DragMoveEvent {
    MouseMoveEvent event;
    Bounds<Pixels> bounds;
    T const& drag;
};

template <typename E>
using HitboxListener = Callback<void(E const&, DispatchPhase, Hitbox const&, Window&, App&)>;
template <typename E>
using ElementKeyListener = Callback<void(E const&, DispatchPhase, Window&, App&)>;
using ElementActionListener = Callback<void(Action const&, DispatchPhase, Window&, App&)>;
using ClickListener = std::shared_ptr<Callback<void(ClickEvent const&, Window&, App&)>>;
using DropListener = Callback<void(void const* value, Window&, App&)>;
using DragOverStyle = Callback<StyleRefinement(void const* value, Window&, App&)>;
using CanDrop = Callback<bool(void const* value, Window&, App&)>;

// A style that applies while the named hover group is hovered or pressed.
struct GroupStyle {
    util::SharedString group;
    StyleRefinement style;
};

// What `on_drag` gives: the value dragged, the builder of the view that follows the pointer (given
// the value and the pointer's offset inside the element), and what the platform gets when the drag
// leaves the window.
struct DragListener {
    std::shared_ptr<void> value;
    TypeId value_type = TypeId::of<void>();
    Callback<AnyView(std::shared_ptr<void> const&, Point<Pixels>, Window&, App&)> build_preview;
    std::shared_ptr<AnyDrag::PayloadBuilder> payload_builder;
};

// The accessibility fields of an element: its role and the properties its node takes over as
// they are.
struct AriaProperties : A11yProperties {
    std::optional<A11yRole> role;
};

struct ElementClickedState {
    bool group = false;
    bool element = false;
    bool is_clicked() const { return group || element; }
};

struct ElementHoverState {
    bool group = false;
    bool element = false;
};

// A key press that may become a keyboard click: armed by enter or space without modifiers, in the
// focus generation it was pressed in.
struct KeyboardClick {
    bool armed = false;
    std::uint64_t focus_generation = 0;
};

// What an element with an id keeps from frame to frame. The members are shared cells, created on
// first need, that the current frame's listeners hold as well.
struct InteractiveElementState {
    std::shared_ptr<ElementClickedState> clicked_state;
    std::shared_ptr<ElementHoverState> hover_state;
    std::shared_ptr<bool> hover_listener_state;
    std::shared_ptr<std::optional<MouseDownEvent>> pending_mouse_down;
    std::shared_ptr<Point<Pixels>> scroll_offset;
    std::shared_ptr<gestures::OngoingScroll> scroll_axis_state;
    std::shared_ptr<KeyboardClick> keyboard_click;
    std::shared_ptr<ActiveTooltip> active_tooltip;
    std::shared_ptr<bool> long_press_tooltip;
    std::optional<FocusHandle> focus_handle;
};

// Everything an interactive element knows besides its children: its styles per state, its
// listeners, its focus and key context, its tooltip, its scrolling and its accessibility fields.
// Builders fill it; the frame phases read it, and paint moves its listeners into the window.
struct Interactivity {
    std::optional<ElementId> element_id;
    std::optional<KeyContext> key_context;
    std::optional<FocusHandle> tracked_focus_handle;
    bool focusable = false;
    std::optional<std::int64_t> tab_index;
    bool tab_stop = false;
    bool tab_group = false;
    bool holds_focus = false;
    std::optional<util::SharedString> group;

    // The state styles are boxed: few elements set them, and a refinement is a kilobyte that
    // every builder call would move.
    ElementBox<StyleRefinement> hover_style;
    ElementBox<StyleRefinement> active_style;
    ElementBox<StyleRefinement> focus_style;
    ElementBox<StyleRefinement> in_focus_style;
    ElementBox<StyleRefinement> focus_visible_style;
    ElementBox<GroupStyle> group_hover_style;
    ElementBox<GroupStyle> group_active_style;
    std::vector<std::pair<TypeId, DragOverStyle>> drag_over_styles;
    std::vector<std::pair<TypeId, GroupStyle>> group_drag_over_styles;
    std::optional<CanDrop> can_drop;

    std::vector<HitboxListener<MouseDownEvent>> mouse_down_listeners;
    std::vector<HitboxListener<MouseUpEvent>> mouse_up_listeners;
    std::vector<HitboxListener<MousePressureEvent>> mouse_pressure_listeners;
    std::vector<HitboxListener<MouseMoveEvent>> mouse_move_listeners;
    std::vector<HitboxListener<MouseExitEvent>> mouse_exit_listeners;
    std::vector<HitboxListener<FileDropEvent>> file_drop_listeners;
    std::vector<HitboxListener<ScrollWheelEvent>> scroll_wheel_listeners;
    std::vector<HitboxListener<PinchEvent>> pinch_listeners;
    std::vector<ElementKeyListener<KeyDownEvent>> key_down_listeners;
    std::vector<ElementKeyListener<KeyUpEvent>> key_up_listeners;
    std::vector<Callback<void(ModifiersChangedEvent const&, Window&, App&)>> modifiers_changed_listeners;
    std::vector<std::pair<TypeId, ElementActionListener>> action_listeners;
    std::vector<std::pair<TypeId, DropListener>> drop_listeners;
    std::vector<ClickListener> click_listeners;
    std::vector<ClickListener> aux_click_listeners;
    std::optional<DragListener> drag_listener;
    std::optional<Callback<void(bool, Window&, App&)>> hover_listener;
    bool hover_after_keys = false;
    std::optional<TooltipBuilder> tooltip_builder;
    std::optional<std::chrono::milliseconds> tooltip_delay;
    std::optional<TooltipId> tooltip_id;

    // Asked in each phase for the image cache the subtree loads resources through.
    std::shared_ptr<ImageCacheProvider> image_cache;

    std::optional<ScrollHandle> scroll_handle;
    std::optional<ScrollAnchor> scroll_anchor;
    std::shared_ptr<Point<Pixels>> scroll_offset;
    std::shared_ptr<gestures::OngoingScroll> scroll_axis_state;
    Size<Pixels> content_size;
    HitboxBehaviour hitbox_behavior = HitboxBehaviour::Normal;
    std::optional<WindowControlArea> window_control;

    bool a11y_active_descendant = false;
    std::vector<std::pair<A11yAction, Callback<void(Window&, App&)>>> a11y_actions;
    std::optional<Callback<void(A11yNodeBuilder&, std::uint64_t)>> a11y_children;
    // Boxed too: most elements have no accessibility fields, and the fields are some twenty-five.
    ElementBox<AriaProperties> aria;
    std::optional<A11yRole> a11y_role() const { return aria ? aria->role : std::nullopt; }

    std::optional<bool> pressed_snapshot;
    std::optional<bool> hovered_snapshot;

    // Last of the fields, with the computed style after it: every phase reads the small fields
    // above, which so lie together in a few cache lines instead of around a kilobyte of style.
    StyleRefinement base_style;

    bool should_insert_hitbox(std::optional<CursorStyle> cursor) const;
    // The style of the element now: the base style refined by the styles of the states it is in.
    // Without a hitbox (layout and prepaint) hover is judged from the element state; with one
    // (paint) from the live hit test.
    Style compute_style_internal(Hitbox const* hitbox, InteractiveElementState* state, Window& window, App& app) const;
    // The style for the phase under way, kept until the next phase asks. An element without state
    // styles has its base style alone in every phase, so it is computed once a frame.
    Style const& phase_style(Hitbox const* hitbox, InteractiveElementState* state, Window& window, App& app);
    bool has_state_styles() const;

    // The frame phases every interactive element shares; `content` is the element's own step.
    using LayoutContent = FunctionRef<LayoutId(Style const&, Window&, App&)>;
    using PrepaintContent = FunctionRef<void(Style const&, Point<Pixels> scroll_offset, Window&, App&)>;
    using PaintContent = FunctionRef<void(Style const&, Window&, App&)>;
    LayoutId request_layout(GlobalElementId const* id, Window& window, App& app, LayoutContent content);
    std::optional<Hitbox> prepaint(GlobalElementId const* id, Bounds<Pixels> bounds, Size<Pixels> content_size,
                                   Window& window, App& app, PrepaintContent content);
    void paint(GlobalElementId const* id, Bounds<Pixels> bounds, std::optional<Hitbox> const& hitbox, Window& window,
               App& app, PaintContent content);

    Point<Pixels> clamp_scroll_position(Bounds<Pixels> bounds, Style const& style, Window& window);
    void paint_scroll_listener(Hitbox const& hitbox, Style const& style, Window& window);
    void paint_mouse_listeners(Hitbox const& hitbox, InteractiveElementState* state, Window& window, App& app);
    void paint_keyboard_listeners(Window& window);
    void paint_hover_group_handler(Window& window, App& app);

private:
    bool phase_style_plain_ = false;
    std::optional<Style> phase_style_;

    void refine_style(Style& style, Hitbox const* hitbox, InteractiveElementState* state, Window& window, App& app) const;

    LayoutId request_layout_with_state(GlobalElementId const* id, Window& window, App& app, LayoutContent content);
    void paint_with_state(GlobalElementId const* id, Bounds<Pixels> bounds, std::optional<Hitbox> const& hitbox,
                          Window& window, App& app, PaintContent content);
    void prepaint_focus(GlobalElementId const* id, Window& window, App& app);
    void paint_a11y_actions(GlobalElementId const* id, Window& window);
    void paint_click_listeners(Hitbox const& hitbox, InteractiveElementState& state, Window& window, App& app);
    void paint_hover_listener(Hitbox const& hitbox, InteractiveElementState& state, Window& window, App& app);
    void paint_tooltip(Hitbox const& hitbox, InteractiveElementState& state, Window& window);
};

// An element's interactivity, kept on the heap. Elements are handed on by value through every
// builder call and into the frame's arena, and the interactivity is nearly all of an element's
// size: held here, each of those moves copies a pointer instead of some sixty fields. A moved-from
// holder gives a fresh interactivity when next written and an empty one when read.
//
// Every element of every frame makes one and drops it when the frame is presented, and at some
// kilobytes each they are too large for the allocator's fast caches; so the blocks are kept on a
// free list of the thread that releases them and handed out again by the next frame's elements.
class HeldInteractivity {
public:
    HeldInteractivity() : value_(acquire()) {}
    HeldInteractivity(HeldInteractivity&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
    HeldInteractivity& operator=(HeldInteractivity&& other) noexcept
    {
        if (this != &other) {
            release(std::exchange(value_, std::exchange(other.value_, nullptr)));
        }
        return *this;
    }
    ~HeldInteractivity() { release(value_); }

    Interactivity& operator*()
    {
        if (!value_) {
            value_ = acquire();
        }
        return *value_;
    }
    Interactivity* operator->() { return &**this; }
    Interactivity const& operator*() const { return value_ ? *value_ : empty(); }
    Interactivity const* operator->() const { return &**this; }

private:
    static Interactivity const& empty();
    static Interactivity* acquire();
    static void release(Interactivity* value) noexcept;

    Interactivity* value_;
};

// The content mask of an element whose overflow clips: the inner box (inside a visible border) on
// each clipped axis, the `current` mask's extent on an axis that does not clip; none when nothing
// clips.
std::optional<ContentMask<Pixels>> overflow_mask(Bounds<Pixels> bounds, Style const& style, Pixels rem_size,
                                                 ContentMask<Pixels> const& current);

}  // namespace vorn
