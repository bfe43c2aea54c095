#include "editor/accessible_text.h"

#include <algorithm>
#include <vector>

#include "editor/frame.h"
#include "util/utf8.h"

namespace editor::accessible {

namespace {

// The byte index of the character `chars` characters into a paragraph, its end past the last.
TextIndex byte_of(std::string_view paragraph, std::size_t chars)
{
    std::size_t byte = 0;
    for (std::size_t seen = 0; byte < paragraph.size(); ++byte) {
        if (util::utf8::is_boundary(static_cast<unsigned char>(paragraph[byte])) && seen++ == chars) {
            break;
        }
    }
    return TextIndex(byte);
}

class PageTextBounds final : public vorn::A11yTextBounds {
public:
    PageTextBounds(std::shared_ptr<DrawnFrame const> drawn, std::shared_ptr<vorn::A11yText const> text, double scale)
        : drawn_(std::move(drawn)), text_(std::move(text)), scale_(scale)
    {
    }

    std::optional<vorn::A11yRect> bounds(std::size_t start, std::size_t end) const override
    {
        std::size_t const count = text_->char_count();
        end = std::min(end, count);
        frame::Frame const* frame = drawn_->frame.get();
        if (start >= end || !frame) {
            return std::nullopt;
        }
        std::optional<vorn::A11yRect> drawn;
        for (std::size_t p = text_->paragraph_at(start); p < text_->paragraph_count() && text_->paragraph_start(p) < end; ++p) {
            frame::PlacedBlock const* block = frame->placed_block(p);
            std::size_t const from = std::max(start, text_->paragraph_start(p)) - text_->paragraph_start(p);
            std::size_t const to = std::min(end, text_->paragraph_end(p)) - text_->paragraph_start(p);
            if (!block || !block->layout || from >= to) {
                continue;
            }
            std::string_view const paragraph = text_->paragraph(p).view();
            for (auto const& box : block->layout->glyph_bounds(byte_of(paragraph, from), byte_of(paragraph, to))) {
                double const x0 = (block->text_origin.x.value + box.x) * scale_;
                double const y0 = (block->text_origin.y.value + box.y) * scale_;
                vorn::A11yRect const rect{x0, y0, x0 + box.width * scale_, y0 + box.height * scale_};
                drawn = drawn ? vorn::A11yRect{std::min(drawn->x0, rect.x0), std::min(drawn->y0, rect.y0),
                                               std::max(drawn->x1, rect.x1), std::max(drawn->y1, rect.y1)}
                              : rect;
            }
        }
        return drawn;
    }

private:
    std::shared_ptr<DrawnFrame const> drawn_;
    std::shared_ptr<vorn::A11yText const> text_;
    double scale_;
};

}  // namespace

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

std::shared_ptr<vorn::A11yTextBounds const> page_text_bounds(std::shared_ptr<DrawnFrame const> drawn,
                                                             std::shared_ptr<vorn::A11yText const> text, double scale)
{
    if (!drawn || !text) {
        return nullptr;
    }
    return std::make_shared<PageTextBounds const>(std::move(drawn), std::move(text), scale);
}

}  // namespace editor::accessible
