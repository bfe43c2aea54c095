#include <algorithm>

#include "util/fatal.h"
#include "vorn/window/window.h"

namespace vorn {

namespace {

// Deferred elements may defer others while they prepaint, up to this many rounds.
constexpr int max_deferred_depth = 10;

}  // namespace

void Window::defer_draw(AnyElement element, Point<Pixels> absolute_offset, std::size_t priority)
{
    deferred_draws_.push_back(DeferredDraw{std::move(element), priority, current_view(),
                                           next_frame_dispatch().active_node_id(), element_id_stack, text_styles_,
                                           rem_size(), absolute_offset});
}

template <typename F>
void Window::with_deferred_context(DeferredDraw& draw, F&& f)
{
    ElementIdStack ids = std::exchange(element_id_stack, draw.element_ids);
    std::vector<TextStyleRefinement> styles = std::exchange(text_styles_, draw.text_styles);
    rem_size_overrides_.push_back(draw.rem_size);
    if (draw.view) {
        rendered_entity_stack.push_back(*draw.view);
    }
    push_element_offset(draw.offset);
    DispatchTree& tree = next_frame_dispatch();
    if (draw.dispatch_node) {
        tree.set_active_node(*draw.dispatch_node);
    }
    f();
    while (tree.active_node_id()) {
        tree.pop_node();
    }
    pop_element_offset();
    if (draw.view) {
        rendered_entity_stack.pop_back();
    }
    rem_size_overrides_.pop_back();
    text_styles_ = std::move(styles);
    element_id_stack = std::move(ids);
}

void Window::prepaint_deferred_draws(App& app)
{
    for (int depth = 0; !deferred_draws_.empty(); ++depth) {
        if (depth == max_deferred_depth) {
            util::fatal("Exceeded maximum (10) deferred depth");
        }
        std::vector<DeferredDraw> batch = std::exchange(deferred_draws_, {});
        std::ranges::stable_sort(batch, {}, &DeferredDraw::priority);
        for (DeferredDraw& draw : batch) {
            with_deferred_context(draw, [&] { draw.element.prepaint(*this, app); });
            prepainted_deferred_draws_.push_back(std::move(draw));
        }
    }
}

void Window::paint_deferred_draws(App& app)
{
    std::vector<DeferredDraw> draws = std::exchange(prepainted_deferred_draws_, {});
    for (DeferredDraw& draw : draws) {
        with_deferred_context(draw, [&] { draw.element.paint(*this, app); });
    }
}

}  // namespace vorn
