// Preedit draws as an input method server sends them: a stretch to replace, the new bytes and a
// caret, all chosen by the server. Every draw leaves valid UTF-8 with the caret inside it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "util/utf8.h"
#include "vorn_linux/input_method/preedit_text.h"

namespace {

std::uint32_t read_u32(std::uint8_t const*& data, std::size_t& size)
{
    std::uint32_t value = 0;
    std::size_t const n = size < 4 ? size : 4;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    vorn_linux::PreeditText preedit;
    while (size > 0) {
        std::uint32_t const first = read_u32(data, size) % 64;
        std::uint32_t const length = read_u32(data, size);
        std::uint32_t const caret = read_u32(data, size);
        std::size_t const text_size = size == 0 ? 0 : data[0] % 32;
        if (size > 0) {
            ++data;
            --size;
        }
        std::size_t const n = text_size < size ? text_size : size;
        preedit.draw(first, length, std::string_view(reinterpret_cast<char const*>(data), n));
        preedit.set_caret(caret);
        data += n;
        size -= n;

        std::string const text = preedit.text();
        if (!util::utf8::is_valid(text)) {
            std::abort();
        }
        std::size_t units = 0;
        for (std::size_t i = 0; i < text.size(); i += util::utf8::decode_lossy(text, i).len) {
            units += util::utf8::decode_lossy(text, i).c > 0xFFFF ? 2 : 1;
        }
        auto const caret_range = preedit.caret_range();
        if (caret_range.start != caret_range.end || caret_range.end > units) {
            std::abort();
        }
    }
    return 0;
}
