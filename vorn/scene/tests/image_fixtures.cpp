// Small encoders of test images.

#include "vorn/scene/tests/image_fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include <webp/encode.h>
#include <webp/mux.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace vorn::fixtures {

// Builds test images as byte vectors in memory, some written byte by byte and the rest through
// stb_image_write, libjpeg and libwebp. The hand-written formats append their fields in file
// order, so moving a line moves bytes in the result. Where a header must name a later position, as
// in TIFF and ICO, the offset is worked out from the fixed sizes of what precedes it. PNG rows go
// through zlib_stored and then chunk, while exif_block supplies the orientation for both JPEG and
// WebP. Pixel input is tightly packed RGBA, and the caller must supply width × height × 4 bytes.
void put_be32(Bytes& out, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

namespace {

void to_vector(void* context, void* data, int size)
{
    // The context is the Bytes being built. stb may hand over one image in many small pieces, so
    // the data is appended and does not replace what is there.
    auto* out = static_cast<Bytes*>(context);
    auto* p = static_cast<std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

// Returns the running register without the final inversion, which chunk applies itself.
std::uint32_t crc32(std::uint8_t const* data, std::size_t n, std::uint32_t crc = 0xffffffffu)
{
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        // The subtraction turns the low bit into a mask: 1 becomes all ones and 0 stays zero, so
        // the polynomial is mixed in only when a set bit is shifted out.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc;
}

// The type must have at least four characters, since exactly four are copied. Empty data is valid
// and gives 12 bytes: a zero length, the type and the checksum.
void chunk(Bytes& out, char const* type, Bytes const& data)
{
    put_be32(out, std::uint32_t(data.size()));
    // Taken after the length is written, because the checksum covers the type and data but not the
    // length.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_be32(out, crc32(out.data() + start, out.size() - start) ^ 0xffffffffu);
}

std::uint32_t adler32(Bytes const& data)
{
    // Starting at 1 makes the sum of empty input 1. Reducing at every step keeps both halves below
    // 65521, so they fit 16 bits each; the single byte 5 gives a = 6, b = 6 and 0x00060006.
    std::uint32_t a = 1, b = 0;
    for (auto byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// zlib stream of stored (uncompressed) blocks.
Bytes zlib_stored(Bytes const& raw)
{
    // Read as one big-endian number, the two header bytes must be a multiple of 31: 0x7801 is
    // 30721, or 31 × 991.
    Bytes out{0x78, 0x01};
    std::size_t pos = 0;
    // The body runs at least once, so empty input still gets the final block that ends the stream.
    do {
        // A stored block has a 16-bit length, so 70,000 bytes become blocks of 65,535 and 4,465.
        std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        // Bit 0 marks the last block and the two type bits above it are zero for stored data. The
        // rest pads to a byte boundary, so the whole byte is just 1 or 0.
        out.push_back(last ? 1 : 0);
        out.push_back(std::uint8_t(n));
        out.push_back(std::uint8_t(n >> 8));
        // The length is repeated inverted as a check: a block of 6 bytes starts 06 00 f9 ff after
        // its flag.
        out.push_back(std::uint8_t(~n));
        out.push_back(std::uint8_t(~n >> 8));
        out.insert(out.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
    } while (pos < raw.size());
    put_be32(out, adler32(raw));
    return out;
}

Bytes png_ihdr(std::uint32_t width, std::uint32_t height, std::uint8_t depth)
{
    Bytes ihdr;
    put_be32(ihdr, width);
    put_be32(ihdr, height);
    // Colour type 6 is RGBA; the zeros are the compression and filter methods and no interlacing.
    // This makes up the 13 bytes the header needs.
    ihdr.insert(ihdr.end(), {depth, 6, 0, 0, 0});
    return ihdr;
}

}  // namespace

Bytes png(int width, int height, Bytes const& rgba)
{
    Bytes out;
    stbi_write_png_to_func(to_vector, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

Bytes png16(int width, int height, std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t a)
{
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with its filter type, 0 for unfiltered. A 3×2 picture therefore has 2 ×
        // (1 + 3 × 8) = 50 raw bytes.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            for (std::uint16_t c : {r, g, b, a}) {
                // PNG samples of 16 bits are stored high byte first.
                raw.push_back(std::uint8_t(c >> 8));
                raw.push_back(std::uint8_t(c));
            }
        }
    }
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    chunk(out, "IHDR", png_ihdr(std::uint32_t(width), std::uint32_t(height), 16));
    chunk(out, "IDAT", zlib_stored(raw));
    chunk(out, "IEND", {});
    return out;
}

Bytes png_header_only(std::uint32_t width, std::uint32_t height)
{
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The checksum is correct, so a decoder can accept the header and fail later. The result is 33
    // bytes, and a caller can append chunks of its own.
    chunk(out, "IHDR", png_ihdr(width, height, 8));
    return out;
}

Bytes exif_block(int orientation, bool little)
{
    // The first two letters set the byte order of the numbers that follow; the last four bytes
    // place the directory at offset 8, right after this header.
    Bytes t = little ? Bytes{'I', 'I', 42, 0, 8, 0, 0, 0} : Bytes{'M', 'M', 0, 42, 0, 0, 0, 8};
    auto u16 = [&](std::uint16_t v) {
        if (little) {
            t.push_back(std::uint8_t(v));
            t.push_back(std::uint8_t(v >> 8));
        } else {
            t.push_back(std::uint8_t(v >> 8));
            t.push_back(std::uint8_t(v));
        }
    };
    u16(1);       // one entry
    u16(0x0112);  // orientation
    u16(3);       // SHORT
    u16(1);
    u16(0);       // count is 32-bit: high half
    // A short value sits in the first two bytes of its four-byte field in either byte order, so it
    // is written as one 16-bit number with padding after it.
    u16(std::uint16_t(orientation));
    u16(0);
    u16(0);
    u16(0);  // next IFD
    u16(0);
    return t;
}

Bytes jpeg(int width, int height, Bytes const& rgba, int orientation)
{
    Bytes out;
    stbi_write_jpg_to_func(to_vector, &out, width, height, 4, rgba.data(), 95);
    // Orientation 0 means no EXIF segment at all, which differs from a segment saying 1.
    if (orientation) {
        Bytes exif{'E', 'x', 'i', 'f', 0, 0};
        Bytes block = exif_block(orientation);
        exif.insert(exif.end(), block.begin(), block.end());
        // The segment length counts its own two bytes but not the marker: 6 bytes of prefix and 28
        // of block give 34, stored as 36, or 00 24.
        Bytes segment{0xff, 0xe1, std::uint8_t((exif.size() + 2) >> 8), std::uint8_t(exif.size() + 2)};
        segment.insert(segment.end(), exif.begin(), exif.end());
        // The segment goes right after the two-byte start-of-image marker, which must stay first.
        out.insert(out.begin() + 2, segment.begin(), segment.end());
    }
    return out;
}

Bytes jpeg_of(JpegKind kind, int width, int height, Bytes const& rgba)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);  // a fixture's own mistake stops the test program
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the output itself, and the caller has to release it
    // with free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = kind == JpegKind::InvertedCmyk ? 4 : 3;
    info.in_color_space = kind == JpegKind::InvertedCmyk ? JCS_CMYK : JCS_RGB;
    // The defaults depend on the input colour space, so that must be set first. This call also
    // fills in the components, so the sampling factors and the progression below have to come
    // after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    // Equal factors switch off the chroma subsampling that the defaults choose for colour
    // pictures, so neighbouring pixels do not share colour.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    if (kind == JpegKind::Progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(std::size_t(width) * std::size_t(info.input_components));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The source step is always four bytes, while the row step is three or four, so the
            // source alpha is dropped in both kinds.
            std::uint8_t const* px = rgba.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            std::uint8_t* out = row.data() + std::size_t(x) * std::size_t(info.input_components);
            // Inverted ink is the colour itself; black ink of none is stored as 255.
            out[0] = px[0], out[1] = px[1], out[2] = px[2];
            if (kind == JpegKind::InvertedCmyk) {
                out[3] = 255;
            }
        }
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    // Finishing flushes the last data and sets buffer and size, so neither may be read before it.
    // Destroying the compressor leaves the buffer alone, which is why it is freed separately.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

Bytes bmp(int width, int height, Bytes const& rgba)
{
    Bytes out;
    stbi_write_bmp_to_func(to_vector, &out, width, height, 4, rgba.data());
    return out;
}

Bytes ppm(int width, int height, Bytes const& rgba)
{
    std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    Bytes out(header.begin(), header.end());
    // Alpha has no place in this format and is dropped. The input length must be a multiple of
    // four.
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        out.insert(out.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    }
    return out;
}

Bytes tiff(int width, int height, Bytes const& rgba, int orientation)
{
    // Little-endian, one uncompressed strip of RGBA with straight alpha; tags in ascending order.
    Bytes out{'I', 'I', 42, 0, 8, 0, 0, 0};
    auto put16 = [&](std::uint32_t v) { out.insert(out.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xffff);
        put16(v >> 16);
    };
    struct Tag {
        std::uint16_t id, type;
        std::uint32_t count, value;
    };
    constexpr std::uint16_t short_type = 3, long_type = 4;
    // Must equal the number of entries in the list, because both offsets below depend on it.
    std::uint32_t tags = 11;
    // Four 16-bit depths take 8 bytes and do not fit an entry's four-byte value, so they live
    // after the directory: 8 + 2 + 11 × 12 + 4 = 146, with the pixels at 154.
    std::uint32_t bits_at = 8 + 2 + tags * 12 + 4;
    std::uint32_t pixels_at = bits_at + 8;
    std::vector<Tag> list{
        {256, long_type, 1, std::uint32_t(width)},
        {257, long_type, 1, std::uint32_t(height)},
        {258, short_type, 4, bits_at},
        {259, short_type, 1, 1},   // no compression
        {262, short_type, 1, 2},   // RGB
        {273, long_type, 1, pixels_at},
        {274, short_type, 1, std::uint32_t(orientation)},
        {277, short_type, 1, 4},
        {278, long_type, 1, std::uint32_t(height)},
        {279, long_type, 1, std::uint32_t(rgba.size())},
        {338, short_type, 1, 2},   // the fourth sample is unassociated alpha
    };
    put16(tags);
    for (auto const& t : list) {
        put16(t.id);
        put16(t.type);
        put32(t.count);
        // Writing a short value as 32 bits works because the low half comes first in little-endian
        // order.
        put32(t.value);
    }
    // A zero offset ends the chain of directories.
    put32(0);
    for (int i = 0; i < 4; ++i) {
        put16(8);
    }
    out.insert(out.end(), rgba.begin(), rgba.end());
    return out;
}

Bytes ico_with(Bytes const& picture, int width, int height)
{
    Bytes out{0, 0, 1, 0, 1, 0};
    // Sizes are single bytes, so 256 wraps to 0, which is how the format spells 256.
    out.insert(out.end(), {std::uint8_t(width), std::uint8_t(height), 0, 0, 1, 0, 32, 0});
    std::uint32_t size = std::uint32_t(picture.size());
    // The picture follows the 6-byte header and one 16-byte directory entry.
    std::uint32_t offset = 22;
    for (std::uint32_t v : {size, offset}) {
        for (int s = 0; s < 32; s += 8) out.push_back(std::uint8_t(v >> s));
    }
    out.insert(out.end(), picture.begin(), picture.end());
    return out;
}

Bytes gif(int width, int height, std::vector<GifFrame> const& frames)
{
    Bytes out{'G', 'I', 'F', '8', '9', 'a'};
    auto u16 = [&](int v) {
        out.push_back(std::uint8_t(v));
        out.push_back(std::uint8_t(v >> 8));
    };
    u16(width);
    u16(height);
    out.insert(out.end(), {0xf1, 0, 0});  // global table of 4 colours
    out.insert(out.end(), {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
    for (auto const& f : frames) {
        bool transparent = f.transparent_index >= 0;
        // Disposal sits above the two low bits and the transparency flag is bit 0: disposal 2
        // without transparency gives 8.
        out.insert(out.end(), {0x21, 0xf9, 4, std::uint8_t((f.disposal << 2) | (transparent ? 1 : 0))});
        u16(f.delay_centiseconds);
        out.push_back(std::uint8_t(transparent ? f.transparent_index : 0));
        out.push_back(0);
        out.push_back(0x2c);
        u16(f.left);
        u16(f.top);
        u16(f.width);
        u16(f.height);
        out.push_back(0);
        // LZW with minimum code size 2: 3-bit codes, a clear code before every two literals keeps
        // the table from growing past 3 bits.
        out.push_back(2);
        Bytes data;
        std::uint32_t acc = 0;
        int bits = 0;
        auto emit = [&](std::uint32_t code) {
            // Codes are packed from the low bit up. The codes 4, 1, 1 make 4 + 8 + 64 = 0x4c,
            // which is written out with one bit left over.
            acc |= code << bits;
            bits += 3;
            while (bits >= 8) {
                data.push_back(std::uint8_t(acc));
                acc >>= 8;
                bits -= 8;
            }
        };
        for (std::size_t i = 0; i < f.indices.size(); ++i) {
            if (i % 2 == 0) {
                emit(4);  // clear
            }
            // Indices must be 0 to 3, since 4 and 5 are the clear and end codes.
            emit(f.indices[i]);
        }
        emit(5);  // end of information
        if (bits > 0) {
            data.push_back(std::uint8_t(acc));
        }
        // A sub-block's length is one byte, so data is split at 255 bytes; the zero written after
        // the loop ends the list.
        for (std::size_t pos = 0; pos < data.size(); pos += 255) {
            std::size_t n = std::min<std::size_t>(255, data.size() - pos);
            out.push_back(std::uint8_t(n));
            out.insert(out.end(), data.begin() + long(pos), data.begin() + long(pos + n));
        }
        out.push_back(0);
    }
    out.push_back(0x3b);
    return out;
}

Bytes webp(int width, int height, Bytes const& rgba, int orientation)
{
    std::uint8_t* encoded = nullptr;
    std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &encoded);
    // Copied into a vector so that libwebp's buffer can be released at once.
    Bytes plain(encoded, encoded + size);
    WebPFree(encoded);
    if (!orientation) {
        return plain;
    }
    WebPMux* mux = WebPMuxNew();
    WebPData image{plain.data(), plain.size()};
    // The last argument asks the mux to copy the data, so it does not depend on the local vector.
    WebPMuxSetImage(mux, &image, 1);
    Bytes block = exif_block(orientation);
    WebPData exif{block.data(), block.size()};
    // The block goes in without the "Exif" prefix that the JPEG segment carries.
    WebPMuxSetChunk(mux, "EXIF", &exif, 1);
    WebPData assembled;
    WebPMuxAssemble(mux, &assembled);
    Bytes out(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);
    return out;
}

Bytes animated_webp(int width, int height, std::vector<Bytes> const& frames_rgba, int delay_ms)
{
    WebPAnimEncoderOptions options;
    WebPAnimEncoderOptionsInit(&options);
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = 1;
    int timestamp = 0;
    for (auto const& rgba : frames_rgba) {
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.width = width;
        picture.height = height;
        // Set before the import so that the pixels are kept as ARGB, which lossless coding needs.
        picture.use_argb = 1;
        WebPPictureImportRGBA(&picture, rgba.data(), width * 4);
        WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
        WebPPictureFree(&picture);
        timestamp += delay_ms;
    }
    // A timestamp is when a frame starts, so the last frame gets its duration from this closing
    // call. Three frames at 70 ms start at 0, 70 and 140 and end at 210.
    WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
    WebPData data;
    WebPDataInit(&data);
    WebPAnimEncoderAssemble(encoder, &data);
    Bytes out(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);
    return out;
}

}  // namespace vorn::fixtures
