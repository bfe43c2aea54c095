// The lib0 binary encoder and decoder.

#include "collab/yjs/encoding.h"

#include <bit>
#include <cstring>

#include "util/try.h"
#include "util/utf8.h"

namespace collab::yjs {
namespace {

// Writes and reads numbers, strings and byte runs in lib0's binary format. Encoder appends to one
// growing byte vector; Decoder walks a span with position_, which each read moves on, so reads
// must follow the order of the writes. Variable-length integers put their lowest bits first and
// use each byte's top bit to say that more follow, while fixed-width numbers go out whole. The
// limit here, 2^53 - 1, bounds the variable-length integers that are read and lies where a double
// still holds every integer exactly. A failed read can leave position_ moved, so decoding cannot
// simply resume after an error.
constexpr std::uint64_t max_safe_integer = (std::uint64_t{1} << 53) - 1;

// The fixed-width numbers (floats and big integers) are kept most significant byte first.
template <typename Bits>
void push_big_endian(Bytes& out, Bits bits)
{
    // For 32 bits the shifts are 24, 16, 8 and 0; the counter is signed so that it can drop below
    // 0 and end the loop.
    for (int shift = 8 * (static_cast<int>(sizeof(Bits)) - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

template <typename Bits>
Bits big_endian(std::span<std::uint8_t const> bytes)
{
    // Expects exactly sizeof(Bits) bytes, as the callers take them; with more, the first would be
    // shifted out.
    Bits bits = 0;
    for (auto byte : bytes) {
        bits = (bits << 8) | byte;
    }
    return bits;
}

}  // namespace

util::Error Decoder::end_of_data() { return util::Error("unexpected end of data"); }

void Encoder::write_var_uint(std::uint64_t value)
{
    // 300 becomes AC 02: its low seven bits, 44, with the top bit set, then 300 >> 7 = 2. Zero
    // still takes one byte.
    while (value > 0x7F) {
        bytes_.push_back(static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
        value >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(value));
}

void Encoder::write_var_int(std::int64_t value, bool negative_zero)
{
    // An int64 has no negative zero, so the flag carries it; it goes out as the single byte 0x40.
    bool const negative = value < 0 || negative_zero;
    // Adding 1 before negating keeps the lowest int64 from overflowing, as its positive
    // counterpart does not fit the type.
    std::uint64_t magnitude = value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    // The sign takes a bit of the first byte, which leaves six for the number; later bytes hold
    // seven. -100 becomes E4 01: 36 with both flag bits set, then 100 >> 6 = 1.
    bytes_.push_back(static_cast<std::uint8_t>((magnitude > 0x3F ? 0x80 : 0) | (negative ? 0x40 : 0) | (magnitude & 0x3F)));
    magnitude >>= 6;
    while (magnitude > 0) {
        bytes_.push_back(static_cast<std::uint8_t>((magnitude > 0x7F ? 0x80 : 0) | (magnitude & 0x7F)));
        magnitude >>= 7;
    }
}

void Encoder::write_var_string(std::string_view text)
{
    // The length counts UTF-8 bytes, not characters or UTF-16 units.
    write_var_uint(text.size());
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void Encoder::write_var_bytes(std::span<std::uint8_t const> bytes)
{
    write_var_uint(bytes.size());
    write_raw(bytes);
}

void Encoder::write_float32(float value)
{
    push_big_endian(bytes_, std::bit_cast<std::uint32_t>(value));
}

void Encoder::write_float64(double value)
{
    push_big_endian(bytes_, std::bit_cast<std::uint64_t>(value));
}

void Encoder::write_big_int64(std::int64_t value)
{
    push_big_endian(bytes_, static_cast<std::uint64_t>(value));
}

util::Result<std::span<std::uint8_t const>> Decoder::take(std::size_t count)
{
    // Compared with what is left, because position_ + count could overflow for a huge count from
    // the input.
    if (count > data_.size() - position_) {
        return std::unexpected(end_of_data());
    }
    // A view into the input, not a copy, so it lasts only as long as those bytes do.
    auto span = data_.subspan(position_, count);
    position_ += count;
    return span;
}

util::Result<std::uint64_t> Decoder::read_long_var_uint()
{
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        if (position_ >= data_.size()) {
            return std::unexpected(end_of_data());
        }
        std::uint8_t const byte = data_[position_++];
        // Eight bytes, the last at shift 49, already give 56 bits. A ninth is refused even if it
        // adds only zeros, which also keeps the shift within 64 bits.
        if (shift > 49) {
            return util::fail("integer out of range");
        }
        value |= std::uint64_t{byte & 0x7Fu} << shift;
        if (value > max_safe_integer) {
            return util::fail("integer out of range");
        }
        if (byte < 0x80) {
            return value;
        }
    }
}

util::Result<std::uint32_t> Decoder::read_var_uint32()
{
    std::uint64_t value = 0;
    for (int shift = 0; position_ < data_.size(); shift += 7) {
        std::uint8_t const byte = data_[position_++];
        value |= std::uint64_t{byte & 0x7Fu} << shift;
        // Summed in 64 bits so that an excess is seen and not cut off: the fifth byte, shifted by
        // 28, can reach bit 34.
        if (value > 0xFFFF'FFFFu) {
            return util::fail("integer out of range");
        }
        if (byte < 0x80) {
            return static_cast<std::uint32_t>(value);
        }
        // A fifth byte that announces another is refused, since 32 bits never need a sixth.
        if (shift >= 28) {
            return util::fail("integer out of range");
        }
    }
    return std::unexpected(end_of_data());
}

util::Result<Decoder::VarInt> Decoder::read_var_int()
{
    auto first = read_u8();
    ORLITH_TRY(first);
    std::uint64_t magnitude = *first & 0x3F;
    bool const negative = (*first & 0x40) != 0;
    if (*first & 0x80) {
        for (int shift = 6;; shift += 7) {
            if (position_ >= data_.size()) {
                return std::unexpected(end_of_data());
            }
            std::uint8_t const byte = data_[position_++];
            magnitude |= std::uint64_t{byte & 0x7Fu} << shift;
            if (magnitude > max_safe_integer || shift > 46) {
                return util::fail("integer out of range");
            }
            if (byte < 0x80) {
                break;
            }
        }
    }
    auto value = static_cast<std::int64_t>(magnitude);
    // Negating an integer zero gives plain zero, so the second field is what tells -0 from 0.
    return VarInt{negative ? -value : value, negative && magnitude == 0};
}

util::Result<std::string> Decoder::read_var_string()
{
    auto bytes = read_var_bytes();
    ORLITH_TRY(bytes);
    std::string text(reinterpret_cast<char const*>(bytes->data()), bytes->size());
    if (!util::utf8::is_valid(text)) {
        return util::fail("a string is not UTF-8");
    }
    return text;
}

util::Result<std::span<std::uint8_t const>> Decoder::read_var_bytes()
{
    auto length = read_var_uint();
    ORLITH_TRY(length);
    // A length beyond the remaining data fails in take, before read_var_string allocates anything
    // for it.
    return take(*length);
}

util::Result<float> Decoder::read_float32()
{
    auto bytes = take(4);
    ORLITH_TRY(bytes);
    return std::bit_cast<float>(big_endian<std::uint32_t>(*bytes));
}

util::Result<double> Decoder::read_float64()
{
    auto bytes = take(8);
    ORLITH_TRY(bytes);
    return std::bit_cast<double>(big_endian<std::uint64_t>(*bytes));
}

util::Result<std::int64_t> Decoder::read_big_int64()
{
    auto bytes = take(8);
    ORLITH_TRY(bytes);
    return static_cast<std::int64_t>(big_endian<std::uint64_t>(*bytes));
}

std::size_t utf8_offset_of(std::string_view utf8, std::uint64_t units, bool* inside_pair)
{
    if (inside_pair) {
        *inside_pair = false;
    }
    std::size_t i = 0;
    std::uint64_t counted = 0;
    while (i < utf8.size() && counted < units) {
        auto const lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone decides the length, so the text must be valid UTF-8.
        std::size_t const length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Four-byte characters are the ones that need a surrogate pair in UTF-16.
        std::uint64_t const width = length == 4 ? 2 : 1;
        // The offset falls between the halves of a pair, so the character's start is returned. For
        // "a" and a four-byte character, 2 units give byte 1 with the flag set, and 3 units give
        // byte 5.
        if (counted + width > units) {
            if (inside_pair) {
                *inside_pair = true;
            }
            return i;
        }
        counted += width;
        i += length;
    }
    // If the text has fewer units than asked for, this is its full size.
    return i;
}

}  // namespace collab::yjs
