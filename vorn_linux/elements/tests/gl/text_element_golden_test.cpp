// Text elements drawn by the GL renderer, against their golden picture.

#include <gtest/gtest.h>

#include "vorn/elements/text_layout.h"
#include "vorn/window/scene_paint_target.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"
#include "vorn_linux/text/tests/text_fixture.h"

namespace vorn::testing {
namespace {

using layout::AvailableSpace;
using vorn_linux::testing::font;
using vorn_linux::testing::GlTest;
using vorn_linux::testing::make_test_platform;

// A paragraph wrapped to its room, and a one-line label cut at the end, the start and the middle,
// measured as a text element is and painted through the renderer.
TEST_F(GlTest, WrappedAndTruncatedText)
{
    // The same text system serves measuring, through `window_text`, and painting, through
    // `target`.
    auto text_system = TextSystem::create(make_test_platform());
    WindowTextSystem window_text(text_system);
    Scene scene;
    // At scale factor 1 logical and device pixels agree, so the scene is later rendered at the
    // same 240 by 150.
    ScenePaintTarget target(scene, *renderer_->sprite_atlas(), *text_system, 1.0f, {px(240), px(150)});
    target.paint_fill({{px(0), px(0)}, {px(240), px(150)}}, white());

    auto text_input = [](std::string_view text) {
        TextMeasureInput in;
        in.font = font("Orlith Sans");
        in.font_size = px(14);
        in.line_height = px(18);
        in.text = SharedString(text);
        TextRun run;
        // A single run styles the whole text, so its length must be the text's full size in bytes.
        run.len = text.size();
        run.font = in.font;
        run.color = rgb(0x202020);
        in.runs = {run};
        return in;
    };
    Point<Pixels> origin{px(8), px(6)};
    // Measures, places and paints one text, then moves the shared `origin` below it. A text 36
    // pixels high drawn at y = 6 puts the next one at 6 + 36 + 4 = 46.
    auto draw = [&](TextMeasureInput const& in, float width) -> TextLayout {
        TextLayout layout;
        Size<Pixels> size = layout.measure(in, {}, {AvailableSpace::definite(px(width)), AvailableSpace::max_content()},
                                           window_text);
        layout.prepaint({origin, size}, in.text.view());
        auto painted = layout.paint_lines(TextPaintPass::Everything, TextAlign::Left, target);
        EXPECT_TRUE(painted) << (painted ? "" : painted.error().chain_text());
        origin.y += size.height + px(4);
        return layout;
    };

    TextLayout wrapped = draw(text_input("Drafts wrap at the edge of their room, word by word."), 220);
    // The paragraph has no line break, so it stays one line layout; its wraps are counted as
    // boundaries within that layout.
    EXPECT_EQ(wrapped.line_layouts().size(), 1u);
    EXPECT_GE(wrapped.line_layouts()[0]->wrap_boundaries.size(), 1u);
    for (TextOverflow overflow : {TextOverflow::truncate(SharedString(ellipsis)),
                                  TextOverflow::truncate_start(SharedString(ellipsis)),
                                  TextOverflow::truncate_middle(SharedString(ellipsis))}) {
        TextMeasureInput in = text_input("A label too long for its narrow room");
        // With wrapping off, the label cannot use a second line and has to be cut to its 150
        // pixels.
        in.white_space = WhiteSpace::NoWrap;
        in.text_overflow = overflow;
        TextLayout cut = draw(in, 150);
        EXPECT_NE(cut.text().find("\u2026"), std::string::npos) << cut.text();
    }

    auto image = render(scene, 240, 150);
    // This test uses the plain fixture without setting `golden_dir_`, so the name itself climbs to
    // the elements' golden folder.
    expect_golden("../../../../elements/tests/gl/golden/wrapped_and_truncated_text", image, 6);
}

}  // namespace
}  // namespace vorn::testing
