#pragma once

// What the figure element keeps in each window from one frame to the next: its entrance, the
// rig, its own glide, and the last image it painted with what it was painted from.

#include <memory>
#include <optional>

#include "presence/rig.h"
#include "vorn/base/entity_map.h"
#include "vorn/base/runtime.h"
#include "companion/presence/entrance.h"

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

// What the figure's layer reads, notified for each frame the figure moves in, flying, gliding,
// popping or breathing: such a frame draws the figure's layer alone, not the window around it.
struct Motion {};

struct Kept {
    entrance::Entrance entrance;
    vorn::Instant last_frame;
    Glide glide;
    ::presence::rig::Rig rig;
    ::presence::Point sent_spot;
    std::optional<Painted> image;
    std::optional<vorn::Entity<Motion>> motion;
};

}  // namespace workspace::vael::presence::kept
