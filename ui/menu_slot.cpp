#include "ui/menu_slot.h"

#include "vorn/elements/deferred.h"
#include "vorn/elements/div.h"

namespace ui::menu_slot {

namespace {

constexpr float window_margin = 8.0f;

}  // namespace

std::pair<vorn::Point<vorn::Pixels>, vorn::AnchorCorner> Placement::anchor() const
{
    using vorn::px;
    vorn::Bounds<vorn::Pixels> const& t = trigger;
    switch (kind) {
    case Kind::BelowEnd: return {{t.right(), t.bottom() + px(3)}, vorn::AnchorCorner::TopRight};
    case Kind::Below: return {{t.left(), t.bottom() + px(4)}, vorn::AnchorCorner::TopLeft};
    case Kind::Beside: return {{t.right() + px(3), t.top()}, vorn::AnchorCorner::TopLeft};
    case Kind::Above: return {{t.left(), t.top() - px(6)}, vorn::AnchorCorner::BottomLeft};
    case Kind::AboveNear: return {{t.left(), t.top() - px(4)}, vorn::AnchorCorner::BottomLeft};
    case Kind::At: return {point, vorn::AnchorCorner::TopLeft};
    }
    return {point, vorn::AnchorCorner::TopLeft};
}

vorn::AnyElement place(Placement const& placement, vorn::AnyElement element, std::size_t priority)
{
    auto const [at, corner] = placement.anchor();
    return vorn::into_any_element(vorn::deferred(vorn::anchored()
                                                     .anchor(corner)
                                                     .position(at)
                                                     .snap_to_window_with_margin(vorn::Edges<vorn::Pixels>::all(vorn::px(window_margin)))
                                                     .child(std::move(element)))
                                      .with_priority(priority));
}

namespace detail {

std::vector<vorn::AnyElement> render(ClosingMenu const* closing, vorn::AnyView const* open, std::optional<motion::Pose> pose,
                                     std::uint64_t open_generation, Placement const* open_placement, std::size_t priority,
                                     vorn::App& app)
{
    std::vector<vorn::AnyElement> elements;
    if (closing) {
        // The leaving popup takes no hover or press while it fades: a cover lies over it.
        vorn::AnyElement leaving =
            motion::animate(vorn::ElementId::named_integer("menu-closing", closing->generation), closing->view,
                            motion::Motion{motion::resting, closing->motion}, closing_timing, app.reduced_motion);
        elements.push_back(place(closing->placement,
                                 vorn::into_any_element(vorn::div().relative().child(std::move(leaving)).child(
                                     vorn::div().id("closing-menu").absolute().inset(vorn::px(0)).occlude())),
                                 priority));
    }
    if (open) {
        vorn::AnyElement shown = pose ? motion::animate(vorn::ElementId::named_integer("menu-opening", open_generation), *open,
                                                        motion::Motion{*pose, motion::resting}, opening_timing, app.reduced_motion)
                                      : vorn::into_any_element(*open);
        elements.push_back(place(*open_placement, std::move(shown), priority));
    }
    return elements;
}

}  // namespace detail

}  // namespace ui::menu_slot
