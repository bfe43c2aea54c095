#pragma once

// The companion's figure in a window: each frame it asks its aim source where to go, runs the
// entrance the first time it shows, moves the rig there, paints the figure (and the entrance's
// smoke) into images, places the pointer and the caption it hosts beside the figure, and paints
// it all: the figure in a layer of its own, so that a breath redraws only the figure, and the
// caption above it. What it keeps between frames lives in the window's element state under its id.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "presence/rig.h"
#include "vorn/element/element.h"
#include "vorn/geometry/geometry.h"
#include "workspace/vael/presence/caption.h"
#include "workspace/vael/presence/kept.h"

namespace vorn {
class RenderImage;
}  // namespace vorn
namespace ui::vael_target {
struct Drawn;
}  // namespace ui::vael_target

namespace workspace::vael::presence {

// Where the figure goes this frame and what it points at.
struct Aim {
    std::optional<vorn::Bounds<vorn::Pixels>> target;
    vorn::Point<vorn::Pixels> spot;
    // Track the spot on the element's own spring instead of flying there.
    bool spring = false;
};

using AimSource = std::function<Aim(vorn::Window&, vorn::App&)>;

// Around its anchor the figure takes (−5, −11) to (24, 25); its hit area is 4 px larger.
inline constexpr vorn::Point<vorn::Pixels> figure_offset{vorn::px(-5), vorn::px(-11)};
inline constexpr vorn::Size<vorn::Pixels> figure_size{vorn::px(29), vorn::px(36)};
inline constexpr vorn::Point<vorn::Pixels> pointer_offset{vorn::px(-9), vorn::px(-15)};

// One frame's movement step.
struct Moved {
    enum Phase : std::uint8_t { Hidden = 0, Popping = 1, Placed = 2 };
    std::uint8_t phase = Hidden;
    float pop_scale = 1;
    vorn::Point<vorn::Pixels> anchor;
    vorn::Bounds<vorn::Pixels> smoke_box;
    std::shared_ptr<vorn::RenderImage const> smoke_image;
    // Not yet settled where it goes.
    bool moving = true;
};

// What the movement step reads of the frame.
struct Step {
    // Both from the dispatcher's monotonic clock: `now` times the rig and the glide, `tick` the
    // entrance.
    vorn::Instant now;
    vorn::Instant tick;
    bool reduce_motion = false;
    vorn::Point<vorn::Pixels> spot;
    bool spring = false;
    bool light = false;
    ::presence::rig::Look look = ::presence::rig::Look::Idle;
    bool held = false;
    bool visible = true;
    bool arrived_moved = false;
    float scale_factor = 1;
    std::uint32_t device_width = 0;
    std::uint32_t device_height = 0;
};

// The figure's image as its layer shows it this frame.
struct Breathed {
    vorn::Bounds<vorn::Pixels> box;
    std::shared_ptr<vorn::RenderImage const> image;
};

// The paint state: the pointer paints with the element; the figure and the smoke paint in the
// figure's layer, and the caption after that layer.
struct Prepainted {
    bool pointer_prepainted = false;
};

class Presence {
public:
    struct LayoutState {};
    using PaintState = Prepainted;

    explicit Presence(AimSource aim) : aim_(std::move(aim)) {}

    Presence pointer(vorn::AnyElement element) &&;
    Presence caption(vorn::AnyElement element) &&;
    Presence aimed(std::shared_ptr<std::optional<vorn::Bounds<vorn::Pixels>>> cell) &&;
    Presence resting(std::shared_ptr<std::optional<vorn::Point<vorn::Pixels>>> cell) &&;
    Presence moved_flag(std::shared_ptr<bool> cell) &&;
    Presence dock(std::optional<vorn::Bounds<vorn::Pixels>> bounds) &&;
    Presence light(bool light) &&;
    Presence held(bool held) &&;
    Presence visible(bool visible) &&;
    Presence look(::presence::rig::Look look) &&;
    // The figure draws in a layer of its own, above what the window drew before it at `priority`
    // (that of the deferred draw it sits in) and outside its parent's opacity, which it takes
    // here instead.
    Presence layer(std::uint64_t priority, float opacity) &&;

    std::optional<vorn::ElementId> id() const { return vorn::ElementId("vael-presence"); }
    std::pair<vorn::LayoutId, LayoutState> request_layout(vorn::GlobalElementId const*, vorn::Window& window, vorn::App& app);
    Prepainted prepaint(vorn::GlobalElementId const* id, vorn::Bounds<vorn::Pixels>, LayoutState&, vorn::Window& window,
                        vorn::App& app);
    void paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels>, LayoutState&, Prepainted& prepainted,
               vorn::Window& window, vorn::App& app);

    // The movement step (moved.cpp): the `Kept` of this window in, the new one left behind.
    static Moved moved(vorn::GlobalElementId const& id, Step const& step, vorn::Window& window, vorn::App& app);
    // The layer's step (moved.cpp): in the frame of a whole step, the image it left; in a frame
    // of the layer alone, the rig's time moved on and the image painted again where it changed.
    // `seen` are the targets the view read when it last drew: when those on screen differ, the
    // layer asks for a drawing of the view instead.
    static Breathed breathe(vorn::GlobalElementId const& id, Step const& step, std::span<ui::vael_target::Drawn const> seen,
                            vorn::Window& window, vorn::App& app);

private:
    void publish(Aim const& aim, Moved const& moved) const;
    void place_caption(vorn::GlobalElementId const* id, Aim const& aim, Moved const& moved, vorn::Window& window,
                       vorn::App& app);

    AimSource aim_;
    std::optional<vorn::AnyElement> pointer_;
    std::optional<vorn::AnyElement> caption_;
    std::shared_ptr<std::optional<vorn::Bounds<vorn::Pixels>>> aimed_;
    std::shared_ptr<std::optional<vorn::Point<vorn::Pixels>>> resting_;
    std::shared_ptr<bool> moved_flag_;
    std::optional<vorn::Bounds<vorn::Pixels>> dock_;
    bool light_ = false;
    bool held_ = false;
    bool visible_ = true;
    ::presence::rig::Look look_ = ::presence::rig::Look::Idle;
    std::uint64_t layer_priority_ = 0;
    float layer_opacity_ = 1;
};

// A painted buffer as a one-frame image, taken as it is; a buffer too short for its box is
// logged under `target` with `complaint`, and gives none.
std::shared_ptr<vorn::RenderImage const> as_image(::presence::Pixels pixels, ::presence::Box box, std::string_view target,
                                                  std::string_view complaint);

// Takes a replaced or dropped image out of every window's sprite atlas, this one's included.
void forget_image(std::shared_ptr<vorn::RenderImage const> const& image, vorn::Window& window, vorn::App& app);

}  // namespace workspace::vael::presence
