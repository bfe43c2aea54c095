// The host's menu slot and the popup layer it draws above the window.

#include "ui/menu_slot.h"

#include "ui/menu_layer.h"
#include "vorn/elements/deferred.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"

namespace ui::menu_slot {

namespace {

// Turns a placement into an anchored box and puts popups in it, either as deferred elements in the
// host's tree or as a layer handed to the window. `detail::render` takes the first route, by way
// of `place`, and lists the leaving popup before the open one. `open_layer` takes the second: its
// `PopupLayer` leaves an empty box in the host's layout and builds the popup later, inside a
// callback. Both routes share `anchored_at` and `opening`, so an open popup gets the same position
// and arrival whichever way it is drawn.
constexpr float window_margin = 8.0f;

vorn::Anchored anchored_at(Placement const& placement)
{
    auto const [at, corner] = placement.anchor();
    return vorn::anchored().anchor(corner).position(at).snap_to_window_with_margin(vorn::Edges<vorn::Pixels>::all(vorn::px(window_margin)));
}

vorn::AnyElement opening(vorn::AnyView const& view, std::optional<motion::Pose> pose, std::uint64_t generation, vorn::App& app)
{
    // The generation is part of the id, so a popup opened after another starts its own run instead
    // of picking up the earlier one's. Without a pose the view is drawn bare, with no animation
    // around it.
    return pose ? motion::animate(vorn::ElementId::named_integer("menu-opening", generation), view, motion::Motion{*pose, motion::resting},
                                  opening_timing, app.reduced_motion)
                : vorn::into_any_element(view);
}

// Stands in the host's layout where the popup's anchored box would, an empty box out of the
// flow, and defers the popup there as a layer that lays itself out.
class PopupLayer {
public:
    struct LayoutState {};
    struct PaintState {};

    PopupLayer(vorn::AnyView view, std::optional<motion::Pose> motion, std::uint64_t generation, Placement placement, std::size_t priority)
        : view_(std::move(view)), motion_(motion), generation_(generation), placement_(placement), priority_(priority)
    {
    }

    std::optional<vorn::ElementId> id() const { return std::nullopt; }
    std::pair<vorn::LayoutId, LayoutState> request_layout(vorn::GlobalElementId const*, vorn::Window& window, vorn::App& app)
    {
        vorn::Style style;
        style.position = vorn::Position::Absolute;
        style.display = vorn::Display::Flex;
        return {window.request_layout(style, {}, app), {}};
    }
    PaintState prepaint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&, vorn::Window& window, vorn::App&)
    {
        // The callback captures copies of the members, not `this`, so it does not depend on this
        // element still existing when the window runs it.
        window.defer_layer(
            [view = view_, motion = motion_, generation = generation_, placement = placement_](vorn::Window& window, vorn::App& app) {
                // The popup is a root of its own here and no parent lays it out. Max-content on
                // both axes gives it its natural size, whatever the size of the empty box in the
                // host.
                vorn::AnyElement element = vorn::into_any_element(anchored_at(placement).child(opening(view, motion, generation, app)));
                (void)element.layout_as_root({vorn::AvailableSpace::max_content(), vorn::AvailableSpace::max_content()}, window, app);
                return element;
            },
            bounds.origin, priority_);
        return {};
    }
    void paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels>, LayoutState&, PaintState&, vorn::Window&, vorn::App&) {}

private:
    vorn::AnyView view_;
    std::optional<motion::Pose> motion_;
    std::uint64_t generation_;
    Placement placement_;
    std::size_t priority_;
};

}  // namespace

// The corner is chosen so that the popup grows away from the trigger, whatever its size. For a
// trigger at (100, 50), 80 wide and 20 high, `BelowEnd` puts the top right corner at (180, 73),
// and `Above` puts the bottom left corner at (100, 44).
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
    // Each enumerator returns above, so this is reached only by a `kind` holding some other value,
    // which is treated like `At`.
    return {point, vorn::AnchorCorner::TopLeft};
}

vorn::AnyElement place(Placement const& placement, vorn::AnyElement element, std::size_t priority)
{
    return vorn::into_any_element(vorn::deferred(anchored_at(placement).child(std::move(element))).with_priority(priority));
}

namespace detail {

// Either popup may be null and is then left out; with both null the list is empty.
// `open_placement` is dereferenced whenever `open` is set, so the two must be passed together.
std::vector<vorn::AnyElement> render(ClosingMenu const* closing, vorn::AnyView const* open, std::optional<motion::Pose> pose,
                                     std::uint64_t open_generation, Placement const* open_placement, std::size_t priority,
                                     vorn::App& app)
{
    std::vector<vorn::AnyElement> elements;
    // The leaving popup keeps its own placement and generation, so opening another one meanwhile
    // neither moves it nor restarts its run. It goes from resting to its stored pose, the reverse
    // of an arrival.
    if (closing) {
        // The leaving popup takes no hover or press while it fades: a cover lies over it.
        vorn::AnyElement leaving =
            motion::animate(vorn::ElementId::named_integer("menu-closing", closing->generation), closing->view,
                            motion::Motion{motion::resting, closing->motion}, closing_timing, app.reduced_motion);
        // The relative wrapper takes its size from the view in flow, and the absolute cover with
        // zero inset fills that box. The cover is a sibling of the animated view, so the pose does
        // not fade, shift or scale it.
        elements.push_back(place(closing->placement,
                                 vorn::into_any_element(vorn::div().relative().child(std::move(leaving)).child(
                                     vorn::div().id("closing-menu").absolute().inset(vorn::px(0)).occlude())),
                                 priority));
    }
    if (open) {
        elements.push_back(place(*open_placement, opening(*open, pose, open_generation, app), priority));
    }
    return elements;
}

vorn::AnyElement open_layer(vorn::AnyView const& view, std::optional<motion::Pose> motion, std::uint64_t generation,
                            Placement const& placement, std::size_t priority)
{
    return vorn::into_any_element(PopupLayer(view, motion, generation, placement, priority));
}

}  // namespace detail

}  // namespace ui::menu_slot
