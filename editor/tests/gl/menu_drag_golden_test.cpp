// The editor's context menu over a misspelled word, with guesses and with none, and a selection
// dragged over the page with its preview and drop caret, in the light and the dark palette.

#include <gtest/gtest.h>

#include "editor/tests/view_fixture.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"

namespace editor::menu_drag_golden {
namespace {

using testing::ViewFixture;
using vorn::px;

constexpr int width = 820;
constexpr int height = 400;

// The misspelled "leter" in the first paragraph is what the menu test looks up, so it must stay
// misspelled and occur there.
constexpr std::string_view page =
    "<h2>The Lighthouse</h2>"
    "<p>She walked down to the harbour at dawn, the leter folded in her coat.</p>"
    "<p>The keeper had written of the storm, of the light that failed, and of the ship.</p>";

struct MenuDragGolden : vorn_linux::testing::GlTest {
    MenuDragGolden() { golden_dir_ = "tests/gl/golden"; }

    // The draw comes before the scene is read, so the shot includes the menu or drag that the test
    // has just brought up.
    vorn_linux::testing::Rendered shot(ViewFixture& f)
    {
        f.draw();
        return f.with_window([&](vorn::Window& window, vorn::App&) {
            vorn::Scene scene = window.rendered_scene();
            return render(scene, width, height);
        });
    }

    // Gives the middle of the caret's bar at a position, so a pointer event there falls inside the
    // line and not on its edge. A position with no bar fails the test but doesn't stop it, and the
    // point is then the origin.
    vorn::Point<vorn::Pixels> point_of(ViewFixture& f, document::Position position)
    {
        auto bar = f.frame().caret_bar(f.read().blocks(), position);
        EXPECT_TRUE(bar) << position;
        return bar ? vorn::Point<vorn::Pixels>{bar->origin.x, bar->origin.y + bar->size.height / 2.0f} : vorn::Point<vorn::Pixels>{};
    }
};

TEST_F(MenuDragGolden, TheContextMenuWithGuessesAndWithNone)
{
    struct Case {
        std::string_view name;
        context_menu::Guesses guesses;
    };
    // An empty list is a case of its own: the menu still opens, with no guesses to offer.
    Case const cases[] = {
        {"context_menu_guesses", std::vector<std::string>{"letter", "later", "lever", "lefter"}},
        {"context_menu_no_guesses", std::vector<std::string>{}},
    };
    for (Case const& c : cases) {
        for (bool dark : {false, true}) {
            ViewFixture f(page, {px(width), px(height)}, dark, renderer_->sprite_atlas());
            std::string_view const text = f.read().blocks()[1].text.view();
            document::Position const word = f.read().blocks()[1].start + text.find("leter");
            // Two characters in, so the menu opens over the word itself.
            vorn::Point<vorn::Pixels> const at = point_of(f, word + 2);
            f.update([&](Editor& e, vorn::Context<Editor>& cx) {
                // Misspellings are given as offsets in the block's text, while the selection takes
                // document positions. Here the word is 44 to 49 in the text, and the block's start
                // is subtracted to get there.
                e.take_misspellings(1, text, {{TextIndex(word - e.blocks()[1].start), TextIndex(word - e.blocks()[1].start + 5)}});
                e.select(word, word + 5, cx);
            });
            // Opening the menu needs the window as well as the editor's context, so the update is
            // nested in the window's.
            f.with_window([&](vorn::Window& window, vorn::App& app) {
                f.editor.update(app, [&](Editor& e, vorn::Context<Editor>& cx) { e.open_context_menu(c.guesses, at, window, cx); });
            });
            // Lets the work that opening the menu has queued finish before the shot.
            f.cx.run_until_parked();
            expect_golden(std::string(c.name) + (dark ? "_dark" : "_light"), shot(f), 6);
        }
    }
}

TEST_F(MenuDragGolden, ADraggedSelectionShowsItsPreviewAndTheDropCaret)
{
    for (bool dark : {false, true}) {
        ViewFixture f(page, {px(width), px(height)}, dark, renderer_->sprite_atlas());
        document::Position const start = f.read().blocks()[1].start;
        // The press at 10 falls between 4 and 20, inside the selection, so it picks the selected
        // text up.
        f.update([&](Editor& e, vorn::Context<Editor>& cx) { e.select(start + 4, start + 20, cx); });
        f.focus();
        vorn::Point<vorn::Pixels> const from = point_of(f, start + 10);
        f.input(vorn::MouseDownEvent{vorn::MouseButton::left(), from, {}, 1});
        // The first move takes the pointer 20 pixels from the press to get the drag going; the
        // second carries it to the place in the next paragraph where the drop caret shows.
        f.input(vorn::MouseMoveEvent{{from.x, from.y + px(20)}, vorn::MouseButton::left(), {}});
        f.input(vorn::MouseMoveEvent{point_of(f, f.read().blocks()[2].start + 30), vorn::MouseButton::left(), {}});
        expect_golden(dark ? "drag_preview_dark" : "drag_preview_light", shot(f), 6);
        // The button is let go only after the shot, as the preview and the drop caret are there
        // only while the drag lasts.
        f.input(vorn::MouseUpEvent{vorn::MouseButton::left(), {px(5), px(5)}, {}, 1});
    }
}

}  // namespace
}  // namespace editor::menu_drag_golden
