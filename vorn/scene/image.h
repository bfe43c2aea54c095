#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "util/error.h"
#include "vorn/geometry/geometry.h"

namespace vorn {

class SvgRenderer;
class RenderImage;

// The encoded image and its format live in the platform namespace: the clipboard's plain image
// record of the same name is a different type.
namespace platform {

// The declared format of an encoded image.
enum class ImageFormat : std::uint8_t { Png, Jpeg, Webp, Gif, Svg, Bmp, Tiff, Ico, Pnm };

}  // namespace platform

// One picture of a decoded image: blue-green-red-alpha bytes, straight alpha, rows top first.
struct ImageFrame {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
    // The frame's place in the animation canvas; 0 for still images and composed frames.
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    // How long the frame stays, in milliseconds, as numerator and denominator.
    std::pair<std::uint32_t, std::uint32_t> delay{0, 1};
};

// A decoded image: frames ready for the atlas, with an id that never repeats in the process.
class RenderImage {
public:
    RenderImage(std::vector<ImageFrame> frames, float scale_factor = 1.0f);

    std::uint64_t id() const { return id_; }
    float scale_factor() const { return scale_factor_; }
    std::size_t frame_count() const { return frames_.size(); }
    Size<DevicePixels> size(std::size_t frame) const;
    std::span<std::uint8_t const> as_bytes(std::size_t frame) const { return frames_.at(frame).pixels; }
    std::pair<std::uint32_t, std::uint32_t> delay(std::size_t frame) const { return frames_.at(frame).delay; }
    ImageFrame const& frame(std::size_t index) const { return frames_.at(index); }

private:
    std::vector<ImageFrame> frames_;
    std::uint64_t id_;
    float scale_factor_;
};

namespace platform {

// An encoded image: bytes with a declared format, and an id hashed from the bytes alone.
class Image {
public:
    static std::shared_ptr<Image const> from_bytes(ImageFormat format, std::vector<std::uint8_t> bytes);

    ImageFormat format() const { return format_; }
    std::span<std::uint8_t const> bytes() const { return bytes_; }
    std::uint64_t id() const { return id_; }

    // Decodes by the declared format; SVG goes to the renderer's single frame at scale 1.
    util::Result<std::shared_ptr<RenderImage const>> to_image_data(SvgRenderer const& svg_renderer) const;

private:
    Image(ImageFormat format, std::vector<std::uint8_t> bytes);
    ImageFormat format_;
    std::vector<std::uint8_t> bytes_;
    std::uint64_t id_;
};

}  // namespace platform

// The decoders may allocate at most this much for one image.
inline constexpr std::size_t image_memory_limit = 536'870'912;
// Nor take a picture wider or higher than this, whatever its memory: a sliver of 100,000 × 1 pixels
// fits the budget but no texture.
inline constexpr std::uint32_t image_max_dimension = 16'384;

// The formats still images are decoded from: every declared format but the animated and vector
// ones, and the formats the image loader tells only by their leading bytes.
enum class DecoderFormat : std::uint8_t { Png, Jpeg, Webp, Bmp, Tiff, Ico, Pnm, Dds, Hdr, OpenExr, Qoi, Farbfeld };

// A still image of the given format as one frame, turned by its EXIF orientation.
util::Result<ImageFrame> decode_static_image(std::span<std::uint8_t const> bytes, DecoderFormat format);
// Every frame of an animated GIF, composed onto the canvas (disposal applied).
util::Result<std::vector<ImageFrame>> decode_gif_frames(std::span<std::uint8_t const> bytes);
// Every frame of a WebP: one for a still picture, composed frames for an animation.
util::Result<std::vector<ImageFrame>> decode_webp_frames(std::span<std::uint8_t const> bytes);
bool is_animated_webp(std::span<std::uint8_t const> bytes);

// The EXIF orientation (1 to 8) in a TIFF-structured EXIF block; 1 when absent or unreadable.
int exif_orientation(std::span<std::uint8_t const> tiff);
// Rotates and flips straight 4-byte pixels as an orientation tag says.
void apply_orientation(ImageFrame& frame, int orientation);

// The framework's fast 64-bit hash of a byte string.
std::uint64_t hash_bytes(std::span<std::uint8_t const> bytes);

}  // namespace vorn
