// Drawing a window's frame from its root view and presenting it.

#include <algorithm>

#include "util/fatal.h"
#include "util/log.h"
#include "vorn/app/app.h"
#include "vorn/element/element.h"
#include "vorn/element/view.h"
#include "vorn/input/dispatch_tree.h"
#include "vorn/text/window_text_system.h"
#include "vorn/window/frame.h"
#include "vorn/window/frame_measurement.h"
#include "vorn/window/live_opacity.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

namespace {

// Which entities a frame is drawn for, by type, and whether they made the root dirty through the
// views that hold them: a frame that draws the root afresh for one keystroke is found here. (A
// root that is not dirty still draws afresh when its output read one of them.)
void trace_notified(std::unordered_set<EntityId> const& notified, bool root_dirty, App& app)
{
    constexpr std::string_view target = "vorn::window::notified";
    if (notified.empty() || !util::log::enabled(target, util::log::Level::trace)) {
        return;
    }
    std::string names;
    for (EntityId id : notified) {
        AnyBox const* state = app.entities().read_inner(id);
        names += fmt::format("{}{}#{}", names.empty() ? "" : ", ", state ? state->type().name() : std::string_view("?"),
                             id.as_u64());
    }
    util::log::trace(target, "frame for {} (root {})", names, root_dirty ? "dirty" : "not dirty");
}

}  // namespace

void Window::set_root(AnyView root) { root_ = std::make_unique<AnyView>(std::move(root)); }

ArenaClearNeeded Window::draw(App& app)
{
    // Every element of the frame lives in the window's arena until the frame is presented.
    ElementArenaScope scope(element_arena_);
    WindowInvalidator invalidator = this->invalidator();

    mark_invalidated_views();
    trace_notified(notified_, root_ && dirty_views_.contains(root_->entity_id()), app);
    // The frame collects exactly the entities it reads, so that notifying one draws it again.
    (void)app.entities().take_accessed();
    invalidator.set_dirty(false);

    bool const focus_handed_on = draw_roots(app);
    dirty_views_.clear();
    notified_.clear();

    layout_engine().clear();
    if (window_text_system_) {
        window_text_system_->finish_frame();
    }
    invalidator.set_draw_phase(DrawPhase::Focus);
    bool const focus_moved = finish_frames(app);

    std::unordered_set<EntityId> accessed = app.entities().take_accessed();
    app.record_window_frame(handle().window_id(), invalidator, accessed);
    app.entities().extend_accessed(std::move(accessed));

    refreshing = false;
    invalidator.set_draw_phase(DrawPhase::None);
    // A focus moved after the elements were drawn draws again, focused (its ring, its text input).
    if (focus_moved || focus_handed_on) {
        refresh();
    }
    needs_present_ = true;
    return scope.exit(element_arena_);
}

// The next frame becomes the one on screen: it keeps the element states it accessed, and the old
// one, cleared, is the next frame to build. Then the input half swaps its frames and reports
// focus changes; answers whether a focus listener moved the focus, which must draw again.
bool Window::finish_frames(App& app)
{
    next_frame_->finish(*rendered_frame_);
    std::swap(rendered_frame_, next_frame_);
    if (live_opacities_) {
        live_opacities_->finish(rendered_frame_->scene);
    }
    ++frames_finished_;
    next_frame_->clear();
    next_frame_focus.reset();

    std::optional<FocusId> const focus_before_listeners = focused();
    if (input_) {
        input_->finish_frame(app);
    } else {
        own_dispatch_->clear();
    }
    return focused() != focus_before_listeners;
}

void Window::draw_and_present(App& app)
{
    ArenaClearNeeded clear = measure_frame([&] { return draw(app); });
    present();
    clear.clear(element_arena_);
}

// A notified view draws afresh, and so does every view that holds it: their cached output
// contains the notified view's. A layer's output is no part of the view that deferred it, and
// the layer draws afresh alone once what it read is notified, so the walk ends at its edge.
void Window::mark_invalidated_views()
{
    notified_ = invalidator().take_invalidated_views();
    if (input_) {
        DispatchTree const& tree = input_->rendered_frame().dispatch_tree;
        // The dispatch nodes each layer of the frame on screen opened.
        std::vector<std::pair<DispatchNodeId, DispatchNodeId>> layers;
        for (DeferredDraw const& draw : rendered_frame_->deferred_draws) {
            if (draw.layer) {
                layers.emplace_back(draw.prepaint_range.start.dispatch_tree, draw.prepaint_range.end.dispatch_tree);
            }
        }
        auto leaves_a_layer = [&](DispatchNodeId from, DispatchNodeId to) {
            return std::ranges::any_of(layers, [&](auto const& layer) {
                return from >= layer.first && from < layer.second && (to < layer.first || to >= layer.second);
            });
        };
        for (EntityId view : notified_) {
            std::optional<DispatchNodeId> node = tree.view_node_id(view);
            while (node) {
                DispatchNode const& current = tree.node(*node);
                if (current.view && !dirty_views_.insert(*current.view).second) {
                    break;
                }
                if (current.parent && leaves_a_layer(*node, *current.parent)) {
                    break;
                }
                node = current.parent;
            }
        }
    }
}

bool Window::any_notified(std::unordered_set<EntityId> const& read) const
{
    return std::ranges::any_of(notified_, [&](EntityId id) { return read.contains(id); });
}

bool Window::draw_roots(App& app)
{
    if (!root_) {
        util::fatal("a window without a root view cannot draw");
    }
    WindowInvalidator invalidator = this->invalidator();
    invalidator.set_draw_phase(DrawPhase::Prepaint);
    tooltip_bounds.reset();
    begin_a11y_frame();
    Size<AvailableSpace> const viewport{AvailableSpace::definite(viewport_size_.width),
                                        AvailableSpace::definite(viewport_size_.height)};
    // The root is cached at the window's size: a frame in which only layers changed (a caret's
    // pulse) copies everything else over. Any other notification reaches the root, through the
    // views that hold the notified view or the entities the root's output read. A frame asked for
    // with nothing notified (the first, a forced one, a test's) knows of nothing that stayed as it
    // was, and draws the root afresh.
    // When only cached views changed, the root's output is copied around them instead.
    std::optional<AnyElement> root;
    std::optional<CachedView::InPlace> in_place;
    kept_root_.copies_in_place = 0;
    PrepaintStateIndex const root_start = prepaint_index();
    if (notified_.empty()) {
        root = into_any_element(*root_);
        LayoutId const root_node = root->request_layout(*this, app);
        layout_engine().stretch_auto_size_to_fill(root_node, viewport_size_, scale_factor_);
    } else if (std::vector<CachedViewPlace const*> holes = in_place_holes(); !holes.empty()) {
        util::log::trace("vorn::window::notified", "drawn in place: {} cached views", holes.size());
        in_place = CachedView::prepaint_in_place(*root_, std::move(holes), *this, app);
    } else {
        StyleRefinement window_size;
        window_size.size.width = px(viewport_size_.width.value);
        window_size.size.height = px(viewport_size_.height.value);
        root = into_any_element(AnyView(*root_).cached(std::move(window_size)));
    }
    if (root) {
        (void)root->prepaint_as_root({}, viewport, *this, app);
    }
    PrepaintRange const root_prepaint{root_start, prepaint_index()};
    expect_empty_id_stack();
    prepaint_deferred_draws(app);
    // Above everything, the first that applies: the prompt, the preview of a drag under way, the tooltip.
    std::optional<AnyElement> overlay = prompt_ ? prepaint_prompt(app) : prepaint_drag_preview(app);
    if (!prompt_ && !overlay) {
        overlay = prepaint_tooltip(app);
    }
    if (input_) {
        input_->hit_test_next_frame();
    }
    invalidator.set_draw_phase(DrawPhase::Paint);
    PaintIndex const root_paint_start = paint_index();
    if (in_place) {
        CachedView::paint_in_place(*root_, *in_place, *this, app);
    } else {
        root->paint(*this, app);
    }
    // Copied in place in both phases, the root's output keeps the indices of the frames before.
    if (kept_root_.copies_in_place != 2) {
        kept_root_.since = rendered_frame_number() + 1;
        kept_root_.prepaint = root_prepaint;
        kept_root_.paint = {root_paint_start, paint_index()};
    }
    expect_empty_id_stack();
    paint_deferred_draws(app);
    if (overlay) {
        overlay->paint(*this, app);
    }
    // Before the tree goes out, so that the frame that removes the focused element already says
    // where the focus went.
    bool handed_on = false;
    if (input_) {
        std::optional<FocusId> const before = input_->focus();
        input_->place_focus(app);
        (void)input_->hand_on_focus(app);
        handed_on = input_->focus() != before;
        if (handed_on && a11y.building()) {
            a11y.focus_handed_on(input_->focus());
        }
    }
    finish_a11y_frame();
    return handed_on;
}

void Window::expect_empty_id_stack() const
{
    if (!element_id_stack.empty()) {
        util::fatal(fmt::format("assertion failed: the element id stack holds {} ids after the root was drawn",
                                element_id_stack.size()));
    }
}

// The last requested tooltip that is still wanted, laid out at its content's size beside the
// pointer position it was shown at, flipped to the other side where it would leave the window.
std::optional<AnyElement> Window::prepaint_tooltip(App& app)
{
    std::vector<std::optional<TooltipRequest>> const& requests = next_frame_->tooltip_requests;
    for (auto request = requests.rbegin(); request != requests.rend(); ++request) {
        if (!*request) {
            util::log::error("vorn::window", "Unexpectedly absent TooltipRequest");
            continue;
        }
        AnyTooltip const tooltip = (*request)->tooltip;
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
        tooltip_bounds = DrawnTooltip{(*request)->id, bounds};
        return element;
    }
    return std::nullopt;
}

TooltipId Window::request_tooltip(AnyTooltip tooltip)
{
    TooltipId const id = tooltip_id_counter_++;
    next_frame_->tooltip_requests.emplace_back(TooltipRequest{id, std::move(tooltip)});
    return id;
}

}  // namespace vorn
