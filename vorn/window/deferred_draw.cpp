// Deferred draws: ordering, prepainting and painting them after the main tree.

#include <algorithm>

#include "util/fatal.h"
#include "util/log.h"
#include "vorn/element/accessed_entities.h"
#include "vorn/input/dispatch_tree.h"
#include "vorn/window/frame.h"
#include "vorn/window/window.h"

namespace vorn {

namespace {

// Overlays may defer overlays of their own; a chain this deep is a loop, not a design.
constexpr int max_deferred_levels = 10;

}  // namespace

void Window::defer_draw(AnyElement element, Point<Pixels> absolute_offset, std::uint64_t priority)
{
    // Deferred draws are prepainted before anything paints; one deferred while painting would
    // reach paint unprepainted, so it comes too late for the frame and is dropped.
    if (invalidator().draw_phase() != DrawPhase::Prepaint) {
        util::log::debug("vorn::window", "an element deferred outside prepaint is dropped");
        return;
    }
    std::optional<EntityId> view = current_view();
    if (!view) {
        util::fatal("defer_draw called outside the drawing of a view");
    }
    std::optional<DispatchNodeId> parent = next_frame_dispatch().active_node_id();
    if (!parent) {
        util::fatal("defer_draw called without an active dispatch node");
    }
    next_frame_->deferred_draws.push_back(DeferredDraw{
        .current_view = *view,
        .priority = priority,
        .parent_node = *parent,
        .element_id_stack = element_id_stack,
        .text_style_stack = text_styles_,
        .element = std::move(element),
        .absolute_offset = absolute_offset,
        .rem_size = rem_size(),
        .prepaint_range = {},
        .paint_range = {},
        .a11y = nullptr,
        .layer = nullptr,
        .layer_read = nullptr,
    });
}

void Window::defer_layer(LayerBuild build, Point<Pixels> absolute_offset, std::uint64_t priority)
{
    // Deferred as any draw, with the element left to the build.
    std::size_t const before = next_frame_->deferred_draws.size();
    defer_draw(into_any_element(Empty{}), absolute_offset, priority);
    if (next_frame_->deferred_draws.size() == before) {
        return;
    }
    DeferredDraw& entry = next_frame_->deferred_draws.back();
    entry.element.reset();
    entry.layer = std::make_shared<LayerBuild const>(std::move(build));
}

// A layer builds on its first frame, on a refresh, and when an entity its element read was
// notified; otherwise its last output is copied like any reused draw's.
bool Window::layer_is_stale(DeferredDraw const& entry) const
{
    return entry.layer && (!entry.layer_read || refreshing || any_notified(*entry.layer_read));
}

// The entries of [start, end) by ascending priority; equal priorities keep the order in which
// they were deferred.
std::vector<std::size_t> Window::deferred_draw_order(std::size_t start, std::size_t end) const
{
    std::vector<std::size_t> order(end - start);
    for (std::size_t i = start; i < end; ++i) {
        order[i - start] = i;
    }
    auto const& draws = next_frame_->deferred_draws;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return draws[a].priority < draws[b].priority; });
    return order;
}

// Level by level: the draws deferred while the root prepainted, then those deferred while that
// level prepainted, and so on. Each is prepainted with the id and text-style stacks it was
// deferred under.
void Window::prepaint_deferred_draws(App& app)
{
    std::size_t level_start = 0;
    int levels = 0;
    while (level_start < next_frame_->deferred_draws.size()) {
        if (levels == max_deferred_levels) {
            util::fatal("Exceeded maximum (10) deferred depth");
        }
        std::size_t const level_end = next_frame_->deferred_draws.size();
        for (std::size_t index : deferred_draw_order(level_start, level_end)) {
            prepaint_deferred_draw(index, app);
        }
        element_id_stack = ElementIdStack();
        text_styles_.clear();
        level_start = level_end;
        ++levels;
    }
}

void Window::prepaint_deferred_draw(std::size_t index, App& app)
{
    // The list may grow while the element prepaints, so the entry is looked up again afterwards.
    DeferredDraw& entry = next_frame_->deferred_draws[index];
    element_id_stack = entry.element_id_stack;
    text_styles_ = entry.text_style_stack;
    std::optional<AnyElement> element = std::exchange(entry.element, std::nullopt);
    bool const build_layer = !element && layer_is_stale(entry);
    std::shared_ptr<LayerBuild const> const layer = entry.layer;
    std::shared_ptr<std::unordered_set<EntityId> const> layer_read = entry.layer_read;
    EntityId const view = entry.current_view;
    Pixels const entry_rem_size = entry.rem_size;
    Point<Pixels> const offset = entry.absolute_offset;
    PrepaintRange const reused = entry.prepaint_range;
    next_frame_dispatch().set_active_node(entry.parent_node);

    std::shared_ptr<A11yRecord> record = entry.a11y;
    PrepaintStateIndex const start = prepaint_index();
    A11y::PrepaintMark const a11y_start = a11y.prepaint_mark();
    if (!element && !build_layer) {
        reuse_prepaint(reused, app);
        if (a11y.building() && record) {
            a11y.replay_prepaint(*record, focused());
        }
        // The window still hears from what the copied layer read.
        if (layer_read) {
            app.entities().extend_accessed(*layer_read);
        }
    } else {
        rendered_entity_stack.push_back(view);
        rem_size_overrides_.push_back(entry_rem_size);
        element_offsets_.push_back(offset);
        if (build_layer) {
            layer_read = std::make_shared<std::unordered_set<EntityId> const>(
                detect_accessed_entities(app, [&] { element.emplace((*layer)(*this, app)); }));
        }
        element->prepaint(*this, app);
        element_offsets_.pop_back();
        rem_size_overrides_.pop_back();
        rendered_entity_stack.pop_back();
    }
    PrepaintStateIndex const end = prepaint_index();

    DeferredDraw& done = next_frame_->deferred_draws[index];
    done.layer_read = std::move(layer_read);
    if (done.element = std::move(element); done.element) {
        done.a11y = nullptr;
        if (a11y.building()) {
            done.a11y = std::make_shared<A11yRecord>();
            a11y.record_prepaint(a11y_start, *done.a11y);
        }
    }
    done.prepaint_range = {start, end};
}

// Every level together, by priority, after the root has painted: a deferred draw paints above
// everything painted before it.
void Window::paint_deferred_draws(App& app)
{
    std::vector<std::size_t> const order = deferred_draw_order(0, next_frame_->deferred_draws.size());
    std::vector<DeferredDraw> draws = std::exchange(next_frame_->deferred_draws, {});
    for (std::size_t index : order) {
        DeferredDraw& entry = draws[index];
        element_id_stack = entry.element_id_stack;
        next_frame_dispatch().set_active_node(entry.parent_node);
        PaintIndex const start = paint_index();
        bool const building = a11y.building() && entry.a11y;
        if (!entry.element) {
            reuse_paint(entry.paint_range);
            if (building) {
                a11y.replay_paint(*entry.a11y);
            }
        } else {
            std::size_t const a11y_start = a11y.paint_mark();
            rendered_entity_stack.push_back(entry.current_view);
            rem_size_overrides_.push_back(entry.rem_size);
            entry.element->paint(*this, app);
            rem_size_overrides_.pop_back();
            rendered_entity_stack.pop_back();
            if (building) {
                a11y.record_paint(a11y_start, *entry.a11y);
            }
        }
        entry.paint_range = {start, paint_index()};
    }
    next_frame_->deferred_draws = std::move(draws);
    element_id_stack = ElementIdStack();
}

}  // namespace vorn
