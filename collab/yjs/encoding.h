#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/error.h"

// The lib0 binary encoding that every Yjs structure is written in: variable-length integers,
// length-prefixed strings and byte arrays, big-endian floats.
namespace collab::yjs {

using Bytes = std::vector<std::uint8_t>;

class Encoder {
public:
    void write_u8(std::uint8_t byte) { bytes_.push_back(byte); }
    void write_var_uint(std::uint64_t value);
    // Sign in bit 6 of the first byte, then the magnitude in groups of 7 bits.
    void write_var_int(std::int64_t value, bool negative_zero = false);
    void write_var_string(std::string_view text);
    void write_var_bytes(std::span<std::uint8_t const> bytes);
    void write_raw(std::span<std::uint8_t const> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
    void write_float32(float value);
    void write_float64(double value);
    void write_big_int64(std::int64_t value);

    Bytes const& bytes() const { return bytes_; }
    Bytes take() { return std::move(bytes_); }
    std::size_t size() const { return bytes_.size(); }

private:
    Bytes bytes_;
};

// Reads lib0 data. Every read fails with a util::Error instead of reading past the end.
class Decoder {
public:
    explicit Decoder(std::span<std::uint8_t const> data) : data_(data) {}

    util::Result<std::uint8_t> read_u8()
    {
        if (position_ >= data_.size()) {
            return std::unexpected(end_of_data());
        }
        return data_[position_++];
    }
    // Yjs numbers are JavaScript numbers: at most 53 bits.
    util::Result<std::uint64_t> read_var_uint()
    {
        // Most numbers of an update (clocks within a run, lengths, content kinds) take one byte.
        if (position_ < data_.size() && data_[position_] < 0x80) {
            return data_[position_++];
        }
        return read_long_var_uint();
    }
    // Up to 32 bits, as the collaboration wire allows.
    util::Result<std::uint32_t> read_var_uint32();
    struct VarInt {
        std::int64_t value;
        bool negative_zero;
    };
    util::Result<VarInt> read_var_int();
    // Valid UTF-8 only.
    util::Result<std::string> read_var_string();
    util::Result<std::span<std::uint8_t const>> read_var_bytes();
    util::Result<float> read_float32();
    util::Result<double> read_float64();
    util::Result<std::int64_t> read_big_int64();

    util::Result<std::span<std::uint8_t const>> read_raw(std::size_t count) { return take(count); }

    std::span<std::uint8_t const> rest() const { return data_.subspan(position_); }
    bool at_end() const { return position_ >= data_.size(); }
    std::size_t position() const { return position_; }

private:
    util::Result<std::span<std::uint8_t const>> take(std::size_t count);
    util::Result<std::uint64_t> read_long_var_uint();
    static util::Error end_of_data();

    std::span<std::uint8_t const> data_;
    std::size_t position_ = 0;
};

// The byte offset in `utf8` of UTF-16 offset `units`. An offset that falls inside a surrogate pair
// returns the start of that character and sets `inside_pair`.
std::size_t utf8_offset_of(std::string_view utf8, std::uint64_t units, bool* inside_pair = nullptr);

}  // namespace collab::yjs
