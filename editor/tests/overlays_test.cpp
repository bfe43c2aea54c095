// The records other features put on the page and the pure functions placement draws them by.

#include <gtest/gtest.h>

#include "editor/agent/draft.h"
#include "editor/fresh_ink.h"
#include "editor/proposal_drawing.h"
#include "editor/scan.h"
#include "editor/tests/page_blocks.h"
#include "editor/tinting.h"
#include "theme/canvas.h"
#include "theme/easing.h"

namespace {

using namespace std::chrono_literals;
using editor::TextIndex;
using editor::TextRange;
using editor::notation::blocks_of;
using editor::agent::draft::DraftPart;
using editor::agent::draft::typing::Arrivals;
using editor::agent::draft::typing::Typed;
using editor::agent::draft::typing::tick;
using editor::typography::Tint;

// Starting ten seconds in leaves room for the readings before the start that some tests take.
vorn::Instant const t0 = vorn::Instant{} + 10s;

Arrivals one_chunk(std::string text, vorn::Instant at = t0)
{
    Arrivals arrivals{std::move(text), {}};
    // An arrival pairs an instant with the length of the whole text in bytes once that chunk is
    // in, not with the chunk's own length. The size is read after the text has been moved in.
    arrivals.times.push_back({at, arrivals.text.size()});
    return arrivals;
}

// The twelfth is taken of what is still waiting and rounded up. From 120 the steps are 10, 10, 9,
// 8 and so on, down to 23 after 17 ticks; 12 more at two each make 29. From 24 each step is
// already the least, two, which gives 12 ticks.
TEST(DraftTyping, ABacklogShrinksByATwelfthAndAtLeastTwoCharactersATick)
{
    struct Case {
        std::size_t characters;
        int ticks;
    } const cases[] = {{1, 1}, {2, 1}, {3, 2}, {24, 12}, {120, 29}, {600, 47}};
    for (auto const& c : cases) {
        Arrivals const arrivals = one_chunk(std::string(c.characters, 'x'));
        EXPECT_EQ(arrivals.type_until(std::nullopt), (Typed{c.characters, t0 + c.ticks * tick})) << c.characters;
    }
    // The first step comes one tick after the chunk.
    Arrivals const chunk = one_chunk(std::string(24, 'x'));
    // The second value is the instant of the last step taken, not the time asked about, and it is
    // empty while nothing has been typed.
    EXPECT_EQ(chunk.type_until(t0 + tick - 1ns), (Typed{0, std::nullopt}));
    EXPECT_EQ(chunk.type_until(t0 + tick), (Typed{2, t0 + tick}));
    EXPECT_EQ(chunk.type_until(t0 + 5 * tick + 1ns), (Typed{10, t0 + 5 * tick}));
    EXPECT_EQ(Arrivals{}.type_until(std::nullopt), (Typed{0, std::nullopt}));
}

TEST(DraftTyping, CharactersNotBytesAndLineFeedsHeldBack)
{
    // Two characters of two bytes each per tick.
    EXPECT_EQ(one_chunk("éééé").type_until(t0 + tick).typed, 4u);

    // Line feeds at the end of what arrived wait for the text that follows them.
    Arrivals arrivals = one_chunk("abcd\n\n");
    EXPECT_EQ(arrivals.type_until(std::nullopt), (Typed{4, t0 + 2 * tick}));
    arrivals.text += "ef";
    // The second arrival is recorded with the full length, 8, so the held line feeds and "ef"
    // become one backlog of four characters. That takes two ticks, passing 6 on the way.
    arrivals.times.push_back({t0 + 1s, arrivals.text.size()});
    // After catching up the typing waits for the next chunk and goes on one tick after it; the
    // held line feeds are typed as characters.
    EXPECT_EQ(arrivals.type_until(t0 + 1s), (Typed{4, t0 + 2 * tick}));
    EXPECT_EQ(arrivals.type_until(t0 + 1s + tick), (Typed{6, t0 + 1s + tick}));
    EXPECT_EQ(arrivals.type_until(std::nullopt), (Typed{8, t0 + 1s + 2 * tick}));
}

TEST(DraftTyping, WithMotionOffEverythingArrivedShowsAtOnce)
{
    DraftPart part;
    part.arrivals = one_chunk("abc\n\n");
    // Trailing line feeds are held back here too, so 3 of the 5 bytes show. Before the arrival
    // there is nothing to show even with motion off.
    EXPECT_EQ(part.typed(t0, true), 3u);
    EXPECT_EQ(part.typed(t0 - 1ns, true), 0u);
    EXPECT_EQ(part.typed(t0, false), 0u);
    EXPECT_EQ(part.typed(t0 + tick, false), 2u);
    // An arrival that ends inside a character shows nothing.
    DraftPart split;
    // The text is three bytes, one and then two, so an arrival of length 2 cuts the second
    // character in half.
    split.arrivals = Arrivals{"aé", {{t0, 2}}};
    EXPECT_EQ(split.typed(t0, true), 0u);
}

TEST(DraftDrawing, ParagraphsAndInk)
{
    using editor::agent::draft::drawing::Paragraph;
    using editor::agent::draft::drawing::paragraphs;
    // A blank line parts paragraphs and belongs to neither, while a single line feed stays inside
    // its paragraph, as in 4..8. Text that is empty or opens with a blank line still gives an
    // empty paragraph at 0.
    EXPECT_EQ(paragraphs("ab"), (std::vector<Paragraph>{{0, 2}}));
    EXPECT_EQ(paragraphs("ab\n\ncd\ne"), (std::vector<Paragraph>{{0, 2}, {4, 8}}));
    EXPECT_EQ(paragraphs("\n\nab"), (std::vector<Paragraph>{{0, 0}, {2, 4}}));
    EXPECT_EQ(paragraphs(""), (std::vector<Paragraph>{{0, 0}}));

    vorn::TextRun base;
    // This length must not carry over: the inked run covers 3 to 7 and so has length 4. Font and
    // underline are kept, and just the colour is replaced.
    base.len = 9;
    base.font = vorn::Font{"Orlith Serif"};
    base.underline = vorn::UnderlineStyle{vorn::px(1), std::nullopt, false};
    vorn::Hsla const ink = vorn::rgb(0x4F9CF6);
    auto const run = editor::agent::draft::drawing::in_ink(3, 7, base, ink);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->len, 4u);
    EXPECT_EQ(run->color, ink);
    EXPECT_EQ(run->font, base.font);
    EXPECT_EQ(run->underline, base.underline);
    EXPECT_FALSE(editor::agent::draft::drawing::in_ink(3, 3, base, ink));
}

vorn::TextRun run(std::size_t len, std::uint32_t colour)
{
    vorn::TextRun r;
    r.len = len;
    r.color = vorn::rgb(colour);
    return r;
}

// Reduces runs to length and colour so that they compare exactly. Colours are rounded to eight
// bits a channel because converting them to another colour form and back need not give the same
// fractions, and alpha is left out.
std::vector<std::pair<std::size_t, std::uint32_t>> shape_of(std::vector<vorn::TextRun> const& runs)
{
    std::vector<std::pair<std::size_t, std::uint32_t>> out;
    for (auto const& r : runs) {
        vorn::Rgba const c = vorn::Rgba::from(r.color);
        out.emplace_back(r.len, static_cast<std::uint32_t>(std::lround(c.r * 255)) << 16 |
                                    static_cast<std::uint32_t>(std::lround(c.g * 255)) << 8 |
                                    static_cast<std::uint32_t>(std::lround(c.b * 255)));
    }
    return out;
}

TEST(ProposalDrawing, SplicingRuns)
{
    using editor::proposal::drawing::splice_runs;
    std::vector<vorn::TextRun> const runs{run(3, 0x111111), run(4, 0x222222), run(2, 0x333333)};
    std::vector<vorn::TextRun> const inserted{run(5, 0xAAAAAA)};
    struct Case {
        // A byte offset into the 9 bytes the runs cover, with `removed` counted from it. For 1 and
        // 7 the first run keeps 1 byte, the second goes, and the third keeps the byte from 8 to 9.
        // For 5 and 0 the middle run, 3 to 7, is split into two of 2 around the new one.
        std::size_t at;
        std::size_t removed;
        std::vector<std::pair<std::size_t, std::uint32_t>> expected;
    } const cases[] = {
        {0, 0, {{5, 0xAAAAAA}, {3, 0x111111}, {4, 0x222222}, {2, 0x333333}}},  // new runs first
        {9, 0, {{3, 0x111111}, {4, 0x222222}, {2, 0x333333}, {5, 0xAAAAAA}}},  // at the end
        {3, 4, {{3, 0x111111}, {5, 0xAAAAAA}, {2, 0x333333}}},                  // a whole run removed
        {1, 7, {{1, 0x111111}, {5, 0xAAAAAA}, {1, 0x333333}}},                  // cut on both sides
        {5, 0, {{3, 0x111111}, {2, 0x222222}, {5, 0xAAAAAA}, {2, 0x222222}, {2, 0x333333}}},
        {0, 9, {{5, 0xAAAAAA}}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(shape_of(splice_runs(runs, c.at, c.removed, inserted)), c.expected) << c.at << "+" << c.removed;
    }
}

// At a boundary the run that ends there wins, so offset 3 takes the first colour and new text
// continues what stands before it. At 0, and at an offset past the end such as 50, the first run
// is used.
TEST(ProposalDrawing, TheRunNewTextTakesItsLookFrom)
{
    using editor::proposal::drawing::run_at;
    std::vector<vorn::TextRun> const runs{run(3, 0x111111), run(4, 0x222222)};
    struct Case {
        std::size_t offset;
        std::uint32_t colour;
    } const cases[] = {{0, 0x111111}, {3, 0x111111}, {4, 0x222222}, {7, 0x222222}, {50, 0x111111}};
    for (auto const& c : cases) {
        auto const found = run_at(runs, c.offset);
        ASSERT_TRUE(found);
        EXPECT_EQ(shape_of({*found})[0].second, c.colour) << c.offset;
    }
    // Without runs there is nothing to copy the look from, so the result is empty.
    EXPECT_FALSE(run_at({}, 0));

    editor::typography::BlockStyle const style{vorn::rgb(0x4D4D4D), vorn::Font{"Orlith Serif"}, 20, 32};
    auto const plain = editor::proposal::drawing::plain_run(style);
    // The plain run has the block's font and colour but no length yet.
    EXPECT_EQ(plain.len, 0u);
    EXPECT_EQ(plain.font, style.font);
    EXPECT_EQ(plain.color, style.color);
    EXPECT_FALSE(plain.background_color || plain.underline || plain.strikethrough);
}

TEST(ProposalDrawing, ColoursOfAProposalsText)
{
    using editor::proposal::ByteRange;
    vorn::TextRun const base = run(0, 0x444444);
    std::uint32_t const link = 0x4F86D1;
    std::uint32_t const ink = 0x4F9CF6;
    auto runs_of = [&](editor::proposal::Proposal const& p) {
        return shape_of(editor::proposal::drawing::runs(p, base, vorn::rgb(link), vorn::rgb(ink)));
    };
    editor::proposal::Proposal p;
    p.text = "abcdefgh";
    // The ranges mark the text that keeps its ordinary colour; what lies outside them takes the
    // link colour.
    p.ranges = {{2, 4}, {6, 20}, {5, 5}};  // the second is past the text, the third empty
    EXPECT_EQ(runs_of(p), (std::vector<std::pair<std::size_t, std::uint32_t>>{{8, 0x444444}}));
    p.acceptable = true;
    // The range 6..20 is dropped whole, not clipped, and 5..5 splits nothing. With just 2..4 left
    // ordinary, the runs are 0..2, 2..4 and 4..8.
    EXPECT_EQ(runs_of(p), (std::vector<std::pair<std::size_t, std::uint32_t>>{{2, link}, {2, 0x444444}, {4, link}}));
    // Ranges may come in any order: the runs still follow the text, starting with 0..2.
    p.ranges = {{4, 6}, {0, 2}};
    EXPECT_EQ(runs_of(p),
              (std::vector<std::pair<std::size_t, std::uint32_t>>{{2, 0x444444}, {2, link}, {2, 0x444444}, {2, link}}));
    // Fresh ink takes the whole text, even though the proposal is acceptable and has ranges.
    p.fresh_ink = true;
    EXPECT_EQ(runs_of(p), (std::vector<std::pair<std::size_t, std::uint32_t>>{{8, ink}}));
}

TEST(ScanTints, PassagesPulseInThrees)
{
    // Four passages of one paragraph, each one character: positions 1..2, 2..3, 3..4, 4..5.
    auto const blocks = blocks_of("<p>abcd</p>");
    theme::Palette const palette = theme::Palette::light();
    editor::scan::Scan scan;
    scan.ranges = {{1, 2}, {2, 3}, {3, 4}, {4, 5}};
    scan.started = t0;
    theme::Easing const pulse{0.2f, 0.0f, 0.0f, 1.0f};
    // A full pulse takes 1.8 s, rising for 0.9 s and falling for 0.9 s, with the easing applied to
    // each half by itself. The third passage runs 1.2 s ahead, so at 0 ms it is 0.3 s into its
    // fall, a third of the way.
    struct Case {
        vorn::Duration elapsed;
        std::size_t passage;
        float strength;
    } const cases[] = {
        {0ms, 0, pulse.ease(0.0f)},
        {450ms, 0, pulse.ease(0.5f)},        // a quarter of the period: half way up
        {900ms, 0, 1.0f - pulse.ease(0.0f)},  // the peak
        {1350ms, 0, 1.0f - pulse.ease(0.5f)},
        {300ms, 1, 1.0f - pulse.ease(0.0f)},  // the second passage runs 0.6 s ahead
        {0ms, 2, 1.0f - pulse.ease(1.0f / 3.0f)},
        {900ms, 3, 1.0f - pulse.ease(0.0f)},  // the fourth in step with the first
        {1800ms + 450ms, 0, pulse.ease(0.5f)},
    };
    for (auto const& c : cases) {
        auto const tints = editor::scan::scan_tints(scan, blocks[0], t0 + c.elapsed, palette);
        ASSERT_EQ(tints.size(), 4u);
        auto const& t = tints[c.passage];
        // Tints are given in offsets within the block's text, one less than the positions here,
        // and in the order of the scan's ranges.
        EXPECT_EQ(t.range, (TextRange{TextIndex(c.passage), TextIndex(c.passage + 1)}));
        EXPECT_EQ(t.tint.kind, Tint::Kind::Scanning);
        // The level goes from 0.68 at rest to 1 at the peak, so a passage never fades out
        // entirely.
        EXPECT_NEAR(t.tint.level, 0.68f + 0.32f * c.strength, 1e-4f) << c.elapsed.count() << " " << c.passage;
        // The muted colour toward the ordinary one by the strength.
        vorn::Rgba const got = vorn::Rgba::from(t.tint.colour);
        vorn::Rgba const expected = vorn::Rgba::from(theme::canvas::mix(palette.text, palette.text_muted, c.strength));
        EXPECT_NEAR(got.r, expected.r, 1e-4f) << c.elapsed.count();
        EXPECT_NEAR(got.a, expected.a, 1e-4f);
    }
    // A clock reading before the start counts as no time elapsed.
    EXPECT_NEAR(editor::scan::scan_tints(scan, blocks[0], t0 - 1s, palette)[0].tint.level, 0.68f, 1e-4f);
}

TEST(ScanTints, SettlingAfterTheAnswer)
{
    // Once the scan has an answer the pulse gives way to a single move from 1 down to 0.82 over
    // 180 ms, where the level stays. A reading 5 ms before the answer counts as its start.
    auto const blocks = blocks_of("<p>abcd</p>");
    editor::scan::Scan scan;
    scan.ranges = {{1, 5}};
    scan.started = t0;
    scan.resolved = t0 + 1s;
    theme::Easing const settle{0.4f, 0.0f, 1.0f, 1.0f};
    struct Case {
        vorn::Duration after;
        float level;
    } const cases[] = {{-5ms, 1.0f - 0.18f * settle.ease(0.0f)},
                       {90ms, 1.0f - 0.18f * settle.ease(0.5f)},
                       {180ms, 0.82f},
                       {2s, 0.82f}};
    for (auto const& c : cases) {
        auto const tints = editor::scan::scan_tints(scan, blocks[0], *scan.resolved + c.after, theme::Palette::light());
        ASSERT_EQ(tints.size(), 1u);
        EXPECT_EQ(tints[0].tint.kind, Tint::Kind::Resolved);
        EXPECT_NEAR(tints[0].tint.level, c.level, 1e-5f) << c.after.count();
    }
}

TEST(ScanTints, ARuleTakesNoTint)
{
    // A range over the rule (position 0) and the paragraph after it (text 2..4).
    auto const blocks = blocks_of("<hr><p>ab</p>");
    // The rule takes one position and the paragraph's opening the next, so the text begins at 2.
    // One range covers both blocks, and for the second it is cut to the text's offsets 0..2.
    editor::scan::Scan scan;
    scan.ranges = {{0, 4}};
    scan.started = t0;
    EXPECT_TRUE(editor::scan::scan_tints(scan, blocks[0], t0, theme::Palette::light()).empty());
    auto const tints = editor::scan::scan_tints(scan, blocks[1], t0, theme::Palette::light());
    ASSERT_EQ(tints.size(), 1u);
    EXPECT_EQ(tints[0].range, (TextRange{TextIndex(0), TextIndex(2)}));
}

TEST(FreshInkTints, HoldThenFade)
{
    auto const blocks = blocks_of("<p>abcd</p>");
    vorn::Hsla const ink = vorn::rgb(0x4F9CF6);
    // The second batch starts its own clock 3 s after the first. Ink holds for 8 s and then fades
    // over 1.26 s, so the first is half dried at 8.63 s and the second at 11.63 s.
    std::vector<editor::fresh_ink::Batch> const batches{{{{1, 3}, {4, 9}}, t0}, {{{3, 4}}, t0 + 3s}};
    theme::Easing const drying{0.2f, 0.0f, 0.0f, 1.0f};
    struct Case {
        vorn::Duration at;
        // Reduced motion drops the fade but not the hold: at 7 s the ink is still fresh, and at 8
        // s it is gone in one step.
        bool reduced;
        float first;
        float second;
    } const cases[] = {
        {0s, false, 0.0f, 0.0f},
        {8s, false, drying.ease(0.0f), 0.0f},
        {8s + 630ms, false, drying.ease(0.5f), 0.0f},
        {9260ms, false, 1.0f, 0.0f},
        {11s + 630ms, false, 1.0f, drying.ease(0.5f)},
        {7s, true, 0.0f, 0.0f},
        {8s, true, 1.0f, 0.0f},  // reduced motion: the ordinary colour at once
    };
    for (auto const& c : cases) {
        auto const tints = editor::fresh_ink::fresh_ink_tints(batches, blocks[0], t0 + c.at, ink, c.reduced);
        // Batch by batch, range by range; the range past the text is clipped to it.
        ASSERT_EQ(tints.size(), 3u);
        EXPECT_EQ(tints[0].range, (TextRange{TextIndex(0), TextIndex(2)}));
        // The range 4..9 is cut at the text's end, position 5, which leaves the last character,
        // offsets 3..4.
        EXPECT_EQ(tints[1].range, (TextRange{TextIndex(3), TextIndex(4)}));
        EXPECT_EQ(tints[2].range, (TextRange{TextIndex(2), TextIndex(3)}));
        EXPECT_EQ(tints[0].tint.kind, Tint::Kind::Ink);
        EXPECT_EQ(tints[0].tint.colour, ink);
        EXPECT_NEAR(tints[0].tint.level, c.first, 1e-5f) << c.at.count();
        EXPECT_NEAR(tints[2].tint.level, c.second, 1e-5f) << c.at.count();
    }
}

}  // namespace
