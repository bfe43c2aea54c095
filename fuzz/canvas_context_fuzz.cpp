// Any text and limit through the cutting of the texts the companion is shown of a card: the
// result is valid UTF-8 and never longer than its limit (once the limit can hold the marker).
// The first two bytes are the limit, the rest the text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/require.h"
#include "util/utf8.h"
#include "workspace/canvas/writing.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace workspace::canvas;
    if (size < 2) {
        return 0;
    }
    std::size_t const limit = (std::size_t{data[0]} << 8 | data[1]) % 1300;
    std::string_view const text(reinterpret_cast<char const*>(data) + 2, size - 2);
    for (std::string_view marker : {writing::title_marker, writing::body_marker}) {
        auto const cut = writing::truncated(text, limit, marker);
        require(util::utf8::is_valid(cut));
        require(writing::characters(cut) <= std::max(limit, writing::characters(marker)));
    }
    api::canvas::Card card;
    card.title = std::string(text);
    card.body = std::string(text);
    auto const shown = writing::context_card(card, limit);
    require(util::utf8::is_valid(shown.title) && util::utf8::is_valid(shown.body));
    require(!shown.title.empty() && writing::characters(shown.title) <= writing::title_limit);
    require(writing::characters(shown.body) <= std::max(limit, writing::characters(writing::body_marker)));
    return 0;
}
