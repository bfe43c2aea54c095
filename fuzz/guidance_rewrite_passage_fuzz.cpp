// The Rewrite passage over any page: blocks of any kind, text and range (positions mostly at the
// edges of 32 bits) and any selection. The writer's selection comes back as it is; otherwise the
// passage lies inside one block with text, is not empty and spans at most 400 positions, and
// there is none only when no block has text.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz/input_reader.h"
#include "fuzz/require.h"
#include "util/utf8.h"
#include "companion/guidance/demonstration/recipes/passage.h"

namespace {

using api::vael::context::Block;

std::uint32_t position(fuzz::Reader& in)
{
    constexpr std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t const near = static_cast<std::uint32_t>(in.number());
    switch (in.number() % 4) {
    case 0:
        return near;
    case 1:
        return top - near;
    case 2:
        return top - 400 + near;
    default: {
        std::uint32_t raw = 0;
        for (int i = 0; i < 4; ++i) {
            raw = (raw << 8) | static_cast<std::uint32_t>(in.number());
        }
        return raw;
    }
    }
}

// White space as the page counts it, no-break spaces included.
bool has_text(Block const& block) { return !util::utf8::trim_white_space(block.text).empty(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace workspace::vael::guidance::demonstration::recipes::rewrite;
    fuzz::Reader in{std::string_view(reinterpret_cast<char const*>(data), size)};
    api::vael::context::Document page;
    page.selection_from = position(in);
    page.selection_to = in.number() % 2 ? page.selection_from : position(in);
    constexpr char const* kinds[] = {"paragraph", "heading", "list", "Paragraph"};
    while (!in.data.empty()) {
        Block block;
        block.kind = kinds[in.number() % 4];
        block.from = position(in);
        block.to = position(in);
        block.text = std::string(in.take(in.number() % 8));
        page.blocks.push_back(std::move(block));
    }
    auto const passage = choose_passage(page);
    if (page.selection_from != page.selection_to) {
        require(passage == Passage{page.selection_from, page.selection_to, true});
        return 0;
    }
    bool any = false;
    for (auto const& b : page.blocks) {
        any = any || (b.from < b.to && has_text(b));
    }
    require(passage.has_value() == any);
    if (!passage) {
        return 0;
    }
    require(!passage->kept && passage->from < passage->to && passage->to - passage->from <= 400);
    bool inside = false;
    for (auto const& b : page.blocks) {
        inside = inside || (b.from == passage->from && passage->to <= b.to && has_text(b));
    }
    require(inside);
    return 0;
}
