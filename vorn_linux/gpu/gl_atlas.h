#pragma once

#include <memory>
#include <vector>

#include "vorn/scene/atlas.h"

namespace vorn_linux {

// What the renderer needs of an atlas texture to bind it.
class GlTextureHandle {
public:
    virtual ~GlTextureHandle() = default;
    virtual std::uint32_t gl_name() const = 0;
    virtual vorn::Size<vorn::DevicePixels> gl_size() const = 0;
};

// Where an atlas wrote since the renderer last looked. A tile's place can be freed and written
// again with other pixels, so a sprite whose record did not change may still show something new.
struct AtlasUploads {
    struct Upload {
        GlTextureHandle const* texture;
        vorn::Bounds<vorn::DevicePixels> region;
    };
    std::vector<Upload> uploads;
};

// A sprite atlas whose textures are GL textures: R8 for monochrome tiles, RGBA8 (uploaded from
// BGRA bytes) for polychrome ones. Needs the renderer's GL context current while it is used.
// Every upload is noted in `uploads` when one is given.
std::shared_ptr<vorn::Atlas> make_gl_atlas(std::shared_ptr<AtlasUploads> uploads = nullptr);
GlTextureHandle const* gl_texture_of(vorn::AtlasGpuTexture const* texture);

}  // namespace vorn_linux
