// The kept element, whose last frame's output is reused, moved, while its content key is the same.

#include "vorn/element/kept_element.h"

#include <algorithm>
#include <unordered_set>

#include "util/fatal.h"
#include "vorn/element/accessed_entities.h"
#include "vorn/app/app.h"
#include "vorn/window/accessibility_tree.h"
#include "vorn/window/element_state.h"
#include "vorn/window/frame.h"
#include "vorn/window/paint_primitives.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

namespace {

// Where the clips of moved output go. Along each axis, a mask that was the element's whole clip
// becomes the clip in force, as a fresh paint's would; a mask of the element's own (an inner
// clip) moves with it and is cut to the clip in force. Only output that lay wholly inside its
// clip is moved, so what each mask lets through is what a fresh paint's would.
template <typename T>
struct MovedClip {
    Bounds<T> from;
    Bounds<T> to;
    Point<T> shift;

    // Nothing moved and the clip is the same: the output comes over as it was.
    bool none() const { return shift == Point<T>{} && from == to; }

    Bounds<T> operator()(Bounds<T> const& mask) const
    {
        auto axis = [](T start, T end, T from_start, T from_end, T to_start, T to_end, T by) {
            if (start == from_start && end == from_end) {
                return std::pair(to_start, to_end);
            }
            return std::pair(std::max(start + by, to_start), std::min(end + by, to_end));
        };
        auto const [left, right] = axis(mask.left(), mask.right(), from.left(), from.right(), to.left(), to.right(), shift.x);
        auto const [top, bottom] = axis(mask.top(), mask.bottom(), from.top(), from.bottom(), to.top(), to.bottom(), shift.y);
        return {{left, top}, {std::max(right - left, T{}), std::max(bottom - top, T{})}};
    }
};

// What stands for a kept element where a view is asked for: an image or icon that is still
// loading when the element is built notifies the view being rendered once it arrives, and an
// animation frame notifies it next frame; either must draw the element afresh.
struct KeptView {};

// The kept element as the view being rendered, for the length of one phase of its built element.
struct AsView {
    AsView(Window& window, EntityId id) : window(window) { window.rendered_entity_stack.push_back(id); }
    ~AsView() { window.rendered_entity_stack.pop_back(); }
    AsView(AsView const&) = delete;
    AsView& operator=(AsView const&) = delete;
    Window& window;
};

// What a kept element remembers of the frame it was last drawn into. `inside_clip` says that
// everything it drew and every hitbox it made lay wholly inside the clip it was drawn under: only
// such output can be moved, since a clip that cut it would have to cut it again elsewhere.
struct KeptState {
    Entity<KeptView> view;
    std::uint64_t frame = 0;
    std::string key;
    PrepaintRange prepaint_range;
    PaintRange paint_range;
    Bounds<Pixels> bounds;
    // The bounds less the scroll offsets in force: equal from frame to frame while the element
    // stays where it is in its scrolled content, so its children keep their pixel snapping.
    Point<Pixels> content_origin;
    ContentMask<Pixels> content_mask;
    TextStyle text_style;
    Pixels rem_size;
    std::unordered_set<EntityId> accessed_entities;
    bool inside_clip = false;
    // Painted under a scene scale (a view growing in or out): its recorded primitives carry that
    // frame's scale, which the next frame's need not share.
    bool under_scale = false;
    // False for output laid out on its own, whose children may sit a pixel off their places in
    // the parent's layout: the next frame builds it in place again.
    bool exact = true;
    // How this frame's copy of the output moved it; its paint moves by as much.
    std::optional<MovedClip<Pixels>> reused_move;
    // What the output gave the accessibility tree, when the tree was built as it was drawn. Its
    // nodes carry the bounds they were drawn at, so only output that stays where it was serves
    // while the tree is built.
    std::shared_ptr<A11yRecord> a11y;
};

// Where the pointer is: hover and press styles follow it, which a copy would not.
Point<Pixels> pointer(Window& window)
{
    WindowInput* input = window.input();
    return input ? input->mouse_position() : window.mouse_position();
}

template <typename T>
bool within(Bounds<T> const& inner, Bounds<T> const& outer)
{
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

Point<Pixels> snapped_offset(Window& window)
{
    Point<Pixels> const offset = window.element_offset();
    float const scale = window.scale_factor();
    return {px(snap_to_device(offset.x.value * scale) / scale), px(snap_to_device(offset.y.value * scale) / scale)};
}

// Whether the focused element lies inside what the range dispatched in the frame on screen: a
// focused element draws its focus state, which the copy would not follow.
bool holds_focus(PrepaintRange const& range, Window& window)
{
    WindowInput* input = window.input();
    if (!input || !input->focus()) {
        return false;
    }
    std::optional<DispatchNodeId> const node = input->rendered_frame().dispatch_tree.focusable_node_id(*input->focus());
    return node && *node >= range.start.dispatch_tree && *node < range.end.dispatch_tree;
}

// Whether the last frame's output is likely to serve again, judged before layout from what the
// last frame knew: `reuse_shift` decides once the new bounds are known.
bool expect_reuse(KeptState const& last, std::string const& key, Window& window)
{
    // Output that was cut by its clip is not expected to serve, since where it moves it must be
    // drawn again; that is known only once laid out, too late to lay it out in place.
    return last.exact && last.inside_clip && !last.under_scale && !window.refreshing &&
           !window.dirty_views().contains(last.view.entity_id()) &&
           window.ranges_index_rendered_frame(last.frame, last.prepaint_range, last.paint_range) &&
           (!window.a11y.building() || last.a11y) && !key.empty() && last.key == key &&
           last.rem_size == window.rem_size() && !last.bounds.contains(pointer(window)) &&
           !holds_focus(last.prepaint_range, window);
}

// Whether the last frame's output can stand for a fresh draw this frame, and so how far it moves.
std::optional<Point<Pixels>> reuse_shift(KeptState const& last, std::string const& key, Bounds<Pixels> bounds,
                                         Point<Pixels> content_origin, TextStyle const& text_style, Window& window)
{
    // Ranges index only the frame they were taken in, or the frames since that copied the root in
    // place; a refresh asks everything to draw afresh.
    if (window.refreshing || window.dirty_views().contains(last.view.entity_id()) ||
        !window.ranges_index_rendered_frame(last.frame, last.prepaint_range, last.paint_range) || key.empty() || last.key != key ||
        last.bounds.size != bounds.size || last.content_origin != content_origin || last.rem_size != window.rem_size() ||
        !(last.text_style == text_style)) {
        return std::nullopt;
    }
    Point<Pixels> const mouse = pointer(window);
    if (last.bounds.contains(mouse) || bounds.contains(mouse) || holds_focus(last.prepaint_range, window)) {
        return std::nullopt;
    }
    if (!last.inside_clip || last.under_scale ||
        (bounds.origin != last.bounds.origin &&
                              last.prepaint_range.start.deferred_draws != last.prepaint_range.end.deferred_draws)) {
        return std::nullopt;
    }
    // The tree's nodes come back as they were recorded: only where nothing moved or was clipped anew.
    if (window.a11y.building() &&
        (!last.a11y || bounds.origin != last.bounds.origin || !(window.content_mask().bounds == last.content_mask.bounds))) {
        return std::nullopt;
    }
    return Point<Pixels>{bounds.origin.x - last.bounds.origin.x, bounds.origin.y - last.bounds.origin.y};
}

// Whether everything the ranges drew and every hitbox they made lie inside `clip`.
bool drawn_inside(PrepaintRange const& prepaint, PaintRange const& paint, Bounds<Pixels> clip, Window& window)
{
    if (WindowInput* input = window.input()) {
        auto const& hitboxes = input->next_frame().hitboxes;
        for (std::size_t i = prepaint.start.hitboxes; i < prepaint.end.hitboxes && i < hitboxes.size(); ++i) {
            if (!within(hitboxes[i].bounds, clip)) {
                return false;
            }
        }
    }
    Bounds<ScaledPixels> const scaled_clip = outward_bounds(clip, window.scale_factor());
    Scene const& scene = window.scene();
    auto const& operations = scene.paint_operations();
    for (std::size_t i = paint.start.scene; i < paint.end.scene && i < operations.size(); ++i) {
        bool const inside = std::visit(
            [&](auto const& op) {
                using T = std::decay_t<decltype(op)>;
                if constexpr (std::is_same_v<T, RecordedPrimitive>) {
                    return within(bounds_of(scene.recorded(op)), scaled_clip);
                } else if constexpr (std::is_same_v<T, StartLayer>) {
                    return within(op.bounds, scaled_clip);
                } else {
                    return true;
                }
            },
            operations[i]);
        if (!inside) {
            return false;
        }
    }
    return true;
}

// Moves what `Window::reuse_prepaint` just copied: the hitboxes from `first` on.
void reuse_prepaint_moved(PrepaintRange const& range, MovedClip<Pixels> const& clip, Window& window, App& app)
{
    WindowInput* input = window.input();
    std::size_t const first = input ? input->next_frame().hitboxes.size() : 0;
    window.reuse_prepaint(range, app, clip.shift);
    if (!input || clip.none()) {
        return;
    }
    std::vector<Hitbox>& hitboxes = input->next_frame().hitboxes;
    for (std::size_t i = first; i < hitboxes.size(); ++i) {
        hitboxes[i].bounds = hitboxes[i].bounds.offset(clip.shift);
        hitboxes[i].content_mask = clip(hitboxes[i].content_mask);
    }
}

// Pushes the paint operations [start, end) of the frame on screen again, moved, in the order
// they were painted: each primitive is ordered against what lies under it now, as a fresh paint
// would order it.
void replay_moved(Scene& scene, Scene const& previous, std::size_t start, std::size_t end, MovedClip<ScaledPixels> const& clip)
{
    if (start > end || end > previous.paint_operations().size()) {
        util::fatal(fmt::format("range end index {} out of range for slice of length {}", end, previous.paint_operations().size()));
    }
    SceneScale const move{clip.shift, 1.0f};
    // The move shifts positions and the mask alike; the mask is then placed from where it was.
    auto const place = [&](Primitive& primitive) {
        std::visit(
            [&](auto& p) {
                Bounds<ScaledPixels> const mask = p.content_mask.bounds;
                move.apply(primitive);
                p.content_mask.bounds = clip(mask);
            },
            primitive);
    };
    for (std::size_t i = start; i < end; ++i) {
        std::visit(
            [&](auto const& op) {
                using T = std::decay_t<decltype(op)>;
                if constexpr (std::is_same_v<T, RecordedPrimitive>) {
                    Primitive primitive = previous.recorded(op);
                    place(primitive);
                    scene.push_primitive(std::move(primitive));
                } else if constexpr (std::is_same_v<T, StartLayer>) {
                    scene.push_layer(move.bounds(op.bounds));
                } else {
                    scene.pop_layer();
                }
            },
            previous.paint_operations()[i]);
    }
}

void reuse_paint_moved(PaintRange const& range, MovedClip<Pixels> const& clip, Window& window)
{
    Point<Pixels> const shift = clip.shift;
    if (clip.none()) {
        window.reuse_paint(range);
        return;
    }
    // Everything but the scene comes over as it is (listeners, cursors and tab stops name hitboxes,
    // not places); the window-control areas and the primitives move.
    PaintRange rest = range;
    rest.end.scene = rest.start.scene;
    std::vector<WindowControlHitbox>& controls = window.next_frame().window_control_hitboxes;
    std::size_t const first_control = controls.size();
    window.reuse_paint(rest);
    for (std::size_t i = first_control; i < controls.size(); ++i) {
        controls[i].hitbox.bounds = controls[i].hitbox.bounds.offset(shift);
        controls[i].hitbox.content_mask = clip(controls[i].hitbox.content_mask);
    }
    float const factor = window.scale_factor();
    MovedClip<ScaledPixels> const scaled{outward_bounds(clip.from, factor), outward_bounds(clip.to, factor),
                                         {scale(shift.x, factor), scale(shift.y, factor)}};
    replay_moved(window.scene(), window.rendered_frame().scene, range.start.scene, range.end.scene, scaled);
}

// The states the build and its layout read (a focus handle kept by key, say) were read before
// the prepaint range opened, so a copy of the range alone would let them go with the frame it
// replaces: the next build would make them anew, and the focus would stay on a handle no longer
// drawn. Read again inside the range, they come over with every copy of it.
void keep_layout_states(KeptElement::LayoutState const& layout, Window& window)
{
    std::vector<ElementStateKey>& states = window.next_frame().accessed_element_states;
    for (std::size_t i = layout.first_state; i < layout.end_state; ++i) {
        ElementStateKey key = states[i];
        states.push_back(std::move(key));
    }
}

KeptState& kept(std::optional<KeptState>& state)
{
    if (!state) {
        util::fatal("a kept element paints without the state its prepaint kept");
    }
    return *state;
}

}  // namespace

// Built and laid out in place unless the last frame's output is expected to serve: an element
// laid out on its own would snap its children to pixels from another origin than its parent's
// layout gives it.
std::pair<LayoutId, KeptElement::LayoutState> KeptElement::request_layout(GlobalElementId const* id, Window& window, App& app)
{
    auto const [expected, view] = window.with_element_state<KeptState>(*id, [&](std::optional<KeptState> state, Window& window) {
        if (!state) {
            // A first frame's placeholder: its frame number never matches, so it is drawn afresh.
            state.emplace();
            // An id alone, never filled: it only has to be notified. A made entity would count as
            // read by the frame, which every later build sets aside and restores.
            state->view = app.reserve_entity<KeptView>().into_entity();
        }
        bool const serves = expect_reuse(*state, key_, window);
        return std::pair(std::pair(serves, state->view.entity_id()), std::move(*state));
    });
    if (expected) {
        Style style;
        style.refine(*style_);
        return {window.request_layout(style, {}, app), {}};
    }
    LayoutState built;
    LayoutId layout_id;
    built.first_state = window.next_frame().accessed_element_states.size();
    built.accessed = detect_accessed_entities(app, [&] {
        AsView const as_view(window, view);
        built.element.emplace(build_(window, app));
        layout_id = built.element->request_layout(window, app);
    });
    built.end_state = window.next_frame().accessed_element_states.size();
    return {layout_id, std::move(built)};
}

KeptElement::PaintState KeptElement::prepaint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState& layout, Window& window,
                                              App& app)
{
    TextStyle const text_style = window.text_style();
    ContentMask<Pixels> const content_mask = window.content_mask();
    Point<Pixels> const offset = snapped_offset(window);
    Point<Pixels> const content_origin{bounds.origin.x - offset.x, bounds.origin.y - offset.y};
    return window.with_element_state<KeptState>(*id, [&](std::optional<KeptState> state, Window& window) {
        KeptState& last = kept(state);
        EntityId const view = last.view.entity_id();
        // Marked in the dispatch tree, a notification of the kept element's view finds it.
        window.next_frame_dispatch().set_view_id(view);
        PrepaintStateIndex const start = window.prepaint_index();
        std::optional<Point<Pixels>> const shift =
            !layout.element ? reuse_shift(last, key_, bounds, content_origin, text_style, window) : std::nullopt;
        if (shift) {
            MovedClip<Pixels> const move{state->content_mask.bounds, content_mask.bounds, *shift};
            reuse_prepaint_moved(state->prepaint_range, move, window, app);
            if (window.a11y.building()) {
                window.a11y.replay_prepaint(*state->a11y, window.focused());
            }
            app.entities().extend_accessed(state->accessed_entities);
            state->frame = window.rendered_frame_number() + 1;
            state->prepaint_range = {start, window.prepaint_index()};
            state->bounds = bounds;
            state->content_mask = content_mask;
            state->reused_move = move;
            return std::pair(PaintState{}, std::move(*state));
        }
        bool const layout_was_expected = !layout.element;
        keep_layout_states(layout, window);
        A11y::PrepaintMark const a11y_start = window.a11y.prepaint_mark();
        std::optional<AnyElement> element = std::move(layout.element);
        std::unordered_set<EntityId> accessed = std::move(layout.accessed);
        std::unordered_set<EntityId> read = detect_accessed_entities(app, [&] {
            AsView const as_view(window, view);
            if (element) {
                element->prepaint(window, app);
                return;
            }
            // The output expected to serve cannot (it moved under the pointer, or out of its
            // place in the scrolled content): built now, it is laid out in the bounds it got, and
            // in place again in a frame of its own right after.
            element.emplace(build_(window, app));
            Size<AvailableSpace> const room{AvailableSpace::definite(bounds.size.width), AvailableSpace::definite(bounds.size.height)};
            (void)element->prepaint_as_root(bounds.origin, room, window, app);
            window.request_animation_frame();
        });
        bool const exact = !layout_was_expected;
        accessed.insert(read.begin(), read.end());
        KeptState next;
        next.view = std::move(last.view);
        next.frame = window.rendered_frame_number() + 1;
        next.key = key_;
        next.prepaint_range = {start, window.prepaint_index()};
        next.bounds = bounds;
        next.content_origin = content_origin;
        next.content_mask = content_mask;
        next.text_style = text_style;
        next.rem_size = window.rem_size();
        next.accessed_entities = std::move(accessed);
        next.exact = exact;
        if (window.a11y.building()) {
            next.a11y = std::make_shared<A11yRecord>();
            window.a11y.record_prepaint(a11y_start, *next.a11y);
        }
        return std::pair(PaintState{std::move(element)}, std::move(next));
    });
}

void KeptElement::paint(GlobalElementId const* id, Bounds<Pixels>, LayoutState&, PaintState& paint_state, Window& window, App& app)
{
    window.with_element_state<KeptState>(*id, [&](std::optional<KeptState> state, Window& window) {
        KeptState& current = kept(state);
        // Read by the frame, the kept element's view draws the window again when notified. Added
        // as the frame paints, since each build before it sets aside and restores all the frame
        // has read so far.
        app.entities().extend_accessed({current.view.entity_id()});
        PaintIndex const start = window.paint_index();
        bool const building = window.a11y.building() && current.a11y;
        if (paint_state.element) {
            AsView const as_view(window, current.view.entity_id());
            std::size_t const a11y_start = window.a11y.paint_mark();
            paint_state.element->paint(window, app);
            if (building) {
                window.a11y.record_paint(a11y_start, *current.a11y);
            }
        } else {
            reuse_paint_moved(current.paint_range, current.reused_move.value_or(MovedClip<Pixels>{}), window);
            if (building) {
                window.a11y.replay_paint(*current.a11y);
            }
        }
        current.paint_range = {start, window.paint_index()};
        current.inside_clip = drawn_inside(current.prepaint_range, current.paint_range, current.content_mask.bounds, window);
        current.under_scale = window.scene().current_scale() != nullptr;
        current.reused_move.reset();
        return std::move(current);
    });
}

AnyElement kept_element(ElementId id, std::string key, std::shared_ptr<StyleRefinement const> style, KeptElement::Build build)
{
    return AnyElement::make(KeptElement(std::move(id), std::move(key), std::move(style), std::move(build)));
}

}  // namespace vorn
