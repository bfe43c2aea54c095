#pragma once

// A reader persona thinking: its orb artwork with the three soft colour blobs drifting, swelling
// and shrinking. Frames are made 30 times a second by rewriting the artwork's text and rasterising
// it; the latest frame of each artwork and pixel size is kept and shared by every avatar showing
// it.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "ui/icon/artwork.h"
#include "util/error.h"
#include "vorn/base/runtime.h"
#include "vorn/element/element_id.h"
#include "vorn/element/into_element.h"

namespace vorn {
class RenderImage;
}  // namespace vorn

namespace ui::thinking_avatar {

// An application global: the last frame made for each artwork at each size in device pixels.
struct Frames {
    struct Key {
        icon::Artwork artwork;
        std::int32_t size = 0;
        friend bool operator==(Key const&, Key const&) = default;
    };
    struct KeyHash {
        std::size_t operator()(Key const& key) const noexcept
        {
            return (static_cast<std::size_t>(key.artwork) << 32) ^ static_cast<std::uint32_t>(key.size);
        }
    };
    struct Frame {
        // The thirtieth of a second since the avatar started that the frame shows.
        std::uint64_t number = 0;
        std::shared_ptr<vorn::RenderImage const> image;
    };
    std::unordered_map<Key, Frame, KeyHash> frames;
};

// The avatar's image `elapsed` after it started, `size` rems wide and high in `window`: the frame
// kept for this thirtieth of a second, else a new one that replaces it (the replaced image leaves
// every window's atlas). An artwork that cannot be read, parsed or rasterised gives an error
// naming it, and the kept frames stay as they were.
util::Result<std::shared_ptr<vorn::RenderImage const>> drawn(icon::Artwork artwork, vorn::Duration elapsed,
                                                             vorn::Window& window, vorn::App& app, float size);

// The avatar, `size` rems wide and high, its run kept under `id`. With reduced motion, the
// artwork's still drawing.
class ThinkingAvatar {
public:
    ThinkingAvatar(vorn::ElementId id, icon::Artwork artwork, float size)
        : id_(std::move(id)), artwork_(artwork), size_(size)
    {
    }

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;

private:
    vorn::ElementId id_;
    icon::Artwork artwork_;
    float size_;
};

inline ThinkingAvatar thinking_avatar(vorn::ElementId id, icon::Artwork artwork, float size)
{
    return ThinkingAvatar(std::move(id), artwork, size);
}

}  // namespace ui::thinking_avatar
