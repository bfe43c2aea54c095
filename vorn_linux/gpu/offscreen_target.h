#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "util/error.h"
#include "vorn/geometry/geometry.h"

namespace vorn_linux {

// An RGBA8 framebuffer to draw into without a window, read back top row first.
class OffscreenTarget {
public:
    explicit OffscreenTarget(vorn::Size<vorn::DevicePixels> size);
    ~OffscreenTarget();
    OffscreenTarget(OffscreenTarget const&) = delete;
    OffscreenTarget& operator=(OffscreenTarget const&) = delete;

    std::uint32_t framebuffer() const { return framebuffer_; }
    vorn::Size<vorn::DevicePixels> size() const { return size_; }
    // Waits for the drawing and returns width * height * 4 bytes (red, green, blue, alpha).
    std::vector<std::uint8_t> read_rgba() const;

private:
    vorn::Size<vorn::DevicePixels> size_;
    std::uint32_t texture_ = 0;
    std::uint32_t framebuffer_ = 0;
};

util::Result<void> write_png(std::string const& path, vorn::Size<vorn::DevicePixels> size,
                             std::vector<std::uint8_t> const& rgba);
// Reads a PNG as RGBA8.
util::Result<std::vector<std::uint8_t>> read_png(std::string const& path, vorn::Size<vorn::DevicePixels>& size);

}  // namespace vorn_linux
