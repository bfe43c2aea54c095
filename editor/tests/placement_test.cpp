// Placing blocks in the column, with their indents, markers and tints.

#include "editor/placement.h"

#include <cmath>

#include <gtest/gtest.h>

#include "editor/frame.h"
#include "editor/tests/page_fixture.h"
#include "theme/canvas.h"
#include "util/log.h"

namespace {

using editor::TextIndex;
using editor::TextRange;
using editor::frame::Column;
using editor::frame::Frame;
using editor::frame::ScrollAnchor;
using editor::testing::PageFixture;
namespace placement = editor::placement;

TEST(Column, WidthsMarginsAndBottomSpace)
{
    struct Case {
        float viewport_width;
        float viewport_height;
        std::uint8_t width_choice;
        float rem;
        float x;
        float width;
        float bottom_space;
    } const cases[] = {
        // Margin 56 (7 % of 800); the comfort fraction is below its minimum of 38 rem.
        {800, 600, 1, 16, 96, 608, 150},
        // Expanded reaches its maximum of 64 rem; the bottom space its maximum of 15 rem.
        {1600, 1000, 3, 16, 288, 1024, 240},
        // Narrow cannot reach its minimum: the column takes the usable width inside 28-pixel margins.
        {400, 300, 0, 16, 28, 344, 96},
        // Wide within its bounds: 72 % of the usable width.
        {1200, 800, 2, 16, 208.32f, 783.36f, 200},
        // At a larger rem the minimum of 38 rem no longer fits: the usable width.
        {800, 600, 1, 20, 56, 688, 150},
    };
    for (auto const& c : cases) {
        editor::appearance::Appearance appearance;
        appearance.text_width = c.width_choice;
        Column const column =
            Column::create(appearance, c.rem, {vorn::px(c.viewport_width), vorn::px(c.viewport_height)}, 0.0f, c.viewport_width);
        EXPECT_NEAR(column.x, c.x, 0.01f) << c.viewport_width;
        EXPECT_NEAR(column.width, c.width, 0.01f) << c.viewport_width;
        EXPECT_NEAR(column.bottom_space, c.bottom_space, 0.01f) << c.viewport_width;
        EXPECT_EQ(column.rem, c.rem);
    }
    editor::appearance::Appearance small;
    small.text_size = 0;
    EXPECT_FLOAT_EQ(Column::create(small, 20, {vorn::px(800), vorn::px(600)}, 0, 800).text_size, 15.0f);
    EXPECT_FLOAT_EQ(Column::create({}, 16, {vorn::px(800), vorn::px(600)}, 0, 800).text_size, 20.0f);
}

TEST(ColumnDeathTest, ANegativeRemCrossesTheClampsBounds)
{
    EXPECT_DEATH((void)Column::create({}, -16, {vorn::px(800), vorn::px(600)}, 0, 800), "assertion failed: min <= max");
}

TEST(Placement, IndentsInsetsAndSpaceAbove)
{
    PageFixture f("<p>a</p><pre>code</pre><blockquote><ul><li><p>a</p></li></ul></blockquote><hr>");
    Column const column = f.column();
    float const rem = f.rem;

    // The first block is pushed down by two rems below the header's inset.
    auto const first = f.place(0, 0.0f);
    EXPECT_FLOAT_EQ(first.space_above, 2 * rem);
    EXPECT_FLOAT_EQ(first.bounds.top().value, 2 * rem);
    EXPECT_FLOAT_EQ(first.bounds.left().value, column.x);

    // A code block's text is inset on every side and wraps inside the inset.
    auto const code = f.place(1, 100.0f);
    float const margin = rem + 1;
    EXPECT_FLOAT_EQ(code.space_above, 1.0f * column.text_size);
    EXPECT_FLOAT_EQ(code.text_origin.x.value, code.bounds.left().value + margin);
    EXPECT_FLOAT_EQ(code.text_origin.y.value, code.bounds.top().value + margin);
    EXPECT_FLOAT_EQ(code.layout->wrap_width, code.bounds.size.width.value - 2 * margin);
    EXPECT_FLOAT_EQ(code.bounds.size.height.value, 2 * margin + code.layout->height());
    EXPECT_EQ(code.style.font.family.view(), "Liberation Mono");

    // A paragraph in a list in a quote: the quote's indent and the list's.
    auto const nested = f.place(2);
    EXPECT_FLOAT_EQ(nested.bounds.left().value, column.x + rem + 2 + 1.5f * column.text_size);
    EXPECT_FLOAT_EQ(nested.bounds.right().value, column.x + column.width);
    EXPECT_EQ(nested.style.font.style, vorn::FontStyle::Italic);

    // A scene break is one pixel high, with nothing to shape.
    auto const rule = f.place(3);
    EXPECT_FALSE(rule.layout);
    EXPECT_FLOAT_EQ(rule.bounds.size.height.value, 1.0f);
}

TEST(Placement, ListMarkersCountFromTheListsStart)
{
    PageFixture f("<ol start=-2><li><p>a</p></li><li><p>b</p></li><li><p>c</p></li></ol><ul><li><p>d</p></li></ul>");
    std::string_view const expected[] = {"-2. ", "-1. ", "0. ", "\u2022 "};
    for (std::size_t i = 0; i < 4; ++i) {
        auto const placed = f.place(i);
        ASSERT_TRUE(placed.marker) << i;
        EXPECT_EQ(placed.marker->text.view(), expected[i]);
        EXPECT_EQ(placed.marker->decoration_runs.at(0).color, f.palette.text_muted);
    }
}

TEST(Placement, JustifiedTextIsLaidOutFlushLeft)
{
    PageFixture f("<p justify>a</p><p center>b</p><h2 right>c</h2>");
    EXPECT_EQ(f.place(0).layout->align, 0);
    EXPECT_EQ(f.place(1).layout->align, 1);
    EXPECT_EQ(f.place(2).layout->align, 2);
}

TEST(Placement, TheWordBeingTypedIsNotUnderlined)
{
    // Text from position 1: "teh" at bytes 0..3, "cta" at 5..8.
    PageFixture f("<p>teh  cta</p><p>x</p>");
    auto& spelling = f.blocks.blocks[0].spelling;
    spelling = {editor::spellcheck::Misspellings::State::Checked,
                {{TextIndex(0), TextIndex(3)}, {TextIndex(5), TextIndex(8)}}};
    struct Case {
        document::Position anchor;
        document::Position head;
        std::size_t shown;
    } const cases[] = {
        {2, 2, 1},    // inside the first word
        {4, 4, 1},    // right after it
        {5, 5, 2},    // between the words
        {6, 6, 1},    // right before the second
        {1, 3, 2},    // a selection shows every misspelling
        {12, 12, 2},  // the caret in another block
    };
    for (auto const& c : cases) {
        f.overlays.anchor = c.anchor;
        f.overlays.head = c.head;
        EXPECT_EQ(f.place(0).misspellings.size(), c.shown) << c.anchor << ".." << c.head;
    }
}

TEST(Placement, ScrollingSettlesOnTheContent)
{
    std::string page;
    for (int i = 0; i < 30; ++i) {
        page += "<p>A paragraph long enough to be worth scrolling through on a page.</p>";
    }
    PageFixture f(page);
    Column const column = f.column();
    float const view = 600.0f;

    // Far past the end: the content's end, trailing and bottom space included, rests on the
    // view's bottom.
    ScrollAnchor const end = placement::settle_scroll(f.page(), column, {29, 100000.0f}, view);
    float below = f.blocks.trailing_space * column.text_size + column.bottom_space - end.offset;
    for (std::size_t i = end.block; i < f.blocks.size(); ++i) {
        below += f.place(i).extent();
    }
    EXPECT_NEAR(below, view, 0.01f);

    // An offset beyond its block moves the anchor on, and settling again changes nothing.
    ScrollAnchor const moved = placement::settle_scroll(f.page(), column, {0, f.place(0).extent() + 5.0f}, view);
    EXPECT_EQ(moved.block, 1u);
    EXPECT_NEAR(moved.offset, 5.0f, 0.01f);
    EXPECT_EQ(placement::settle_scroll(f.page(), column, moved, view), moved);

    // A page shorter than the view, and a page of one empty paragraph, settle at the top.
    PageFixture short_page("<p>a</p><p>b</p><p>c</p>");
    EXPECT_EQ(placement::settle_scroll(short_page.page(), column, {2, 50.0f}, view), (ScrollAnchor{0, 0.0f}));
    PageFixture empty("<p></p>");
    EXPECT_EQ(placement::settle_scroll(empty.page(), column, {0, 0.0f}, view), (ScrollAnchor{0, 0.0f}));
    EXPECT_EQ(empty.place(0).layout->rows.size(), 1u);
}

TEST(Placement, PlacesTheViewWithOneBlockBeyondEachEdge)
{
    std::string page;
    for (int i = 0; i < 40; ++i) {
        page += "<p>Line " + std::to_string(i) + "</p>";
    }
    PageFixture f(page);
    Column const column = f.column();
    ScrollAnchor const anchor{10, 4.0f};
    auto const placed = placement::place(f.page(), column, anchor, 0.0f, 300.0f);
    ASSERT_GE(placed.size(), 3u);
    EXPECT_EQ(placed.front().index, 9u);
    EXPECT_NEAR(placed.front().bounds.bottom().value, -4.0f, 0.01f);
    EXPECT_EQ(placed[1].index, 10u);
    EXPECT_NEAR(placed[1].bounds.top().value, -4.0f + placed[1].space_above, 0.01f);
    for (std::size_t i = 1; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].index, placed[i - 1].index + 1);
        EXPECT_NEAR(placed[i].bounds.top().value - placed[i].space_above, placed[i - 1].bounds.bottom().value, 0.01f);
    }
    EXPECT_GT(placed[placed.size() - 2].bounds.bottom().value, 300.0f);
    EXPECT_LE(placed[placed.size() - 3].bounds.bottom().value, 300.0f);
}

TEST(Placement, PointsPositionsAndCarets)
{
    std::string page;
    for (int i = 0; i < 40; ++i) {
        page += "<p>Line " + std::to_string(i) + " of the page</p>";
    }
    PageFixture f(page);
    Column const column = f.column();
    Frame frame{placement::place(f.page(), column, {5, 0.0f}, 0.0f, 300.0f), {{vorn::px(0), vorn::px(0)}, {vorn::px(800), vorn::px(300)}}, column};
    auto const& first_visible = *frame.placed_block(5);
    std::size_t last_visible = 5;
    for (auto const& p : frame.placed) {
        if (p.bounds.top().value < 300.0f) {
            last_visible = p.index;
        }
    }
    auto const& blocks = f.blocks;

    struct Case {
        float x;
        float y;
        document::Position expected;
    } const cases[] = {
        // Above the first visible block (its predecessor is placed but out of view): its first row.
        {column.x - 50, -100, blocks[5].start},
        // Below the last visible block: its last row, at the end for a point far right.
        {column.x + 2000, 5000, blocks[last_visible].text_end()},
        {column.x - 50, first_visible.text_origin.y.value + 1, blocks[5].start},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(frame.position_for_point(blocks, c.x, c.y), c.expected) << c.y;
    }

    auto const caret = frame.caret_bounds(blocks, blocks[6].start + 2);
    ASSERT_TRUE(caret);
    EXPECT_EQ(caret->size.width.value, 2.0f);
    EXPECT_EQ(caret->size.height.value, frame.placed_block(6)->layout->line_height);
    EXPECT_EQ(frame.caret_bounds(blocks, blocks[30].start), std::nullopt);  // not placed

    auto const row = placement::row_at(f.page(), blocks[6].start + 2, frame.placed, column);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->found);
    EXPECT_EQ(row->top, caret->top().value);
    auto const far = placement::row_at(f.page(), blocks[30].start, frame.placed, column);
    ASSERT_TRUE(far);
    EXPECT_FALSE(far->found);
    EXPECT_EQ(placement::row_at(f.page(), blocks[6].start - 1, frame.placed, column), std::nullopt);
}

vorn::Hsla colour_at(editor::frame::PlacedBlock const& placed, std::size_t byte)
{
    std::size_t start = 0;
    for (auto const& run : placed.layout->lines[0].decoration_runs) {
        if (byte < start + run.len) {
            return run.color;
        }
        start += run.len;
    }
    ADD_FAILURE() << "no run at " << byte;
    return {};
}

// Colours compared as drawn: blending goes through RGB, which need not give back the same bits.
void expect_near(vorn::Hsla got, vorn::Hsla expected, std::string_view what)
{
    vorn::Rgba const a = vorn::Rgba::from(got);
    vorn::Rgba const b = vorn::Rgba::from(expected);
    EXPECT_NEAR(a.r, b.r, 0.002f) << what;
    EXPECT_NEAR(a.g, b.g, 0.002f) << what;
    EXPECT_NEAR(a.b, b.b, 0.002f) << what;
    EXPECT_NEAR(a.a, b.a, 0.002f) << what;
}

TEST(Tints, TheScanComesFirstThenInkByItsStart)
{
    // Text at positions 1..7: "abcdef".
    PageFixture f("<p>abcdef</p>");
    editor::scan::Scan scan;
    scan.ranges = {{3, 7}};  // bytes 2..6
    scan.started = f.now;
    std::vector<editor::fresh_ink::Batch> ink{{{{4, 6}}, f.now}, {{{1, 5}}, f.now}};  // bytes 3..5, then 0..4
    f.overlays.scan = &scan;
    f.overlays.ink = ink;

    auto const tinted = f.place(0);
    vorn::Hsla const own = f.palette.text_secondary;
    // The scan starts at its faintest: the muted colour at 68 %.
    vorn::Hsla const scanning = f.palette.text_muted.opacity(0.68f);
    expect_near(colour_at(tinted, 0), f.palette.ink, "ink alone");
    expect_near(colour_at(tinted, 2), scanning, "the scan over ink");
    expect_near(colour_at(tinted, 4), scanning, "the scan over the second batch");
    expect_near(colour_at(tinted, 5), scanning, "the scan alone");

    // With motion reduced the scan draws nothing and the ink shows.
    f.reduced_motion = true;
    auto const still = f.place(0);
    expect_near(colour_at(still, 2), f.palette.ink, "ink without the scan");
    expect_near(colour_at(still, 4), f.palette.ink, "ink of the second batch");
    EXPECT_EQ(colour_at(still, 5), own);
}

TEST(Tints, TheBlendOfEachKind)
{
    vorn::Hsla const own = vorn::rgb(0x000000);
    vorn::Hsla const ink = vorn::rgba(0xFFFFFF80);
    using Tint = editor::typography::Tint;
    struct Case {
        Tint tint;
        vorn::Rgba expected;
    } const cases[] = {
        // Ink: 0 is all ink, 1 the text's own colour, alpha included.
        {{Tint::Kind::Ink, ink, 0.0f}, {1, 1, 1, 128 / 255.0f}},
        {{Tint::Kind::Ink, ink, 0.25f}, {0.75f, 0.75f, 0.75f, 0.25f + 0.75f * 128 / 255.0f}},
        {{Tint::Kind::Ink, ink, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f + 0.5f * 128 / 255.0f}},
        {{Tint::Kind::Ink, ink, 1.0f}, {0, 0, 0, 1}},
        {{Tint::Kind::Ink, ink, 3.0f}, {0, 0, 0, 1}},  // levels are clamped
        {{Tint::Kind::Resolved, {}, 0.82f}, {0, 0, 0, 0.82f}},
        {{Tint::Kind::Scanning, ink, 0.5f}, {1, 1, 1, 0.5f * 128 / 255.0f}},
        {{Tint::Kind::Scanning, ink, -1.0f}, {1, 1, 1, 0}},
    };
    for (auto const& c : cases) {
        vorn::Rgba const got = vorn::Rgba::from(c.tint.apply(own));
        EXPECT_NEAR(got.r, c.expected.r, 0.002f) << int(c.tint.kind) << " " << c.tint.level;
        EXPECT_NEAR(got.g, c.expected.g, 0.002f);
        EXPECT_NEAR(got.b, c.expected.b, 0.002f);
        EXPECT_NEAR(got.a, c.expected.a, 0.002f) << int(c.tint.kind) << " " << c.tint.level;
    }
}

TEST(Tints, MarkedTextIsUnderlinedInItsColour)
{
    PageFixture f("<p>abcdef</p>");
    f.overlays.marked = document::Range{2, 5};  // bytes 1..4
    auto const placed = f.place(0);
    auto const& runs = placed.layout->lines[0].decoration_runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FALSE(runs[0].underline);
    ASSERT_TRUE(runs[1].underline);
    EXPECT_EQ(runs[1].len, 3u);
    EXPECT_EQ(runs[1].underline->thickness, vorn::px(1));
    EXPECT_FALSE(runs[2].underline);
}

TEST(Placement, MarksStyleTheirRuns)
{
    PageFixture f("<p><b>b</b><i>i</i><code>c</code><a href=x>l</a><mark>h</mark><s>s</s><u>u</u><ts font=serif>t</ts></p>");
    auto const placed = f.place(0);
    auto const& runs = placed.layout->lines[0].decoration_runs;
    ASSERT_EQ(runs.size(), 7u);  // bold and italic draw alike: one decoration run
    EXPECT_EQ(runs[0].color, f.palette.text_secondary);
    EXPECT_EQ(runs[1].color, f.palette.text);                // code
    EXPECT_EQ(runs[1].background_color, f.palette.surface_muted);
    EXPECT_EQ(runs[2].color, f.palette.link);                // link, underlined
    EXPECT_TRUE(runs[2].underline);
    EXPECT_EQ(runs[3].background_color, f.palette.tone_80);  // highlight
    EXPECT_TRUE(runs[4].strikethrough);
    EXPECT_TRUE(runs[5].underline);
    EXPECT_EQ(runs[6].color, f.palette.text_secondary);
}

editor::agent::draft::DraftPart draft_part(std::string text, document::Position from, document::Position to,
                                           vorn::Instant arrived, editor::agent::draft::DraftPart::Kind kind,
                                           std::uint32_t paragraph = 0)
{
    editor::agent::draft::DraftPart part;
    part.arrivals.text = std::move(text);
    part.arrivals.times.push_back({arrived, part.arrivals.text.size()});
    part.from = from;
    part.to = to;
    part.kind = kind;
    part.paragraph = paragraph;
    return part;
}

TEST(Placement, ALiveDraftIsDrawnInInkOverTheText)
{
    using Kind = editor::agent::draft::DraftPart::Kind;
    using namespace std::chrono_literals;
    PageFixture f("<p>ab</p><p>zz</p>");
    f.now = vorn::Instant{} + 100s;
    editor::agent::draft::LiveDraft draft;
    // Typed in full long ago: "cd" continues the paragraph, "ef" is a paragraph of its own below.
    draft.parts.push_back(draft_part("cd\n\nef", 3, 3, f.now - 10s, Kind::InText, 1));
    f.overlays.draft = &draft;
    auto const placed = f.place(0);
    EXPECT_EQ(f.blocks[0].text.view(), "ab");
    ASSERT_TRUE(placed.layout);
    EXPECT_EQ(placed.layout->splice_at, 2u);
    EXPECT_EQ(placed.layout->removed, 0u);
    EXPECT_EQ(placed.layout->inserted, 2u);
    expect_near(colour_at(placed, 2), f.palette.ink, "the spliced draft");
    ASSERT_TRUE(placed.draft);
    ASSERT_EQ(placed.draft->paragraphs.size(), 1u);
    auto const& below = placed.draft->paragraphs[0];
    Column const column = f.column();
    EXPECT_FLOAT_EQ(below.origin.x.value, column.x);
    EXPECT_FLOAT_EQ(below.origin.y.value, placed.text_origin.y.value + placed.layout->height() + column.text_size);
    EXPECT_FLOAT_EQ(placed.bounds.bottom().value, below.origin.y.value + below.layout->height());
    // The typing head is at the end of what is typed, and the part has caught up.
    EXPECT_FLOAT_EQ(placed.draft->head.y, below.origin.y.value);
    EXPECT_GT(placed.draft->head.x, below.origin.x.value);
    EXPECT_EQ(placed.draft->head.paragraph, 1u);
    EXPECT_EQ(placed.draft->head.status, 0);
    EXPECT_FALSE(f.place(1).draft);

    // A part between blocks is drawn below the block before its place; one still typing ranks
    // above one that has caught up.
    draft.parts.push_back(draft_part(std::string(24, 'g'), 4, 4, f.now - editor::agent::draft::typing::tick,
                                     Kind::BetweenBlocks, 0));
    auto const both = f.place(0);
    ASSERT_EQ(both.draft->paragraphs.size(), 2u);
    EXPECT_EQ(both.draft->head.status, 1);
    EXPECT_EQ(both.draft->head.paragraph, 0u);
    EXPECT_FLOAT_EQ(both.draft->head.y, both.draft->paragraphs[1].origin.y.value);

    // A part placed right after a rule is drawn below the rule.
    PageFixture ruled("<p>ab</p><hr><p>cd</p>");
    ruled.now = f.now;
    editor::agent::draft::LiveDraft after_rule;
    after_rule.parts.push_back(draft_part("gh", 5, 5, f.now - 10s, Kind::BetweenBlocks));
    ruled.overlays.draft = &after_rule;
    auto const rule = ruled.place(1);
    ASSERT_TRUE(rule.draft);
    EXPECT_EQ(rule.draft->paragraphs.size(), 1u);
    EXPECT_FLOAT_EQ(rule.bounds.bottom().value, rule.draft->paragraphs[0].origin.y.value +
                                                    rule.draft->paragraphs[0].layout->height());

    // Nothing typed yet: the head waits where the text will go.
    draft.parts = {draft_part("cd", 3, 3, f.now, Kind::InText)};
    auto const waiting = f.place(0);
    EXPECT_EQ(waiting.layout->inserted, 0u);
    EXPECT_NEAR(waiting.draft->head.x, waiting.text_origin.x.value + waiting.layout->glyph_edge(TextIndex(2)).x, 0.01f);
    EXPECT_EQ(waiting.draft->head.status, 1);
}

TEST(Placement, AnInlineProposalIsShownInItsBlock)
{
    PageFixture f("<p>abcd</p><p>next</p>");
    editor::proposal::Proposal proposal;
    proposal.text = "xyz";
    proposal.from = 3;  // after "ab"
    proposal.acceptable = true;
    f.overlays.proposal = &proposal;

    auto const inserted = f.place(0);
    EXPECT_EQ(inserted.layout->splice_at, 2u);
    EXPECT_EQ(inserted.layout->inserted, 3u);
    EXPECT_EQ(inserted.layout->removed, 0u);
    expect_near(colour_at(inserted, 2), f.palette.link, "an acceptable proposal");
    ASSERT_TRUE(inserted.proposal);
    EXPECT_EQ(inserted.proposal->spliced, (std::pair{editor::LayoutIndex(2), editor::LayoutIndex(5)}));
    EXPECT_FALSE(f.place(1).proposal);

    proposal.kind = editor::proposal::Proposal::Replace;
    proposal.from = 2;
    proposal.to = 4;
    proposal.fresh_ink = true;
    auto const replaced = f.place(0);
    EXPECT_EQ(replaced.layout->splice_at, 1u);
    EXPECT_EQ(replaced.layout->removed, 2u);
    expect_near(colour_at(replaced, 1), f.palette.ink, "a proposal in fresh ink");

    proposal.kind = editor::proposal::Proposal::Paragraphs;
    proposal.text = "one\n\ntwo";
    auto const below = f.place(0);
    EXPECT_EQ(below.layout->inserted, 0u);
    ASSERT_TRUE(below.proposal);
    EXPECT_EQ(below.proposal->paragraphs.size(), 2u);
    EXPECT_GT(below.bounds.size.height.value, below.layout->height() + 2 * f.column().text_size);

    proposal.text.clear();
    EXPECT_FALSE(f.place(0).proposal);
}

TEST(Placement, KeepsTheLayoutsOfBlocksAKeystrokeDidNotTouch)
{
    std::string page;
    for (int i = 0; i < 12; ++i) {
        page += "<p>Paragraph " + std::to_string(i) + "</p>";
    }
    PageFixture f(page);
    f.use_cache = true;
    Column const column = f.column();
    auto const before = placement::place(f.page(), column, {0, 0.0f}, 0.0f, 2000.0f);
    ASSERT_EQ(before.size(), 12u);

    document::Node const typed = document::Node::element_node(document::NodeKind::paragraph(),
                                                               {document::Node::text_node("Paragraph 4!")});
    f.replace(document::Document(*document::Node::with_child(f.doc.root(), 4, typed)));
    auto const after = placement::place(f.page(), column, {0, 0.0f}, 0.0f, 2000.0f);
    ASSERT_EQ(after.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(before[i].layout == after[i].layout, i != 4) << i;
    }
    // The theme's switch changes every block's colour: everything is shaped again.
    f.palette = theme::Palette::dark();
    auto const dark = placement::place(f.page(), column, {0, 0.0f}, 0.0f, 2000.0f);
    EXPECT_NE(dark[0].layout, after[0].layout);
}

}  // namespace
