#pragma once

#include <memory>

#include "vorn/scene/atlas.h"

namespace vorn_linux {

// What the renderer needs of an atlas texture to bind it.
class GlTextureHandle {
public:
    virtual ~GlTextureHandle() = default;
    virtual std::uint32_t gl_name() const = 0;
    virtual vorn::Size<vorn::DevicePixels> gl_size() const = 0;
};

// A sprite atlas whose textures are GL textures: R8 for monochrome tiles, RGBA8 (uploaded from
// BGRA bytes) for polychrome ones. Needs the renderer's GL context current while it is used.
std::shared_ptr<vorn::Atlas> make_gl_atlas();
GlTextureHandle const* gl_texture_of(vorn::AtlasGpuTexture const* texture);

}  // namespace vorn_linux
