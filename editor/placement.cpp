// Putting the flattened blocks down the column: their styles, runs and tints.

#include "editor/placement.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "editor/layout_cache.h"
#include "editor/proposal_drawing.h"
#include "editor/text_runs.h"
#include "editor/tinting.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/geometry/units.h"

namespace editor::placement {

namespace {

using blocks::Block;
using blocks::BlockKind;
using frame::Column;
using frame::PlacedBlock;

constexpr std::string_view log_target = "editor::placement";

// Why runs cannot be shaped over a text: the text system needs them to cover it exactly and to
// end between characters.
std::optional<std::string> runs_unfit(std::string_view text, std::span<vorn::TextRun const> runs)
{
    // `covered` is checked after each run, so a run that ends inside a multi-byte character is
    // refused even if the total fits: a one-byte run over a two-byte "é" fails here. An empty text
    // with no runs passes.
    std::size_t covered = 0;
    for (vorn::TextRun const& run : runs) {
        covered += run.len;
        if (covered > text.size() || !util::utf8::is_char_boundary(text, covered)) {
            return fmt::format("a run ends at byte {}, inside the text's {} bytes or past them", covered, text.size());
        }
    }
    if (covered != text.size()) {
        return fmt::format("the runs cover {} of the text's {} bytes", covered, text.size());
    }
    return std::nullopt;
}

// The font of the run that covers a line's start: the first run reaching it.
vorn::Font line_font(std::span<vorn::TextRun const> runs, std::size_t line_start, vorn::Font const& fallback)
{
    // A line that starts exactly where a run ends takes that run's font: with runs of 5 and 3
    // bytes, a line at byte 5 gets the first one. The fallback serves when the runs end before the
    // line.
    std::size_t end = 0;
    for (vorn::TextRun const& run : runs) {
        end += run.len;
        if (end >= line_start) {
            return run.font;
        }
    }
    return fallback;
}

// The codes come from `align_of`: 0 left, 1 centre, 2 right. A row 50 wide in a width of 200
// starts at 0, 75 or 150.
float row_x(std::uint8_t align, float wrap_width, float width)
{
    switch (align) {
    case 0: return 0.0f;
    case 1: return (wrap_width - width) * 0.5f;
    default: return wrap_width - width;
    }
}

// Block kinds other than paragraphs and headings are set left, whatever their `align` holds.
std::uint8_t align_of(BlockKind kind)
{
    if (!kind.is(BlockKind::Type::Paragraph) && !kind.is(BlockKind::Type::Heading)) {
        return 0;
    }
    switch (kind.align) {
    case document::TextAlign::Center: return 1;
    case document::TextAlign::Right: return 2;
    // Justified text is laid out flush left.
    case document::TextAlign::Left:
    case document::TextAlign::Justify: return 0;
    }
    return 0;
}

// Snaps in device pixels and scales back, so `scale_factor` must not be zero. Rows are stacked by
// repeatedly adding the result, and a fraction left here would add up down the block.
float snapped(float length, float scale_factor) { return vorn::snap_to_device(length * scale_factor) / scale_factor; }

// Scan tints first, in scan order, then the fresh ink by where it starts: the first tint that
// covers a stretch colours it, so the scan shows over ink that has not dried.
std::vector<typography::TintedRange> block_tints(Page const& page, Block const& block)
{
    std::vector<typography::TintedRange> tints;
    // Reduced motion drops the scan tints here, while the ink tints are asked for with the flag
    // and decide for themselves.
    if (page.overlays.scan && !page.reduced_motion) {
        tints = scan::scan_tints(*page.overlays.scan, block, page.now, page.palette);
    }
    auto ink = fresh_ink::fresh_ink_tints(page.overlays.ink, block, page.now, page.palette.ink, page.reduced_motion);
    std::ranges::stable_sort(ink, {}, [](typography::TintedRange const& t) { return t.range.start; });
    tints.insert(tints.end(), ink.begin(), ink.end());
    return tints;
}

// Gives nothing unless the marked range lies wholly inside this block's text and both ends have a
// byte index; a range running across blocks is not shown in part.
std::optional<TextRange> marked_bytes(Page const& page, Block const& block)
{
    auto const& marked = page.overlays.marked;
    if (!marked || block.is_scene_break() || marked->from < block.start || marked->to > block.text_end() ||
        marked->to < marked->from) {
        return std::nullopt;
    }
    auto const start = block.index_of(marked->from);
    auto const end = block.index_of(marked->to);
    if (!start || !end) {
        return std::nullopt;
    }
    return TextRange{*start, *end};
}

// Whether from..to lies in the block's text, as bytes.
std::optional<std::pair<TextIndex, TextIndex>> bytes_within(Block const& block, document::Position from,
                                                            document::Position to)
{
    // An empty range passes, which is how an insertion point is expressed, and `text_end()` itself
    // is allowed, so text can be inserted after the last character.
    if (block.is_scene_break() || to < from || from < block.start || to > block.text_end()) {
        return std::nullopt;
    }
    auto const a = block.index_of(from);
    auto const b = block.index_of(to);
    if (!a || !b) {
        return std::nullopt;
    }
    return std::pair{*a, *b};
}

// The runs of bytes `start` up to `end` of a text with `runs`.
std::vector<vorn::TextRun> slice_runs(std::span<vorn::TextRun const> runs, std::size_t start, std::size_t end)
{
    // Cuts twice with nothing put in: first the bytes before `start`, then all from `end - start`
    // on. For bytes 3 to 7 of 10, the first cut leaves 7 and the second keeps 4. The second count
    // is half the largest size, so adding an offset to it does not overflow.
    auto const tail = proposal::drawing::splice_runs(runs, 0, start, {});
    return proposal::drawing::splice_runs(tail, end - start, static_cast<std::size_t>(-1) / 2, {});
}

// A paragraph drawn below the block, before it is shaped.
struct Below {
    util::SharedString text;
    std::vector<vorn::TextRun> runs;
    // Decides in `set_below` whether the shaped paragraph goes to the draft's drawing or to the
    // proposal's.
    bool from_draft = true;
};

// The block's text as it is shown: its own runs, and at most one stretch replaced by other text.
struct Composed {
    util::SharedString text;
    std::vector<vorn::TextRun> runs;
    // `splice_at` and `removed` count bytes of the block's own text, `inserted` bytes of the new
    // text. `shape_block` copies the three into the layout, which needs them to turn text indexes
    // into layout indexes.
    std::size_t splice_at = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;
    bool spliced = false;

    // Text and runs change together, because `Setting::shape` refuses runs that do not cover the
    // text exactly. `at + cut` must not pass the text's end. Cutting 3 bytes at 2 from "abcdef"
    // and putting in "XY" shows "abXYf". `own` views the old text, so the new string is finished
    // before `text` is replaced.
    void splice(std::size_t at, std::size_t cut, std::string_view with, std::span<vorn::TextRun const> with_runs)
    {
        std::string_view const own = text.view();
        std::string shown;
        shown.reserve(own.size() - cut + with.size());
        shown.append(own.substr(0, at)).append(with).append(own.substr(at + cut));
        runs = proposal::drawing::splice_runs(runs, at, cut, with_runs);
        text = util::SharedString(shown);
        splice_at = at;
        removed = cut;
        inserted = with.size();
        spliced = true;
    }
};

// Where a draft part's typing head is drawn, decided once the block is shaped.
struct HeadSource {
    // `Splice` puts the head at the end of the spliced stretch, `Below` at the end of the
    // paragraph numbered `below`, and `Place` at the spot where a first paragraph below would
    // start.
    enum class At : std::uint8_t { Splice, Below, Place } at = At::Place;
    std::size_t below = 0;
    std::uint32_t paragraph = 0;
    // 1 while the part still has text to type out of what has arrived, otherwise 0; `set_below`
    // ranks heads by this first.
    std::uint8_t status = 0;
};

// The draft's parts drawn by this block: an in-text part in its range spliced into the text
// (further paragraphs below), a part between blocks as paragraphs below the block before its
// place. A second in-text part in the same block cannot share the one splice, so its text goes
// below as paragraphs too.
std::vector<HeadSource> compose_draft(Page const& page, std::size_t index, typography::BlockStyle const& plain,
                                      Composed& composed, std::vector<Below>& below)
{
    using agent::draft::DraftPart;
    std::vector<HeadSource> heads;
    auto const* draft = page.overlays.draft;
    if (!draft) {
        return heads;
    }
    Block const& block = page.blocks[index];
    vorn::Hsla const ink = page.palette.ink;
    for (DraftPart const& part : draft->parts) {
        std::optional<std::pair<TextIndex, TextIndex>> in_text;
        if (part.kind == DraftPart::Kind::InText) {
            in_text = bytes_within(block, part.from, part.to);
            if (!in_text) {
                continue;
            }
        } else {
            // The search needs the blocks in ascending order of `start` and picks the last one
            // starting at or before the part's place. With starts 0, 10 and 25, a part at 10
            // belongs to block 1 and a part at 9 to block 0. A place before the first block falls
            // to block 0.
            auto const holder = std::ranges::upper_bound(page.blocks.blocks, part.from, {}, &Block::start);
            std::size_t const before = holder == page.blocks.blocks.begin()
                                           ? 0
                                           : static_cast<std::size_t>(holder - page.blocks.blocks.begin()) - 1;
            if (before != index) {
                continue;
            }
        }
        std::string_view const text = part.arrivals.text;
        std::size_t const typed = part.typed(page.now, page.reduced_motion);
        HeadSource head;
        head.paragraph = part.paragraph;
        head.status = typed < part.arrivals.held_back(text.size()) ? 1 : 0;
        // Only the bytes typed so far are split, so the drawing grows from frame to frame.
        // `front()` below relies on getting at least one paragraph even when nothing has been
        // typed.
        auto const paragraphs = agent::draft::drawing::paragraphs(text.substr(0, typed));
        std::size_t first_below = 0;
        // The first in-text part takes the splice and its first paragraph goes into the line;
        // `first_below` then keeps that paragraph from being drawn a second time.
        if (in_text && !composed.spliced) {
            auto const [from, to] = *in_text;
            // The spliced text takes the look of the run at its place, and the plain paragraph
            // style when there is no run there.
            auto const base = proposal::drawing::run_at(composed.runs, from.value)
                                  .value_or(proposal::drawing::plain_run(plain));
            auto const& first = paragraphs.front();
            auto const run = agent::draft::drawing::in_ink(first.start, first.end, base, ink);
            std::span<vorn::TextRun const> const runs = run ? std::span(&*run, 1) : std::span<vorn::TextRun const>();
            composed.splice(from.value, to.value - from.value, text.substr(first.start, first.end - first.start), runs);
            head.at = HeadSource::At::Splice;
            first_below = 1;
        }
        vorn::TextRun const below_base = proposal::drawing::plain_run(plain);
        for (std::size_t p = first_below; p < paragraphs.size(); ++p) {
            auto const run = agent::draft::drawing::in_ink(paragraphs[p].start, paragraphs[p].end, below_base, ink);
            // A paragraph without a run is left out, and the head stays where the previous one put
            // it.
            if (!run) {
                continue;
            }
            below.push_back({util::SharedString(text.substr(paragraphs[p].start, paragraphs[p].end - paragraphs[p].start)),
                             {*run}, true});
            // Set again for each paragraph drawn, so the head ends up on the last one.
            head.at = HeadSource::At::Below;
            head.below = below.size() - 1;
        }
        // A part with nothing typed yet still adds its head, so the place is marked before the
        // text comes.
        heads.push_back(head);
    }
    return heads;
}

// An inline proposal in this block: inserted or replacing text spliced into it, or paragraphs
// below the block that holds its place.
void compose_proposal(Page const& page, std::size_t index, typography::BlockStyle const& plain, Composed& composed,
                      std::vector<Below>& below, std::optional<frame::ProposalDrawing>& drawing)
{
    auto const* proposal = page.overlays.proposal;
    if (!proposal || proposal->text.empty()) {
        return;
    }
    Block const& block = page.blocks[index];
    std::string_view const text = proposal->text;
    if (proposal->kind == proposal::Proposal::Paragraphs) {
        // `holding` may give no index, which also compares unequal, so such a proposal is not
        // drawn by this block.
        if (page.blocks.holding(proposal->from) != index) {
            return;
        }
        auto const runs =
            proposal::drawing::runs(*proposal, proposal::drawing::plain_run(plain), page.palette.link, page.palette.ink);
        // Just the emphasis is set here; `set_below` fills in the paragraphs once they are shaped.
        drawing.emplace();
        drawing->emphasized = proposal->emphasized;
        for (auto const& p : agent::draft::drawing::paragraphs(text)) {
            if (p.start < p.end) {
                // The runs were made for the whole proposal text, so each paragraph gets its own
                // slice. Without it the runs would not match the paragraph's length and shaping
                // would be refused.
                below.push_back({util::SharedString(text.substr(p.start, p.end - p.start)),
                                 slice_runs(runs, p.start, p.end), false});
            }
        }
        return;
    }
    // An insertion is treated as replacing the empty range at `from`.
    document::Position const to = proposal->kind == proposal::Proposal::Replace ? proposal->to : proposal->from;
    auto const range = bytes_within(block, proposal->from, to);
    // `compose_draft` runs first, so a draft that has taken the block's one splice keeps the
    // proposal out of it.
    if (!range || composed.spliced) {
        return;
    }
    auto const [from, end] = *range;
    auto const base =
        proposal::drawing::run_at(composed.runs, from.value).value_or(proposal::drawing::plain_run(plain));
    auto const runs = proposal::drawing::runs(*proposal, base, page.palette.link, page.palette.ink);
    composed.splice(from.value, end.value - from.value, text, runs);
    drawing.emplace();
    drawing->emphasized = proposal->emphasized;
    // Text before the splice is unchanged, so the byte index of `from` is also the layout index. A
    // 4-byte proposal at byte 7 covers 7 to 11.
    drawing->spliced = std::pair{LayoutIndex(from.value), LayoutIndex(from.value + text.size())};
}

std::shared_ptr<layout::BlockLayout const> shape_block(Page const& page, Block const& block, Setting const& setting,
                                                       Composed& composed)
{
    // Spliced text is neither looked up nor kept: it is shaped anew, so the cache holds layouts of
    // the blocks' own text alone.
    if (page.cache && !composed.spliced) {
        if (auto kept = page.cache->find(block.node, setting, composed.text, composed.runs)) {
            return kept;
        }
    }
    auto shaped = setting.shape(composed.text, composed.runs, page.text_system);
    if (!shaped) {
        return nullptr;
    }
    // These are set before the layout becomes const and shared. For a block without a splice they
    // are all zero.
    shaped->splice_at = composed.splice_at;
    shaped->removed = composed.removed;
    shaped->inserted = composed.inserted;
    auto layout = std::make_shared<layout::BlockLayout const>(std::move(*shaped));
    if (page.cache && !composed.spliced) {
        // The runs are moved out, so `composed.runs` must not be read after this call; `set_below`
        // uses only the splice's numbers.
        page.cache->keep(block.node, setting, composed.text, std::move(composed.runs), layout);
    }
    return layout;
}

std::string marker_text(blocks::ListMarker marker)
{
    return marker.kind == blocks::ListMarker::Kind::Bullet ? std::string("\u2022 ") : fmt::format("{}. ", marker.number);
}

// The block's misspellings, except the word being typed: with a caret in the block, a range that
// holds the caret is not underlined.
std::vector<TextRange> shown_misspellings(Page const& page, Block const& block)
{
    // Works on a copy, so the block keeps its full list and the word is underlined again once the
    // caret leaves it. With a selection, where anchor and head differ, nothing is removed.
    std::vector<TextRange> ranges = block.spelling.ranges;
    if (page.overlays.anchor == page.overlays.head) {
        if (auto const caret = block.index_of(page.overlays.head)) {
            std::erase_if(ranges, [&](TextRange r) { return r.contains(*caret); });
        }
    }
    return ranges;
}

// Shapes the paragraphs drawn below the block, each a text size below the one before, and puts
// the draft's typing head where the part that ranks highest is being typed. `bottom` moves down
// past them.
void set_below(Page const& page, Column const& column, typography::BlockStyle const& plain, PlacedBlock& placed,
               Composed const& composed, std::vector<Below> const& below, std::vector<HeadSource> heads, float& bottom)
{
    // Uses the full column width and left alignment, so paragraphs below an indented block still
    // start at the column's edge.
    Setting const setting{plain, snapped(plain.line_height, page.scale_factor), column.width, 0};
    std::vector<frame::ParagraphBelow> drafted;
    std::vector<frame::ParagraphBelow> proposed;
    // Maps an index in `below` to one in `drafted`. The two differ when a proposal's paragraph or
    // one that could not be shaped lies between.
    std::vector<std::optional<std::size_t>> drafted_index(below.size());
    float const content_bottom = bottom;
    for (std::size_t i = 0; i < below.size(); ++i) {
        auto shaped = setting.shape(below[i].text, below[i].runs, page.text_system);
        if (!shaped) {
            continue;
        }
        // The gap is added after shaping succeeds, so a paragraph that fails leaves no empty
        // space.
        bottom += column.text_size;
        frame::ParagraphBelow paragraph{std::make_shared<layout::BlockLayout const>(std::move(*shaped)),
                                        {vorn::px(column.x), vorn::px(bottom)}};
        bottom += paragraph.layout->height();
        if (below[i].from_draft) {
            drafted_index[i] = drafted.size();
            drafted.push_back(std::move(paragraph));
        } else {
            proposed.push_back(std::move(paragraph));
        }
    }
    if (placed.proposal) {
        placed.proposal->paragraphs = std::move(proposed);
    }
    // `compose_draft` adds a head for each part it draws, so with no heads there are no drafted
    // paragraphs to lose by returning here.
    if (heads.empty()) {
        return;
    }
    // Status is compared before the paragraph number, so a part still being typed, at (1, 0),
    // beats a finished one at (0, 5). Between equals the earlier head wins.
    auto const best =
        std::ranges::max_element(heads, {}, [](HeadSource const& h) { return std::pair{h.status, h.paragraph}; });
    // Nothing typed below yet: the head waits where the first paragraph will start.
    frame::DraftHead head{placed.text_origin.x.value, content_bottom + column.text_size, setting.line_height,
                          best->paragraph, best->status};
    // The head stands after the last spliced byte. If the block has no layout, the waiting
    // position set above remains.
    if (best->at == HeadSource::At::Splice && placed.layout) {
        auto const point = placed.layout->drawn_point(LayoutIndex(composed.splice_at + composed.inserted));
        head.x = placed.text_origin.x.value + point.x;
        head.y = placed.text_origin.y.value + point.y;
        head.height = placed.layout->line_height;
    } else if (best->at == HeadSource::At::Below && drafted_index[best->below]) {
        frame::ParagraphBelow const& p = drafted[*drafted_index[best->below]];
        auto const point = p.layout->drawn_point(LayoutIndex(below[best->below].text.view().size()));
        head.x = p.origin.x.value + point.x;
        head.y = p.origin.y.value + point.y;
        head.height = p.layout->line_height;
    }
    placed.draft = frame::DraftDrawing{std::move(drafted), head};
}

}  // namespace

std::optional<layout::BlockLayout> Setting::shape(util::SharedString const& text, std::span<vorn::TextRun const> runs,
                                                  vorn::WindowTextSystem& text_system) const
{
    // Checked before the text system is called. On failure the caller gets nothing, and
    // `place_block` goes on with a block that has no layout.
    if (auto const unfit = runs_unfit(text.view(), runs)) {
        util::log::error(log_target, "shaping a block's text failed: {}", *unfit);
        return std::nullopt;
    }
    // The result has one entry per line between newlines, with the points where it wraps. The loop
    // below turns these into rows, so a line gives one row more than it has wrap boundaries.
    auto lines = text_system.shape_text(text, vorn::px(style.size), runs, vorn::px(wrap_width), std::nullopt);
    layout::BlockLayout layout;
    layout.line_height = line_height;
    layout.wrap_width = wrap_width;
    layout.align = align;
    float y = 0.0f;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        vorn::WrappedLine& line = lines[i];
        if (line.len() == 0) {
            // An empty line has no glyphs to take its height from: it takes the metrics of the font
            // the text around it is in.
            vorn::TextRun run;
            run.font = line_font(runs, line_start, style.font);
            auto const empty = text_system.layout_line("", vorn::px(style.size), std::span(&run, 1));
            // The replacement has no wrap boundaries, so the empty line yields exactly one row and
            // still takes up a line's height.
            line.layout = std::make_shared<vorn::WrappedLineLayout const>(
                vorn::WrappedLineLayout{empty, {}, vorn::px(wrap_width)});
        }
        layout.line_tops.push_back(y);
        vorn::LineLayout const& unwrapped = *line.layout->unwrapped_layout;
        std::size_t previous_index = 0;
        float previous_x = 0.0f;
        // A row's width is the distance between its two x positions in the unwrapped line. For a
        // line of 20 bytes and width 290 that wraps at byte 12 and x 180, the rows are bytes 0 to
        // 12, 180 wide, and 12 to 20, 110 wide. Stored indexes count from the start of the whole
        // text.
        auto push_row = [&](std::size_t end, float end_x, bool last) {
            layout.rows.push_back({i, LayoutIndex(line_start), LayoutIndex(line_start + previous_index),
                                   LayoutIndex(line_start + end), previous_x,
                                   row_x(align, wrap_width, end_x - previous_x), y, last});
            y += line_height;
        };
        for (vorn::WrapBoundary const& boundary : line.layout->wrap_boundaries) {
            vorn::ShapedGlyph const& glyph = vorn::glyph_at(unwrapped, boundary);
            push_row(glyph.index, glyph.position.x.value, false);
            previous_index = glyph.index;
            previous_x = glyph.position.x.value;
        }
        // The rest of the line after the last boundary, or the whole line if it did not wrap. Only
        // this row is flagged as the line's last.
        push_row(line.len(), unwrapped.width.value, true);
        // The extra 1 steps over the newline, which is not in either line: in "ab\ncd" the lines
        // start at 0 and 3.
        line_start += line.len() + 1;
    }
    // Moved only after the loop, which still reads and replaces the lines' layouts; the rows refer
    // to lines by index, not by address.
    layout.lines.assign(std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    return layout;
}

// One run covers the whole text, so the colour and font are uniform. Its length is taken before
// `text` is moved into the call.
vorn::ShapedLine shape_line(util::SharedString text, typography::BlockStyle const& style, vorn::Hsla colour,
                            vorn::WindowTextSystem& text_system)
{
    vorn::TextRun run;
    run.len = text.view().size();
    run.font = style.font;
    run.color = colour;
    return text_system.shape_line(std::move(text), vorn::px(style.size), std::span(&run, 1));
}

std::optional<PlacedBlock> place_block(Page const& page, std::size_t index, Column const& column, float top)
{
    // Going past the last block is an expected case: `place` uses the empty result to end its
    // loop.
    if (index >= page.blocks.size()) {
        return std::nullopt;
    }
    Block const& block = page.blocks[index];
    PlacedBlock placed;
    placed.index = index;
    placed.kind = block.kind;
    placed.style = typography::BlockStyle::create(block.kind, block.in_quote(), page.appearance, page.fonts,
                                                  page.palette, page.rem);
    // The first block also carries the page's top space, so scrolling, which measures blocks by
    // their extent, includes it.
    placed.space_above = block.space_before * column.text_size + (index == 0 ? 2.0f * page.rem + page.top_inset : 0.0f);
    float indent = 0.0f;
    // Indents add up over nested containers. In a column at 100 that is 600 wide with a text size
    // of 16, one list gives an indent of 24, so the box starts at 124 and is 576 wide.
    for (blocks::Container const& container : block.containers) {
        indent += container.kind == blocks::Container::Kind::List ? 1.5f * column.text_size : page.rem + 2.0f;
    }
    float const box_x = column.x + indent;
    float const box_width = column.x + column.width - box_x;
    float const box_top = top + placed.space_above;
    // Paragraphs below the block are set as plain left-aligned paragraphs.
    auto const plain = typography::BlockStyle::create(BlockKind::paragraph(document::TextAlign::Left), false,
                                                      page.appearance, page.fonts, page.palette, page.rem);
    Composed composed;
    std::vector<Below> below;
    // Where the block's own content ends and what is drawn below it begins.
    float content_bottom = box_top + 1.0f;
    placed.text_origin = {vorn::px(box_x), vorn::px(box_top)};
    if (!block.is_scene_break()) {
        // Code blocks are inset on all four sides, so the margin is taken twice from the width and
        // added twice to the height. Deep nesting can use up the width, and the wrap width then
        // stops at 0.
        float const margin = block.kind.is(BlockKind::Type::CodeBlock) ? page.rem + 1.0f : 0.0f;
        Setting const setting{placed.style, snapped(placed.style.line_height, page.scale_factor),
                              std::max(box_width - 2.0f * margin, 0.0f), align_of(block.kind)};
        placed.text_origin = {vorn::px(box_x + margin), vorn::px(box_top + margin)};
        // Tints and the marked range refer to bytes of the block's own text, so they are applied
        // before any splice shifts those bytes.
        composed = {block.text, tinted_runs(mark_runs(block, placed.style, page.fonts, page.palette),
                                            block_tints(page, block), marked_bytes(page, block))};
        // The order is fixed: the draft has first claim on the splice, shaping needs the composed
        // text, and `set_below` needs both the layout and where it ends.
        auto heads = compose_draft(page, index, plain, composed, below);
        compose_proposal(page, index, plain, composed, below, placed.proposal);
        placed.layout = shape_block(page, block, setting, composed);
        if (block.marker) {
            // No colour is named for list markers: the muted text colour sets them back from the text.
            placed.marker = shape_line(util::SharedString(marker_text(*block.marker)), placed.style,
                                       page.palette.text_muted, page.text_system);
        }
        placed.misspellings = shown_misspellings(page, block);
        // A block whose shaping failed counts with no text height, so the blocks after it move up
        // instead of the page failing.
        content_bottom = box_top + 2.0f * margin + (placed.layout ? placed.layout->height() : 0.0f);
        set_below(page, column, plain, placed, composed, below, std::move(heads), content_bottom);
    } else {
        // A draft between blocks may follow a rule too; only text takes one into itself.
        auto heads = compose_draft(page, index, plain, composed, below);
        set_below(page, column, plain, placed, composed, below, std::move(heads), content_bottom);
    }
    // The bounds leave out `space_above` but include the paragraphs drawn below, so the next block
    // starts beneath a draft or proposal.
    placed.bounds = {{vorn::px(box_x), vorn::px(box_top)}, {vorn::px(box_width), vorn::px(content_bottom - box_top)}};
    return placed;
}

frame::ScrollAnchor settle_scroll(Page const& page, Column const& column, frame::ScrollAnchor anchor,
                                  float viewport_height)
{
    std::size_t const count = page.blocks.size();
    std::size_t const last = count == 0 ? 0 : count - 1;
    // Blocks are measured by really placing them, which shapes their text, so the loops below stop
    // as soon as they have enough.
    auto extent = [&](std::size_t i) {
        auto const placed = place_block(page, i, column, 0.0f);
        return placed ? placed->extent() : 0.0f;
    };
    std::size_t i = std::min(anchor.block, last);
    float offset = anchor.offset;
    // Carries an offset larger than its block forward. With blocks 100 high, offset 250 in block 0
    // becomes offset 50 in block 2. The last block keeps whatever is left.
    while (i < last) {
        float const e = extent(i);
        if (offset < e) {
            break;
        }
        offset -= e;
        ++i;
    }
    // Sums what lies beneath the viewport's top, the space after the last block included, until it
    // fills the viewport.
    float below = page.blocks.trailing_space * column.text_size + column.bottom_space - offset;
    for (std::size_t j = i; j < count && below < viewport_height; ++j) {
        below += extent(j);
    }
    // Too little beneath means the page is scrolled past its end, so the offset is pulled back.
    // With three blocks 100 high, 40 of space after them, a viewport of 200 and the anchor at
    // offset 50 in the last, 90 lies beneath. The offset becomes -60, and the loop below turns it
    // into offset 40 in the block before.
    if (below < viewport_height) {
        offset -= viewport_height - below;
    }
    while (offset < 0.0f && i > 0) {
        --i;
        offset += extent(i);
    }
    // `std::max` would pass a NaN through, so it is replaced first. A page shorter than the
    // viewport ends at block 0 with offset 0.
    return {i, std::isnan(offset) ? 0.0f : std::max(offset, 0.0f)};
}

std::vector<PlacedBlock> place(Page const& page, Column const& column, frame::ScrollAnchor anchor, float top,
                               float height)
{
    // Comes before any block is placed, as placing reads and fills the cache for this frame.
    // `settle_scroll` and `row_at` use the cache without starting a frame.
    if (page.cache) {
        page.cache->next_frame();
    }
    std::vector<PlacedBlock> placed;
    float y = top - anchor.offset;
    // One block before the anchor is placed too. Its height is unknown until it is shaped, so it
    // is laid out at 0 and then shifted to end where the anchor block begins.
    if (anchor.block > 0 && anchor.block - 1 < page.blocks.size()) {
        if (auto before = place_block(page, anchor.block - 1, column, 0.0f)) {
            before->shift(y - before->extent());
            placed.push_back(std::move(*before));
        }
    }
    for (std::size_t i = anchor.block;; ++i) {
        auto block = place_block(page, i, column, y);
        if (!block) {
            break;
        }
        // The next block begins at this one's bottom and adds its own space above.
        y = block->bounds.bottom().value;
        placed.push_back(std::move(*block));
        // Once a block ends below the viewport, one more is placed and the loop stops. The result
        // is in ascending, unbroken index order, which the binary search in `row_at` depends on.
        if (y > top + height) {
            if (auto beyond = place_block(page, i + 1, column, y)) {
                placed.push_back(std::move(*beyond));
            }
            break;
        }
    }
    return placed;
}

std::optional<RowAt> row_at(Page const& page, document::Position position, std::span<PlacedBlock const> placed,
                            Column const& column)
{
    auto const index = page.blocks.holding(position);
    if (!index) {
        return std::nullopt;
    }
    auto const byte = page.blocks[*index].index_of(position);
    if (!byte) {
        return std::nullopt;
    }
    auto const found = std::ranges::lower_bound(placed, *index, {}, &PlacedBlock::index);
    std::optional<PlacedBlock> asked;
    PlacedBlock const* block = nullptr;
    if (found != placed.end() && found->index == *index) {
        block = &*found;
    } else {
        // A block outside the placed ones is laid out at top 0, so the returned y counts from that
        // block's own top and not from the viewport. The last field of `RowAt` is false in that
        // case, and callers must check it before using y.
        asked = place_block(page, *index, column, 0.0f);
        block = asked ? &*asked : nullptr;
    }
    // Scene breaks and blocks that could not be shaped have no layout and so no row.
    if (!block || !block->layout) {
        return std::nullopt;
    }
    // The byte counts in the block's own text; `to_layout` carries it over to the shown text,
    // which differs when something is spliced in.
    auto const point = block->layout->drawn_point(block->layout->to_layout(*byte));
    return RowAt{*index, block->text_origin.y.value + point.y, block->layout->line_height, !asked.has_value()};
}

}  // namespace editor::placement
