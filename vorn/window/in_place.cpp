// A frame in which only cached views changed: the last frame is copied and they alone are drawn
// again, each at its place.

#include <algorithm>
#include <string_view>

#include "util/log.h"

#include "vorn/element/view.h"
#include "vorn/input/dispatch_tree.h"
#include "vorn/window/frame.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

namespace {

bool holds(CachedViewPlace const& outer, CachedViewPlace const& inner)
{
    return inner.prepaint_range.start.accessed_element_states >= outer.prepaint_range.start.accessed_element_states &&
           inner.prepaint_range.end.accessed_element_states <= outer.prepaint_range.end.accessed_element_states;
}

template <typename Index>
CopiedStretch<Index> const* holding(Index const& index, std::span<CopiedStretch<Index> const> stretches)
{
    auto const found = std::ranges::find_if(stretches, [&](CopiedStretch<Index> const& stretch) {
        return index.accessed_element_states >= stretch.old_start.accessed_element_states &&
               index.accessed_element_states <= stretch.old_end.accessed_element_states;
    });
    return found == stretches.end() ? nullptr : &*found;
}

std::size_t moved(std::size_t at, std::size_t old_start, std::size_t new_start) { return at - old_start + new_start; }

std::optional<LineLayoutIndex> moved(std::optional<LineLayoutIndex> const& at, std::optional<LineLayoutIndex> const& old_start,
                                     std::optional<LineLayoutIndex> const& new_start)
{
    if (!at || !old_start || !new_start) {
        return at;
    }
    return LineLayoutIndex{new_start->font_generation, moved(at->lines_index, old_start->lines_index, new_start->lines_index),
                           moved(at->wrapped_lines_index, old_start->wrapped_lines_index, new_start->wrapped_lines_index)};
}

// Every one of the index's `fields`, moved as far as the stretch that holds the index moved.
template <typename Index, typename... Fields>
std::optional<Index> moved_fields(Index const& index, std::span<CopiedStretch<Index> const> stretches, Fields... fields)
{
    CopiedStretch<Index> const* stretch = holding(index, stretches);
    if (!stretch) {
        return std::nullopt;
    }
    Index out = index;
    ((out.*fields = moved(index.*fields, stretch->old_start.*fields, stretch->new_start.*fields)), ...);
    return out;
}

// Why a frame with notifications draws from the root, for the trace of what frames are drawn for.
std::vector<CachedViewPlace const*> drawn_from_root(std::string_view why)
{
    util::log::trace("vorn::window::notified", "drawn from the root: {}", why);
    return {};
}

}  // namespace

std::optional<PrepaintStateIndex> moved_index(PrepaintStateIndex const& index,
                                              std::span<CopiedStretch<PrepaintStateIndex> const> stretches)
{
    using I = PrepaintStateIndex;
    return moved_fields(index, stretches, &I::hitboxes, &I::tooltip_requests, &I::deferred_draws, &I::dispatch_tree,
                        &I::accessed_element_states, &I::records, &I::line_layout);
}

std::optional<PaintIndex> moved_index(PaintIndex const& index, std::span<CopiedStretch<PaintIndex> const> stretches)
{
    using I = PaintIndex;
    return moved_fields(index, stretches, &I::scene, &I::mouse_listeners, &I::cursor_styles, &I::accessed_element_states,
                        &I::tab_handles, &I::input_handlers, &I::window_control_hitboxes, &I::line_layout);
}

CachedViewPlace Window::cached_view_place(std::shared_ptr<AnyWeakView const> view, GlobalElementId const& id,
                                          Bounds<Pixels> bounds)
{
    return CachedViewPlace{
        .view = std::move(view),
        .id = id,
        .bounds = bounds,
        .view_stack = rendered_entity_stack,
        .text_style_stack = text_styles_,
        .content_mask = content_mask(),
        .element_offset = element_offset(),
        .rem_size = rem_size(),
        .image_caches = image_cache_stack,
        .parent_node = next_frame_dispatch().active_node_id(),
        .prepaint_range = {prepaint_index(), {}},
        .paint_range = {},
        .own_reads = nullptr,
        .all_reads = nullptr,
    };
}

void Window::at_cached_view_place(CachedViewPlace const& place, FunctionRef<void()> f)
{
    ElementIdStack ids;
    // The view's own id stays: its elements' ids go under it, as when its parent drew it.
    for (ElementId const& id : place.id.ids()) {
        ids.push(id);
    }
    ElementIdStack outer_ids = std::exchange(element_id_stack, std::move(ids));
    std::vector<TextStyleRefinement> outer_styles = std::exchange(text_styles_, place.text_style_stack);
    std::vector<EntityId> outer_views = std::exchange(rendered_entity_stack, place.view_stack);
    std::vector<std::shared_ptr<AnyImageCache const>> outer_caches = std::exchange(image_cache_stack, place.image_caches);
    element_offsets_.push_back(place.element_offset);
    rem_size_overrides_.push_back(place.rem_size);
    with_content_mask(place.content_mask, [&] { f(); });
    rem_size_overrides_.pop_back();
    element_offsets_.pop_back();
    image_cache_stack = std::move(outer_caches);
    rendered_entity_stack = std::move(outer_views);
    text_styles_ = std::move(outer_styles);
    element_id_stack = std::move(outer_ids);
}

// The cached views to draw again, when nothing else can have changed: every notified entity was
// read (or is) only a cached view drawn in the frame on screen at ranges that still index it,
// no view that holds it read the entity itself, and no view whose place is unknown read it. Else
// none, and the frame draws from the root.
std::vector<CachedViewPlace const*> Window::in_place_holes()
{
    if (!draws_in_place || !input_ || !root_ || notified_.empty()) {
        return {};
    }
    if (refreshing) {
        return drawn_from_root("the window refreshes");
    }

    std::vector<CachedViewPlace> const& places = rendered_frame_->cached_views;
    EntityId const root = root_->entity_id();
    auto const root_place = std::ranges::find_if(places, [&](CachedViewPlace const& p) { return p.view->entity_id() == root; });
    if (root_place == places.end() || root_place->opaque || !root_place->own_reads || !root_place->all_reads) {
        return drawn_from_root("the root's place is not known");
    }
    DispatchTree const& tree = input_->rendered_frame().dispatch_tree;
    std::vector<CachedViewPlace const*> holes;
    for (EntityId notified : notified_) {
        if (notified == root || root_place->own_reads->contains(notified)) {
            return drawn_from_root("the root read a notified entity itself");
        }
        bool held = false;
        for (CachedViewPlace const& place : places) {
            if (&place == &*root_place || !place.own_reads || !place.all_reads) {
                continue;
            }
            if (place.view->entity_id() == notified || place.own_reads->contains(notified) ||
                (place.opaque && place.all_reads->contains(notified))) {
                holes.push_back(&place);
                held = true;
            }
        }
        // Read in the root's output, though by no view whose place is known.
        if (!held && root_place->all_reads->contains(notified)) {
            return drawn_from_root("a notified entity was read by a view whose place is not known");
        }
        // A notified view drawn as a plain view holds its own output: only one inside a hole is
        // drawn with it.
        if (std::optional<DispatchNodeId> node = tree.view_node_id(notified)) {
            bool const placed = std::ranges::any_of(holes, [&](CachedViewPlace const* hole) {
                return hole->view->entity_id() == notified ||
                       (*node >= hole->prepaint_range.start.dispatch_tree && *node < hole->prepaint_range.end.dispatch_tree);
            });
            if (!placed) {
                return drawn_from_root("a notified view is drawn as a plain view");
            }
        }
    }
    if (holes.empty()) {
        return drawn_from_root("no cached view read a notified entity");
    }
    if (!std::ranges::all_of(holes, [](CachedViewPlace const* hole) { return hole->view->upgrade().has_value(); })) {
        return drawn_from_root("a view to draw again is gone");
    }
    std::ranges::sort(holes, {}, [](CachedViewPlace const* p) { return p->prepaint_range.start.accessed_element_states; });
    holes.erase(std::unique(holes.begin(), holes.end()), holes.end());
    // While the accessibility tree is built, each view's nodes take the place of those it gave
    // before, which must be known, as must the root's.
    if (a11y.building()) {
        bool const known = root_place->a11y && std::ranges::all_of(holes, [](CachedViewPlace const* hole) {
            return hole->a11y && !hole->a11y->tops.empty();
        });
        if (!known) {
            return drawn_from_root("the accessibility nodes of a view to draw again are not known");
        }
    }
    // A view inside another drawn again is drawn with it.
    std::vector<CachedViewPlace const*> outermost;
    for (CachedViewPlace const* hole : holes) {
        if (!outermost.empty() && holds(*outermost.back(), *hole)) {
            continue;
        }
        if (!holds(*root_place, *hole)) {
            return drawn_from_root("a view to draw again lies outside the root");
        }
        outermost.push_back(hole);
    }
    // The root's output is copied in stretches between them, each of which must lie in the frame
    // on screen, and each view's dispatch node must be one copied before it: places that a fault
    // left out of step draw from the root rather than copy what is not theirs.
    PrepaintStateIndex prepaint_from = root_place->output_prepaint.start;
    PaintIndex paint_from = root_place->output_paint.start;
    std::vector<std::pair<std::size_t, std::size_t>> nodes_before;
    for (CachedViewPlace const* hole : outermost) {
        if (!ranges_fit_rendered_frame({prepaint_from, hole->prepaint_range.start}, {paint_from, hole->paint_range.start}) ||
            !ranges_fit_rendered_frame(hole->prepaint_range, hole->paint_range)) {
            return drawn_from_root("a view to draw again lies out of step with the root's output");
        }
        nodes_before.emplace_back(prepaint_from.dispatch_tree, hole->prepaint_range.start.dispatch_tree);
        bool const parent_copied = !hole->parent_node || hole->parent_node == root_place->parent_node ||
                                   std::ranges::any_of(nodes_before, [&](auto const& nodes) {
                                       return *hole->parent_node >= nodes.first && *hole->parent_node < nodes.second;
                                   });
        if (!parent_copied) {
            return drawn_from_root("the dispatch node a view to draw again hangs from is not copied");
        }
        prepaint_from = hole->prepaint_range.end;
        paint_from = hole->paint_range.end;
    }
    if (!ranges_fit_rendered_frame({prepaint_from, root_place->output_prepaint.end}, {paint_from, root_place->output_paint.end})) {
        return drawn_from_root("a view to draw again lies out of step with the root's output");
    }
    return outermost;
}

}  // namespace vorn
