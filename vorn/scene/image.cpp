#include "vorn/scene/image.h"

#include <atomic>
#include <cstring>
#include <limits>

#include <stb/stb_image.h>
#include <webp/decode.h>
#include <webp/demux.h>

#include "util/log.h"
#include "util/try.h"
#include "vorn/scene/decoders/dds_decoder.h"
#include "vorn/scene/decoders/farbfeld_decoder.h"
#include "vorn/scene/decoders/frame_limits.h"
#include "vorn/scene/decoders/openexr_decoder.h"
#include "vorn/scene/decoders/pnm_decoder.h"
#include "vorn/scene/decoders/qoi_decoder.h"
#include "vorn/scene/decoders/radiance_decoder.h"
#include "vorn/scene/decoders/samples.h"
#include "vorn/scene/svg_renderer.h"
#include "vorn/scene/tiff_decoder.h"

namespace vorn {

using platform::Image;
using platform::ImageFormat;

namespace {

std::atomic<std::uint64_t> next_render_image_id{0};

char const* format_name(DecoderFormat format)
{
    switch (format) {
    case DecoderFormat::Png: return "PNG";
    case DecoderFormat::Jpeg: return "JPEG";
    case DecoderFormat::Webp: return "WebP";
    case DecoderFormat::Bmp: return "BMP";
    case DecoderFormat::Tiff: return "TIFF";
    case DecoderFormat::Ico: return "ICO";
    case DecoderFormat::Pnm: return "PNM";
    case DecoderFormat::Dds: return "DDS";
    case DecoderFormat::Hdr: return "Radiance HDR";
    case DecoderFormat::OpenExr: return "OpenEXR";
    case DecoderFormat::Qoi: return "QOI";
    case DecoderFormat::Farbfeld: return "Farbfeld";
    }
    return "image";
}

bool starts_with(std::span<std::uint8_t const> bytes, std::string_view magic)
{
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

bool has_signature(std::span<std::uint8_t const> bytes, DecoderFormat format)
{
    switch (format) {
    case DecoderFormat::Png: return starts_with(bytes, "\x89PNG\r\n\x1a\n");
    case DecoderFormat::Jpeg: return starts_with(bytes, "\xff\xd8\xff");
    case DecoderFormat::Bmp: return starts_with(bytes, "BM");
    case DecoderFormat::Pnm: return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '7';
    case DecoderFormat::Ico: return starts_with(bytes, std::string_view("\0\0\1\0", 4));
    case DecoderFormat::Tiff:
        return starts_with(bytes, std::string_view("II*\0", 4)) || starts_with(bytes, std::string_view("MM\0*", 4));
    case DecoderFormat::Webp: return bytes.size() >= 12 && starts_with(bytes, "RIFF") && std::memcmp(bytes.data() + 8, "WEBP", 4) == 0;
    case DecoderFormat::Dds: return starts_with(bytes, "DDS ");
    case DecoderFormat::Hdr: return starts_with(bytes, "#?RADIANCE");
    case DecoderFormat::OpenExr: return starts_with(bytes, "\x76\x2f\x31\x01");
    case DecoderFormat::Qoi: return starts_with(bytes, "qoif");
    case DecoderFormat::Farbfeld: return starts_with(bytes, "farbfeld");
    }
    return false;
}

void rgba_to_bgra(std::vector<std::uint8_t>& pixels)
{
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        std::swap(pixels[i], pixels[i + 2]);
    }
}

std::uint32_t read_u32(std::uint8_t const* p, bool little) { return little ? samples::le32(p) : samples::be32(p); }
std::uint16_t read_u16(std::uint8_t const* p, bool little) { return little ? samples::le16(p) : samples::be16(p); }

// The EXIF block of a JPEG's APP1 segment, if it has one.
std::span<std::uint8_t const> jpeg_exif(std::span<std::uint8_t const> bytes)
{
    std::size_t i = 2;
    while (i + 4 <= bytes.size() && bytes[i] == 0xff) {
        std::uint8_t marker = bytes[i + 1];
        if (marker == 0xda || marker == 0xd9) {
            break;  // image data starts: no more metadata
        }
        std::size_t length = std::size_t(bytes[i + 2]) << 8 | bytes[i + 3];
        if (length < 2 || i + 2 + length > bytes.size()) {
            break;
        }
        auto segment = bytes.subspan(i + 4, length - 2);
        if (marker == 0xe1 && starts_with(segment, std::string_view("Exif\0\0", 6))) {
            return segment.subspan(6);
        }
        i += 2 + length;
    }
    return {};
}

// The largest picture of an icon file, as bytes stb can decode: a PNG as is, a bitmap with a file
// header put in front and the doubled height (colour plus mask) halved.
util::Result<std::vector<std::uint8_t>> ico_best_entry(std::span<std::uint8_t const> bytes)
{
    if (bytes.size() < 6) {
        return util::fail("ICO directory is truncated");
    }
    std::size_t count = read_u16(bytes.data() + 4, true);
    std::optional<std::pair<std::size_t, std::size_t>> best;  // (area, entry offset)
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t e = 6 + k * 16;
        if (e + 16 > bytes.size()) {
            return util::fail("ICO directory is truncated");
        }
        std::size_t w = bytes[e] ? bytes[e] : 256;
        std::size_t h = bytes[e + 1] ? bytes[e + 1] : 256;
        if (!best || w * h > best->first) {
            best = {{w * h, e}};
        }
    }
    if (!best) {
        return util::fail("ICO holds no pictures");
    }
    std::size_t e = best->second;
    std::size_t size = read_u32(bytes.data() + e + 8, true);
    std::size_t offset = read_u32(bytes.data() + e + 12, true);
    if (offset > bytes.size() || size > bytes.size() - offset) {
        return util::fail("ICO picture lies outside the file");
    }
    auto picture = bytes.subspan(offset, size);
    if (starts_with(picture, "\x89PNG")) {
        return std::vector<std::uint8_t>(picture.begin(), picture.end());
    }
    if (picture.size() < 40) {
        return util::fail("ICO bitmap header is truncated");
    }
    std::vector<std::uint8_t> dib(picture.begin(), picture.end());
    std::uint32_t header_size = read_u32(dib.data(), true);
    std::int32_t height = static_cast<std::int32_t>(read_u32(dib.data() + 8, true)) / 2;
    std::memcpy(dib.data() + 8, &height, 4);
    std::uint16_t bpp = read_u16(dib.data() + 14, true);
    std::uint32_t colours = read_u32(dib.data() + 32, true);
    if (bpp <= 8 && colours == 0) {
        colours = 1u << bpp;
    }
    std::uint64_t pixel_offset = 14ull + header_size + std::uint64_t(colours) * 4;
    if (header_size < 40 || pixel_offset > dib.size() + 14) {
        return util::fail("ICO bitmap header is malformed");
    }
    std::vector<std::uint8_t> file{'B', 'M'};
    auto put32 = [&](std::uint32_t v) {
        for (int b = 0; b < 4; ++b) file.push_back(std::uint8_t(v >> (8 * b)));
    };
    put32(static_cast<std::uint32_t>(14 + dib.size()));
    put32(0);
    put32(static_cast<std::uint32_t>(pixel_offset));
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

// Whether every row of an uncompressed bitmap is in the file. stb reads rows that are missing as
// black, so a header of a few dozen bytes could otherwise claim a picture of a hundred megabytes.
// Run-length and embedded encodings are left to stb, which knows where their data ends.
bool bitmap_rows_present(std::span<std::uint8_t const> bytes)
{
    if (bytes.size() < 26) {
        return true;  // too short to say; stb refuses it
    }
    std::uint32_t header_size = read_u32(bytes.data() + 14, true);
    std::uint64_t width, height, bits;
    if (header_size == 12) {
        width = read_u16(bytes.data() + 18, true);
        height = read_u16(bytes.data() + 20, true);
        bits = read_u16(bytes.data() + 24, true);
    } else {
        if (bytes.size() < 34) {
            return true;
        }
        std::uint32_t compression = read_u32(bytes.data() + 30, true);
        if (compression != 0 && compression != 3 && compression != 6) {
            return true;
        }
        width = read_u32(bytes.data() + 18, true);
        auto signed_height = static_cast<std::int32_t>(read_u32(bytes.data() + 22, true));
        height = signed_height < 0 ? 0 - std::uint64_t(std::int64_t(signed_height)) : std::uint64_t(signed_height);
        bits = read_u16(bytes.data() + 28, true);
    }
    if (width > image_max_dimension || height > image_max_dimension || bits > 64) {
        return true;  // the size checks refuse these with their own message
    }
    std::uint64_t row = (width * bits + 31) / 32 * 4;
    std::uint64_t offset = read_u32(bytes.data() + 10, true);
    return offset <= bytes.size() && row * height <= bytes.size() - offset;
}

// Grey, grey-alpha, RGB or RGBA samples as RGBA.
std::vector<std::uint8_t> widen_to_rgba(std::uint8_t const* samples, std::size_t pixels, int channels)
{
    std::vector<std::uint8_t> rgba(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        std::uint8_t const* p = samples + i * std::size_t(channels);
        std::uint8_t* out = rgba.data() + i * 4;
        bool grey = channels <= 2;
        out[0] = p[0];
        out[1] = grey ? p[0] : p[1];
        out[2] = grey ? p[0] : p[2];
        out[3] = channels == 2 ? p[1] : channels == 4 ? p[3] : 255;
    }
    return rgba;
}

util::Result<ImageFrame> decode_with_stb(std::span<std::uint8_t const> bytes, int orientation)
{
    int w = 0, h = 0, channels = 0;
    if (bytes.size() > std::size_t(std::numeric_limits<int>::max()) ||
        !stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels)) {
        return std::unexpected(decoder_error(stbi_failure_reason() ? stbi_failure_reason() : "unknown format",
                                             creating_decoder));
    }
    // A 16-bit picture decodes to twice the bytes before it comes down to 8 bits.
    int depth = stbi_is_16_bit_from_memory(bytes.data(), int(bytes.size())) ? 2 : 1;
    auto size = checked_rgba_size(std::uint64_t(w), std::uint64_t(h), creating_decoder, depth);
    ORLITH_TRY(size);
    // The pixels come in their own channels and are widened here: stb's own widening has read
    // past its buffer for 16-bit pictures.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 0);
    if (!data) {
        return std::unexpected(decoder_error(stbi_failure_reason(), decoding_image));
    }
    if (channels < 1 || channels > 4) {
        stbi_image_free(data);
        return std::unexpected(decoder_error(fmt::format("{} channels", channels), decoding_image));
    }
    ImageFrame frame;
    frame.width = std::uint32_t(w);
    frame.height = std::uint32_t(h);
    frame.pixels = widen_to_rgba(data, std::size_t(w) * std::size_t(h), channels);
    stbi_image_free(data);
    apply_orientation(frame, orientation);
    rgba_to_bgra(frame.pixels);
    return frame;
}

util::Result<ImageFrame> decode_bitmap(std::span<std::uint8_t const> bytes)
{
    if (!bitmap_rows_present(bytes)) {
        return std::unexpected(decoder_error("the BMP pixel data is too short for its size", creating_decoder));
    }
    return decode_with_stb(bytes, 1);
}

class WebpDemux {
public:
    explicit WebpDemux(std::span<std::uint8_t const> bytes)
    {
        WebPData data{bytes.data(), bytes.size()};
        demux_ = WebPDemux(&data);
    }
    ~WebpDemux() { WebPDemuxDelete(demux_); }
    WebpDemux(WebpDemux const&) = delete;
    WebpDemux& operator=(WebpDemux const&) = delete;

    bool valid() const { return demux_ != nullptr; }
    std::uint32_t flags() const { return WebPDemuxGetI(demux_, WEBP_FF_FORMAT_FLAGS); }
    int orientation() const
    {
        WebPChunkIterator chunk;
        int result = 1;
        if (WebPDemuxGetChunk(demux_, "EXIF", 1, &chunk)) {
            std::span<std::uint8_t const> exif(chunk.chunk.bytes, chunk.chunk.size);
            // Some writers keep the JPEG-style "Exif" prefix in the chunk.
            if (starts_with(exif, std::string_view("Exif\0\0", 6))) {
                exif = exif.subspan(6);
            }
            result = exif_orientation(exif);
            WebPDemuxReleaseChunkIterator(&chunk);
        }
        return result;
    }

private:
    WebPDemuxer* demux_ = nullptr;
};

}  // namespace

std::uint64_t hash_bytes(std::span<std::uint8_t const> bytes)
{
    // FNV-1a over 8-byte words, finished with a 64-bit mixer.
    std::uint64_t h = 0xcbf29ce484222325ULL ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * 0x100000001b3ULL;
    }
    for (; i < bytes.size(); ++i) {
        h = (h ^ bytes[i]) * 0x100000001b3ULL;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

int exif_orientation(std::span<std::uint8_t const> tiff)
{
    if (tiff.size() < 8) {
        return 1;
    }
    bool little;
    if (tiff[0] == 'I' && tiff[1] == 'I') {
        little = true;
    } else if (tiff[0] == 'M' && tiff[1] == 'M') {
        little = false;
    } else {
        return 1;
    }
    std::uint64_t ifd = read_u32(tiff.data() + 4, little);
    if (ifd + 2 > tiff.size()) {
        return 1;
    }
    std::size_t entries = read_u16(tiff.data() + ifd, little);
    for (std::size_t k = 0; k < entries; ++k) {
        std::uint64_t e = ifd + 2 + k * 12;
        if (e + 12 > tiff.size()) {
            return 1;
        }
        if (read_u16(tiff.data() + e, little) == 0x0112) {
            int value = read_u16(tiff.data() + e + 8, little);
            return value >= 1 && value <= 8 ? value : 1;
        }
    }
    return 1;
}

void apply_orientation(ImageFrame& frame, int orientation)
{
    if (orientation <= 1 || orientation > 8) {
        return;
    }
    std::uint32_t w = frame.width, h = frame.height;
    bool swaps = orientation >= 5;
    std::uint32_t ow = swaps ? h : w;
    std::uint32_t oh = swaps ? w : h;
    std::vector<std::uint8_t> out(frame.pixels.size());
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint32_t nx = x, ny = y;
            switch (orientation) {
            case 2: nx = w - 1 - x; break;                      // mirrored
            case 3: nx = w - 1 - x, ny = h - 1 - y; break;      // turned 180°
            case 4: ny = h - 1 - y; break;                      // flipped
            case 5: nx = y, ny = x; break;                      // transposed
            case 6: nx = h - 1 - y, ny = x; break;              // turned 90° clockwise
            case 7: nx = h - 1 - y, ny = w - 1 - x; break;      // transversed
            case 8: nx = y, ny = w - 1 - x; break;              // turned 90° counter-clockwise
            }
            std::memcpy(&out[(std::size_t(ny) * ow + nx) * 4], &frame.pixels[(std::size_t(y) * w + x) * 4], 4);
        }
    }
    frame.pixels = std::move(out);
    frame.width = ow;
    frame.height = oh;
}

util::Result<ImageFrame> decode_static_image(std::span<std::uint8_t const> bytes, DecoderFormat format)
{
    if (!has_signature(bytes, format)) {
        return std::unexpected(
            decoder_error(fmt::format("the bytes are not a {} image", format_name(format)), creating_decoder));
    }
    switch (format) {
    case DecoderFormat::Tiff: return decode_tiff(bytes);
    case DecoderFormat::Pnm: return decode_pnm(bytes);
    case DecoderFormat::Dds: return decode_dds(bytes);
    case DecoderFormat::Hdr: return decode_radiance(bytes);
    case DecoderFormat::OpenExr: return decode_openexr(bytes);
    case DecoderFormat::Qoi: return decode_qoi(bytes);
    case DecoderFormat::Farbfeld: return decode_farbfeld(bytes);
    case DecoderFormat::Webp: {
        auto frames = decode_webp_frames(bytes);
        ORLITH_TRY(frames);
        return std::move(frames->front());
    }
    case DecoderFormat::Ico: {
        auto entry = ico_best_entry(bytes);
        if (!entry) {
            return std::unexpected(std::move(entry.error()).context(creating_decoder));
        }
        return starts_with(*entry, "BM") ? decode_bitmap(*entry) : decode_with_stb(*entry, 1);
    }
    case DecoderFormat::Bmp: return decode_bitmap(bytes);
    case DecoderFormat::Jpeg: return decode_with_stb(bytes, exif_orientation(jpeg_exif(bytes)));
    case DecoderFormat::Png: break;
    }
    return decode_with_stb(bytes, 1);
}

util::Result<std::vector<ImageFrame>> decode_gif_frames(std::span<std::uint8_t const> bytes)
{
    int w = 0, h = 0, channels = 0;
    if (!(starts_with(bytes, "GIF87a") || starts_with(bytes, "GIF89a")) || bytes.size() > std::size_t(std::numeric_limits<int>::max()) ||
        !stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels)) {
        return util::fail("the bytes are not a GIF image");
    }
    // Composing needs the canvas, its background, a byte of history a pixel and the first frame out:
    // four canvases' worth counts against the budget, so a small file cannot claim gigabytes.
    if (auto size = checked_rgba_size(std::uint64_t(w), std::uint64_t(h), creating_decoder, 4); !size) {
        return std::unexpected(size.error());
    }
    int* delays = nullptr;
    int z = 0;
    // stb composes every frame onto the canvas with its disposal, and stops at the first frame it
    // cannot decode: the frames before it survive.
    stbi_uc* data = stbi_load_gif_from_memory(bytes.data(), int(bytes.size()), &delays, &w, &h, &z, &channels, 4);
    if (!data || z <= 0) {
        if (data) {
            stbi_image_free(data);
        }
        std::free(delays);
        util::log::debug("vorn::platform", "Skipping GIF frame due to decode error: {}",
                         stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return util::fail("GIF could not be decoded: all frames failed");
    }
    std::size_t frame_bytes = std::size_t(w) * std::size_t(h) * 4;
    std::vector<ImageFrame> frames;
    for (int i = 0; i < z; ++i) {
        ImageFrame frame;
        frame.width = std::uint32_t(w);
        frame.height = std::uint32_t(h);
        frame.pixels.assign(data + frame_bytes * std::size_t(i), data + frame_bytes * std::size_t(i + 1));
        rgba_to_bgra(frame.pixels);
        frame.delay = {delays ? std::uint32_t(std::max(delays[i], 0)) : 0u, 1u};
        frames.push_back(std::move(frame));
    }
    stbi_image_free(data);
    std::free(delays);
    return frames;
}

bool is_animated_webp(std::span<std::uint8_t const> bytes)
{
    WebpDemux demux(bytes);
    return demux.valid() && (demux.flags() & ANIMATION_FLAG);
}

util::Result<std::vector<ImageFrame>> decode_webp_frames(std::span<std::uint8_t const> bytes)
{
    WebpDemux demux(bytes);
    if (!demux.valid()) {
        return std::unexpected(decoder_error("the bytes are not a WebP image", creating_decoder));
    }
    int orientation = demux.orientation();
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) {
        return std::unexpected(decoder_error("the WebP stream is malformed", creating_decoder));
    }
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    auto size = checked_rgba_size(info.canvas_width, info.canvas_height, creating_decoder);
    if (!size) {
        WebPAnimDecoderDelete(decoder);
        return std::unexpected(size.error());
    }
    std::vector<ImageFrame> frames;
    int previous_timestamp = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        std::uint8_t* rgba = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &rgba, &timestamp)) {
            WebPAnimDecoderDelete(decoder);
            return std::unexpected(decoder_error("a WebP frame is malformed", decoding_image));
        }
        ImageFrame frame;
        frame.width = info.canvas_width;
        frame.height = info.canvas_height;
        frame.pixels.assign(rgba, rgba + *size);
        frame.delay = {std::uint32_t(std::max(timestamp - previous_timestamp, 0)), 1u};
        previous_timestamp = timestamp;
        apply_orientation(frame, orientation);
        rgba_to_bgra(frame.pixels);
        frames.push_back(std::move(frame));
    }
    WebPAnimDecoderDelete(decoder);
    if (frames.empty()) {
        return std::unexpected(decoder_error("the WebP holds no frames", decoding_image));
    }
    if (frames.size() == 1) {
        frames[0].delay = {0, 1};
    }
    return frames;
}

RenderImage::RenderImage(std::vector<ImageFrame> frames, float scale_factor)
    : frames_(std::move(frames)), id_(next_render_image_id.fetch_add(1)), scale_factor_(scale_factor)
{
}

Size<DevicePixels> RenderImage::size(std::size_t frame) const
{
    auto const& f = frames_.at(frame);
    return {DevicePixels(std::int32_t(f.width)), DevicePixels(std::int32_t(f.height))};
}

Image::Image(ImageFormat format, std::vector<std::uint8_t> bytes)
    : format_(format), bytes_(std::move(bytes)), id_(hash_bytes(bytes_))
{
}

std::shared_ptr<Image const> Image::from_bytes(ImageFormat format, std::vector<std::uint8_t> bytes)
{
    return std::shared_ptr<Image const>(new Image(format, std::move(bytes)));
}

util::Result<std::shared_ptr<RenderImage const>> Image::to_image_data(SvgRenderer const& svg_renderer) const
{
    DecoderFormat still = DecoderFormat::Png;
    switch (format_) {
    case ImageFormat::Gif: {
        auto frames = decode_gif_frames(bytes_);
        ORLITH_TRY(frames);
        return std::make_shared<RenderImage const>(std::move(*frames));
    }
    case ImageFormat::Svg: return svg_renderer.render_single_frame(bytes_, 1.0f);
    case ImageFormat::Png: still = DecoderFormat::Png; break;
    case ImageFormat::Jpeg: still = DecoderFormat::Jpeg; break;
    case ImageFormat::Webp: still = DecoderFormat::Webp; break;
    case ImageFormat::Bmp: still = DecoderFormat::Bmp; break;
    case ImageFormat::Tiff: still = DecoderFormat::Tiff; break;
    case ImageFormat::Ico: still = DecoderFormat::Ico; break;
    case ImageFormat::Pnm: still = DecoderFormat::Pnm; break;
    }
    auto frame = decode_static_image(bytes_, still);
    ORLITH_TRY(frame);
    std::vector<ImageFrame> frames;
    frames.push_back(std::move(*frame));
    return std::make_shared<RenderImage const>(std::move(frames));
}

}  // namespace vorn
