#include "editor/accessible_text.h"

#include <vector>

#include "util/utf8.h"

namespace editor::accessible {

std::shared_ptr<vorn::A11yText const> page_text(blocks::Blocks const& blocks,
                                                std::shared_ptr<vorn::A11yText const> const& previous)
{
    std::vector<util::SharedString> paragraphs;
    paragraphs.reserve(blocks.size());
    for (blocks::Block const& block : blocks.blocks) {
        paragraphs.push_back(block.text);
    }
    if (previous && previous->same_as(paragraphs)) {
        return previous;
    }
    return std::make_shared<vorn::A11yText const>(vorn::A11yText::of_paragraphs(std::move(paragraphs), previous.get()));
}

std::size_t offset_of(blocks::Blocks const& blocks, vorn::A11yText const& text, document::Position position)
{
    document::Position const at = blocks.nearest_text_position(position);
    auto const index = blocks.holding(at);
    if (!index || *index >= text.paragraph_count()) {
        return index ? text.char_count() : 0;
    }
    blocks::Block const& block = blocks[*index];
    std::string_view const paragraph = block.text.view();
    std::size_t const byte = std::min(block.index_of(at).value_or(TextIndex(0)).value, paragraph.size());
    std::size_t chars = 0;
    for (std::size_t i = 0; i < byte; ++i) {
        chars += util::utf8::is_boundary(static_cast<unsigned char>(paragraph[i])) ? 1 : 0;
    }
    return text.paragraph_start(*index) + chars;
}

vorn::A11yTextSelection selection_of(blocks::Blocks const& blocks, vorn::A11yText const& text,
                                     document::Position anchor, document::Position head)
{
    return {offset_of(blocks, text, anchor), offset_of(blocks, text, head)};
}

}  // namespace editor::accessible
