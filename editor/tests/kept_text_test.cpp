#include "editor/kept_text.h"

#include <gtest/gtest.h>

#include "editor/placement.h"
#include "editor/tests/editor_view.h"
#include "editor/tests/view_fixture.h"
#include "vorn/window/frame.h"

// A layout's text pushed again from the recording of an earlier frame is what painting it afresh
// pushes, and a page that changed paints what a page drawn afresh in that state would.
namespace editor {
namespace {

using testing::ViewFixture;
using vorn::px;

struct Pushed {
    std::vector<vorn::MonochromeSprite> sprites;
    std::vector<vorn::Underline> underlines;
    std::vector<vorn::Quad> quads;
};

Pushed pushed_of(vorn::Scene const& scene) { return {scene.monochrome_sprites(), scene.underlines(), scene.quads()}; }

// Two lists of one kind alike: where each record lies, what clips it and its draw order, and
// what `alike` compares of its kind.
template <typename T, typename Alike>
void expect_same_records(std::vector<T> const& got, std::vector<T> const& fresh, Alike&& alike)
{
    ASSERT_EQ(got.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].bounds, fresh[i].bounds);
        EXPECT_EQ(got[i].content_mask.bounds, fresh[i].content_mask.bounds);
        EXPECT_EQ(got[i].order, fresh[i].order);
        alike(got[i], fresh[i]);
    }
}

void expect_same(Pushed const& got, Pushed const& fresh)
{
    expect_same_records(got.sprites, fresh.sprites, [](auto const& a, auto const& b) {
        EXPECT_EQ(a.color, b.color);
        EXPECT_EQ(a.tile, b.tile);
    });
    expect_same_records(got.underlines, fresh.underlines, [](auto const& a, auto const& b) { EXPECT_EQ(a.color, b.color); });
    expect_same_records(got.quads, fresh.quads,
                        [](auto const& a, auto const& b) { EXPECT_EQ(a.background.solid, b.background.solid); });
}

// Three rows of text, the middle words underlined, struck through and highlighted.
layout::BlockLayout shaped(vorn::Window& window, std::uint8_t align)
{
    std::string_view const text = "The lamp was lit at dusk and the ships came in late, one by one, past the harbour wall.";
    vorn::Font const font{"Orlith Sans"};
    std::vector<vorn::TextRun> runs(3);
    runs[0] = {.len = 20, .font = font};
    runs[1] = {.len = 25,
               .font = font,
               .color = vorn::Hsla{0.6f, 0.5f, 0.4f, 1.0f},
               .background_color = vorn::Hsla{0.1f, 0.9f, 0.8f, 1.0f},
               .underline = vorn::UnderlineStyle{px(1), std::nullopt, false},
               .strikethrough = vorn::StrikethroughStyle{px(1), std::nullopt}};
    runs[2] = {.len = text.size() - 45, .font = font};
    typography::BlockStyle const style{vorn::black(), font, 20.0f, 32.0f};
    auto layout = placement::Setting{style, 32.0f, 300.0f, align}.shape(util::SharedString(text), runs,
                                                                          window.window_text_system());
    EXPECT_TRUE(layout);
    EXPECT_GE(layout->rows.size(), 3u);
    return std::move(*layout);
}

// What painting runs inside a frame's scene of its own, under `clip`.
template <typename F>
Pushed painted(ViewFixture& f, vorn::Bounds<vorn::Pixels> clip, F&& paint)
{
    return f.with_window([&](vorn::Window& window, vorn::App&) {
        window.next_frame().scene.clear();
        window.with_content_mask(vorn::ContentMask<vorn::Pixels>{clip}, [&] { paint(window); });
        return pushed_of(window.next_frame().scene);
    });
}

TEST(KeptText, AKeptLayoutPushesWhatPaintingItAfreshPushes)
{
    vorn::Bounds<vorn::Pixels> const whole{{}, {px(800), px(600)}};
    struct Case {
        char const* name;
        std::uint8_t align;
        // Where the layout is painted in the third frame, after two at (40.25, 30.5) under the
        // first clip, and under which clip.
        vorn::Point<vorn::Pixels> shown;
        vorn::Bounds<vorn::Pixels> first_clip;
        vorn::Bounds<vorn::Pixels> clip;
        bool replayed;
    } const cases[] = {
        {"where it was", 0, {px(40.25f), px(30.5f)}, whole, whole, true},
        {"centred", 1, {px(40.25f), px(30.5f)}, whole, whole, true},
        // Its first row and a half cut away, as the top of the editor cuts a block scrolled past it.
        {"cut by the clip", 0, {px(40.25f), px(30.5f)}, {{px(0), px(78)}, {px(800), px(522)}}, {{px(0), px(78)}, {px(800), px(522)}}, true},
        {"moved by whole pixels", 0, {px(12.25f), px(101.5f)}, whole, whole, false},
        {"moved by part of a pixel", 0, {px(40.75f), px(30.5f)}, whole, whole, false},
        {"under another clip", 0, {px(40.25f), px(30.5f)}, whole, {{px(0), px(78)}, {px(800), px(522)}}, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ViewFixture f("<p>x</p>");
        auto const layout = std::make_shared<layout::BlockLayout const>(
            f.with_window([&](vorn::Window& window, vorn::App&) { return shaped(window, c.align); }));
        kept_text::KeptText kept;
        auto frame = [&](vorn::Point<vorn::Pixels> origin, vorn::Bounds<vorn::Pixels> clip) {
            return painted(f, clip, [&](vorn::Window& window) {
                kept.begin_frame(window);
                kept.paint(layout, origin, window);
            });
        };
        // Painted afresh when first seen, recorded when seen again in the same place.
        Pushed const first = frame({px(40.25f), px(30.5f)}, c.first_clip);
        EXPECT_EQ(kept.counts().fresh, 1u);
        Pushed const recorded = frame({px(40.25f), px(30.5f)}, c.first_clip);
        EXPECT_EQ(kept.counts().recorded, 1u);
        expect_same(recorded, first);

        Pushed const again = frame(c.shown, c.clip);
        EXPECT_EQ(kept.counts().replayed, c.replayed ? 1u : 0u);
        Pushed const fresh = painted(f, c.clip, [&](vorn::Window& window) { layout->paint_text(c.shown, window); });
        EXPECT_FALSE(fresh.sprites.empty());
        EXPECT_FALSE(fresh.underlines.empty());
        expect_same(again, fresh);
    }
}

// A layout lying on the window is recorded whole, so a wheel step's move by whole pixels pushes
// its recording moved, under the clip then in force, rather than painting it afresh.
TEST(KeptText, AWholeLayoutMovedByWholePixelsPushesItsRecordingMoved)
{
    vorn::Bounds<vorn::Pixels> const whole{{}, {px(800), px(600)}};
    vorn::Point<vorn::Pixels> const at{px(40.25f), px(130.5f)};
    struct Case {
        char const* name;
        vorn::Point<vorn::Pixels> shown;
        vorn::Bounds<vorn::Pixels> clip;
        bool replayed;
    } const cases[] = {
        {"a wheel step up", {px(40.25f), px(98.5f)}, whole, true},
        {"a wheel step down", {px(40.25f), px(162.5f)}, whole, true},
        // As the top of the editor cuts a block scrolled past it.
        {"moved under the editor's top edge", {px(40.25f), px(66.5f)}, {{px(0), px(78)}, {px(800), px(522)}}, true},
        {"moved by part of a pixel", {px(40.25f), px(98.75f)}, whole, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ViewFixture f("<p>x</p>");
        auto const layout = std::make_shared<layout::BlockLayout const>(
            f.with_window([&](vorn::Window& window, vorn::App&) { return shaped(window, 0); }));
        kept_text::KeptText kept;
        auto frame = [&](vorn::Point<vorn::Pixels> origin, vorn::Bounds<vorn::Pixels> clip) {
            return painted(f, clip, [&](vorn::Window& window) {
                kept.begin_frame(window);
                kept.paint(layout, origin, window);
            });
        };
        frame(at, whole);
        frame(at, whole);
        EXPECT_EQ(kept.counts().recorded, 1u);
        Pushed const again = frame(c.shown, c.clip);
        EXPECT_EQ(kept.counts().replayed, c.replayed ? 1u : 0u);
        Pushed const fresh = painted(f, c.clip, [&](vorn::Window& window) { layout->paint_text(c.shown, window); });
        EXPECT_FALSE(fresh.sprites.empty());
        expect_same(again, fresh);
    }
}

document::Position block_start(ViewFixture& f, std::size_t block) { return f.read().blocks()[block].start; }

// A page of a few paragraphs, drawn, changed and drawn again, then drawn once more with nothing
// kept: both frames push the same text, and the first found most of it kept.
TEST(KeptText, AChangedPageDrawsWhatItDrawsAfresh)
{
    std::string page;
    for (int i = 0; i < 8; ++i) {
        page += "<p>Paragraph " + std::to_string(i) + " of the harbour, the lamp and the ships that came in late.</p>";
    }
    struct Case {
        char const* name;
        void (*change)(ViewFixture&);
        // Whether the frame after the change still found blocks kept.
        bool replays;
    };
    Case const cases[] = {
        {"unchanged", [](ViewFixture&) {}, true},
        {"a character typed", [](ViewFixture& f) {
             document::Position const at = block_start(f, 3) + 4;
             f.with_window([&](vorn::Window& window, vorn::App& app) {
                 f.editor.update(app, [&](Editor& e, vorn::Context<Editor>& cx) { e.insert(at, at, "k", window, cx); });
             });
         }, true},
        {"a selection across two blocks", [](ViewFixture& f) {
             document::Position const from = block_start(f, 2) + 5;
             document::Position const to = block_start(f, 3) + 9;
             f.update([&](Editor& e, vorn::Context<Editor>& cx) { e.select(from, to, cx); });
         }, true},
        {"a spelling mark", [](ViewFixture& f) {
             std::string const text = "Paragraph 4 of the harbour, the lamp and the ships that came in late.";
             f.update([&](Editor& e, vorn::Context<Editor>& cx) {
                 e.take_misspellings(4, text, {TextRange{TextIndex(19), TextIndex(26)}});
                 cx.notify();
             });
         }, true},
        {"find matches", [](ViewFixture& f) {
             document::Position const s = block_start(f, 1);
             f.update([&](Editor& e, vorn::Context<Editor>& cx) {
                 testing::EditorTestView::show_find(e, find::Matches{"lamp", {{s + 32, s + 36}}, 0});
                 cx.notify();
             });
         }, true},
        {"a new theme", [](ViewFixture& f) {
             f.cx.update([](vorn::App& app) { theme::set_preference(theme::ThemePreference::Dark, app); });
         }, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ViewFixture f(page);
        f.focus();
        f.draw();
        c.change(f);
        f.cx.run_until_parked();
        f.draw();
        auto const counts = f.update([](Editor& e, vorn::Context<Editor>&) { return e.kept_text()->counts(); });
        EXPECT_EQ(counts.replayed > 0, c.replays);
        Pushed const kept = pushed_of(f.scene());

        f.update([](Editor& e, vorn::Context<Editor>&) { testing::EditorTestView::forget_kept_text(e); });
        f.draw();
        EXPECT_EQ(f.update([](Editor& e, vorn::Context<Editor>&) { return e.kept_text()->counts().replayed; }), 0u);
        expect_same(kept, pushed_of(f.scene()));
    }
}

}  // namespace
}  // namespace editor
