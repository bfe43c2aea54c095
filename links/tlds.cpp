// Decoding the prefix-stack list of top-level domains.

#include "links/tlds.h"

#include "util/utf8.h"

namespace links::tlds {

std::vector<std::u32string> decode(std::string_view encoded)
{
    std::vector<std::u32string> names;
    std::u32string stack;
    std::size_t at = 0;
    while (at < encoded.size()) {
        if (encoded[at] >= '0' && encoded[at] <= '9') {
            std::size_t count = 0;
            while (at < encoded.size() && encoded[at] >= '0' && encoded[at] <= '9') {
                // Saturates instead of wrapping: any count beyond the stack's size empties it.
                count = count > 1'000'000 ? count : count * 10 + static_cast<std::size_t>(encoded[at] - '0');
                ++at;
            }
            names.push_back(stack);
            stack.resize(count >= stack.size() ? 0 : stack.size() - count);
            continue;
        }
        auto const [character, length] = util::utf8::decode_lossy(encoded, at);
        stack.push_back(character);
        at += length;
    }
    return names;
}

}  // namespace links::tlds
