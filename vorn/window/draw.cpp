#include "util/fatal.h"
#include "vorn/app/app.h"
#include "vorn/element/element.h"
#include "vorn/element/view.h"
#include "vorn/window/window.h"

namespace vorn {

void Window::set_root(AnyView root) { root_ = std::make_unique<AnyView>(std::move(root)); }

ArenaClearNeeded Window::draw(App& app)
{
    // Every element of the frame lives in the window's arena until the frame is presented.
    ElementArenaScope scope(element_arena_);
    WindowInvalidator invalidator = this->invalidator();

    mark_invalidated_views();
    // The frame collects exactly the entities it reads, so that notifying one draws it again.
    (void)app.entities().take_accessed();
    invalidator.set_dirty(false);

    draw_roots(app);
    dirty_views_.clear();
    next_scene_.finish();
    if (window_text_system_) {
        window_text_system_->finish_frame();
    }
    std::swap(rendered_scene_, next_scene_);
    next_scene_.clear();
    next_tooltip_requests.clear();
    element_states_.finish_frame();

    layout_engine().clear();
    invalidator.set_draw_phase(DrawPhase::Focus);
    std::optional<FocusId> const focus_before_listeners = focused();
    if (input_) {
        input_->finish_frame(app);
    } else {
        own_dispatch_->clear();
    }
    // The focus listeners ran in finish_frame; what moved the focus there must draw again.
    std::optional<FocusId> const focus_after_listeners = focused();

    std::unordered_set<EntityId> accessed = app.entities().take_accessed();
    app.record_window_frame(handle().window_id(), invalidator, accessed);
    app.entities().extend_accessed(accessed);

    refreshing = false;
    invalidator.set_draw_phase(DrawPhase::None);
    if (focus_after_listeners != focus_before_listeners) {
        refresh();
    }
    needs_present_ = true;
    return scope.exit(element_arena_);
}

void Window::draw_and_present(App& app)
{
    ArenaClearNeeded clear = draw(app);
    present();
    clear.clear(element_arena_);
}

// A notified view draws afresh, and so does every view that holds it: their cached output
// contains the notified view's.
void Window::mark_invalidated_views()
{
    if (!input_) {
        (void)invalidator().take_invalidated_views();
        return;
    }
    DispatchTree const& tree = input_->rendered_frame().dispatch_tree;
    for (EntityId view : invalidator().take_invalidated_views()) {
        std::optional<DispatchNodeId> node = tree.view_node_id(view);
        while (node) {
            DispatchNode const& current = tree.node(*node);
            if (current.view && !dirty_views_.insert(*current.view).second) {
                break;
            }
            node = current.parent;
        }
    }
}

void Window::draw_roots(App& app)
{
    if (!root_) {
        util::fatal("a window without a root view cannot draw");
    }
    WindowInvalidator invalidator = this->invalidator();
    invalidator.set_draw_phase(DrawPhase::Prepaint);
    begin_a11y_frame();
    AnyElement root = into_any_element(*root_);
    root.prepaint_as_root({}, {AvailableSpace::definite(viewport_size_.width), AvailableSpace::definite(viewport_size_.height)},
                          *this, app);
    prepaint_deferred_draws(app);
    std::optional<AnyElement> tooltip = prepaint_tooltip(app);
    if (input_) {
        input_->hit_test_next_frame();
    }
    invalidator.set_draw_phase(DrawPhase::Paint);
    root.paint(*this, app);
    paint_deferred_draws(app);
    if (tooltip) {
        tooltip->paint(*this, app);
    }
    finish_a11y_frame();
}

// The last requested tooltip that is still wanted, laid out at its content's size beside the
// pointer position it was shown at, flipped to the other side where it would leave the window.
std::optional<AnyElement> Window::prepaint_tooltip(App& app)
{
    tooltip_bounds.reset();
    for (auto request = next_tooltip_requests.rbegin(); request != next_tooltip_requests.rend(); ++request) {
        AnyTooltip const tooltip = request->tooltip;
        AnyElement element = into_any_element(tooltip.view);
        Size<Pixels> const size =
            element.layout_as_root({AvailableSpace::min_content(), AvailableSpace::min_content()}, *this, app);
        Point<Pixels> const mouse = tooltip.mouse_position;
        Point<Pixels> origin{mouse.x + px(1), mouse.y + px(1)};
        if (origin.x + size.width > viewport_size_.width) {
            Pixels const left = mouse.x - size.width - px(1);
            origin.x = left >= px(0) ? left : px(0);
        }
        if (origin.y + size.height > viewport_size_.height) {
            Pixels const top = mouse.y - size.height - px(1);
            origin.y = top >= px(0) ? top : px(0);
        }
        Bounds<Pixels> const bounds{origin, size};
        if (!(*tooltip.check)(bounds, *this, app)) {
            continue;
        }
        push_element_offset(origin);
        element.prepaint(*this, app);
        pop_element_offset();
        tooltip_bounds = DrawnTooltip{request->id, bounds};
        return element;
    }
    return std::nullopt;
}

}  // namespace vorn
