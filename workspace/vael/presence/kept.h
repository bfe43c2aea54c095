#pragma once

// What the figure element keeps in each window from one frame to the next: its entrance, the
// rig, its own glide, and the last image it painted with what it was painted from.

#include <cstdint>
#include <memory>
#include <optional>

#include "presence/rig.h"
#include "vorn/base/entity_map.h"
#include "vorn/base/runtime.h"
#include "workspace/vael/presence/entrance.h"

namespace vorn {
class RenderImage;
}  // namespace vorn

namespace workspace::vael::presence::kept {

// The element's own critically damped spring, for aims that track a point moving every frame.
struct Glide {
    ::presence::Point position;
    ::presence::Point velocity;
    // None while the glide is idle.
    std::optional<vorn::Instant> last_step;
};

// An image is painted again only when one of these differs.
struct Painted {
    std::shared_ptr<vorn::RenderImage const> image;
    ::presence::rig::Frame frame;
    ::presence::Box box;
    float scale = 1;
};

// What the figure's layer reads, notified for each frame of a figure that only breathes where it
// stands: such a frame draws the figure alone, not the window around it.
struct Breath {};

struct Kept {
    entrance::Entrance entrance;
    vorn::Instant last_frame;
    Glide glide;
    ::presence::rig::Rig rig;
    ::presence::Point sent_spot;
    std::optional<Painted> image;
    std::optional<vorn::Entity<Breath>> breath;
    // The frame whose drawing last ran the whole movement step; the layer built in that frame
    // shows its image as it is.
    std::uint64_t stepped_in = 0;
};

}  // namespace workspace::vael::presence::kept
