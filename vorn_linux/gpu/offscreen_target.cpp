#include "vorn_linux/gpu/offscreen_target.h"

#include <cstring>

#include "vorn_linux/gpu/gl.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <stb/stb_image.h>

namespace vorn_linux {

using vorn::DevicePixels;
using vorn::Size;

OffscreenTarget::OffscreenTarget(Size<DevicePixels> size) : size_(size)
{
    glCreateTextures(GL_TEXTURE_2D, 1, &texture_);
    glTextureStorage2D(texture_, 1, GL_RGBA8, size.width.value, size.height.value);
    glCreateFramebuffers(1, &framebuffer_);
    glNamedFramebufferTexture(framebuffer_, GL_COLOR_ATTACHMENT0, texture_, 0);
}

OffscreenTarget::~OffscreenTarget()
{
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

std::vector<std::uint8_t> OffscreenTarget::read_rgba() const
{
    int w = size_.width.value;
    int h = size_.height.value;
    std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads the bottom row first; the scene's top is the framebuffer's last row.
    std::vector<std::uint8_t> row(std::size_t(w) * 4);
    for (int y = 0; y < h / 2; ++y) {
        auto* a = pixels.data() + std::size_t(y) * row.size();
        auto* b = pixels.data() + std::size_t(h - 1 - y) * row.size();
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
    return pixels;
}

util::Result<void> write_png(std::string const& path, Size<DevicePixels> size, std::vector<std::uint8_t> const& rgba)
{
    if (!stbi_write_png(path.c_str(), size.width.value, size.height.value, 4, rgba.data(), size.width.value * 4)) {
        return util::fail(fmt::format("could not write {}", path));
    }
    return {};
}

util::Result<std::vector<std::uint8_t>> read_png(std::string const& path, Size<DevicePixels>& size)
{
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        return util::fail(fmt::format("could not read {}: {}", path, stbi_failure_reason()));
    }
    std::vector<std::uint8_t> out(data, data + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(data);
    size = {DevicePixels(w), DevicePixels(h)};
    return out;
}

}  // namespace vorn_linux
