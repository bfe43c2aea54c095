// Decoding a TIFF's first picture through libtiff.

#include "vorn/scene/tiff_decoder.h"

#include <cstdarg>
#include <cstring>
#include <optional>
#include <string>

#include <tiffio.h>

#include "util/try.h"
#include "vorn/scene/decoders/image_libraries.h"
#include "vorn/scene/image_module/libraries.h"

namespace vorn {

namespace {

// libtiff reads through these callbacks from the bytes in memory; it never writes.
struct MemoryFile {
    std::span<std::uint8_t const> bytes;
    std::uint64_t position = 0;
    std::string error;
};

tmsize_t read_proc(thandle_t handle, void* buffer, tmsize_t size)
{
    auto& file = *static_cast<MemoryFile*>(handle);
    if (size <= 0 || file.position >= file.bytes.size()) {
        return 0;
    }
    auto n = std::min<std::uint64_t>(std::uint64_t(size), file.bytes.size() - file.position);
    std::memcpy(buffer, file.bytes.data() + file.position, n);
    file.position += n;
    return tmsize_t(n);
}

tmsize_t write_proc(thandle_t, void*, tmsize_t) { return -1; }

toff_t seek_proc(thandle_t handle, toff_t offset, int whence)
{
    auto& file = *static_cast<MemoryFile*>(handle);
    std::uint64_t base = whence == SEEK_CUR ? file.position : whence == SEEK_END ? file.bytes.size() : 0;
    file.position = base + offset;
    return file.position;
}

int close_proc(thandle_t) { return 0; }
toff_t size_proc(thandle_t handle) { return static_cast<MemoryFile*>(handle)->bytes.size(); }
int map_proc(thandle_t, void**, toff_t*) { return 0; }
void unmap_proc(thandle_t, void*, toff_t) {}

// libtiff's messages become the error text instead of lines on stderr; the first one says why.
int on_error(TIFF*, void* user_data, char const*, char const* format, va_list args)
{
    auto& file = *static_cast<MemoryFile*>(user_data);
    if (file.error.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        file.error = text;
    }
    return 1;
}

int on_warning(TIFF*, void*, char const*, char const*, va_list) { return 1; }

// How many bits of samples one stored byte can give under a compression that has a bound; the
// others (LZMA, Zstandard and the like) are held by the memory budget alone.
std::optional<std::uint64_t> bits_per_stored_byte(std::uint16_t compression, TIFFRGBAImage const& picture)
{
    switch (compression) {
    case COMPRESSION_NONE: return 8;
    case COMPRESSION_PACKBITS: return 8 * 64;             // two bytes repeat one 128 times
    case COMPRESSION_LZW: return 8 * (4096 * 8 / 12 + 1);  // a 12-bit code stands for 4,096 bytes at most
    case COMPRESSION_DEFLATE:
    case COMPRESSION_ADOBE_DEFLATE: return 8 * 1032;
    // At least one bit a block of 8 × 8 samples, in blocks of up to 4 × 4 of them.
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG: return 8 * 1024 * std::uint64_t(picture.samplesperpixel) * picture.bitspersample;
    // At least one bit a row.
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4: return 8 * std::uint64_t(picture.width) * picture.samplesperpixel * picture.bitspersample;
    default: return std::nullopt;
    }
}

util::Error tiff_error(MemoryFile const& file, char const* fallback, char const* context)
{
    return util::Error(file.error.empty() ? std::string(fallback) : file.error).context(context);
}

}  // namespace

util::Result<ImageFrame> decode_tiff(std::span<std::uint8_t const> bytes)
{
    auto libraries = image_libraries();
    ORLITH_TRY(libraries);
    images::Libraries const& lib = **libraries;
    MemoryFile file{bytes};
    TIFFOpenOptions* options = lib.TIFFOpenOptionsAlloc();
    lib.TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(image_memory_limit));
    lib.TIFFOpenOptionsSetErrorHandlerExtR(options, on_error, &file);
    lib.TIFFOpenOptionsSetWarningHandlerExtR(options, on_warning, &file);
    // "m": read through the callbacks only, never map.
    TIFF* tiff = lib.TIFFClientOpenExt("image", "rm", &file, read_proc, write_proc, seek_proc, close_proc, size_proc,
                                   map_proc, unmap_proc, options);
    lib.TIFFOpenOptionsFree(options);
    if (!tiff) {
        return std::unexpected(tiff_error(file, "the bytes are not a TIFF image", "creating image decoder"));
    }
    char message[1024] = {};
    TIFFRGBAImage picture;
    if (!lib.TIFFRGBAImageOK(tiff, message) || !lib.TIFFRGBAImageBegin(&picture, tiff, 1, message)) {
        lib.TIFFClose(tiff);
        return std::unexpected(util::Error(message).context("creating image decoder"));
    }
    std::uint64_t width = picture.width, height = picture.height;
    if (width == 0 || height == 0 || width > image_max_dimension || height > image_max_dimension ||
        width * height > image_memory_limit / 4) {
        lib.TIFFRGBAImageEnd(&picture);
        lib.TIFFClose(tiff);
        return std::unexpected(util::Error(fmt::format("Memory limit exceeded: {}×{} pixels", width, height))
                                   .context("creating image decoder"));
    }
    std::uint16_t compression = COMPRESSION_NONE;
    lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    std::uint64_t sample_bits = width * height * picture.samplesperpixel * picture.bitspersample;
    if (auto ratio = bits_per_stored_byte(compression, picture); ratio && sample_bits / *ratio > bytes.size()) {
        lib.TIFFRGBAImageEnd(&picture);
        lib.TIFFClose(tiff);
        return std::unexpected(util::Error("the TIFF data is too short for its size").context("creating image decoder"));
    }
    // Asking for the stored orientation keeps the rows as stored; the turn is ours, as for EXIF.
    int orientation = picture.orientation;
    picture.req_orientation = std::uint16_t(orientation);
    ImageFrame frame;
    frame.width = std::uint32_t(width);
    frame.height = std::uint32_t(height);
    frame.pixels.resize(std::size_t(width * height * 4));
    bool decoded = lib.TIFFRGBAImageGet(&picture, reinterpret_cast<std::uint32_t*>(frame.pixels.data()), frame.width,
                                    frame.height) != 0;
    lib.TIFFRGBAImageEnd(&picture);
    if (!decoded) {
        auto error = tiff_error(file, "the TIFF picture is malformed", "decoding image");
        lib.TIFFClose(tiff);
        return std::unexpected(std::move(error));
    }
    lib.TIFFClose(tiff);
    apply_orientation(frame, orientation);
    // libtiff hands over premultiplied red, green, blue, alpha bytes; the frames carry straight BGRA.
    for (std::size_t i = 0; i + 3 < frame.pixels.size(); i += 4) {
        std::uint8_t* p = &frame.pixels[i];
        unsigned a = p[3];
        std::swap(p[0], p[2]);
        if (a != 0 && a != 255) {
            for (int c = 0; c < 3; ++c) {
                p[c] = std::uint8_t(std::min(255u, (p[c] * 255u + a / 2) / a));
            }
        }
    }
    return frame;
}

}  // namespace vorn
