// The writing view's screens as they draw through the real text system and renderer, in the light
// and the dark palette: an open page with its header (statuses, word count, buttons), a warning
// banner and the find bar; the loading placeholder; the three recovery screens; and the list of
// retained drafts.

#include <gtest/gtest.h>

#include "api/bridge/on_main.h"
#include "auth/firebase.h"
#include "editor/init.h"
#include "storage/tests/temp_folder.h"
#include "testing/service/identity_area.h"
#include "testing/service/service.h"
#include "theme/theme.h"
#include "ui/init.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/window/window.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"
#include "vorn_linux/text/tests/text_fixture.h"
#include "workspace/tests/gl/offline_connection.h"
#include "workspace/writing_view/unlisted_drafts.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace::writing_view {
namespace {

using vorn::px;

// Renders whole screens off-screen and compares each with a stored image, once per palette. A test
// passes view() a setup step that brings a WritingView into some state, or passes draw() a
// function that builds another root view. draw() then sets up the app and window, lets pending
// work finish, runs an optional later step and draws two frames, of which the second is kept. The
// connection belongs to the fixture and must exist before either helper is called.
constexpr int width = 720;
constexpr int height = 460;

std::string page_text(std::string_view text)
{
    return fmt::format(R"({{"content":{{"type":"doc","content":[{{"type":"paragraph","content":[{{"type":"text","text":"{}"}}]}}]}}}})",
                       text);
}

storage::drafts::Draft kept(std::string content, api::pages::Revision base)
{
    // The page and project ids match the page that view() opens, so the draft reads as belonging
    // to it.
    return storage::drafts::Draft{"page-1", "project-1", base, std::move(content), {}};
}

document::Document document_of(std::string_view text) { return document::Document::from_page_content(page_text(text)).value(); }

class ScreensGolden : public vorn_linux::testing::GlTest {
protected:
    ScreensGolden() { golden_dir_ = "writing_view/tests/gl/golden"; }

    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the connection lives wholly
        // inside its lifetime.
        GlTest::SetUp();
        // Nothing here reaches the service: the connection only has to exist.
        offline.emplace();
    }

    // Draws the view that `setup` brings into the state to show.
    template <typename Setup>
    vorn_linux::testing::Rendered view(bool dark, Setup setup, std::function<void(vorn::TestAppContext&)> settled = {})
    {
        return draw(dark, [&](vorn::Window& window, vorn::App& app) {
            auto made = app.new_entity<WritingView>([&](vorn::Context<WritingView>& c) {
                api::pages::Page page{"page-1", "project-1", 0, "Chapter one", 0, {}};
                // A closed store keeps drafts on disk out of the picture; what a recovery screen
                // shows comes from the setup step alone.
                local::PageBackup backup(local::LocalStore::closed("none"), "user_1", page.id, page.project_id);
                return WritingView::create(OpenPage{page, "The Long Winter", *offline->connection, backup, std::nullopt}, window, c);
            });
            // Runs in the same window update that created the view, so setup has finished before
            // the first frame is drawn.
            app.update_entity(made, [&](WritingView& v, vorn::Context<WritingView>& c) { setup(v, window, c); });
            return vorn::AnyView(made);
        }, std::move(settled));
    }

    // `settled` runs once the work the screen started has run, before the frames are drawn.
    template <typename Make>
    vorn_linux::testing::Rendered draw(bool dark, Make make, std::function<void(vorn::TestAppContext&)> settled = {})
    {
        // Fonts come from the test's own configuration, because glyphs from the machine's fonts
        // would change the image.
        auto text = vorn_linux::testing::make_test_platform("../vorn_linux/text/tests/fonts/fonts.conf");
        vorn::TestAppContext cx(text);
        platform = std::make_shared<vorn::TestPlatformWindow>();
        platform->size = {px(width), px(height)};
        vorn::AnyWindowHandle handle = cx.update([&](vorn::App& app) {
            // The globals and both init calls come before the window and its view, so whatever the
            // view looks up while it is built is already there.
            app.set_global(api::GlobalRuntime{*offline->runtime});
            theme::Theme theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces::resolve(app.text_system()->all_font_names())};
            theme.is_dark = dark;
            app.set_global(std::move(theme));
            ui::init(app);
            editor::init(app);
            return vorn::add_test_window(app, platform);
        });
        cx.platform().set_active_window(handle);
        vorn_linux::testing::Rendered image;
        // Lives outside the callback so that the view outlasts it and is still held while the
        // later step and the frames run.
        std::optional<vorn::AnyView> root;
        cx.update([&](vorn::App& app) {
            (void)app.update_window_id<vorn::Window>(handle.window_id(), [&](vorn::Window& window, vorn::App& app) {
                window.set_sprite_atlas(renderer_->sprite_atlas());
                root = make(window, app);
                window.set_root(*root);
            });
        });
        // Lets work started by setup finish before the later step, which may depend on it; the
        // second run below then finishes what that step started.
        cx.run_until_parked();
        // An empty std::function tests false, so callers without a later step skip this.
        if (settled) {
            settled(cx);
            cx.run_until_parked();
        }
        // A frame for the layout the anchors and fields record, then the one compared.
        for (int frame = 0; frame < 2; ++frame) {
            // On the second pass this also runs whatever the first frame queued, so its effects
            // are in the compared image.
            cx.run_until_parked();
            cx.update_window(handle, [&](vorn::Window& window, vorn::App& app) {
                    window.draw_and_present(app);
                    if (frame == 1) {
                        vorn::Scene scene = window.rendered_scene();
                        image = render(scene, width, height);
                    }
                });
        }
        // The view and the window are let go before the app is released, and the last run clears
        // work that the release leaves queued. The image is already filled in by then.
        root.reset();
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
        return image;
    }

    void TearDown() override
    {
        offline.reset();
        GlTest::TearDown();
    }

    // Optional so that SetUp and TearDown choose when it is made and destroyed, rather than the
    // fixture's constructor and destructor.
    std::optional<workspace::testing::OfflineConnection> offline;
    std::shared_ptr<vorn::TestPlatformWindow> platform;
};

TEST_F(ScreensGolden, AnOpenPageWithItsHeaderBannerAndFindBar)
{
    for (bool dark : {false, true}) {
        auto image = view(dark, [&](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) {
            // Goes through the real read_page() with a closed store, so there is no draft to weigh
            // and the saved text opens plainly at revision 3.
            auto read = loading::read_page(api::pages::PageContent{page_text("The tide came in over the salt flats."), 3, false},
                                           local::PageBackup(local::LocalStore::closed("none"), "user_1", "page-1", "project-1"));
            v.open_found(page_contents::Stored{std::move(read), false}, w, c);
            v.set_warnings({"This page was imported; check its headings."}, c);
            v.set_side_panel(SidePanel::Chat, c);
            v.find(w, c);
        });
        expect_golden(dark ? "page_dark" : "page_light", image, 6);
    }
}

TEST_F(ScreensGolden, TheLoadingPlaceholderOnceTheReadIsSlow)
{
    for (bool dark : {false, true}) {
        // The sender is never used but has to stay in scope until the image is drawn: dropping it
        // would close the channel and end the wait. Each palette needs a new pair because the
        // receiver is moved into the view.
        auto [sender, receiver] = runtime::oneshot<loading::ReadPage>();
        auto image = view(dark, [&](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) {
            v.open_found(page_contents::Waiting{std::move(receiver)}, w, c);
        }, [](vorn::TestAppContext& cx) { cx.advance_clock(std::chrono::milliseconds(400)); });
        expect_golden(dark ? "loading_dark" : "loading_light", image, 6);
    }
}

TEST_F(ScreensGolden, TheThreeRecoveryScreens)
{
    using recovery_screen::KeptVersions;
    struct Screen {
        char const* name;
        // A function rather than a value, so each palette gets a newly built state to hand over to
        // recover().
        std::function<recovery_screen::Retained()> retained;
    } const screens[] = {
        {"recovery_unloaded",
         [] {
             return recovery_screen::Unloaded{"{\"content\":<broken", kept(page_text("Mine"), 2),
                                              "This page could not be read safely. The original content and local drafts have been retained."};
         }},
        {"recovery_conflict",
         [] { return KeptVersions{recovery_screen::Conflict{kept(page_text("Mine"), 2), document_of("Mine")}, document_of("Theirs"), 5}; }},
        {"recovery_unreadable", [] { return KeptVersions{recovery_screen::Unreadable{kept("{draft", 2)}, document_of("Theirs"), 5}; }},
    };
    for (auto const& screen : screens) {
        for (bool dark : {false, true}) {
            auto image = view(dark, [&](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) {
                // The screen has to be raised first, since the toggle acts on its local draft.
                v.recover(screen.retained(), w, c);
                v.toggle_source(recovery_screen::Source::LocalDraft, c);
            });
            // The suffix completes the image name, for example recovery_conflict_dark, so three
            // screens in two palettes need six images.
            expect_golden(std::string(screen.name) + (dark ? "_dark" : "_light"), image, 6);
        }
    }
}

TEST_F(ScreensGolden, RetainedDraftsOfPagesNoLongerListed)
{
    // Declared before the store, so it is destroyed after it and the folder outlives the open
    // database.
    storage::testing::TempFolder folder;
    auto store = storage::Store::open(folder / "orlith.sqlite").value();
    // Both drafts belong to the project and user queried below, and neither gone-1 nor gone-2 is
    // in the listed ids, so both count as unlisted.
    local::PageBackup(local::LocalStore::open(store), "user_1", "gone-1", "project-1")
        .keep(page_text("A scene on the pier."), 2)
        .value();
    local::PageBackup(local::LocalStore::open(store), "user_1", "gone-2", "project-1").keep(page_text("The lighthouse."), 4).value();
    for (bool dark : {false, true}) {
        // Weak because it outlives draw(): a strong handle would still hold the entity when the
        // app is released there.
        vorn::WeakEntity<unlisted_drafts::UnlistedDrafts> drafts;
        auto image = draw(
            dark,
            [&](vorn::Window&, vorn::App& app) {
                auto made = app.new_entity<unlisted_drafts::UnlistedDrafts>([&](vorn::Context<unlisted_drafts::UnlistedDrafts>& c) {
                    return unlisted_drafts::UnlistedDrafts::create(
                        local::ProjectDrafts{local::LocalStore::open(store), "project-1", "user_1"}, {"listed-1"}, c);
                });
                drafts = made.downgrade();
                return vorn::AnyView(made);
            },
            [&](vorn::TestAppContext& cx) {
                // Done in the later step, once the work begun by create() has run, so that entry 0
                // is toggled on a settled list.
                cx.update([&](vorn::App& app) {
                    (void)drafts.update(app, [](unlisted_drafts::UnlistedDrafts& d, vorn::Context<unlisted_drafts::UnlistedDrafts>& c) {
                        d.toggle(0, c);
                    });
                });
            });
        expect_golden(dark ? "unlisted_dark" : "unlisted_light", image, 6);
    }
}

}  // namespace
}  // namespace workspace::writing_view
