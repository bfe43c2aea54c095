// The cached view, which keeps its output from frame to frame and draws again only when it changed.

#include <algorithm>

#include "util/fatal.h"
#include "vorn/element/accessed_entities.h"
#include "vorn/element/view.h"
#include "vorn/input/dispatch_tree.h"
#include "vorn/window/frame.h"
#include "vorn/window/window.h"

namespace vorn {

namespace {

// What a cached view keeps from frame to frame: where its output lies in the frame it was last
// drawn into, and what that output was drawn for. Its primitives and hitboxes carry the content
// mask they were drawn under, so output drawn under another clip cannot be reused: a view that a
// parent now clips more tightly would paint, and take the pointer, outside the parent.
struct CachedViewState {
    std::uint64_t frame = 0;
    PrepaintRange prepaint_range;
    PaintRange paint_range;
    Bounds<Pixels> bounds;
    ContentMask<Pixels> content_mask;
    TextStyle text_style;
    std::unordered_set<EntityId> accessed_entities;
    std::shared_ptr<std::unordered_set<EntityId> const> own_reads;
    // What the output gave the accessibility tree, when the tree was built as it was drawn.
    std::shared_ptr<A11yRecord> a11y;
};

CachedViewState& kept(std::optional<CachedViewState>& state)
{
    if (!state) {
        util::fatal("a cached view paints without the state its prepaint kept");
    }
    return *state;
}

// Places are ordered by the element states their output accessed: each accessed its own.
bool within(CachedViewPlace const& place, PrepaintRange const& range)
{
    return place.prepaint_range.start.accessed_element_states >= range.start.accessed_element_states &&
           place.prepaint_range.end.accessed_element_states <= range.end.accessed_element_states;
}

// What a place read, shared with the last frame's record when it read the same: a view copied
// from frame to frame reads the same entities every time, and a copy of them each frame would
// only be freed the frame after.
std::shared_ptr<std::unordered_set<EntityId> const> reads_record(std::shared_ptr<std::unordered_set<EntityId> const> const& last,
                                                                 std::unordered_set<EntityId> const& reads)
{
    if (last && *last == reads) {
        return last;
    }
    return std::make_shared<std::unordered_set<EntityId> const>(reads);
}

// The plan that draws a view again found it alive, and nothing runs between that lets it go.
AnyView upgraded(CachedViewPlace const& place)
{
    std::optional<AnyView> view = place.view->upgrade();
    if (!view) {
        util::fatal("a view drawn in place is gone");
    }
    return std::move(*view);
}

// The held places' paint ranges, moved with the output that holds them; one that the output does
// not hold is no longer known, and the view holding it is drawn from afresh before it is copied again.
void move_held_paint(std::vector<CachedViewPlace>& places, CachedView::PaintState const& paint_state,
                     CopiedStretch<PaintIndex> const& stretch)
{
    std::span<CopiedStretch<PaintIndex> const> const stretches(&stretch, 1);
    for (std::size_t i = paint_state.held_from; i < paint_state.held_to && i < places.size(); ++i) {
        CachedViewPlace& held = places[i];
        std::optional<PaintIndex> const start = moved_index(held.paint_range.start, stretches);
        std::optional<PaintIndex> const end = moved_index(held.paint_range.end, stretches);
        std::optional<PaintIndex> const output_start = moved_index(held.output_paint.start, stretches);
        std::optional<PaintIndex> const output_end = moved_index(held.output_paint.end, stretches);
        if (!start || !end || !output_start || !output_end) {
            places[paint_state.place].opaque = true;
            continue;
        }
        held.paint_range = {*start, *end};
        held.output_paint = {*output_start, *output_end};
    }
}

GlobalElementId root_id(AnyView const& root)
{
    ElementIdStack stack;
    stack.push(ElementId::view(root.entity_id()));
    return GlobalElementId::with_hash(stack.ids(), stack.top_hash());
}

// Runs `f` with a tree of its own while the window's is built: a view drawn again inside the
// copied root records what it gives the tree, which goes into the root's record in its old one's place.
template <typename F>
void with_own_tree(Window& window, F&& f)
{
    if (!window.a11y.building()) {
        f();
        return;
    }
    A11y own;
    own.set_building(true);
    own.begin_frame(std::nullopt);
    std::swap(window.a11y, own);
    f();
    std::swap(window.a11y, own);
}

}  // namespace

std::pair<LayoutId, CachedView::LayoutState> CachedView::request_layout(GlobalElementId const*, Window& window, App& app)
{
    Style style;
    style.refine(*view_.cached_style());
    return {window.request_layout(style, {}, app), {}};
}

CachedView::PaintState CachedView::prepaint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState&,
                                            Window& window, App& app)
{
    EntityId const entity = view_.entity_id();
    window.next_frame_dispatch().set_view_id(entity);
    std::size_t const place =
        window.next_frame().add_cached_view(window.cached_view_place(std::make_shared<AnyWeakView const>(view_.downgrade()), *id, bounds));
    // The view's place in the frame on screen tells where its output lies now, though a frame
    // drawn in place since moved it.
    CachedViewPlace const* before = window.rendered_frame().cached_view(*id);
    view::ViewScope scope(window, entity);
    TextStyle const text_style = window.text_style();
    ContentMask<Pixels> const content_mask = window.content_mask();
    bool const own_notified = window.refreshing || window.dirty_views().contains(entity);
    bool const building = window.a11y.building();
    std::shared_ptr<std::unordered_set<EntityId> const> all_reads;
    PrepaintRange output;
    PaintState painted = window.with_element_state<CachedViewState>(
        *id, [&](std::optional<CachedViewState> state, Window& window) {
            PrepaintStateIndex const start = window.prepaint_index();
            if (state && before) {
                state->frame = window.rendered_frame_number();
                state->prepaint_range = before->output_prepaint;
                state->paint_range = before->output_paint;
                // It may hold a view drawn in place since, which read more.
                if (before->all_reads && before->all_reads->size() != state->accessed_entities.size()) {
                    state->accessed_entities.insert(before->all_reads->begin(), before->all_reads->end());
                }
            }
            // Ranges index only the frame they were taken in, or the frames since that copied the
            // root in place: a view whose output was copied along with a reused parent elsewhere
            // draws afresh before it is reused on its own. While the
            // accessibility tree is built, output is reused only with the nodes it gave the tree.
            if (state && !own_notified && !window.any_notified(state->accessed_entities) &&
                window.ranges_index_rendered_frame(state->frame, state->prepaint_range, state->paint_range) &&
                state->bounds == bounds && state->content_mask.bounds == content_mask.bounds &&
                state->text_style == text_style && (!building || state->a11y)) {
                bool const in_place = state->prepaint_range.start == start;
                window.note_copied_output(entity, in_place);
                window.reuse_prepaint(state->prepaint_range, app);
                // At the same indices, the places of the views it holds still hold.
                std::vector<CachedViewPlace>& places = window.next_frame().cached_views;
                std::size_t const held_from = places.size();
                if (in_place) {
                    // Unless it was itself copied elsewhere before, or its place went unknown.
                    places[place].opaque = !before || before->opaque;
                    for (CachedViewPlace const& held : window.rendered_frame().cached_views) {
                        if (within(held, state->prepaint_range) && !(held.id == *id)) {
                            window.next_frame().add_cached_view(held);
                        }
                    }
                } else {
                    places[place].opaque = true;
                }
                if (building) {
                    window.a11y.replay_prepaint(*state->a11y, window.focused());
                }
                hold_accessed(app, state->accessed_entities);
                places[place].own_reads = state->own_reads;
                places[place].a11y = state->a11y;
                all_reads = reads_record(before ? before->all_reads : nullptr, state->accessed_entities);
                state->frame = window.rendered_frame_number() + 1;
                state->prepaint_range = {start, window.prepaint_index()};
                output = state->prepaint_range;
                return std::pair(PaintState{std::nullopt, place, held_from, places.size()}, std::move(*state));
            }
            std::optional<AnyElement> element;
            A11y::PrepaintMark const a11y_start = window.a11y.prepaint_mark();
            std::unordered_set<EntityId> own;
            std::unordered_set<EntityId> accessed = detect_accessed_entities(
                app,
                [&] {
                    element.emplace(view_.render(window, app));
                    // The rendered element fills the bounds the style gave the view where its own
                    // size is left to its content, as the window's root fills the window.
                    LayoutId const node = element->request_layout(window, app);
                    window.layout_engine().stretch_auto_size_to_fill(node, bounds.size, window.scale_factor());
                    Size<AvailableSpace> const room{AvailableSpace::definite(bounds.size.width),
                                                    AvailableSpace::definite(bounds.size.height)};
                    (void)element->prepaint_as_root(bounds.origin, room, window, app);
                },
                &own);
            auto own_reads = std::make_shared<std::unordered_set<EntityId> const>(std::move(own));
            window.next_frame().cached_views[place].own_reads = own_reads;
            all_reads = std::make_shared<std::unordered_set<EntityId> const>(accessed);
            CachedViewState next{window.rendered_frame_number() + 1,
                                 {start, window.prepaint_index()},
                                 {},
                                 bounds,
                                 content_mask,
                                 text_style,
                                 std::move(accessed),
                                 std::move(own_reads),
                                 nullptr};
            output = next.prepaint_range;
            if (building) {
                next.a11y = std::make_shared<A11yRecord>();
                window.a11y.record_prepaint(a11y_start, *next.a11y);
                window.next_frame().cached_views[place].a11y = next.a11y;
            }
            return std::pair(PaintState{std::move(element), place}, std::move(next));
        });
    CachedViewPlace& recorded = window.next_frame().cached_views[place];
    recorded.all_reads = std::move(all_reads);
    recorded.prepaint_range.end = window.prepaint_index();
    recorded.output_prepaint = output;
    return painted;
}

void CachedView::paint(GlobalElementId const* id, Bounds<Pixels>, LayoutState&, PaintState& paint_state,
                       Window& window, App& app)
{
    view::ViewScope scope(window, view_.entity_id());
    PaintIndex const outer_start = window.paint_index();
    PaintRange output;
    window.with_element_state<CachedViewState>(*id, [&](std::optional<CachedViewState> state, Window& window) {
        CachedViewState& current = kept(state);
        PaintIndex const start = window.paint_index();
        bool const building = window.a11y.building() && current.a11y;
        if (paint_state.element) {
            std::size_t const a11y_start = window.a11y.paint_mark();
            paint_state.element->paint(window, app);
            if (building) {
                window.a11y.record_paint(a11y_start, *current.a11y);
            }
        } else {
            window.note_copied_output(view_.entity_id(), current.paint_range.start == start);
            window.reuse_paint(current.paint_range);
            // Paint goes on from all the frame prepainted (what the views after this one and the
            // deferred draws laid out, the element states they read), so output copied at the
            // same prepaint indices may paint at others: the places it holds move with it.
            if (!(current.paint_range.start == start)) {
                move_held_paint(window.next_frame().cached_views, paint_state,
                                CopiedStretch<PaintIndex>{current.paint_range.start, current.paint_range.end, start});
            }
            if (building) {
                window.a11y.replay_paint(*current.a11y);
            }
        }
        current.paint_range = {start, window.paint_index()};
        output = current.paint_range;
        return std::move(current);
    });
    std::vector<CachedViewPlace>& places = window.next_frame().cached_views;
    if (paint_state.place < places.size()) {
        places[paint_state.place].paint_range = {outer_start, window.paint_index()};
        places[paint_state.place].output_paint = output;
    }
}

// The root's last output is copied in stretches around the views drawn again; the dispatch nodes
// of each stretch go under the new ids of the nodes that held them, and the places of the views
// copied move with their stretch.
CachedView::InPlace CachedView::prepaint_in_place(AnyView const& root, std::vector<CachedViewPlace const*> holes,
                                                  Window& window, App& app)
{
    InPlace frame{std::move(holes), {}, {}, 0, {}, {}, nullptr, {}};
    Frame& next = window.next_frame();
    GlobalElementId const id = root_id(root);
    CachedViewPlace const* root_place = window.rendered_frame().cached_view(id);
    if (!root_place) {
        util::fatal("a frame drawn in place has no place for its root");
    }
    // The node the root's element opens around its output, as when it is drawn.
    DispatchTree& dispatch = window.next_frame_dispatch();
    frame.root_node = dispatch.push_node();
    dispatch.set_view_id(root.entity_id());
    std::size_t const root_index = next.add_cached_view(*root_place);
    next.cached_views[root_index].prepaint_range.start = window.prepaint_index();
    next.cached_views[root_index].parent_node = frame.root_node;
    std::vector<CopiedStretch<PrepaintStateIndex>> copied;
    std::vector<std::unordered_set<EntityId>> hole_reads;
    // Old start, old end, new start of each stretch of dispatch nodes copied so far.
    std::vector<std::array<std::size_t, 3>> nodes;
    if (root_place->parent_node) {
        nodes.push_back({*root_place->parent_node, *root_place->parent_node + 1, frame.root_node});
    }
    auto moved_node = [&](std::size_t old) -> std::optional<std::size_t> {
        for (auto const& [from, to, to_new] : nodes) {
            if (old >= from && old < to) {
                return old - from + to_new;
            }
        }
        return std::nullopt;
    };
    DispatchTree::NodeMap const outside = [&](std::size_t old) {
        std::optional<std::size_t> const moved = moved_node(old);
        if (!moved) {
            util::fatal("a dispatch node copied in place lies under one that was not copied");
        }
        return *moved;
    };
    window.with_element_state<CachedViewState>(id, [&](std::optional<CachedViewState> state, Window& window) {
        CachedViewState& root_state = kept(state);
        PrepaintStateIndex const start = window.prepaint_index();
        if (window.a11y.building()) {
            if (!root_state.a11y) {
                util::fatal("a root drawn in place while the accessibility tree is built has no record of its nodes");
            }
            frame.a11y = std::make_shared<A11yRecord>(*root_state.a11y);
        }
        PrepaintStateIndex from = root_state.prepaint_range.start;
        auto copy_to = [&](PrepaintStateIndex const& to) {
            PrepaintStateIndex const new_start = window.prepaint_index();
            window.reuse_prepaint({from, to}, app, {}, &outside);
            nodes.push_back({from.dispatch_tree, to.dispatch_tree, new_start.dispatch_tree});
            copied.push_back({from, to, new_start});
        };
        for (CachedViewPlace const* hole : frame.holes) {
            copy_to(hole->prepaint_range.start);
            std::optional<std::size_t> const parent =
                hole->parent_node ? std::optional(outside(*hole->parent_node)) : std::nullopt;
            std::unordered_set<EntityId> read = detect_accessed_entities(app, [&] {
                window.at_cached_view_place(*hole, [&] {
                    if (parent) {
                        window.next_frame_dispatch().set_active_node(*parent);
                    }
                    CachedView view{frame.views.emplace_back(upgraded(*hole))};
                    LayoutState layout;
                    with_own_tree(window, [&] { frame.painted.push_back(view.prepaint(&hole->id, hole->bounds, layout, window, app)); });
                    window.next_frame_dispatch().close_nodes();
                });
            });
            if (frame.a11y) {
                CachedViewPlace const* drawn = next.cached_view(hole->id);
                frame.hole_a11y.push_back(drawn ? drawn->a11y : nullptr);
                if (!frame.hole_a11y.back() || !hole->a11y) {
                    util::fatal("a view drawn in place while the accessibility tree is built recorded no nodes");
                }
                splice_prepaint(*frame.a11y, *hole->a11y, *frame.hole_a11y.back());
            }
            root_state.accessed_entities.insert(read.begin(), read.end());
            hole_reads.push_back(std::move(read));
            from = hole->prepaint_range.end;
        }
        copy_to(root_state.prepaint_range.end);
        if (frame.a11y) {
            window.a11y.replay_prepaint(*frame.a11y, window.focused());
            root_state.a11y = frame.a11y;
            next.cached_views[root_index].a11y = frame.a11y;
        }
        hold_accessed(app, root_state.accessed_entities);
        root_state.frame = window.rendered_frame_number() + 1;
        root_state.prepaint_range = {start, window.prepaint_index()};
        next.cached_views[root_index].output_prepaint = root_state.prepaint_range;
        next.cached_views[root_index].all_reads = reads_record(root_place->all_reads, root_state.accessed_entities);
        return std::move(root_state);
    });
    next.cached_views[root_index].prepaint_range.end = window.prepaint_index();
    dispatch.close_nodes();
    // The views copied keep their places, moved with what they were copied in.
    for (CachedViewPlace const& place : window.rendered_frame().cached_views) {
        bool const in_a_hole = std::ranges::any_of(frame.holes, [&](CachedViewPlace const* hole) {
            return within(place, hole->prepaint_range);
        });
        if (&place == root_place || in_a_hole) {
            continue;
        }
        std::optional<PrepaintStateIndex> const start = moved_index(place.prepaint_range.start, copied);
        std::optional<PrepaintStateIndex> const end = moved_index(place.prepaint_range.end, copied);
        std::optional<PrepaintStateIndex> const output_start = moved_index(place.output_prepaint.start, copied);
        std::optional<PrepaintStateIndex> const output_end = moved_index(place.output_prepaint.end, copied);
        std::optional<std::size_t> const parent = place.parent_node ? moved_node(*place.parent_node) : std::nullopt;
        if (!start || !end || !output_start || !output_end || (place.parent_node && !parent)) {
            // Its reads are no longer known apart: nothing is drawn in place until the root is drawn.
            next.cached_views[root_index].opaque = true;
            continue;
        }
        CachedViewPlace moved = place;
        moved.prepaint_range = {*start, *end};
        moved.output_prepaint = {*output_start, *output_end};
        moved.parent_node = parent;
        // A view that holds one drawn again read what that one reads now.
        for (std::size_t i = 0; i < frame.holes.size(); ++i) {
            if (within(*frame.holes[i], place.prepaint_range) && place.all_reads &&
                !std::ranges::all_of(hole_reads[i], [&](EntityId id) { return moved.all_reads->contains(id); })) {
                auto reads = std::make_shared<std::unordered_set<EntityId>>(*moved.all_reads);
                reads->insert(hole_reads[i].begin(), hole_reads[i].end());
                moved.all_reads = std::move(reads);
            }
        }
        frame.carried.push_back(next.add_cached_view(std::move(moved)));
        frame.carried_from.push_back(&place);
    }
    return frame;
}

void CachedView::paint_in_place(AnyView const& root, InPlace& frame, Window& window, App& app)
{
    PaintIndex const outer_start = window.paint_index();
    GlobalElementId const id = root_id(root);
    window.next_frame_dispatch().set_active_node(frame.root_node);
    std::vector<CopiedStretch<PaintIndex>> copied;
    PaintRange output;
    window.with_element_state<CachedViewState>(id, [&](std::optional<CachedViewState> state, Window& window) {
        CachedViewState& root_state = kept(state);
        PaintIndex const start = window.paint_index();
        PaintIndex from = root_state.paint_range.start;
        auto copy_to = [&](PaintIndex const& to) {
            PaintIndex const new_start = window.paint_index();
            window.reuse_paint({from, to});
            copied.push_back({from, to, new_start});
        };
        for (std::size_t i = 0; i < frame.holes.size(); ++i) {
            CachedViewPlace const& hole = *frame.holes[i];
            copy_to(hole.paint_range.start);
            window.at_cached_view_place(hole, [&] {
                CachedView view{frame.views[i]};
                LayoutState layout;
                with_own_tree(window, [&] { view.paint(&hole.id, hole.bounds, layout, frame.painted[i], window, app); });
            });
            if (frame.a11y) {
                splice_paint(*frame.a11y, *hole.a11y, *frame.hole_a11y[i]);
            }
            from = hole.paint_range.end;
        }
        copy_to(root_state.paint_range.end);
        if (frame.a11y) {
            window.a11y.replay_paint(*frame.a11y);
        }
        root_state.paint_range = {start, window.paint_index()};
        output = root_state.paint_range;
        return std::move(root_state);
    });
    std::vector<CachedViewPlace>& places = window.next_frame().cached_views;
    CachedViewPlace const* kept_place = window.next_frame().cached_view(id);
    if (!kept_place) {
        util::fatal("a frame drawn in place lost its root's place");
    }
    CachedViewPlace& root_place = places[static_cast<std::size_t>(kept_place - places.data())];
    root_place.paint_range = {outer_start, window.paint_index()};
    root_place.output_paint = output;
    for (std::size_t i = 0; i < frame.carried.size(); ++i) {
        CachedViewPlace& place = places[frame.carried[i]];
        CachedViewPlace const& old = *frame.carried_from[i];
        std::optional<PaintIndex> const start = moved_index(old.paint_range.start, copied);
        std::optional<PaintIndex> const end = moved_index(old.paint_range.end, copied);
        std::optional<PaintIndex> const output_start = moved_index(old.output_paint.start, copied);
        std::optional<PaintIndex> const output_end = moved_index(old.output_paint.end, copied);
        if (!start || !end || !output_start || !output_end) {
            root_place.opaque = true;
            continue;
        }
        place.paint_range = {*start, *end};
        place.output_paint = {*output_start, *output_end};
    }
}

}  // namespace vorn
