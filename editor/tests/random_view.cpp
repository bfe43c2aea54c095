// Random pages laid out and placed, checked against fresh builds.

#include "editor/tests/random_view.h"

#include <cmath>

#include <fmt/format.h>

#include "document/utf16.h"
#include "editor/blocks.h"
#include "editor/frame.h"
#include "editor/placement.h"
#include "util/utf8.h"

namespace editor::random_view {

namespace {

using document::Position;

// The blocks as they must be, whatever was kept from before.
std::string compare_with_fresh(blocks::Blocks const& kept, document::Node const& root)
{
    // An empty `Blocks` has nothing to reuse, so its update gives the reference that the kept
    // blocks must equal.
    blocks::Blocks fresh;
    fresh.update(root);
    // Compared first because the loop below uses one index for both lists.
    if (fresh.size() != kept.size()) {
        return fmt::format("{} blocks kept, {} built afresh", kept.size(), fresh.size());
    }
    if (fresh.trailing_space != kept.trailing_space) {
        return "the trailing space differs from a fresh build";
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        blocks::Block const& a = kept[i];
        blocks::Block const& b = fresh[i];
        // Only the fields named here are compared; a field added to `Block` goes unchecked until
        // it is listed too.
        if (a.text != b.text || a.runs != b.runs || a.start != b.start || !(a.kind == b.kind) ||
            a.marker != b.marker || a.containers != b.containers || a.words != b.words ||
            a.space_before != b.space_before) {
            return fmt::format("block {} differs from a fresh build", i);
        }
    }
    return {};
}

// Checks each block's place in the page, then converts each byte of its text to a position and
// back, and last asks for the block at each position of the page.
std::string check_positions(blocks::Blocks const& blocks, document::Document const& doc)
{
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        blocks::Block const& block = blocks[i];
        if (i > 0 && !(blocks[i - 1].start < block.start)) {
            return fmt::format("block {} does not start after the one before", i);
        }
        if (block.text_end() > doc.content_size()) {
            return fmt::format("block {} ends past the document", i);
        }
        // A scene break is skipped only after its order and end were checked; the conversions
        // below are for text.
        if (block.is_scene_break()) {
            continue;
        }
        // Positions count UTF-16 units, not bytes: "é😀" is six bytes long but spans three
        // positions.
        if (util::utf8::utf16_length(block.text.view()) != block.text_end() - block.start) {
            return fmt::format("block {}'s text is not one unit per position", i);
        }
        std::string_view const text = block.text.view();
        // Runs up to and including the size, since the end of the text is a place for a caret too.
        for (std::size_t byte = 0; byte <= text.size(); ++byte) {
            auto const position = block.position_at(TextIndex(byte));
            // A position must exist exactly where a character starts or the text ends. In "é"
            // bytes 0 and 2 convert, while byte 1, inside the character, must give nothing.
            if (util::utf8::is_char_boundary(text, byte) != position.has_value()) {
                return fmt::format("byte {} of block {} converts wrongly", byte, i);
            }
            if (position && block.index_of(*position) != TextIndex(byte)) {
                return fmt::format("position {} does not convert back to byte {}", *position, byte);
            }
        }
    }
    // A page made only of horizontal rules has no text position to find, so the nearest one is
    // judged only when some block has text.
    bool const any_text = std::ranges::any_of(blocks.blocks, [](blocks::Block const& b) { return !b.is_scene_break(); });
    // Goes one past the end of the content, so that a position outside the page is looked up as
    // well.
    for (Position p = 0; p <= doc.content_size() + 1; ++p) {
        // No block has to hold a position, but one that claims it must be a text block, with both
        // its start and its end counted as inside.
        if (auto const held = blocks.holding(p); held) {
            blocks::Block const& block = blocks[*held];
            if (block.is_scene_break() || p < block.start || p > block.text_end()) {
                return fmt::format("block {} does not hold position {}", *held, p);
            }
        }
        Position const nearest = blocks.nearest_text_position(p);
        if (any_text && !blocks.holding(nearest)) {
            return fmt::format("the nearest text position to {} is {}, in no block", p, nearest);
        }
    }
    return {};
}

document::Position any_position(document::Document const& doc, random_page::Source const& next)
{
    return next(static_cast<std::uint32_t>(doc.content_size() + 1));
}

// Puts the two ends in order; the range is empty when both draws agree.
document::Range any_range(document::Document const& doc, random_page::Source const& next)
{
    Position a = any_position(doc, next);
    Position b = any_position(doc, next);
    return {std::min(a, b), std::max(a, b)};
}

// Rejects infinities, NaN and a negative height. A negative width is let through.
bool finite(vorn::Bounds<vorn::Pixels> const& b)
{
    return std::isfinite(b.origin.x.value) && std::isfinite(b.origin.y.value) && std::isfinite(b.size.width.value) &&
           std::isfinite(b.size.height.value) && b.size.height.value >= 0.0f;
}

}  // namespace

std::string check(document::Document const& doc, blocks::Blocks& blocks, random_page::Source const& next,
                  typography::EditorFonts const& fonts, vorn::WindowTextSystem& text_system)
{
    blocks::Change const change = blocks.update(doc.root());
    // `first..old_end` counts in the old list and `first + new_count` in the new one, so only the
    // latter can be held against the present size. A change at 2 with 3 new blocks needs at least
    // 5 blocks.
    if (!(change.first <= change.old_end) || change.first + change.new_count > blocks.size()) {
        return fmt::format("the change {}..{} +{} does not fit {} blocks", change.first, change.old_end,
                           change.new_count, blocks.size());
    }
    // Agreement with a fresh build comes first, so a later failure is not merely stale blocks.
    if (auto broken = compare_with_fresh(blocks, doc.root()); !broken.empty()) {
        return broken;
    }
    if (auto broken = check_positions(blocks, doc); !broken.empty()) {
        return broken;
    }

    // A view, a look and whatever other features may lay over the text.
    appearance::Appearance look;
    look.font = static_cast<std::uint8_t>(next(5));
    look.text_size = static_cast<std::uint8_t>(next(7));
    look.text_align = static_cast<std::uint8_t>(next(4));
    look.text_width = static_cast<std::uint8_t>(next(4));
    // Widths run from 200 to 1599, heights from 100 to 999 and the rem from 8 to 31.
    float const width = 200.0f + static_cast<float>(next(1400));
    float const height = 100.0f + static_cast<float>(next(900));
    float const rem = 8.0f + static_cast<float>(next(24));
    theme::Palette const palette = next(2) == 0 ? theme::Palette::light() : theme::Palette::dark();
    // A fixed time instead of the clock, so a run depends only on its choices. It is far enough
    // from zero for the ages subtracted below, which stay under ten seconds.
    vorn::Instant const now = vorn::Instant{} + std::chrono::seconds(100);

    scan::Scan scan;
    // The ranges are drawn independently: they may overlap, be empty or come in any order.
    scan.ranges = {any_range(doc, next), any_range(doc, next)};
    scan.started = now - std::chrono::milliseconds(next(3000));
    if (next(2) == 0) {
        scan.resolved = now - std::chrono::milliseconds(next(300));
    }
    std::vector<fresh_ink::Batch> const ink{{{any_range(doc, next), any_range(doc, next)},
                                             now - std::chrono::milliseconds(next(10000))}};
    agent::draft::LiveDraft draft;
    agent::draft::DraftPart part;
    part.arrivals.text = next(2) == 0 ? "typed é😀\n\nnext paragraph\n\n" : "x";
    // The count is either the whole text or 3, which falls inside "typed" but exceeds the single
    // byte of "x".
    part.arrivals.times.push_back({now - std::chrono::milliseconds(next(400)), next(2) == 0 ? part.arrivals.text.size() : 3});
    auto const place = any_range(doc, next);
    part.from = place.from;
    part.to = place.to;
    part.kind = next(2) == 0 ? agent::draft::DraftPart::Kind::InText : agent::draft::DraftPart::Kind::BetweenBlocks;
    draft.parts.push_back(part);
    // The same part goes in twice, so two drafts compete for one place.
    draft.parts.push_back(part);
    proposal::Proposal proposal;
    proposal.text = next(3) == 0 ? "" : "pro\n\nposal é";
    // These numbers are not tied to the text: the first range may be reversed or run past the end,
    // and the text itself may be empty.
    proposal.ranges = {{next(20), next(20)}, {1, 2}};
    proposal.kind = static_cast<std::uint8_t>(next(3));
    auto const target = any_range(doc, next);
    proposal.from = target.from;
    proposal.to = target.to;
    proposal.acceptable = next(2) == 0;
    proposal.fresh_ink = next(2) == 0;

    placement::Overlays overlays;
    overlays.anchor = any_position(doc, next);
    overlays.head = next(2) == 0 ? overlays.anchor : any_position(doc, next);
    overlays.marked = any_range(doc, next);
    // The overlays point at locals of this function, so `scan`, `draft` and `proposal` have to
    // outlive each use of `page`. A null draft or proposal means there is none.
    overlays.scan = &scan;
    overlays.ink = ink;
    overlays.draft = next(2) == 0 ? &draft : nullptr;
    overlays.proposal = next(2) == 0 ? &proposal : nullptr;
    placement::Page const page{blocks, look, fonts, palette, rem, 1.0f + static_cast<float>(next(2)), 0.0f, now,
                               next(2) == 0, overlays, text_system, nullptr};

    frame::Column const column = frame::Column::create(look, rem, {vorn::px(width), vorn::px(height)}, 0.0f, width);
    // The block index can be up to one more than the block count, so `settle_scroll` also gets
    // anchors past the last block and has to bring them back.
    frame::ScrollAnchor anchor{next(static_cast<std::uint32_t>(blocks.size() + 2)), static_cast<float>(next(5000))};
    anchor = placement::settle_scroll(page, column, anchor, height);
    // With no blocks at all there is no valid index to settle on, so an empty list is exempt.
    if (!blocks.empty() && (anchor.block >= blocks.size() || anchor.offset < 0.0f)) {
        return fmt::format("settled to block {} at {}", anchor.block, anchor.offset);
    }
    frame::Frame frame{placement::place(page, column, anchor, 0.0f, height),
                       {{vorn::px(0), vorn::px(0)}, {vorn::px(width), vorn::px(height)}}, column};
    for (std::size_t i = 0; i < frame.placed.size(); ++i) {
        frame::PlacedBlock const& placed = frame.placed[i];
        // Each index must be exactly one more than the one before, which rules out gaps, repeats
        // and a wrong order at once.
        if (placed.index >= blocks.size() || (i > 0 && placed.index != frame.placed[i - 1].index + 1)) {
            return fmt::format("placed block {} is out of order", placed.index);
        }
        if (!finite(placed.bounds)) {
            return fmt::format("placed block {} has bounds that are not finite", placed.index);
        }
        if (!placed.kind.is(blocks::BlockKind::Type::SceneBreak) && !placed.layout) {
            return fmt::format("block {} could not be shaped", placed.index);
        }
    }

    // Every position of a block in view gives a caret, and a point on that caret leads back to a
    // position on the same row of the same block.
    for (frame::PlacedBlock const& placed : frame.placed) {
        // Blocks without a layout, and those that lie outside the view or only touch its edge, are
        // not asked for carets.
        if (!placed.layout || placed.bounds.bottom() <= frame.bounds.top() || placed.bounds.top() >= frame.bounds.bottom()) {
            continue;
        }
        blocks::Block const& block = blocks[placed.index];
        for (Position p = block.start; p <= block.text_end(); ++p) {
            // 😀 takes two positions and no character starts at the one between them, so positions
            // that convert to no byte are passed over.
            if (!block.index_of(p)) {
                continue;
            }
            auto const caret = frame.caret_bounds(blocks, p);
            if (!caret || !finite(*caret)) {
                return fmt::format("no caret for position {} of block {}", p, placed.index);
            }
            auto const row = placement::row_at(page, p, frame.placed, column);
            // The row and the caret are found by separate calls, and their tops must agree to
            // within a hundredth of a pixel.
            if (!row || !row->found || std::fabs(row->top - caret->top().value) > 0.01f) {
                return fmt::format("the row of position {} is not where its caret is", p);
            }
            // Aims one pixel right of the caret's left edge and at half its height, away from the
            // border with the rows above and below.
            float const x = caret->origin.x.value + 1.0f;
            float const y = caret->origin.y.value + caret->size.height.value / 2.0f;
            auto const back = frame.position_for_point(blocks, x, y);
            auto const back_caret = back ? frame.caret_bounds(blocks, *back) : std::nullopt;
            // The point need not lead back to `p` itself, only to the same block and row.
            // `holding` returns an optional, and an empty one compares unequal to the index, so a
            // position in no block fails as well.
            if (!back || blocks.holding(*back) != placed.index || !back_caret ||
                std::fabs(back_caret->top().value - caret->top().value) > 0.01f) {
                return fmt::format("the caret of position {} leads to {}", p, back ? std::to_string(*back) : "nothing");
            }
        }
    }
    return {};
}

}  // namespace editor::random_view
