/*
 * Turns bytes into padded Base64 text and back, by way of a 24-bit group that holds three bytes or
 * four characters. Encoding looks digits up in a table and decoding reverses it by character
 * ranges, so the two must agree on the order. Encoding accepts any bytes, while decoding stops
 * with an error at the first fault. Empty input gives empty output both ways.
 */
#include "collab/base64.h"

#include <fmt/format.h>

namespace collab {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for anything outside the alphabet, "=" included, so padding anywhere but the end fails
// as an invalid character: "TQ==TQ==" is refused at 2.
int value_of(char c)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

}  // namespace

std::string base64_encode(std::span<std::uint8_t const> bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t const n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += alphabet[n & 63];
    }
    // A single byte fills two digits, the second with four zero bits at its end: 0x4D becomes
    // "TQ==". With no bytes left over, nothing is added.
    if (bytes.size() - i == 1) {
        std::uint32_t const n = std::uint32_t{bytes[i]} << 16;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += "==";
    } else if (bytes.size() - i == 2) {
        std::uint32_t const n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

util::Result<std::vector<std::uint8_t>> base64_decode(std::string_view text)
{
    if (text.size() % 4 != 0) {
        return util::fail(fmt::format("a length of {} characters is not a multiple of four", text.size()));
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    }
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool const last = i + 4 == text.size();
        std::uint32_t n = 0;
        std::size_t const used = last ? 4 - padding : 4;
        for (std::size_t k = 0; k < 4; ++k) {
            char const c = text[i + k];
            if (k >= used) {
                if (c != '=') {
                    return util::fail(fmt::format("invalid character at {}", i + k));
                }
                // Padding shifts in zeros, so the bytes sit at the same places in every group.
                n <<= 6;
                continue;
            }
            int const v = value_of(c);
            if (v < 0) {
                return util::fail(fmt::format("invalid character at {}", i + k));
            }
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        // Without this check several texts would decode to the same bytes: "TR==" would give 0x4D
        // just as "TQ==" does, but its R leaves bit 12 set.
        if ((padding == 1 && last && (n & 0xFF) != 0) || (padding == 2 && last && (n & 0xFFFF) != 0)) {
            return util::fail("the last character has bits set past the data");
        }
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (used > 2) {
            out.push_back(static_cast<std::uint8_t>(n >> 8));
        }
        if (used > 3) {
            out.push_back(static_cast<std::uint8_t>(n));
        }
    }
    return out;
}

}  // namespace collab
