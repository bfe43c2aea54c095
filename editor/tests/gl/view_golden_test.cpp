// The editor in a window as it draws, through the real text system and renderer, in the light
// and the dark palette: a page with a focused selection, the caret, misspellings, find matches,
// annotations with one open, an inline proposal with its highlight and the scrollbar; an unfocused
// selection; the empty page's placeholder; and the skeleton that stands where a loading page will be.

#include <gtest/gtest.h>

#include "editor/annotation.h"
#include "editor/skeleton.h"
#include "editor/tests/editor_view.h"
#include "editor/tests/view_fixture.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"

namespace editor::view_golden {
namespace {

using testing::ViewFixture;
using vorn::px;

constexpr int width = 720;
constexpr int height = 420;

std::string page()
{
    std::string text =
        "<h2>The Lighthouse</h2>"
        "<p>She walked down to the harbour at dawn, the leter folded in her coat.</p>"
        "<p>The keeper had written of the storm, of the light that failed, and of the ship.</p>"
        "<blockquote><p>What the sea keeps, it keeps.</p></blockquote>"
        "<p>She would go out before the tide turned.</p>";
    for (int i = 0; i < 6; ++i) {
        text += "<p>More of the page runs on below the fold.</p>";
    }
    return text;
}

// The range of the `nth` occurrence of `word` in a block's text (ASCII pages only).
document::Range find(blocks::Block const& block, std::string_view word, int nth = 0)
{
    std::string_view const text = block.text.view();
    std::size_t at = text.find(word);
    while (nth-- > 0) {
        at = text.find(word, at + 1);
    }
    return {block.start + at, block.start + at + word.size()};
}

struct ViewGolden : vorn_linux::testing::GlTest {
    ViewGolden() { golden_dir_ = "tests/gl/golden"; }

    vorn_linux::testing::Rendered shot(ViewFixture& f)
    {
        f.draw();
        return f.with_window([&](vorn::Window& window, vorn::App&) {
            vorn::Scene scene = window.rendered_scene();
            return render(scene, width, height);
        });
    }
};

TEST_F(ViewGolden, APageWithEverythingOverItsText)
{
    for (bool dark : {false, true}) {
        ViewFixture f(page(), {px(width), px(height)}, dark, renderer_->sprite_atlas());
        blocks::Blocks const& b = f.read().blocks();
        document::Range const leter = find(b[1], "leter");
        document::Range const walked = find(b[1], "walked down");
        document::Range const turned = find(b[4], "turned");
        f.update([&](Editor& e, vorn::Context<Editor>& cx) {
            // "leter" misspelled, "the" found three times with the second current.
            std::size_t const typo = leter.from - b[1].start;
            e.take_misspellings(1, e.blocks()[1].text.view(), {{TextIndex(typo), TextIndex(typo + 5)}});
            testing::EditorTestView::show_find(e, find::Matches{"the", {find(b[1], "the"), find(b[1], "the", 1), find(b[2], "the", 1)}, 1});
            auto annotated = [&](std::uint64_t id, std::string_view word, std::uint8_t kind) {
                document::Range const r = find(b[2], word);
                return annotation::Annotation{id, r.from, r.to, std::string(word), std::nullopt, kind};
            };
            e.set_annotations({annotated(1, "keeper", 0), annotated(2, "storm", 1), annotated(3, "light", 2)}, cx);
            e.set_annotations_shown(true, cx);
            e.set_open_annotation(2, cx);
            proposal::Proposal proposal;
            proposal.text = " with the lantern";
            proposal.from = proposal.to = turned.to;
            proposal.acceptable = true;
            e.show_proposal(proposal, cx);
            e.select(walked.from, walked.to, cx);
            e.keep_scrollbar(cx);
        });
        f.focus();
        expect_golden(dark ? "view_page_dark" : "view_page_light", shot(f), 6);

        // Unfocused, the selection takes its quieter colour; a caret shows only with focus.
        f.with_window([](vorn::Window& window, vorn::App&) { window.clear_focus(); });
        f.update([&](Editor& e, vorn::Context<Editor>& cx) {
            e.withdraw_proposal(cx);
            e.set_annotations_shown(false, cx);
            testing::EditorTestView::show_find(e, std::nullopt);
            e.select(find(b[2], "written").from, find(b[2], "light").to, cx);
        });
        expect_golden(dark ? "view_unfocused_dark" : "view_unfocused_light", shot(f), 6);
    }
}

TEST_F(ViewGolden, TheEmptyPageShowsItsPlaceholder)
{
    for (bool dark : {false, true}) {
        ViewFixture f("<p></p>", {px(width), px(200)}, dark, renderer_->sprite_atlas());
        f.draw();
        auto image = f.with_window([&](vorn::Window& window, vorn::App&) {
            vorn::Scene scene = window.rendered_scene();
            return render(scene, width, 200);
        });
        expect_golden(dark ? "view_placeholder_dark" : "view_placeholder_light", image, 6);
    }
}

struct SkeletonScreen {
    vorn::AnyElement render(vorn::Window&, vorn::Context<SkeletonScreen>& cx)
    {
        // The title's size and line height are the page title's, as the writing view passes them.
        return vorn::into_any_element(vorn::div().size_full().bg(theme::ActiveTheme::theme(cx).palette().surface).child(
            skeleton::DocumentSkeleton(3.0f, 1.2084f)));
    }
};

TEST_F(ViewGolden, TheSkeletonStandsInTheColumn)
{
    // Wide enough that the column holds the lines' own measures.
    constexpr int wide = 1000;
    for (bool dark : {false, true}) {
        ViewFixture f("<p></p>", {px(wide), px(height)}, dark, renderer_->sprite_atlas());
        auto screen = f.cx.new_entity<SkeletonScreen>([](vorn::Context<SkeletonScreen>&) { return SkeletonScreen{}; });
        f.with_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(screen)); });
        f.draw();
        auto image = f.with_window([&](vorn::Window& window, vorn::App&) {
            vorn::Scene scene = window.rendered_scene();
            return render(scene, wide, height);
        });
        expect_golden(dark ? "view_skeleton_dark" : "view_skeleton_light", image, 6);
    }
}

}  // namespace
}  // namespace editor::view_golden
