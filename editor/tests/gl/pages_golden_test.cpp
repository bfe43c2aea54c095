// Placed pages as they draw: the manuscript's kinds of blocks and marks, and what other features
// lay over the text (scan, fresh ink, each kind of inline proposal, a live draft), through the
// real text system and renderer, in the light and the dark palette.

#include <gtest/gtest.h>

#include "editor/tests/page_fixture.h"
#include "vorn/window/scene_paint_target.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"

namespace editor {
namespace {

using namespace std::chrono_literals;
using vorn::px;

constexpr float page_width = 640;

// Paints a placed block the plain way: the rule, the code block's ground, the marker beside the
// first line, the text, and what is drawn below it.
void paint(frame::PlacedBlock const& block, vorn::ScenePaintTarget& target, theme::Palette const& palette)
{
    auto const& b = block.bounds;
    if (block.kind.is(blocks::BlockKind::Type::SceneBreak)) {
        target.paint_fill({{b.origin.x + b.size.width * 0.4f, b.origin.y}, {b.size.width * 0.2f, px(1)}}, palette.border);
        return;
    }
    if (block.kind.is(blocks::BlockKind::Type::CodeBlock)) {
        target.paint_fill(b, palette.surface_muted);
    }
    if (!block.layout) {
        return;
    }
    if (block.marker) {
        auto painted = block.marker->paint({block.text_origin.x - block.marker->width(), block.text_origin.y},
                                           px(block.layout->line_height), vorn::TextAlign::Left, std::nullopt, target);
        EXPECT_TRUE(painted);
    }
    block.layout->paint_text(block.text_origin, target);
    auto paint_below = [&](std::vector<frame::ParagraphBelow> const& paragraphs) {
        for (auto const& p : paragraphs) {
            p.layout->paint_text(p.origin, target);
        }
    };
    if (block.draft) {
        paint_below(block.draft->paragraphs);
        auto const& head = block.draft->head;
        target.paint_fill({{px(head.x), px(head.y)}, {px(2), px(head.height)}}, palette.ink);
    }
    if (block.proposal) {
        paint_below(block.proposal->paragraphs);
    }
}

struct Sheet : vorn_linux::testing::GlTest {
    // Places the page's blocks one below the other, each with the overlays `prepare` sets for
    // it, paints them on the page's ground and renders the scene.
    template <typename Prepare>
    vorn_linux::testing::Rendered draw(testing::PageFixture& f, int height, Prepare prepare)
    {
        vorn::Scene scene;
        vorn::ScenePaintTarget target(scene, *renderer_->sprite_atlas(), *testing::text_system(), 1.0f,
                                      {px(page_width), px(static_cast<float>(height))});
        target.paint_fill({{px(0), px(0)}, {px(page_width), px(static_cast<float>(height))}}, f.palette.surface);
        frame::Column const column = f.column(page_width, static_cast<float>(height));
        float y = 0;
        for (std::size_t i = 0; i < f.blocks.size(); ++i) {
            prepare(i);
            auto placed = placement::place_block(f.page(), i, column, y);
            EXPECT_TRUE(placed);
            paint(*placed, target, f.palette);
            y = placed->bounds.bottom().value;
        }
        EXPECT_LE(y + 8, static_cast<float>(height)) << "the page does not fit its image";
        golden_dir_ = "tests/gl/golden";
        return render(scene, static_cast<int>(page_width), height);
    }
};

constexpr std::string_view manuscript =
    "<h1>The Lighthouse</h1>"
    "<p>She walked down to the <b>harbour</b> at dawn, the <i>letter</i> folded in her coat, and read it "
    "again under the <a href=x>lamp</a> while the boats came in.</p>"
    "<h2>Chapter one</h2>"
    "<ul><li><p>salt on the window</p></li><li><p>a bell across the water</p></li></ul>"
    "<ol start=3><li><p>the third thing</p></li><li><p>the fourth</p></li></ol>"
    "<blockquote><p>What the sea keeps, it keeps.</p></blockquote>"
    "<pre>let tide = moon.pull();</pre>"
    "<hr>"
    "<p center>The end of the <mark>first</mark> <s>draft</s> <u>scene</u>, with <code>code</code> and "
    "<ts font=serif>a serif aside</ts>.</p>";

TEST_F(Sheet, AManuscriptPage)
{
    for (bool dark : {false, true}) {
        testing::PageFixture f(manuscript, dark);
        auto const image = draw(f, 820, [](std::size_t) {});
        expect_golden(dark ? "manuscript_dark" : "manuscript_light", image, 6);
    }
}

constexpr std::string_view overlaid =
    "<p>A scanned passage pulses while the checks read it.</p>"
    "<p>Fresh ink holds its colour, then dries into the text.</p>"
    "<p>An insertion goes here.</p>"
    "<p>This sentence will be replaced.</p>"
    "<p>Paragraphs follow this one.</p>"
    "<p>The companion is writing</p>";

TEST_F(Sheet, WhatOtherFeaturesLayOverTheText)
{
    for (bool dark : {false, true}) {
        testing::PageFixture f(overlaid, dark);
        f.now = vorn::Instant{} + 100s;
        auto const& blocks = f.blocks;
        auto span = [&](std::size_t block, std::size_t from, std::size_t to) {
            return document::Range{blocks[block].start + from, blocks[block].start + to};
        };

        // The scan half way up its pulse over "scanned passage".
        scan::Scan scan;
        scan.ranges = {span(0, 2, 17)};
        scan.started = f.now - 450ms;
        // Ink just written over "Fresh ink", and ink half dried over "dries into the text".
        std::vector<fresh_ink::Batch> const ink{{{span(1, 0, 9)}, f.now}, {{span(1, 33, 53)}, f.now - 8300ms}};

        proposal::Proposal insert;
        insert.text = " (a proposed insertion)";
        insert.from = blocks[2].start + 12;
        insert.acceptable = true;
        proposal::Proposal replace;
        replace.kind = proposal::Proposal::Replace;
        replace.text = "This one was rewritten";
        replace.from = blocks[3].start;
        replace.to = blocks[3].start + 13;
        replace.fresh_ink = true;
        proposal::Proposal below;
        below.kind = proposal::Proposal::Paragraphs;
        below.text = "A proposed paragraph.\n\nAnd another, drawn apart in part.";
        below.ranges = {{22, 34}};
        below.acceptable = true;
        below.from = blocks[4].start;

        agent::draft::LiveDraft draft;
        agent::draft::DraftPart part;
        part.arrivals.text = " as we speak.\n\nA new paragraph arrives letter by letter.";
        part.arrivals.times.push_back({f.now - 8 * agent::draft::typing::tick, part.arrivals.text.size()});
        part.from = part.to = blocks[5].text_end();
        draft.parts.push_back(part);

        auto const image = draw(f, 560, [&](std::size_t i) {
            f.overlays = {};
            f.overlays.anchor = f.overlays.head = 0;
            f.overlays.scan = &scan;
            f.overlays.ink = ink;
            proposal::Proposal const* proposals[] = {nullptr, nullptr, &insert, &replace, &below, nullptr};
            f.overlays.proposal = proposals[i];
            f.overlays.draft = i == 5 ? &draft : nullptr;
        });
        expect_golden(dark ? "overlays_dark" : "overlays_light", image, 6);
    }
}

}  // namespace
}  // namespace editor
