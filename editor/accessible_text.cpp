// The page as assistive technology reads it: its paragraphs, selection and character bounds.

#include "editor/accessible_text.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "document/inline.h"
#include "editor/frame.h"
#include "util/utf8.h"

namespace editor::accessible {

namespace {

// The byte index of the character `chars` characters into a paragraph, its end past the last.
TextIndex byte_of(std::string_view paragraph, std::size_t chars)
{
    std::size_t byte = 0;
    // Only bytes that start a character are counted, as the test short-circuits on the others. In
    // "aéb", 2 characters lead to byte 3, past both bytes of "é".
    for (std::size_t seen = 0; byte < paragraph.size(); ++byte) {
        if (util::utf8::is_boundary(static_cast<unsigned char>(paragraph[byte])) && seen++ == chars) {
            break;
        }
    }
    return TextIndex(byte);
}

// The characters of a paragraph's first `bytes` bytes.
std::size_t chars_in(std::string_view paragraph, std::size_t bytes)
{
    std::size_t chars = 0;
    // A cut inside a character counts that character as well, since its first byte has been seen.
    for (std::size_t i = 0; i < std::min(bytes, paragraph.size()); ++i) {
        chars += util::utf8::is_boundary(static_cast<unsigned char>(paragraph[i])) ? 1 : 0;
    }
    return chars;
}

// What assistive technology is told a run of text is drawn with: bold and italic as a text's weight
// and style, a heading as its paragraph's style.
std::vector<std::pair<std::string, std::string>> attributes_of(document::MarkSet const* marks, std::uint8_t heading)
{
    std::vector<std::pair<std::string, std::string>> attributes;
    // The marks may be null, for text that has only its paragraph's style, such as the line feed
    // after a heading.
    if (marks && marks->find(document::MarkKind::Bold)) {
        attributes.emplace_back("weight", "700");
    }
    if (marks && marks->find(document::MarkKind::Italic)) {
        attributes.emplace_back("style", "italic");
    }
    if (heading > 0) {
        attributes.emplace_back("paragraph-style", fmt::format("Heading {}", heading));
    }
    return attributes;
}

// Answers questions about places and styles in character offsets over the whole text. Paragraph p
// of the text, block p of the page and the placed block with index p are taken to be the same one,
// which is what ties the text to the frame. Each query reads the frame afresh through the shared
// holder, so answers follow scrolling without a new layout object.
class PageTextLayout final : public vorn::A11yTextLayout {
public:
    PageTextLayout(std::shared_ptr<DrawnFrame const> drawn, std::shared_ptr<vorn::A11yText const> text,
                   document::Node page, double scale)
        : drawn_(std::move(drawn)), text_(std::move(text)), page_(std::move(page)), scale_(scale)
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
        // The walk covers each paragraph the range touches. Those with no placed layout are
        // skipped, so the result bounds just the part that the frame holds, and is absent when it
        // holds none of it.
        for (std::size_t p = text_->paragraph_at(start); p < text_->paragraph_count() && text_->paragraph_start(p) < end; ++p) {
            frame::PlacedBlock const* block = frame->placed_block(p);
            std::size_t const from = std::max(start, text_->paragraph_start(p)) - text_->paragraph_start(p);
            std::size_t const to = std::min(end, text_->paragraph_end(p)) - text_->paragraph_start(p);
            // A range that covers only the line feed after a paragraph leaves from equal to to,
            // and has no box.
            if (!block || !block->layout || from >= to) {
                continue;
            }
            std::string_view const paragraph = text_->paragraph(p).view();
            for (auto const& box : block->layout->glyph_bounds(byte_of(paragraph, from), byte_of(paragraph, to))) {
                // Glyph boxes are relative to the block's text origin and unscaled. With the
                // origin at 30, a box at 10 that is 5 wide and a scale of 2, the rectangle runs
                // from 80 to 90.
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

    std::optional<vorn::A11yTextRange> line_at(std::size_t offset) const override
    {
        std::size_t const p = text_->paragraph_at(offset);
        frame::PlacedBlock const* block = placed(p);
        if (!block) {
            return std::nullopt;
        }
        std::size_t const start = text_->paragraph_start(p);
        // An offset on the paragraph's line feed is clamped to its end, so it is answered with the
        // row that holds that end.
        std::size_t const local = std::min(offset, text_->paragraph_end(p)) - start;
        std::string_view const paragraph = text_->paragraph(p).view();
        layout::BlockLayout const& layout = *block->layout;
        // Rows are indexed by layout text, whose indices can differ from the paragraph's, so the
        // offset is converted on the way in and the row's ends on the way out. Taking a row
        // without a check relies on placed having refused a layout with none.
        layout::Row const& row = layout.rows[layout.row_of(layout.to_layout(byte_of(paragraph, local)))];
        return vorn::A11yTextRange{start + chars_in(paragraph, layout.to_text(row.start).value),
                                   start + chars_in(paragraph, layout.to_text(row.end).value)};
    }

    std::optional<std::size_t> offset_at(double x, double y) const override
    {
        frame::Frame const* frame = drawn_->frame.get();
        if (!frame) {
            return std::nullopt;
        }
        float const px = static_cast<float>(x / scale_);
        float const py = static_cast<float>(y / scale_);
        for (frame::PlacedBlock const& block : frame->placed) {
            vorn::Bounds<vorn::Pixels> const& box = block.bounds;
            // The frame is replaced independently of the text, so a block's index is checked
            // against the paragraphs this text has before it is used.
            if (!block.layout || block.index >= text_->paragraph_count() || px < box.origin.x.value ||
                px >= (box.origin.x + box.size.width).value) {
                continue;
            }
            layout::BlockLayout const& layout = *block.layout;
            float const row_y = py - block.text_origin.y.value;
            for (std::size_t r = 0; r < layout.rows.size(); ++r) {
                // The half-open test gives a point on the border of two rows to the lower one.
                if (row_y >= layout.rows[r].y && row_y < layout.rows[r].y + layout.line_height) {
                    float const x_in = px - block.text_origin.x.value;
                    auto const index = layout.index_in_row(r, x_in);
                    if (!index) {
                        return std::nullopt;
                    }
                    // The caret place nearest the point may be the edge after the character under
                    // it: the character is the one whose box holds the point.
                    std::string_view const paragraph = text_->paragraph(block.index).view();
                    std::size_t byte = index->value;
                    // For a character drawn from 10 to 20 and a point at 17, the nearest edge is
                    // 20, so the index steps back to the character itself. At the start of a row
                    // it stays put, or the answer would move to the row above.
                    if (byte > layout.to_text(layout.rows[r].start).value && layout.glyph_edge(*index).x > x_in) {
                        do {
                            // Steps over the trailing bytes of a longer character until its first
                            // byte is reached.
                            --byte;
                        } while (byte > 0 && !util::utf8::is_boundary(static_cast<unsigned char>(paragraph[byte])));
                    }
                    return text_->paragraph_start(block.index) + chars_in(paragraph, byte);
                }
            }
        }
        return std::nullopt;
    }

    vorn::A11yTextRun run_at(std::size_t offset) const override
    {
        std::size_t const count = text_->char_count();
        std::vector<blocks::Block> const& blocks = page_blocks();
        // Blocks are looked up by paragraph number below, so when the counts differ the whole text
        // is reported as one run without attributes.
        if (text_->paragraph_count() == 0 || blocks.size() != text_->paragraph_count()) {
            return {{0, count}, {}};
        }
        std::size_t const p = text_->paragraph_at(offset);
        std::size_t const start = text_->paragraph_start(p);
        std::size_t const end = text_->paragraph_end(p);
        blocks::Block const& block = blocks[p];
        std::uint8_t const heading = block.kind.is(blocks::BlockKind::Type::Heading) ? block.kind.level : 0;
        // The line feed that ends a paragraph is a run of its own, with the paragraph's style.
        if (offset >= end) {
            // When end is already the text's last offset, no line feed follows and the clamp makes
            // this run empty.
            return {{end, std::min(end + 1, count)}, attributes_of(nullptr, heading)};
        }
        std::string_view const paragraph = text_->paragraph(p).view();
        document::InlineText const inline_text = document::InlineText::of(block.node);
        std::size_t const byte = byte_of(paragraph, offset - start).value;
        // Neighbouring runs drawn alike (a link beside plain text) are one run to a reader.
        std::size_t group_start = 0;
        std::size_t at = 0;
        std::vector<std::pair<std::string, std::string>> attributes;
        bool found = false;
        // Here at is the byte where the runs seen so far end, and group_start is where the current
        // stretch of equal attributes began. For plain "ab", bold "cd", bold "ef" and plain "g",
        // byte 3 is found in "cd", the stretch grows over "ef", and the change at "g" stops it
        // with bytes 2 to 6.
        for (document::InlineRun const& run : inline_text.runs) {
            auto run_attributes = attributes_of(&run.marks, heading);
            if (at == 0 || run_attributes != attributes) {
                if (found) {
                    break;
                }
                group_start = at;
                attributes = std::move(run_attributes);
            }
            at += run.len;
            found = found || byte < at;
        }
        // No run reached the byte, as in a block without inline runs, so the paragraph is reported
        // whole with only its heading style.
        if (!found) {
            return {{start, end}, attributes_of(nullptr, heading)};
        }
        return {{start + chars_in(paragraph, group_start), start + chars_in(paragraph, at)}, std::move(attributes)};
    }

private:
    // The page's blocks without their text, walked when a client first asks for a run's
    // attributes: an edit then costs a handle on the page, not one on each of its blocks. Only
    // the main thread reads a node's layout.
    std::vector<blocks::Block> const& page_blocks() const
    {
        // The page is fixed for the life of this object, so the list is built once and does not go
        // stale.
        if (!blocks_) {
            blocks::Walk walk;
            walk.children(page_, 0);
            blocks_ = walk.take_blocks();
        }
        return *blocks_;
    }

    // Null unless the paragraph is in the current frame with a layout of at least one row, which
    // line_at needs before it picks a row.
    frame::PlacedBlock const* placed(std::size_t paragraph) const
    {
        frame::Frame const* frame = drawn_->frame.get();
        frame::PlacedBlock const* block = frame ? frame->placed_block(paragraph) : nullptr;
        return block && block->layout && !block->layout->rows.empty() ? block : nullptr;
    }

    std::shared_ptr<DrawnFrame const> drawn_;
    std::shared_ptr<vorn::A11yText const> text_;
    document::Node page_;
    // Mutable because run_at is const and fills it on first use.
    mutable std::optional<std::vector<blocks::Block>> blocks_;
    double scale_;
};

}  // namespace

std::shared_ptr<vorn::A11yText const> page_text(blocks::Blocks const& blocks,
                                                std::shared_ptr<vorn::A11yText const> const& previous)
{
    // The lambda names its reference return type so that each paragraph's shared string is handed
    // over without a copy. The previous text may be null here, on the first read.
    vorn::A11yText text = vorn::A11yText::of_paragraphs(
        blocks.size(), [&](std::size_t i) -> util::SharedString const& { return blocks.blocks[i].text; }, previous.get());
    if (previous && text.shares_all(*previous)) {
        return previous;
    }
    return std::make_shared<vorn::A11yText const>(std::move(text));
}

// The previous text must not be null. The tail is counted from the end, so it still fits after the
// list has grown: when block 3 of 10 is split in two, head 3 and tail 6 leave blocks 3 and 4 of
// the new 11 to read.
std::shared_ptr<vorn::A11yText const> page_text(blocks::Blocks const& blocks,
                                                std::shared_ptr<vorn::A11yText const> const& previous,
                                                std::size_t kept_head, std::size_t kept_tail)
{
    vorn::A11yText text = vorn::A11yText::of_paragraphs(
        blocks.size(), [&](std::size_t i) -> util::SharedString const& { return blocks.blocks[i].text; }, *previous,
        kept_head, kept_tail);
    if (text.shares_all(*previous)) {
        return previous;
    }
    return std::make_shared<vorn::A11yText const>(std::move(text));
}

std::size_t offset_of(blocks::Blocks const& blocks, vorn::A11yText const& text, document::Position position)
{
    document::Position const at = blocks.nearest_text_position(position);
    auto const index = blocks.holding(at);
    // With no block to hold the position the offset is 0, and a block beyond the text's paragraphs
    // gives the text's end.
    if (!index || *index >= text.paragraph_count()) {
        return index ? text.char_count() : 0;
    }
    blocks::Block const& block = blocks[*index];
    std::string_view const paragraph = block.text.view();
    // A position without an index in its block counts as the block's start, and the clamp keeps
    // the loop below inside the paragraph.
    std::size_t const byte = std::min(block.index_of(at).value_or(TextIndex(0)).value, paragraph.size());
    std::size_t chars = 0;
    for (std::size_t i = 0; i < byte; ++i) {
        chars += util::utf8::is_boundary(static_cast<unsigned char>(paragraph[i])) ? 1 : 0;
    }
    // The paragraph's start comes from the text and the characters from the blocks, so both must
    // describe the same page for the sum to be right.
    return text.paragraph_start(*index) + chars;
}

vorn::A11yTextSelection selection_of(blocks::Blocks const& blocks, vorn::A11yText const& text,
                                     document::Position anchor, document::Position head)
{
    // The ends are not sorted, so a backward selection keeps its anchor after its head.
    return {offset_of(blocks, text, anchor), offset_of(blocks, text, head)};
}

std::shared_ptr<vorn::A11yTextLayout const> page_text_layout(std::shared_ptr<DrawnFrame const> drawn,
                                                             std::shared_ptr<vorn::A11yText const> text,
                                                             document::Node page, double scale)
{
    // The layout reads both pointers without checking them, so it is not made unless both are
    // present. The frame inside the holder may still be empty.
    if (!drawn || !text) {
        return nullptr;
    }
    return std::make_shared<PageTextLayout const>(std::move(drawn), std::move(text), std::move(page), scale);
}

}  // namespace editor::accessible
