// The invisible probes that record where named elements were drawn.

#include "ui/anchors.h"

#include "vorn/elements/canvas.h"
#include "vorn/window/window.h"

namespace ui::anchors {

vorn::AnyElement Anchors::probe(util::SharedString name) const
{
    // The probe holds the map weakly: a registry dropped while a frame is under way records nothing.
    std::weak_ptr<Map> weak = map_;
    return vorn::into_any_element(
        vorn::canvas(
            [weak, name = std::move(name)](vorn::Bounds<vorn::Pixels> bounds, vorn::Window& window, vorn::App& app) {
                // Recorded through the window: a frame that copies this output rather than drawing
                // it (a cached view, a kept element) records the bounds again where the copy lies.
                window.record_prepaint(
                    [weak, name, bounds](vorn::Point<vorn::Pixels> shift, vorn::Window&, vorn::App&) {
                        if (std::shared_ptr<Map> map = weak.lock()) {
                            vorn::Bounds<vorn::Pixels> moved = bounds;
                            moved.origin += shift;
                            map->insert_or_assign(name, moved);
                        }
                    },
                    app);
                return 0;
            },
            [](vorn::Bounds<vorn::Pixels>, int, vorn::Window&, vorn::App&) {})
            .absolute()
            .top(vorn::px(0))
            .left(vorn::px(0))
            .size_full());
}

std::optional<vorn::Bounds<vorn::Pixels>> Anchors::get(std::string_view name) const
{
    auto found = map_->find(name);
    if (found == map_->end()) {
        return std::nullopt;
    }
    return found->second;
}

void Anchors::forget(std::string_view name) const
{
    if (auto found = map_->find(name); found != map_->end()) {
        map_->erase(found);
    }
}

}  // namespace ui::anchors
