// The search palette as it draws through the real text system, icons and renderer, over the
// stand-in, in the light and the dark palette: the recent items, hits with marked titles and
// snippets, a previous list dimmed while a search runs, no matches, a failure with its retry and
// a query refused as invalid.

#include <gtest/gtest.h>

#include "ui/icon/assets.h"
#include "vorn_linux/text/tests/text_fixture.h"
#include "workspace/library/tests/windowed.h"
#include "workspace/search/palette.h"
#include "workspace/tests/gl/held_gl.h"

namespace workspace::search::palette {
namespace {

using namespace std::chrono_literals;

// Walks one palette through a fixed run of searches and compares the frame drawn in each state
// with a stored image, once per theme. `sheet` holds the run: it scripts a reply, searches, waits
// in `settle` unless the waiting itself is wanted, then calls `expect`. The steps share one
// palette, so their order matters: the dimmed frame needs the hits listed just before it. The
// `dark` flag picks both the theme and the image's name.
constexpr int width = 640;
constexpr int height = 600;


// Each range is half-open and covers the four letters of the match: in the chat, 12 to 16 is
// `tide`. The first page's match starts at 35, far enough in for the snippet's lead to be
// shortened, and the project's empty snippet gives a row without a snippet line.
constexpr std::string_view hits_reply = R"({
  "pages": [
    {"kind": "page", "id": "page-harbour", "page_number": 2, "anchor": null, "title": "The Harbour",
     "project_id": "project-salt-road", "project_title": "The Salt Road",
     "snippet": {"text": "Once upon a time there was a quiet tide pool under the harbour wall", "ranges": [{"start": 35, "end": 39}]}},
    {"kind": "page", "id": "page-tides", "page_number": 5, "anchor": null, "title": "Tide tables",
     "project_id": "project-salt-road", "project_title": "The Salt Road",
     "snippet": {"text": "Tide tables for a northern harbour", "ranges": [{"start": 0, "end": 4}]}}
  ],
  "chats": [
    {"kind": "chat", "id": "chat-1", "message_id": null, "title": "Ideas for the tide scene",
     "project_id": "project-salt-road", "project_title": "The Salt Road",
     "snippet": {"text": "What if the tide turns early?", "ranges": [{"start": 12, "end": 16}]}}
  ],
  "projects": [
    {"kind": "project", "title": "Tidewater", "project_id": "project-tidewater", "project_title": "Tidewater",
     "snippet": {"text": "", "ranges": []}}
  ],
  "fuzzy": false
})";

class PaletteGolden : public testing::WindowedTest {
protected:
    // The window has the size that `expect` renders at, so the image holds the whole window and
    // nothing else.
    PaletteGolden() { window_size = {vorn::px(width), vorn::px(height)}; }
    // gtest calls the suite hooks of the running fixture. `HeldGl` is a member here, so its own
    // hooks have to be forwarded.
    static void SetUpTestSuite() { testing::HeldGl::SetUpTestSuite(); }
    static void TearDownTestSuite() { testing::HeldGl::TearDownTestSuite(); }

    void SetUp() override
    {
        // GL comes up before the window, because the window is handed the renderer's sprite atlas
        // below.
        gl.SetUp();
        WindowedTest::SetUp();
        register_actions();
        cx->update([](vorn::App& app) {
            app.set_asset_source(std::make_shared<ui::icon::Assets>());
            // The dialog's entrance would otherwise be caught mid-fade.
            app.reduced_motion = true;
        });
        // The window must place its glyphs and icons in the same atlas that `gl.render` reads, or
        // the scene would refer to sprites the renderer does not have.
        with_window([&](vorn::Window& window, vorn::App&) { window.set_sprite_atlas(gl.renderer_->sprite_atlas()); });
        // Runs again for each draw and reads `palette` then, so the window is a bare background
        // until `open` has set it.
        build = [this](vorn::Window&, vorn::App& app) {
            auto root = vorn::div().size_full().bg(theme::ActiveTheme::theme(app).palette().app_background);
            if (palette) {
                root = std::move(root).child(vorn::AnyView(*palette));
            }
            return vorn::into_any_element(std::move(root));
        };
    }
    void TearDown() override
    {
        // Set-up in reverse: the palette's handle goes before the app that owns the entity, and GL
        // goes last because the window uses its atlas.
        palette.reset();
        WindowedTest::TearDown();
        gl.TearDown();
    }
    std::shared_ptr<vorn::PlatformTextSystem> text_system() override
    {
        return vorn_linux::testing::make_test_platform("../vorn_linux/text/tests/fonts/fonts.conf");
    }
    theme::Theme make_theme(vorn::App& app) override
    {
        theme::Theme theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces::resolve(app.text_system()->all_font_names())};
        theme.is_dark = dark;
        return theme;
    }

    void open()
    {
        palette = with_window([&](vorn::Window& window, vorn::App& app) {
            return app.new_entity<SearchPalette>([&](vorn::Context<SearchPalette>& c) { return SearchPalette::create(connect(), std::nullopt, window, c); });
        });
        settle();
    }
    void settle()
    {
        // Ends on an answer or on a failure alike, so the failure states can use it too.
        ASSERT_TRUE(run_until([&] {
            return cx->read_entity(*palette, [](SearchPalette const& p, vorn::App&) { return !std::holds_alternative<Searching>(p.results()); });
        }));
        draw();
    }
    // The query as typed, searched at once.
    void search(std::string query)
    {
        // Starts the search with no delay, then puts the same text in the field so the image shows
        // it. The field is handed out of the closure and updated as an entity of its own, after
        // the palette's update has ended.
        auto const field = cx->update_entity(*palette, [&](SearchPalette& p, vorn::Context<SearchPalette>& c) {
            p.search(query, {}, c);
            return p.field();
        });
        cx->update_entity(field, [&](ui::text_field::TextField& f, vorn::Context<ui::text_field::TextField>& c) { f.set_text(query, c); });
    }
    void script(standin::Reply reply, std::chrono::milliseconds delay = {})
    {
        service->script("POST", "/api/v1/search", standin::Script::respond(std::move(reply), delay));
    }
    void expect(std::string const& name)
    {
        draw();
        draw();
        auto const image = with_window([&](vorn::Window& window, vorn::App&) {
            vorn::Scene scene = window.rendered_scene();
            return gl.render(scene, width, height);
        });
        // The name joins state and theme, as in `palette_hits_dark`, so the two suites keep
        // separate images.
        gl.expect_golden(fmt::format("palette_{}_{}", name, dark ? "dark" : "light"), image, 8);
    }

    // Every state, in the order a writer could meet them.
    void sheet()
    {
        open();
        expect("recent");
        script(standin::Reply::json(200, std::string(hits_reply)));
        search("tide");
        settle();
        expect("hits");
        // The long delay keeps the answer away while the frame is taken. There is no `settle`
        // before this `expect`, as it would wait until the dimmed state was over.
        script(standin::Reply::json(200, std::string(hits_reply)), 1500ms);
        search("tides");
        draw();
        expect("dimmed");
        script(standin::Reply::json(200, R"({"projects":[],"pages":[],"chats":[],"fuzzy":false})"));
        // Starting this search abandons the delayed one, so its hits cannot replace the empty
        // answer.
        search("zzz");
        settle();
        expect("no_matches");
        script(standin::Reply::refusal(503, "unavailable", "Busy."));
        search("tide");
        settle();
        expect("retry");
        // Unlike the 503 above, this refusal blames the query, so the status line has no retry.
        script(standin::Reply::refusal(422, "validation_error", "Too many words."));
        search("one two three");
        settle();
        expect("invalid");
    }

    testing::HeldGl gl{"search/tests/gl/golden"};
    bool dark = false;
    std::optional<vorn::Entity<SearchPalette>> palette;
};

TEST_F(PaletteGolden, Light) { sheet(); }

class PaletteGoldenDark : public PaletteGolden {
protected:
    // Set in the constructor, which gtest runs before `SetUp`, so the flag is in place whenever
    // the theme is made.
    PaletteGoldenDark() { dark = true; }
};

TEST_F(PaletteGoldenDark, Dark) { sheet(); }

}  // namespace
}  // namespace workspace::search::palette
