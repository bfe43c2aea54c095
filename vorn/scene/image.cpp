// Decoding encoded images of every format, WebP animations and EXIF orientation among them.

#include "vorn/scene/image.h"

#include <atomic>
#include <cstring>

#include <webp/decode.h>
#include <webp/demux.h>

#include "util/try.h"
#include "vorn/scene/decoders/bmp_decoder.h"
#include "vorn/scene/decoders/dds_decoder.h"
#include "vorn/scene/decoders/farbfeld_decoder.h"
#include "vorn/scene/decoders/frame_limits.h"
#include "vorn/scene/decoders/image_libraries.h"
#include "vorn/scene/decoders/ico_decoder.h"
#include "vorn/scene/decoders/jpeg_decoder.h"
#include "vorn/scene/decoders/openexr_decoder.h"
#include "vorn/scene/decoders/png_decoder.h"
#include "vorn/scene/decoders/pnm_decoder.h"
#include "vorn/scene/decoders/qoi_decoder.h"
#include "vorn/scene/decoders/radiance_decoder.h"
#include "vorn/scene/decoders/samples.h"
#include "vorn/scene/image_module/libraries.h"
#include "vorn/scene/svg_renderer.h"
#include "vorn/scene/tiff_decoder.h"

namespace vorn {

namespace {

// Turns encoded bytes into frames of blue-green-red-alpha pixels and wraps them in images with
// ids. Image::to_image_data picks the path by declared format: GIF and SVG have their own routes,
// while the rest pass through decode_static_image, which checks the leading bytes before handing
// them to one decoder. WebP is decoded here through a table of library functions that has to load
// first: a demuxer supplies the canvas size, flags and EXIF orientation, then a separate animation
// decoder composes the frames. The counter below is shared by the RenderImage constructor calls,
// which draw their ids from it.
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
    // Reached only by a value outside the enumeration, since the switch names each format.
    return "image";
}

using samples::starts_with;

// Looks at the leading bytes alone, so a match does not mean the rest will decode. Input shorter
// than a signature has to fail here, not be read past its end.
bool has_signature(std::span<std::uint8_t const> bytes, DecoderFormat format)
{
    switch (format) {
    case DecoderFormat::Png: return starts_with(bytes, "\x89PNG\r\n\x1a\n");
    case DecoderFormat::Jpeg: return starts_with(bytes, "\xff\xd8\xff");
    case DecoderFormat::Bmp: return starts_with(bytes, "BM");
    case DecoderFormat::Pnm: return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '7';
    // The length is spelled out because the literal holds zero bytes: a view made from the bare
    // pointer would end at the first of them.
    case DecoderFormat::Ico: return starts_with(bytes, std::string_view("\0\0\1\0", 4));
    case DecoderFormat::Tiff:
        return starts_with(bytes, std::string_view("II*\0", 4)) || starts_with(bytes, std::string_view("MM\0*", 4));
    // Bytes 4 to 7 hold the RIFF chunk's size, which varies from file to file, so the two tags
    // around them are compared separately.
    case DecoderFormat::Webp: return bytes.size() >= 12 && starts_with(bytes, "RIFF") && std::memcmp(bytes.data() + 8, "WEBP", 4) == 0;
    case DecoderFormat::Dds: return starts_with(bytes, "DDS ");
    case DecoderFormat::Hdr: return starts_with(bytes, "#?RADIANCE");
    case DecoderFormat::OpenExr: return starts_with(bytes, "\x76\x2f\x31\x01");
    case DecoderFormat::Qoi: return starts_with(bytes, "qoif");
    case DecoderFormat::Farbfeld: return starts_with(bytes, "farbfeld");
    }
    return false;
}

// Reads four bytes at p with no bounds check; exif_orientation checks the range before it calls
// this or the 16-bit reader.
std::uint32_t read_u32(std::uint8_t const* p, bool little) { return little ? samples::le32(p) : samples::be32(p); }
std::uint16_t read_u16(std::uint8_t const* p, bool little) { return little ? samples::le16(p) : samples::be16(p); }

// Owns a WebP demuxer for the length of a scope, so early returns still release it. It keeps only
// a reference to the function table, which therefore has to outlive it: both users declare the
// table's holder first, so that it is destroyed last.
class WebpDemux {
public:
    WebpDemux(images::Libraries const& lib, std::span<std::uint8_t const> bytes) : lib_(lib)
    {
        WebPData data{bytes.data(), bytes.size()};
        demux_ = lib_.WebPDemux(&data);
    }
    ~WebpDemux() { lib_.WebPDemuxDelete(demux_); }
    // A copy would hold the same pointer, and both destructors would delete it.
    WebpDemux(WebpDemux const&) = delete;
    WebpDemux& operator=(WebpDemux const&) = delete;

    // To be checked before feature() or orientation(), which hand the pointer to the library as it
    // is.
    bool valid() const { return demux_ != nullptr; }
    std::uint32_t feature(WebPFormatFeature feature) const { return lib_.WebPDemuxGetI(demux_, feature); }
    int orientation() const
    {
        WebPChunkIterator chunk;
        int result = 1;
        // Chunk numbers start at 1 here, so this asks for the first EXIF chunk. Without one the
        // result stays 1, meaning upright.
        if (lib_.WebPDemuxGetChunk(demux_, "EXIF", 1, &chunk)) {
            std::span<std::uint8_t const> exif(chunk.chunk.bytes, chunk.chunk.size);
            // Some writers keep the JPEG-style "Exif" prefix in the chunk.
            if (starts_with(exif, std::string_view("Exif\0\0", 6))) {
                exif = exif.subspan(6);
            }
            // Parsed before the iterator is released, because exif is only a view of the chunk's
            // bytes.
            result = exif_orientation(exif);
            lib_.WebPDemuxReleaseChunkIterator(&chunk);
        }
        return result;
    }

private:
    images::Libraries const& lib_;
    WebPDemuxer* demux_ = nullptr;
};

}  // namespace

// The length goes into the seed because a full word and a single tail byte can feed in the same
// number: on a little-endian machine {5} and {5, 0, 0, 0, 0, 0, 0, 0} both take one step with the
// value 5. Eleven bytes make one word step and three byte steps.
std::uint64_t hash_bytes(std::span<std::uint8_t const> bytes)
{
    // FNV-1a over 8-byte words, finished with a 64-bit mixer.
    std::uint64_t h = 0xcbf29ce484222325ULL ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        // Copied because the bytes may not be aligned for a 64-bit read. The word has the
        // machine's byte order, so the hash can differ between machines of different endianness.
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * 0x100000001b3ULL;
    }
    for (; i < bytes.size(); ++i) {
        h = (h ^ bytes[i]) * 0x100000001b3ULL;
    }
    // Multiplying carries changes only towards higher bits; the shifts bring the upper bits back
    // down into the lower ones.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

// Walks the first directory of the TIFF structure and stops at the first orientation tag. A block
// that is too short, has no byte-order mark or ends inside an entry gives 1, so bad metadata
// leaves the picture as stored and does not fail the decode.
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
    // Held in 64 bits so that adding to an offset near the 32-bit limit cannot wrap and slip past
    // the range check below.
    std::uint64_t ifd = read_u32(tiff.data() + 4, little);
    if (ifd + 2 > tiff.size()) {
        return 1;
    }
    std::size_t entries = read_u16(tiff.data() + ifd, little);
    for (std::size_t k = 0; k < entries; ++k) {
        // Entries are 12 bytes each, after a 2-byte count. With the directory at 8, entry 2 starts
        // at 8 + 2 + 24 = 34 and its value at 42.
        std::uint64_t e = ifd + 2 + k * 12;
        if (e + 12 > tiff.size()) {
            return 1;
        }
        if (read_u16(tiff.data() + e, little) == 0x0112) {
            // A 16-bit value sits in the first two bytes of the 4-byte value field in either byte
            // order, so offset 8 serves both.
            int value = read_u16(tiff.data() + e + 8, little);
            return value >= 1 && value <= 8 ? value : 1;
        }
    }
    return 1;
}

// Expects width × height × 4 bytes in pixels. Pixels move as whole 4-byte units, so the channel
// order does not matter.
void apply_orientation(ImageFrame& frame, int orientation)
{
    if (orientation <= 1 || orientation > 8) {
        return;
    }
    std::uint32_t w = frame.width, h = frame.height;
    // Orientations 5 to 8 exchange rows and columns, so the output's width is the input's height.
    bool swaps = orientation >= 5;
    std::uint32_t ow = swaps ? h : w;
    std::uint32_t oh = swaps ? w : h;
    // A separate buffer, because writing in place would overwrite pixels not yet read.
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
            // With a 3 × 2 picture and orientation 6, the output is 2 wide: pixel (0, 0) goes to
            // (1, 0), byte 4, and (2, 1) goes to (0, 2), byte 16. The casts make the index
            // arithmetic run in size_t.
            std::memcpy(&out[(std::size_t(ny) * ow + nx) * 4], &frame.pixels[(std::size_t(y) * w + x) * 4], 4);
        }
    }
    frame.pixels = std::move(out);
    frame.width = ow;
    frame.height = oh;
}

util::Result<ImageFrame> decode_static_image(std::span<std::uint8_t const> bytes, DecoderFormat format)
{
    // Checked first, so bytes under the wrong declared format give an error naming that format,
    // whichever decoder would have run.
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
        // front() is valid because decode_webp_frames returns an error in place of an empty list.
        // An animation gives its first frame, already turned.
        return std::move(frames->front());
    }
    case DecoderFormat::Ico: return decode_ico(bytes);
    case DecoderFormat::Bmp: return decode_bmp(bytes);
    case DecoderFormat::Jpeg: return decode_jpeg(bytes);
    case DecoderFormat::Png: return decode_png(bytes);
    }
    return std::unexpected(decoder_error("unknown format", creating_decoder));
}

bool is_animated_webp(std::span<std::uint8_t const> bytes)
{
    auto const libraries = image_libraries();
    // A failed load reads as "not animated" and its error is dropped; decode_webp_frames passes
    // that error on.
    if (!libraries) {
        return false;
    }
    WebpDemux demux(**libraries, bytes);
    return demux.valid() && (demux.feature(WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG);
}

util::Result<std::vector<ImageFrame>> decode_webp_frames(std::span<std::uint8_t const> bytes)
{
    auto libraries = image_libraries();
    ORLITH_TRY(libraries);
    images::Libraries const& lib = **libraries;
    WebpDemux demux(lib, bytes);
    // Has to come before the size check and the orientation, which both query the demuxer.
    if (!demux.valid()) {
        return std::unexpected(decoder_error("the bytes are not a WebP image", creating_decoder));
    }
    // The animation decoder keeps two canvases of its own beside the frames it hands over: all are
    // counted before it allocates any.
    auto fits = check_animation_size(demux.feature(WEBP_FF_CANVAS_WIDTH), demux.feature(WEBP_FF_CANVAS_HEIGHT),
                                     demux.feature(WEBP_FF_FRAME_COUNT), 2, creating_decoder);
    ORLITH_TRY(fits);
    int orientation = demux.orientation();
    WebPAnimDecoderOptions options;
    // Fills in the defaults, so it has to run before the color mode is chosen. MODE_RGBA asks for
    // straight alpha, as ImageFrame requires.
    lib.WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    WebPData data{bytes.data(), bytes.size()};
    // A raw pointer from here on: each return below has to delete the decoder first.
    WebPAnimDecoder* decoder = lib.WebPAnimDecoderNew(&data, &options);
    if (!decoder) {
        return std::unexpected(decoder_error("the WebP stream is malformed", creating_decoder));
    }
    WebPAnimInfo info;
    lib.WebPAnimDecoderGetInfo(decoder, &info);
    auto size = checked_rgba_size(info.canvas_width, info.canvas_height, creating_decoder);
    if (!size) {
        lib.WebPAnimDecoderDelete(decoder);
        return std::unexpected(size.error());
    }
    std::vector<ImageFrame> frames;
    int previous_timestamp = 0;
    while (lib.WebPAnimDecoderHasMoreFrames(decoder)) {
        std::uint8_t* rgba = nullptr;
        int timestamp = 0;
        if (!lib.WebPAnimDecoderGetNext(decoder, &rgba, &timestamp)) {
            lib.WebPAnimDecoderDelete(decoder);
            return std::unexpected(decoder_error("a WebP frame is malformed", decoding_image));
        }
        ImageFrame frame;
        frame.width = info.canvas_width;
        frame.height = info.canvas_height;
        // Copied because the buffer belongs to the decoder, which reuses it for the next frame.
        frame.pixels.assign(rgba, rgba + *size);
        // The library reports when a frame ends, counted from the start, so the delay is the
        // difference: timestamps 100 and 250 give 100 and 150 ms. A timestamp that goes backwards
        // gives 0, where the unsigned conversion would otherwise make a huge delay.
        frame.delay = {std::uint32_t(std::max(timestamp - previous_timestamp, 0)), 1u};
        previous_timestamp = timestamp;
        apply_orientation(frame, orientation);
        rgba_to_bgra(frame.pixels);
        frames.push_back(std::move(frame));
    }
    lib.WebPAnimDecoderDelete(decoder);
    if (frames.empty()) {
        return std::unexpected(decoder_error("the WebP holds no frames", decoding_image));
    }
    // A lone frame has nothing to give way to, so its delay is cleared.
    if (frames.size() == 1) {
        frames[0].delay = {0, 1};
    }
    return frames;
}

// fetch_add returns the value before the increment, so ids start at 0, and images built on several
// threads at once still get different ones.
RenderImage::RenderImage(std::vector<ImageFrame> frames, float scale_factor)
    : frames_(std::move(frames)), id_(next_render_image_id.fetch_add(1)), scale_factor_(scale_factor)
{
}

// at() throws std::out_of_range for a frame index past the end.
Size<DevicePixels> RenderImage::size(std::size_t frame) const
{
    auto const& f = frames_.at(frame);
    return {DevicePixels(std::int32_t(f.width)), DevicePixels(std::int32_t(f.height))};
}

namespace platform {

// The id is hashed from the member, not the parameter, which has been moved from by then. This
// relies on bytes_ being declared before id_, since members are initialized in declaration order.
Image::Image(ImageFormat format, std::vector<std::uint8_t> bytes)
    : format_(format), bytes_(std::move(bytes)), id_(hash_bytes(bytes_))
{
}

std::shared_ptr<Image const> Image::from_bytes(ImageFormat format, std::vector<std::uint8_t> bytes)
{
    // Uses new because the constructor is private, out of reach of std::make_shared.
    return std::shared_ptr<Image const>(new Image(format, std::move(bytes)));
}

// Keeps no result: each call decodes again, and raster formats get a RenderImage with a new id
// each time. GIF keeps all the frames its decoder returns, while WebP is reduced to one.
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
    // Moved in with push_back because an initializer list would copy the pixels.
    frames.push_back(std::move(*frame));
    return std::make_shared<RenderImage const>(std::move(frames));
}

}  // namespace platform

}  // namespace vorn
