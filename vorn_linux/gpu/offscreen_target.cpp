// The offscreen framebuffer and its PNG read-back.

#include "vorn_linux/gpu/offscreen_target.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "vorn/scene/image.h"
#include "vorn_linux/gpu/gl.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace vorn_linux {

using vorn::DevicePixels;
using vorn::Size;

// Needs a current GL context, and so does every later call on the object. The texture gets one
// level of fixed-size storage, so a new size needs a new target.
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

// The pack alignment set here and the read binding of 0 both stay in force after the call.
std::vector<std::uint8_t> OffscreenTarget::read_rgba() const
{
    int w = size_.width.value;
    int h = size_.height.value;
    std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4);
    // Rows must be packed without gaps: at an alignment of 8, a 3-pixel row of 12 bytes would take
    // 16 and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads the bottom row first; the scene's top is the framebuffer's last row.
    std::vector<std::uint8_t> row(std::size_t(w) * 4);
    // Swaps rows in pairs from the outside in; with 5 rows, 0 and 4 then 1 and 3 change places and
    // row 2 stays.
    for (int y = 0; y < h / 2; ++y) {
        auto* a = pixels.data() + std::size_t(y) * row.size();
        auto* b = pixels.data() + std::size_t(h - 1 - y) * row.size();
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
    return pixels;
}

// Expects tightly packed rows, top first, as read_rgba returns them.
util::Result<void> write_png(std::string const& path, Size<DevicePixels> size, std::vector<std::uint8_t> const& rgba)
{
    if (!stbi_write_png(path.c_str(), size.width.value, size.height.value, 4, rgba.data(), size.width.value * 4)) {
        return util::fail(fmt::format("could not write {}", path));
    }
    return {};
}

// Sets `size` only on success; on failure the caller's value is left as it was.
util::Result<std::vector<std::uint8_t>> read_png(std::string const& path, Size<DevicePixels>& size)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return util::fail(fmt::format("could not read {}", path));
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The framework's own PNG decoder, so that a golden reads as an image the application shows.
    auto frame = vorn::decode_static_image(bytes, vorn::DecoderFormat::Png);
    if (!frame) {
        return util::fail(fmt::format("could not read {}: {}", path, frame.error().chain_text()));
    }
    // The decoder gives blue first, so bytes 0 and 2 of each pixel change places to give red
    // first.
    for (std::size_t i = 0; i + 3 < frame->pixels.size(); i += 4) {
        std::swap(frame->pixels[i], frame->pixels[i + 2]);
    }
    size = {DevicePixels(std::int32_t(frame->width)), DevicePixels(std::int32_t(frame->height))};
    return std::move(frame->pixels);
}

}  // namespace vorn_linux
