#pragma once

// The companion's figure in a window: it runs the entrance the first time it shows, and each
// frame asks its aim source where to go, moves the rig there and paints the figure (and the
// entrance's smoke) into images, with the pointer it hosts where the figure stands; the caption
// it hosts goes beside the figure, painted above it. The figure, its pointer and its movement
// step live in a layer of their own, so that a flight, a glide, a pop or a breath redraws only the
// figure while the window reuses the rest of its output; the view draws again only when what it
// shows of the step (the caption's place, what it publishes, the targets it read) changes. What
// it keeps between frames lives in the window's element state under its id.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "presence/rig.h"
#include "vorn/element/element.h"
#include "vorn/geometry/geometry.h"
#include "companion/presence/caption.h"
#include "companion/presence/kept.h"

namespace vorn {
class RenderImage;
}  // namespace vorn

namespace workspace::vael::presence {

// Where the figure goes this frame and what it points at.
struct Aim {
    std::optional<vorn::Bounds<vorn::Pixels>> target;
    vorn::Point<vorn::Pixels> spot;
    // Track the spot on the element's own spring instead of flying there.
    bool spring = false;
};

using AimSource = std::function<Aim(vorn::Window&, vorn::App&)>;
// Makes the pointer afresh for each frame of the figure's layer: an element lasts one frame.
using PointerBuild = std::function<vorn::AnyElement()>;

// The target the pointer records. It flies with the figure in its layer, so it is left out when
// the targets on screen are compared with those the view read.
inline constexpr std::string_view pointer_target = "vael.pointer";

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
    vorn::Bounds<vorn::Pixels> figure_box;
    std::shared_ptr<vorn::RenderImage const> figure_image;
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

class Presence {
public:
    struct LayoutState {};
    struct PaintState {};

    explicit Presence(AimSource aim) : aim_(std::move(aim)) {}

    Presence pointer(PointerBuild build) &&;
    Presence caption(vorn::AnyElement element) &&;
    Presence aimed(std::shared_ptr<std::optional<vorn::Bounds<vorn::Pixels>>> cell) &&;
    Presence resting(std::shared_ptr<std::optional<vorn::Point<vorn::Pixels>>> cell) &&;
    Presence moved_flag(std::shared_ptr<bool> cell) &&;
    Presence dock(std::optional<vorn::Bounds<vorn::Pixels>> bounds) &&;
    // The right edge the caption stays left of (`CaptionClear::right_edge`).
    Presence caption_right_edge(std::optional<float> edge) &&;
    Presence light(bool light) &&;
    Presence held(bool held) &&;
    Presence visible(bool visible) &&;
    Presence look(::presence::rig::Look look) &&;
    // The figure draws in a layer of its own, deferred at `priority` and outside its parent's
    // opacity, which it takes here instead; the caption is deferred after it at the same priority.
    Presence layer(std::uint64_t priority, float opacity) &&;

    std::optional<vorn::ElementId> id() const { return vorn::ElementId("vael-presence"); }
    std::pair<vorn::LayoutId, LayoutState> request_layout(vorn::GlobalElementId const*, vorn::Window& window, vorn::App& app);
    PaintState prepaint(vorn::GlobalElementId const* id, vorn::Bounds<vorn::Pixels>, LayoutState&, vorn::Window& window,
                        vorn::App& app);
    void paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels>, LayoutState&, PaintState&, vorn::Window&,
               vorn::App&)
    {
    }

    // The movement step (moved.cpp): the `Kept` of this window in, the new one left behind.
    static Moved moved(vorn::GlobalElementId const& id, Step const& step, vorn::Window& window, vorn::App& app);

private:
    AimSource aim_;
    PointerBuild pointer_;
    std::optional<vorn::AnyElement> caption_;
    std::shared_ptr<std::optional<vorn::Bounds<vorn::Pixels>>> aimed_;
    std::shared_ptr<std::optional<vorn::Point<vorn::Pixels>>> resting_;
    std::shared_ptr<bool> moved_flag_;
    CaptionClear clear_;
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
