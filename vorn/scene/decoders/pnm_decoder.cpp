// Decoding netpbm pictures.

#include "vorn/scene/decoders/pnm_decoder.h"

#include <optional>
#include <string_view>

#include "util/try.h"
#include "vorn/scene/decoders/frame_limits.h"
#include "vorn/scene/decoders/samples.h"

namespace vorn {

namespace {

// Turns netpbm pictures, P1 to P7, into BGRA frames. One Cursor walks the header and stops where
// the raster begins, so both raster readers carry on from its position. The kinds are reduced to a
// single Header, and the later steps go by its fields instead of the kind. The size limit and the
// least raster length are checked before the frame is allocated; the raw reader depends on that
// length check because it tests no bounds itself, while the plain reader finds missing samples as
// it goes. Both readers write their pixels through put_pixel.
constexpr std::uint32_t largest_maxval = 65535;

struct Header {
    // Sixty-four bits, because a header may state up to 0xffffffff and sums such as width + 7 must
    // not wrap.
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint32_t depth = 0;   // samples per pixel: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA
    std::uint32_t maxval = 0;
    bool plain = false;        // samples written as decimal text
    bool bits = false;         // one bit a pixel, 1 for black (P1, P4)
};

bool is_space(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// Reads the text of a header or a plain raster; every read stays inside the bytes.
class Cursor {
public:
    explicit Cursor(std::span<std::uint8_t const> bytes, std::size_t at) : bytes_(bytes), at_(at) {}

    std::size_t position() const { return at_; }
    // The subtraction cannot wrap: the start is within the bytes, and the methods advance only
    // after testing that a byte is left.
    std::size_t left() const { return bytes_.size() - at_; }

    // White space and comments, which run from '#' to the end of the line.
    void skip_blanks()
    {
        while (at_ < bytes_.size()) {
            if (bytes_[at_] == '#') {
                while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
            } else if (is_space(bytes_[at_])) {
                ++at_;
            } else {
                return;
            }
        }
    }

    // A decimal number after blanks; none when there is no digit or it passes `limit`.
    std::optional<std::uint64_t> number(std::uint64_t limit)
    {
        // Leading blanks are skipped here, but whatever follows the digits is left unread. That
        // matters for a raw map, whose last header number is followed by exactly one separator.
        skip_blanks();
        if (at_ >= bytes_.size() || !is_digit(bytes_[at_])) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        while (at_ < bytes_.size() && is_digit(bytes_[at_])) {
            value = value * 10 + (bytes_[at_++] - '0');
            // Tested after each digit, so the value never grows far past the limit and cannot
            // overflow. With a limit of 255, "256" goes 2, 25, 256 and is refused at the third
            // digit.
            if (value > limit) {
                return std::nullopt;
            }
        }
        return value;
    }

    // One '0' or '1' of a plain bitmap, which needs no blank between pixels.
    std::optional<std::uint64_t> bit()
    {
        skip_blanks();
        if (at_ >= bytes_.size() || (bytes_[at_] != '0' && bytes_[at_] != '1')) {
            return std::nullopt;
        }
        return bytes_[at_++] - '0';
    }

    // The word up to the end of the line (a P7 header's value), without surrounding blanks.
    std::string_view rest_of_line()
    {
        while (at_ < bytes_.size() && bytes_[at_] != '\n' && is_space(bytes_[at_])) ++at_;
        // The line feed itself is not consumed, here or at the end; a later skip_blanks or
        // end_of_header takes it.
        std::size_t start = at_;
        while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
        std::size_t end = at_;
        while (end > start && is_space(bytes_[end - 1])) --end;
        return {reinterpret_cast<char const*>(bytes_.data() + start), end - start};
    }

    std::string_view word()
    {
        skip_blanks();
        // The byte here is neither blank nor the start of a comment, so an empty word means that
        // the data has ended.
        std::size_t start = at_;
        while (at_ < bytes_.size() && !is_space(bytes_[at_])) ++at_;
        return {reinterpret_cast<char const*>(bytes_.data() + start), at_ - start};
    }

    // The single white-space byte that ends a header before raw samples.
    bool end_of_header()
    {
        if (at_ >= bytes_.size() || !is_space(bytes_[at_])) {
            return false;
        }
        // Exactly one byte is taken: the next one is already a sample, even if its value happens
        // to be that of a space or '#'.
        ++at_;
        return true;
    }

private:
    std::span<std::uint8_t const> bytes_;
    std::size_t at_;
};

// The number of samples a P7 tuple type calls for, or none for a type that is not listed here.
std::optional<std::uint32_t> depth_of_tuple_type(std::string_view type)
{
    if (type == "BLACKANDWHITE" || type == "GRAYSCALE") return 1;
    if (type == "BLACKANDWHITE_ALPHA" || type == "GRAYSCALE_ALPHA") return 2;
    if (type == "RGB") return 3;
    if (type == "RGB_ALPHA") return 4;
    return std::nullopt;
}

// The P7 header: lines of a keyword and its value up to ENDHDR.
util::Result<Header> read_arbitrary_map_header(Cursor& cursor)
{
    Header header;
    // Stays empty when the header has no TUPLTYPE line, in which case DEPTH alone decides the
    // layout.
    std::optional<std::uint32_t> tuple_depth;
    // Record which keywords were seen, since a value of 0 in the header could also have been
    // written there. The lines may come in any order, and a repeated keyword replaces the earlier
    // value.
    bool width = false, height = false, depth = false, maxval = false;
    for (;;) {
        auto keyword = cursor.word();
        if (keyword.empty()) {
            return std::unexpected(header_error("the PAM header has no ENDHDR"));
        }
        if (keyword == "ENDHDR") {
            break;
        }
        if (keyword == "TUPLTYPE") {
            auto type = cursor.rest_of_line();
            tuple_depth = depth_of_tuple_type(type);
            if (!tuple_depth) {
                return std::unexpected(header_error("the PAM tuple type is not a picture"));
            }
            continue;
        }
        // The value is read before the keyword is recognised, so an unknown keyword followed by
        // text is reported as a bad number.
        auto value = cursor.number(0xffffffffu);
        if (!value) {
            return std::unexpected(header_error("a PAM header value is not a number"));
        }
        if (keyword == "WIDTH") {
            header.width = *value, width = true;
        } else if (keyword == "HEIGHT") {
            header.height = *value, height = true;
        } else if (keyword == "DEPTH") {
            header.depth = std::uint32_t(*value), depth = true;
        } else if (keyword == "MAXVAL") {
            header.maxval = std::uint32_t(*value), maxval = true;
        } else {
            return std::unexpected(header_error("the PAM header has an unknown keyword"));
        }
    }
    if (!width || !height || !depth || !maxval) {
        return std::unexpected(header_error("the PAM header lacks a width, height, depth or maximum value"));
    }
    // A stated tuple type must agree with DEPTH: RGB with a depth of 4 is refused. The upper bound
    // also keeps the samples within the four-element arrays of the raster readers.
    if (header.depth < 1 || header.depth > 4 || (tuple_depth && *tuple_depth != header.depth)) {
        return std::unexpected(header_error("the PAM depth is not 1 to 4 samples of its tuple type"));
    }
    if (header.maxval < 1 || header.maxval > largest_maxval) {
        return std::unexpected(header_error("the PNM maximum value is not 1 to 65535"));
    }
    // The line feed after ENDHDR ends the header.
    cursor.rest_of_line();
    // rest_of_line stopped at the line feed or at the end of the data; only the former passes
    // here.
    if (!cursor.end_of_header()) {
        return std::unexpected(header_error("the PAM header is truncated"));
    }
    // plain and bits stay false for P7, so a BLACKANDWHITE map is read as ordinary grey samples
    // and a 1 is not black as it is in P1 and P4.
    return header;
}

util::Result<Header> read_header(Cursor& cursor, char kind)
{
    if (kind == '7') {
        return read_arbitrary_map_header(cursor);
    }
    Header header;
    // P1 to P3 are text and P4 to P6 their raw counterparts; P7 has already returned.
    header.plain = kind <= '3';
    header.bits = kind == '1' || kind == '4';
    header.depth = kind == '3' || kind == '6' ? 3 : 1;
    auto width = cursor.number(0xffffffffu);
    auto height = cursor.number(0xffffffffu);
    if (!width || !height) {
        return std::unexpected(header_error("the PNM header has no width and height"));
    }
    header.width = *width;
    header.height = *height;
    if (header.bits) {
        // Bitmaps have no maximum value in the header, so reading one would swallow the start of
        // the raster.
        header.maxval = 1;
    } else {
        auto maxval = cursor.number(largest_maxval);
        if (!maxval || *maxval == 0) {
            return std::unexpected(header_error("the PNM maximum value is not 1 to 65535"));
        }
        header.maxval = std::uint32_t(*maxval);
    }
    // A plain raster needs no such step because number() and bit() skip the blanks before each
    // sample.
    if (!header.plain && !cursor.end_of_header()) {
        return std::unexpected(header_error("the PNM header is truncated"));
    }
    return header;
}

// Bytes the raster needs at least: every sample of a raw map, or one character a sample of a
// plain one. Checked before the frame is allocated.
std::uint64_t least_raster_bytes(Header const& header)
{
    // The blanks between samples are not counted, so a plain raster can pass this check and still
    // run out of samples later. A 2 by 2 P3 needs at least 12 characters.
    if (header.plain) {
        return header.width * header.height * header.depth;
    }
    if (header.bits) {
        // Each row is padded to a whole byte: 10 pixels take 2 bytes, so 3 such rows take 6. The
        // products here rely on the size having passed checked_rgba_size first.
        return (header.width + 7) / 8 * header.height;
    }
    std::uint64_t sample_bytes = header.maxval > 255 ? 2 : 1;
    return header.width * header.height * header.depth * sample_bytes;
}

void put_pixel(std::uint8_t* out, std::uint32_t const* sample, Header const& header)
{
    std::uint32_t max = header.maxval;
    if (header.bits) {
        // A set bit is black.
        std::uint8_t grey = sample[0] ? 0 : 255;
        out[0] = out[1] = out[2] = grey;
        out[3] = 255;
        return;
    }
    // With a depth of 2 the second sample is alpha, so green and blue must copy the grey value
    // instead of reading on.
    bool grey = header.depth <= 2;
    out[2] = samples::unorm8(sample[0], max);
    out[1] = grey ? out[2] : samples::unorm8(sample[1], max);
    out[0] = grey ? out[2] : samples::unorm8(sample[2], max);
    out[3] = header.depth == 2 ? samples::unorm8(sample[1], max) : header.depth == 4 ? samples::unorm8(sample[3], max) : 255;
}

util::Result<void> read_plain_raster(Cursor& cursor, Header const& header, ImageFrame& frame)
{
    std::uint32_t sample[4] = {};
    std::uint8_t* out = frame.pixels.data();
    for (std::size_t i = 0, n = std::size_t(header.width) * std::size_t(header.height); i < n; ++i, out += 4) {
        for (std::uint32_t s = 0; s < header.depth; ++s) {
            // bit() takes a single character, so "101" gives three pixels, where number() would
            // read it as one value.
            auto value = header.bits ? cursor.bit() : cursor.number(header.maxval);
            if (!value) {
                return std::unexpected(decoder_error("a PNM sample is missing or past the maximum value", decoding_image));
            }
            sample[s] = std::uint32_t(*value);
        }
        put_pixel(out, sample, header);
    }
    return {};
}

void read_raw_raster(std::uint8_t const* in, Header const& header, ImageFrame& frame)
{
    std::uint32_t sample[4] = {};
    std::uint8_t* out = frame.pixels.data();
    if (header.bits) {
        // Rows start on a byte boundary; advancing by whole rows skips the padding bits at the end
        // of each.
        std::size_t row_bytes = std::size_t((header.width + 7) / 8);
        for (std::size_t y = 0; y < header.height; ++y, in += row_bytes) {
            for (std::size_t x = 0; x < header.width; ++x, out += 4) {
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
                sample[0] = in[x / 8] >> (7 - x % 8) & 1;
                put_pixel(out, sample, header);
            }
        }
        return;
    }
    // One maximum value sets the width of all samples: up to 255 they take one byte, above that
    // two, high byte first. least_raster_bytes must use the same rule.
    bool wide = header.maxval > 255;
    for (std::size_t i = 0, n = std::size_t(header.width) * std::size_t(header.height); i < n; ++i, out += 4) {
        for (std::uint32_t s = 0; s < header.depth; ++s) {
            sample[s] = wide ? samples::be16(in) : *in;
            in += wide ? 2 : 1;
        }
        put_pixel(out, sample, header);
    }
}

}  // namespace

util::Result<ImageFrame> decode_pnm(std::span<std::uint8_t const> bytes)
{
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '7') {
        return std::unexpected(header_error("the bytes are not a PNM image"));
    }
    // Starts after the two bytes of the magic number.
    Cursor cursor(bytes, 2);
    auto header = read_header(cursor, char(bytes[1]));
    ORLITH_TRY(header);
    // The size passes the limits before the raster's length is worked out from it.
    if (auto size = checked_rgba_size(header->width, header->height, creating_decoder); !size) {
        return std::unexpected(std::move(size.error()));
    }
    // For raw maps this count is exact, which is what lets read_raw_raster run without bounds
    // checks. Bytes beyond it are ignored.
    if (least_raster_bytes(*header) > cursor.left()) {
        return std::unexpected(header_error("the PNM data is too short for its size"));
    }
    auto frame = new_frame(header->width, header->height);
    ORLITH_TRY(frame);
    if (header->plain) {
        if (auto read = read_plain_raster(cursor, *header, *frame); !read) {
            return std::unexpected(std::move(read.error()));
        }
    } else {
        read_raw_raster(bytes.data() + cursor.position(), *header, *frame);
    }
    return std::move(*frame);
}

}  // namespace vorn
