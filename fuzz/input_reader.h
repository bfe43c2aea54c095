#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

// The fuzzer's bytes taken from the front: a piece of text, or one byte as a small number (0 once
// the bytes run out, so every input makes a whole run).
struct Reader {
    std::string_view data;
    std::string_view take(std::size_t n)
    {
        n = std::min(n, data.size());
        std::string_view out = data.substr(0, n);
        data.remove_prefix(n);
        return out;
    }
    std::size_t number() { return data.empty() ? 0 : static_cast<std::uint8_t>(take(1)[0]); }
};

}  // namespace fuzz
