// The editor in a window: what a frame draws and in which order, the caret's blink, and the
// pointer's clicks, drags and wheel, through the window's own dispatch.

#include <gtest/gtest.h>

#include "editor/annotation.h"
#include "editor/element.h"
#include "editor/scrollbar.h"
#include "editor/tests/editor_view.h"
#include "editor/tests/view_fixture.h"
#include "vorn/elements/div.h"
#include "vorn/scene/frame_damage.h"
#include "vorn/window/frame_requests.h"

namespace editor {
namespace {

using namespace std::chrono_literals;
using testing::ViewFixture;
using vorn::px;

vorn::Point<vorn::Pixels> centre(vorn::Bounds<vorn::Pixels> b)
{
    return {b.origin.x + b.size.width / 2.0f, b.origin.y + b.size.height / 2.0f};
}

// The window point of a position's caret in the last frame.
vorn::Point<vorn::Pixels> point_of(ViewFixture& f, document::Position position)
{
    auto bar = f.frame().caret_bar(f.read().blocks(), position);
    EXPECT_TRUE(bar) << position;
    return bar ? centre(*bar) : vorn::Point<vorn::Pixels>{};
}

void click(ViewFixture& f, vorn::Point<vorn::Pixels> at, std::uint64_t count = 1, bool shift = false)
{
    vorn::Modifiers modifiers;
    modifiers.shift = shift;
    f.input(vorn::MouseDownEvent{vorn::MouseButton::left(), at, modifiers, count});
    f.input(vorn::MouseUpEvent{vorn::MouseButton::left(), at, modifiers, count});
}

TEST(EditorView, AnEmptyPageShowsThePlaceholderAndNoScrollbar)
{
    ViewFixture empty("<p></p>");
    ASSERT_TRUE(empty.frame().placeholder);
    EXPECT_EQ(empty.frame().placeholder->text.view(), "Write your story here...");
    EXPECT_FALSE(empty.frame().scrollbar.shown);

    ViewFixture rule("<hr>");
    EXPECT_FALSE(rule.frame().placeholder);
}

TEST(EditorView, ClicksPlaceTheCaretSelectWordsAndShiftExtends)
{
    ViewFixture f("<p>The harbour lay still at dawn.</p><p>Second line here.</p>");
    document::Position const start = f.read().blocks()[0].start;
    click(f, point_of(f, start + 6));
    EXPECT_EQ(f.read().selection(), (Selection{start + 6, start + 6}));
    EXPECT_TRUE(f.read().touched());
    EXPECT_TRUE(f.read().caret().active) << "the press focused the editor";

    click(f, point_of(f, start + 6), 2);
    EXPECT_EQ(f.read().selection(), (Selection{start + 4, start + 11}));

    click(f, point_of(f, start + 1));
    document::Position const second = f.read().blocks()[1].start;
    click(f, point_of(f, second + 3), 1, true);
    EXPECT_EQ(f.read().selection(), (Selection{start + 1, second + 3}));

    // A click inside the selection collapses it where it was pressed, on release.
    vorn::Point<vorn::Pixels> const inside = point_of(f, start + 10);
    f.input(vorn::MouseDownEvent{vorn::MouseButton::left(), inside, {}, 1});
    EXPECT_EQ(f.read().selection(), (Selection{start + 1, second + 3}));
    f.input(vorn::MouseUpEvent{vorn::MouseButton::left(), inside, {}, 1});
    EXPECT_EQ(f.read().selection(), (Selection{start + 10, start + 10}));
}

TEST(EditorView, ADoubleClickDragGrowsByWholeWordsAndKeepsTheFirst)
{
    ViewFixture f("<p>one two three four</p>");
    document::Position const s = f.read().blocks()[0].start;
    f.input(vorn::MouseDownEvent{vorn::MouseButton::left(), point_of(f, s + 9), {}, 2});
    EXPECT_EQ(f.read().selection(), (Selection{s + 8, s + 13}));
    f.input(vorn::MouseMoveEvent{point_of(f, s + 1), vorn::MouseButton::left(), {}});
    EXPECT_EQ(f.read().selection(), (Selection{s + 13, s + 0}));
    f.input(vorn::MouseUpEvent{vorn::MouseButton::left(), point_of(f, s + 1), {}, 2});
    EXPECT_FALSE(f.read().drag_select());
}

TEST(EditorView, TheCaretBlinksOnlyWhileFocusedAndTypingKeepsItShown)
{
    ViewFixture f("<p>abc</p>");
    EXPECT_FALSE(f.read().caret().active);
    f.focus();
    EXPECT_TRUE(f.read().caret().active);
    EXPECT_TRUE(f.read().caret().visible);
    f.next_frame(499ms);
    EXPECT_TRUE(f.read().caret().visible);
    f.next_frame(1ms);
    EXPECT_FALSE(f.read().caret().visible);
    // A caret change restarts the visible phase.
    f.update([](Editor& e, vorn::Context<Editor>& cx) { e.place_caret(2, cx); });
    EXPECT_TRUE(f.read().caret().visible);
    f.next_frame(400ms);
    EXPECT_TRUE(f.read().caret().visible);

    f.platform->simulate_active_status_change(false);
    f.draw();
    EXPECT_FALSE(f.read().caret().active);
    f.next_frame(600ms);
    EXPECT_FALSE(f.read().caret().active);
}

// A blink changes the caret's box and nothing else of the frame, so that is all a window redraws;
// a page without a blinking caret asks for no frame at all.
TEST(EditorView, ABlinkChangesOnlyTheCaretsBoxAndAnIdlePageAsksForNoFrame)
{
    ViewFixture f("<h2>The Lighthouse</h2><p>She walked down to the harbour at dawn.</p><p>abc</p>");
    f.focus();
    f.update([](Editor& e, vorn::Context<Editor>& cx) { e.place_caret(5, cx); });
    f.draw();
    auto const bar = f.frame().caret_bar(f.read().blocks(), 5);
    ASSERT_TRUE(bar);
    vorn::Bounds<vorn::ScaledPixels> const window{{}, {vorn::ScaledPixels(800), vorn::ScaledPixels(600)}};
    vorn::FrameDamage damage;
    damage.record(f.scene(), window);
    for (bool shown : {false, true}) {
        f.next_frame(500ms);
        ASSERT_EQ(f.read().caret().visible, shown);
        auto const changed = damage.record(f.scene(), window);
        ASSERT_TRUE(changed);
        // The scene is in device pixels, which the test window has as many of as logical ones.
        EXPECT_LE(changed->size.width.value, bar->size.width.value + 2);
        EXPECT_LE(changed->size.height.value, bar->size.height.value + 2);
        EXPECT_TRUE(changed->intersects({{vorn::ScaledPixels(bar->origin.x.value), vorn::ScaledPixels(bar->origin.y.value)},
                                         {vorn::ScaledPixels(bar->size.width.value), vorn::ScaledPixels(bar->size.height.value)}}));
    }

    f.platform->simulate_active_status_change(false);
    f.draw();
    int const wakes = f.platform->wakes();
    f.cx.advance_clock(3s);
    f.cx.run_until_parked();
    EXPECT_EQ(f.platform->wakes(), wakes);
}

// The caret's tools (the continuation's look) stand in for the caret: the caret's phase shows
// nowhere then, so its blink goes on without asking for frames, until the caret is drawn again.
TEST(EditorView, WhileTheCaretsToolsStandInForItTheCaretsBlinkAsksForNoFrame)
{
    ViewFixture f("<p>abc</p>");
    f.focus();
    f.update([](Editor& e, vorn::Context<Editor>& cx) {
        auto render = std::make_shared<std::function<vorn::AnyElement(caret_tools::CaretSpot, vorn::Window&, vorn::App&)>>(
            [](caret_tools::CaretSpot, vorn::Window&, vorn::App&) { return vorn::into_any_element(vorn::div().w(px(2)).h(px(10))); });
        e.set_caret_tools(caret_tools::CaretTools{std::move(render), cx.focus_handle()}, cx);
        cx.notify();
    });
    f.draw();
    EXPECT_TRUE(f.read().caret_stood_in());
    int const wakes = f.platform->wakes();
    f.cx.advance_clock(500ms);
    f.cx.run_until_parked();
    EXPECT_FALSE(f.read().caret().visible) << "the phase goes on";
    EXPECT_EQ(f.platform->wakes(), wakes);

    f.update([](Editor& e, vorn::Context<Editor>& cx) {
        e.set_caret_tools(std::nullopt, cx);
        cx.notify();
    });
    f.draw();
    EXPECT_FALSE(f.read().caret_stood_in());
    int const drawn = f.platform->wakes();
    f.cx.advance_clock(500ms);
    f.cx.run_until_parked();
    EXPECT_GT(f.platform->wakes(), drawn);
}

// A new size, a new scale and a new theme change the window's ground, so the frame after any of
// them is found changed across the whole window, as a renderer then draws it.
TEST(EditorView, ANewSizeScaleOrThemeChangesTheWholeWindow)
{
    struct Case {
        char const* name;
        void (*change)(ViewFixture&);
    };
    Case const cases[] = {
        {"a new size", [](ViewFixture& f) { f.platform->simulate_resize({px(900), px(650)}, 1.0f); }},
        {"a new scale", [](ViewFixture& f) { f.platform->simulate_resize({px(800), px(600)}, 2.0f); }},
        {"a new theme",
         [](ViewFixture& f) { f.cx.update([](vorn::App& app) { theme::set_preference(theme::ThemePreference::Dark, app); }); }},
    };
    auto window = [](ViewFixture& f) {
        return vorn::Bounds<vorn::ScaledPixels>{
            {}, {vorn::ScaledPixels(f.platform->size.width.value * f.platform->scale),
                 vorn::ScaledPixels(f.platform->size.height.value * f.platform->scale)}};
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ViewFixture f("<h2>The Lighthouse</h2><p>She walked down to the harbour at dawn.</p>");
        vorn::FrameDamage damage;
        damage.record(f.scene(), window(f));
        c.change(f);
        f.cx.run_until_parked();
        f.draw();
        EXPECT_EQ(damage.record(f.scene(), window(f)), window(f));
    }
}

// The order in which fills of a colour first reach the scene.
std::vector<vorn::Hsla> fill_order(vorn::Scene const& scene, std::initializer_list<vorn::Hsla> colours)
{
    std::vector<vorn::Quad> quads = scene.quads();
    std::ranges::sort(quads, {}, &vorn::Quad::order);
    std::vector<vorn::Hsla> seen;
    for (vorn::Quad const& q : quads) {
        for (vorn::Hsla c : colours) {
            if (q.background.solid == c && std::ranges::find(seen, c) == seen.end()) {
                seen.push_back(c);
            }
        }
    }
    return seen;
}

TEST(EditorView, LayersStackWashesUnderTheSelectionUnderTheProposal)
{
    std::string text = "<p>Find the word here and the word there.</p>";
    for (int i = 0; i < 60; ++i) {
        text += "<p>Filler paragraph to make the page scroll.</p>";
    }
    ViewFixture f(text);
    document::Position const s = f.read().blocks()[0].start;
    f.update([&](Editor& e, vorn::Context<Editor>& cx) {
        testing::EditorTestView::show_find(e, find::Matches{"word", {{s + 9, s + 13}, {s + 29, s + 33}}, 1});
        e.set_annotations({annotation::Annotation{7, s + 0, s + 4, "Find", std::nullopt, 0}}, cx);
        e.set_annotations_shown(true, cx);
        e.set_open_annotation(7, cx);
        proposal::Proposal proposal;
        proposal.text = " (proposed)";
        proposal.from = proposal.to = s + 4;
        e.show_proposal(proposal, cx);
        e.select(s + 5, s + 20, cx);
    });
    f.focus();
    f.update([](Editor& e, vorn::Context<Editor>& cx) { e.keep_scrollbar(cx); });
    f.draw();
    theme::Palette const& p = f.palette();
    // Draw order only ranks what overlaps, so the thumb beside the text is checked apart.
    EXPECT_EQ(fill_order(f.scene(), {p.warning_soft, p.danger_soft, p.selection, p.text_selection}),
              (std::vector<vorn::Hsla>{p.warning_soft, p.danger_soft, p.selection, p.text_selection}));
    // The current match carries its border, the open annotation its own.
    auto const quads = f.scene().quads();
    EXPECT_TRUE(std::ranges::any_of(quads, [&](auto const& q) { return q.border_color == p.warning; }));
    EXPECT_TRUE(std::ranges::any_of(quads, [&](auto const& q) { return q.border_color == p.accent_bright; }));
    EXPECT_TRUE(f.frame().scrollbar.shown);
    EXPECT_TRUE(std::ranges::any_of(quads, [&](auto const& q) { return q.background.solid == p.icon; }));
}

// At the page's top a step up settles where the view stands: it asks for no frame. A step down
// still moves the page, and the steps back up to the top and past it do as the wheel asks.
TEST(EditorView, AWheelStepUpAtThePagesTopAsksForNoFrame)
{
    std::string text;
    for (int i = 0; i < 80; ++i) {
        text += "<p>Paragraph of a long page.</p>";
    }
    ViewFixture f(text);
    auto notified = std::make_shared<int>(0);
    vorn::Subscription const counting =
        f.cx.update([&](vorn::App& app) { return app.observe(f.editor, [notified](auto, vorn::App&) { ++*notified; }); });
    struct Step {
        char const* what;
        float pixels_down;
        bool frame;
        bool at_top;
    } const steps[] = {
        {"up at the top", -40, false, true},
        {"down", 100, true, false},
        {"up past the top", -300, true, true},
        {"up at the top again", -40, false, true},
        {"down again", 40, true, false},
    };
    for (Step const& s : steps) {
        SCOPED_TRACE(s.what);
        *notified = 0;
        f.platform->simulate_input(
            vorn::ScrollWheelEvent{{px(400), px(300)}, vorn::ScrollDelta::in_pixels({px(0), px(-s.pixels_down)}), {}});
        f.cx.run_until_parked();
        EXPECT_EQ(*notified > 0, s.frame);
        f.draw();
        EXPECT_EQ(f.read().scroll_anchor() == frame::ScrollAnchor{}, s.at_top);
    }
}

TEST(EditorView, TheWheelScrollsAndTheScrollbarFadesASecondLater)
{
    std::string text;
    for (int i = 0; i < 80; ++i) {
        text += "<p>Paragraph of a long page.</p>";
    }
    ViewFixture f(text);
    EXPECT_TRUE(f.frame().scrollbar.shown);
    EXPECT_FALSE(f.read().scrollbar_shown_at()) << "nothing scrolled yet";
    f.input(vorn::ScrollWheelEvent{{px(400), px(300)}, vorn::ScrollDelta::in_pixels({px(0), px(-300)}), {}});
    frame::ScrollAnchor const scrolled = f.read().scroll_anchor();
    EXPECT_GT(scrolled.block, 0u);
    EXPECT_TRUE(f.read().scrollbar_shown_at());
    EXPECT_GT(f.frame().scrollbar.first_fraction, 0.0f);
    // Text scrolled out of view has no rectangles; text in view has its own.
    blocks::Block const& gone = f.read().blocks()[0];
    EXPECT_TRUE(f.read().text_rects(gone.start, gone.text_end()).empty());
    blocks::Block const& shown = f.read().blocks()[scrolled.block + 1];
    EXPECT_EQ(f.read().text_rects(shown.start, shown.text_end()).size(), 1u);

    // A press on the track below the thumb brings the thumb's middle under the pointer.
    vorn::Bounds<vorn::Pixels> const track = f.frame().scrollbar.track;
    vorn::Point<vorn::Pixels> const low{track.origin.x + px(2), track.bottom() - px(2)};
    f.input(vorn::MouseDownEvent{vorn::MouseButton::left(), low, {}, 1});
    EXPECT_TRUE(f.read().scrollbar_grab());
    EXPECT_GT(f.read().scroll_anchor().block, scrolled.block);
    f.input(vorn::MouseUpEvent{vorn::MouseButton::left(), low, {}, 1});
    EXPECT_FALSE(f.read().scrollbar_grab());
    EXPECT_EQ(f.read().selection(), (Selection{1, 1})) << "the press on the scrollbar left the text alone";
}

// The thumb's fade is shown from the frame on screen: once the view has moved, no step of the
// fade builds a frame of the page (nor does the showing itself ask for one), yet every step, and
// a frame built in the middle of it, shows the thumb at the fade's opacity of that moment.
TEST(EditorView, TheScrollbarFadesWithoutDrawingThePageAgain)
{
    std::string text;
    for (int i = 0; i < 80; ++i) {
        text += "<p>Paragraph of a long page.</p>";
    }
    ViewFixture f(text);
    f.input(vorn::ScrollWheelEvent{{px(400), px(300)}, vorn::ScrollDelta::in_pixels({px(0), px(-300)}), {}});
    vorn::Instant const shown = f.read().scrollbar_shown_at().value();
    auto frames = [&] { return f.with_window([](vorn::Window& window, vorn::App&) { return window.rendered_frame_number(); }); };
    auto const interval = f.with_window([](vorn::Window& window, vorn::App& app) { return vorn::refresh_interval(window, app); });
    vorn::Hsla const icon = f.palette().icon;
    auto thumb_alpha = [&]() -> std::optional<float> {
        for (vorn::Quad const& q : f.scene().quads()) {
            vorn::Hsla c = q.background.solid;
            if (c.h == icon.h && c.s == icon.s && c.l == icon.l) {
                return c.a;
            }
        }
        return std::nullopt;
    };
    auto now = [&] { return f.cx.update([](vorn::App& app) { return app.background_executor().now(); }); };
    auto expect_step = [&](char const* what) {
        SCOPED_TRACE(what);
        float const a = scrollbar::alpha(shown, false, now(), false);
        ASSERT_TRUE(thumb_alpha());
        EXPECT_EQ(*thumb_alpha(), icon.a * a) << "after " << std::chrono::duration<double, std::milli>(now() - shown).count() << " ms";
    };

    std::uint64_t const drawn = frames();
    f.next_frame(16ms);
    EXPECT_EQ(frames(), drawn) << "the frame that moved the view drew the thumb shown";
    f.next_frame(scrollbar_shown_for - 16ms);
    expect_step("the fade's first step");
    int steps = 0;
    for (; steps < 40 && now() - shown < scrollbar_shown_for + scrollbar_fade; ++steps) {
        // By the display's own interval, which need not be whole milliseconds.
        f.cx.advance_clock(interval);
        f.platform->simulate_request_frame();
        f.cx.run_until_parked();
        expect_step("a step of the fade");
        if (steps == 1) {
            // Something else draws the page mid-fade: its thumb is the step's.
            f.draw();
            expect_step("a frame built in the fade");
        }
    }
    EXPECT_GT(steps, 2);
    EXPECT_EQ(frames(), drawn + 1) << "only the frame the test asked for was built";
    EXPECT_EQ(thumb_alpha().value_or(0.0f), 0.0f) << "faded out";
    f.next_frame(1s);
    EXPECT_EQ(frames(), drawn + 1) << "the fade ended";
}

}  // namespace
}  // namespace editor
