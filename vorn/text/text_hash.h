#pragma once

// The fast, non-cryptographic hash of the text system's caches. Keys are hashed field by field in a
// fixed order, floats by their bit patterns, so equal keys always hash alike.

#include <bit>
#include <cstdint>
#include <string_view>

namespace vorn {

class TextHasher {
public:
    void write(std::uint64_t value) noexcept
    {
        state_ = (state_ ^ value) * 0x9e3779b97f4a7c15ull;
        state_ ^= state_ >> 29;
    }
    void write_float(float value) noexcept { write(std::bit_cast<std::uint32_t>(value)); }
    void write_bytes(std::string_view bytes) noexcept
    {
        write(bytes.size());
        std::size_t i = 0;
        for (; i + 8 <= bytes.size(); i += 8) {
            std::uint64_t word = 0;
            for (std::size_t k = 0; k < 8; ++k) {
                word |= std::uint64_t(std::uint8_t(bytes[i + k])) << (8 * k);
            }
            write(word);
        }
        std::uint64_t tail = 0;
        for (std::size_t k = 0; i + k < bytes.size(); ++k) {
            tail |= std::uint64_t(std::uint8_t(bytes[i + k])) << (8 * k);
        }
        write(tail);
    }
    std::size_t finish() const noexcept { return static_cast<std::size_t>(state_ ^ (state_ >> 32)); }

private:
    std::uint64_t state_ = 0xcbf29ce484222325ull;
};

}  // namespace vorn
