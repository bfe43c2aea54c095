// Decoding GIF frames with their disposal and timing.

#include <cstdint>
#include <span>
#include <vector>

#include "vorn/scene/image.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include <gif_lib.h>

#include "util/log.h"
#include "util/try.h"
#include "vorn/scene/decoders/frame_limits.h"
#include "vorn/scene/decoders/image_libraries.h"
#include "vorn/scene/decoders/samples.h"
#include "vorn/scene/image_module/libraries.h"

namespace vorn {

namespace {

// A 12-bit LZW code stands for at most 4,096 pixels, and smaller tables for fewer a bit.
constexpr std::uint64_t lzw_pixels_per_byte = 4096 * 8 / 12 + 1;
// Beside the frames handed over, composing keeps the canvas, the area a frame restores and the
// frame's colour indices: no more than three canvases.
constexpr std::uint64_t working_canvases = 3;

struct ByteSource {
    std::span<std::uint8_t const> bytes;
    std::size_t at = 0;
};

int read_input(GifFileType* gif, GifByteType* out, int length)
{
    auto& reader = *static_cast<ByteSource*>(gif->UserData);
    std::size_t n = std::min(std::size_t(std::max(length, 0)), reader.bytes.size() - reader.at);
    std::memcpy(out, reader.bytes.data() + reader.at, n);
    reader.at += n;
    return int(n);
}

struct Closer {
    images::Libraries const* lib;
    void operator()(GifFileType* gif) const { lib->DGifCloseFile(gif, nullptr); }
};
using GifFile = std::unique_ptr<GifFileType, Closer>;

std::string gif_error(images::Libraries const& lib, int error)
{
    char const* text = lib.GifErrorString(error);
    return text ? text : "the GIF is malformed";
}

// The sub-blocks of a frame's data from `at`: their byte count, and where the frame ends. No end
// when the file stops first.
struct FrameData {
    std::uint64_t bytes = 0;
    std::optional<std::size_t> end;
};

FrameData frame_data(std::span<std::uint8_t const> bytes, std::size_t at)
{
    FrameData data;
    while (at < bytes.size()) {
        std::size_t n = bytes[at];
        if (n == 0) {
            data.end = at + 1;
            break;
        }
        data.bytes += std::min(n, bytes.size() - at - 1);
        at += 1 + n;
    }
    return data;
}

struct FrameRect {
    std::uint32_t left = 0, top = 0, width = 0, height = 0;
};

// The canvas frames are drawn on, with the disposal the last drawn frame asked for.
class Canvas {
public:
    Canvas(std::uint32_t width, std::uint32_t height) : width_(width), height_(height), bgra_(std::size_t(width) * height * 4) {}

    util::Result<void> draw(images::Libraries const& lib, GifFileType* gif, GraphicsControlBlock const& control,
                            std::uint64_t data_bytes);
    ImageFrame frame(GraphicsControlBlock const& control) const
    {
        ImageFrame frame;
        frame.width = width_;
        frame.height = height_;
        frame.pixels = bgra_;
        frame.delay = {std::uint32_t(std::max(control.DelayTime, 0)) * 10, 1};
        return frame;
    }

private:
    void dispose();
    void copy_rect(std::vector<std::uint8_t> const& from, std::vector<std::uint8_t>& to, bool from_canvas);

    std::uint32_t width_, height_;
    std::vector<std::uint8_t> bgra_;
    std::vector<std::uint8_t> saved_;
    FrameRect last_;
    int last_disposal_ = DISPOSAL_UNSPECIFIED;
};

// Copies the last frame's area between the canvas and a buffer of just that area.
void Canvas::copy_rect(std::vector<std::uint8_t> const& from, std::vector<std::uint8_t>& to, bool from_canvas)
{
    std::size_t row = std::size_t(last_.width) * 4;
    for (std::uint32_t y = 0; y < last_.height; ++y) {
        std::size_t canvas_at = (std::size_t(last_.top + y) * width_ + last_.left) * 4;
        std::size_t saved_at = y * row;
        std::memcpy(to.data() + (from_canvas ? saved_at : canvas_at), from.data() + (from_canvas ? canvas_at : saved_at), row);
    }
}

void Canvas::dispose()
{
    if (last_disposal_ == DISPOSE_BACKGROUND) {
        // Browsers clear to transparent rather than paint the background colour, and pictures
        // are made for them.
        for (std::uint32_t y = 0; y < last_.height; ++y) {
            std::memset(bgra_.data() + (std::size_t(last_.top + y) * width_ + last_.left) * 4, 0, std::size_t(last_.width) * 4);
        }
    } else if (last_disposal_ == DISPOSE_PREVIOUS) {
        copy_rect(saved_, bgra_, false);
    }
    last_disposal_ = DISPOSAL_UNSPECIFIED;
}

util::Result<void> Canvas::draw(images::Libraries const& lib, GifFileType* gif, GraphicsControlBlock const& control,
                                std::uint64_t data_bytes)
{
    GifImageDesc const& desc = gif->Image;
    if (desc.Left < 0 || desc.Top < 0 || desc.Width <= 0 || desc.Height <= 0 ||
        std::uint64_t(desc.Left) + std::uint64_t(desc.Width) > width_ ||
        std::uint64_t(desc.Top) + std::uint64_t(desc.Height) > height_) {
        return util::fail("the frame lies outside the canvas");
    }
    ColorMapObject const* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!colours) {
        return util::fail("the frame has no colour table");
    }
    FrameRect rect{std::uint32_t(desc.Left), std::uint32_t(desc.Top), std::uint32_t(desc.Width), std::uint32_t(desc.Height)};
    std::uint64_t area = std::uint64_t(rect.width) * rect.height;
    if (!data_can_fill(area, data_bytes, lzw_pixels_per_byte)) {
        return util::fail("the frame's data is too short for its size");
    }
    std::vector<GifPixelType> indices(area);
    // Interlaced rows come every eighth from 0, every eighth from 4, every fourth from 2, then
    // every second from 1.
    static constexpr std::uint32_t starts[] = {0, 4, 2, 1};
    static constexpr std::uint32_t steps[] = {8, 8, 4, 2};
    for (std::size_t pass = 0; pass < (desc.Interlace ? 4u : 1u); ++pass) {
        std::uint32_t start = desc.Interlace ? starts[pass] : 0;
        std::uint32_t step = desc.Interlace ? steps[pass] : 1;
        for (std::uint32_t y = start; y < rect.height; y += step) {
            if (lib.DGifGetLine(gif, indices.data() + std::size_t(y) * rect.width, int(rect.width)) == GIF_ERROR) {
                return util::fail(gif_error(lib, gif->Error));
            }
        }
    }

    dispose();
    last_ = rect;
    last_disposal_ = control.DisposalMode;
    if (last_disposal_ == DISPOSE_PREVIOUS) {
        saved_.resize(area * 4);
        copy_rect(bgra_, saved_, true);
    }
    for (std::uint32_t y = 0; y < rect.height; ++y) {
        std::uint8_t* out = bgra_.data() + (std::size_t(rect.top + y) * width_ + rect.left) * 4;
        GifPixelType const* in = indices.data() + std::size_t(y) * rect.width;
        for (std::uint32_t x = 0; x < rect.width; ++x, out += 4) {
            int index = in[x];
            // The transparent index and indices past the table leave the canvas as it is.
            if (index == control.TransparentColor || index >= colours->ColorCount) {
                continue;
            }
            GifColorType const& c = colours->Colors[index];
            out[0] = c.Blue;
            out[1] = c.Green;
            out[2] = c.Red;
            out[3] = 255;
        }
    }
    return {};
}

GraphicsControlBlock no_control() { return {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR}; }

// Reads one extension; a graphic control block sets how the next frame is drawn.
bool read_extension(images::Libraries const& lib, GifFileType* gif, GraphicsControlBlock& control)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (lib.DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
        return false;
    }
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4) {
        lib.DGifExtensionToGCB(block[0], block + 1, &control);
    }
    while (block) {
        if (lib.DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
            return false;
        }
    }
    return true;
}

void log_skipped(std::string const& why) { util::log::debug("vorn::platform", "Skipping GIF frame due to decode error: {}", why); }

}  // namespace

util::Result<std::vector<ImageFrame>> decode_gif_frames(std::span<std::uint8_t const> bytes)
{
    if (!samples::starts_with(bytes, "GIF87a") && !samples::starts_with(bytes, "GIF89a")) {
        return util::fail("the bytes are not a GIF image");
    }
    auto libraries = image_libraries();
    ORLITH_TRY(libraries);
    images::Libraries const& lib = **libraries;
    ByteSource reader{bytes};
    int error = 0;
    GifFile gif(lib.DGifOpen(&reader, read_input, &error), Closer{&lib});
    if (!gif) {
        return std::unexpected(decoder_error(gif_error(lib, error), creating_decoder));
    }
    std::uint64_t width = std::uint64_t(std::max(gif->SWidth, 0));
    std::uint64_t height = std::uint64_t(std::max(gif->SHeight, 0));
    auto working = checked_rgba_size(width, height, creating_decoder, working_canvases);
    ORLITH_TRY(working);
    if (!data_can_fill(width * height, bytes.size(), lzw_pixels_per_byte)) {
        return std::unexpected(decoder_error("the GIF data is too short for its canvas", creating_decoder));
    }

    Canvas canvas{std::uint32_t(width), std::uint32_t(height)};
    std::vector<ImageFrame> frames;
    GraphicsControlBlock control = no_control();
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (lib.DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
            log_skipped(gif_error(lib, gif->Error));
            break;  // the file breaks off: the frames before survive
        }
        if (type == TERMINATE_RECORD_TYPE) {
            break;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            if (!read_extension(lib, gif.get(), control)) {
                log_skipped(gif_error(lib, gif->Error));
                break;
            }
            continue;
        }
        if (lib.DGifGetImageHeader(gif.get()) == GIF_ERROR) {
            log_skipped(gif_error(lib, gif->Error));
            break;
        }
        FrameData data = frame_data(bytes, reader.at);
        auto drawn = canvas.draw(lib, gif.get(), control, data.bytes);
        if (!drawn) {
            log_skipped(drawn.error().chain_text());
            if (!data.end) {
                break;
            }
            // The decoder reads only through `reader`, and starts afresh with each frame: the
            // next record follows the broken frame's data.
            reader.at = *data.end;
            control = no_control();
            continue;
        }
        auto fits = check_animation_size(width, height, frames.size() + 1, working_canvases, decoding_image);
        ORLITH_TRY(fits);
        frames.push_back(canvas.frame(control));
        control = no_control();
    }
    if (frames.empty()) {
        return util::fail("GIF could not be decoded: all frames failed");
    }
    return frames;
}

}  // namespace vorn
