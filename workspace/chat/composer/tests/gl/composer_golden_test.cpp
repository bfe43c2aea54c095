// The composer alone, in a host of its own, as it draws through the real text system and renderer,
// light and dark: empty, streaming, with attachments and an error line, on the canvas with a card
// chip, with lens chips and the mention menu, with the model menu's Effort open, and the drop
// overlay while files hover.

#include <gtest/gtest.h>

#include <future>

#include "api/bridge/on_main.h"
#include "auth/firebase.h"
#include "testing/service/identity_area.h"
#include "testing/service/service.h"
#include "theme/theme.h"
#include "ui/icon/assets.h"
#include "ui/init.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/input/keystroke.h"
#include "vorn/window/window.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"
#include "vorn_linux/text/tests/text_fixture.h"
#include "workspace/chat/attachments/read_file.h"
#include "workspace/chat/composer/composer.h"
#include "workspace/chat/drop_overlay.h"
#include "workspace/tests/gl/offline_connection.h"

namespace workspace::chat::composer {
namespace {

using vorn::px;
using vorn::rems;

// Shows the composers it is given one under another, each as its owner would place it, and the
// drop overlay over the whole host when asked.
struct Host {
    // Drawn in this order from top to bottom. `draw` shares these entities with its own `made`
    // list, and both handles have to be dropped before the app is released.
    std::vector<vorn::Entity<Composer>> composers;
    bool overlay = false;

    vorn::AnyElement render(vorn::Window&, vorn::Context<Host>& cx)
    {
        theme::Palette const& palette = theme::ActiveTheme::theme(cx).palette();
        // Packing towards the end puts the last composer one rem above the bottom edge, whatever
        // the window's height. `relative` makes the page the box that the absolute overlay fills.
        vorn::Div page = vorn::div().relative().size_full().flex().flex_col().justify_end().gap(rems(1.5f)).p(rems(1.0f)).bg(palette.surface);
        for (auto const& composer : composers) {
            page = std::move(page).child(vorn::AnyView(composer));
        }
        // Added after the composers so that it paints above them. It stays invisible until a drag
        // of outside files hovers, so passing `overlay` alone draws nothing extra.
        if (overlay) {
            page = std::move(page).child(drop_overlay(cx));
        }
        return vorn::into_any_element(std::move(page));
    }
};

// A model made without `reasons` keeps its `reasoning` unset, which is how the catalog says that
// no effort can be picked for it.
api::model_catalog::CatalogModel model(std::string key, std::string name, std::string group, bool reasons)
{
    api::model_catalog::CatalogModel m;
    m.key = std::move(key);
    m.display_name = std::move(name);
    m.group = std::move(group);
    if (reasons) {
        m.reasoning = api::model_catalog::ModelReasoning{{"low", "medium", "high", "max"}, "medium"};
    }
    return m;
}

void catalog(Composer& composer)
{
    // Two featured models and one under "other" give both parts of the model menu something to
    // list. The default has to be one of these keys, and it is a model with effort levels.
    composer.models = {model("orlith-quill-2", "Orlith Quill 2", "featured", true), model("orlith-ledger-1", "Orlith Ledger 1", "featured", false),
                       model("claude-sonnet-4-5", "Claude Sonnet 4.5", "other", true)};
    composer.default_model = "orlith-quill-2";
}

using ComposerSetup = std::function<void(Composer&, vorn::Window&, vorn::Context<Composer>&)>;

// Renders composers off screen and hands back the picture for comparison. Each `draw` builds its
// own app, window and entities and takes them down again, so a light and a dark picture in one
// test share only the fixture's renderer and the offline connection.
class ComposerGolden : public vorn_linux::testing::GlTest {
protected:
    ComposerGolden() { golden_dir_ = "chat/composer/tests/gl/golden"; }

    void SetUp() override
    {
        // The base goes first here and last in `TearDown`, so the connection lives strictly inside
        // the base fixture's lifetime.
        GlTest::SetUp();
        // Nothing is read from the service: the composers' models are set by hand.
        offline.emplace();
    }
    void TearDown() override
    {
        offline.reset();
        GlTest::TearDown();
    }

    // Each setup makes one composer; `input` then acts on the window once the layout is there.
    vorn_linux::testing::Rendered draw(bool dark, int width, int height, std::vector<ComposerSetup> setups,
                                       std::function<void(vorn::TestPlatformWindow&, vorn::TestAppContext&)> input = {},
                                       bool overlay = false)
    {
        // The path is relative, so the tests depend on the directory they are run from. A fixed
        // font set keeps the text the same from one machine to another.
        auto text = vorn_linux::testing::make_test_platform("../vorn_linux/text/tests/fonts/fonts.conf");
        vorn::TestAppContext cx(text);
        auto platform = std::make_shared<vorn::TestPlatformWindow>();
        platform->size = {px(float(width)), px(float(height))};
        // The globals go in before the window exists, because the host and the composers read the
        // theme from the app. The faces are resolved from the names of the fonts the text system
        // has loaded.
        vorn::AnyWindowHandle handle = cx.update([&](vorn::App& app) {
            app.set_global(api::GlobalRuntime{*offline->runtime});
            theme::Theme theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces::resolve(app.text_system()->all_font_names())};
            theme.is_dark = dark;
            app.set_global(std::move(theme));
            app.set_asset_source(std::make_shared<ui::icon::Assets>());
            // A golden is one still frame, so anything moving would make the picture depend on
            // timing.
            app.reduced_motion = true;
            ui::init(app);
            return vorn::add_test_window(app, platform);
        });
        cx.platform().set_active_window(handle);
        std::optional<vorn::Entity<Host>> host;
        std::vector<vorn::Entity<Composer>> made;
        cx.update_window(handle, [&](vorn::Window& window, vorn::App& app) {
            // The window must place its glyphs and icons in the atlas that this renderer samples;
            // with another atlas the scene's sprites would point at the wrong pixels.
            window.set_sprite_atlas(renderer_->sprite_atlas());
            // `made[n]` belongs to `setups[n]`; the second update below relies on the two lists
            // having the same order and length.
            for (std::size_t n = 0; n < setups.size(); ++n) {
                made.push_back(app.new_entity<Composer>([&](vorn::Context<Composer>& c) {
                    return Composer(*offline->connection, util::SharedString::from_static("Do you have a question or want to ideate..."), window, c);
                }));
            }
            host = app.new_entity<Host>([&](vorn::Context<Host>&) { return Host{made, overlay}; });
            window.set_root(vorn::AnyView(*host));
        });
        // The catalog read fails on its own (the session is made up); the models come by hand after.
        (void)cx.run_until([&] {
            // Waits until no composer is still reading, so that a result coming in late can't
            // replace the models set by hand below.
            return std::ranges::none_of(made, [&](auto const& c) { return cx.read_entity(c, [](Composer const& m, vorn::App&) { return m.reading_catalog(); }); });
        });
        cx.update_window(handle, [&](vorn::Window& window, vorn::App& app) {
            for (std::size_t i = 0; i < made.size(); ++i) {
                app.update_entity(made[i], [&](Composer& composer, vorn::Context<Composer>& c) {
                    // The catalog goes in before the setup, so a setup can still change the models
                    // or the default.
                    catalog(composer);
                    setups[i](composer, window, c);
                    // The setups write fields such as `turn_phase` directly, which tells nobody;
                    // the notify is what asks for the composer to be drawn again.
                    c.notify();
                });
            }
        });
        // Lets queued work finish and then draws, so the frame includes whatever that work
        // changed.
        auto frame = [&] {
            cx.run_until_parked();
            cx.update_window(handle, [&](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        };
        // The second frame shows what changed during the first. It also leaves a finished layout
        // behind, which `input` needs for its pointer positions to hit anything.
        frame();
        frame();
        // An empty function tests false, so the states without input go straight to the final
        // picture.
        if (input) {
            input(*platform, cx);
            frame();
            frame();
        }
        vorn_linux::testing::Rendered image;
        cx.run_until_parked();
        // The scene is taken and rendered in the same update as its draw, so nothing can change
        // the window in between.
        cx.update_window(handle, [&](vorn::Window& window, vorn::App& app) {
            window.draw_and_present(app);
            vorn::Scene scene = window.rendered_scene();
            image = render(scene, width, height);
        });
        // Every entity handle is let go before the app is released; the last run then lets the
        // work queued by that release finish while `cx` still exists.
        host.reset();
        made.clear();
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
        return image;
    }

    // Optional so that it can be built after the base's `SetUp` and destroyed before its
    // `TearDown`. The app's global runtime and each composer are made from what it holds, so it
    // has to outlive every `draw`.
    std::optional<workspace::testing::OfflineConnection> offline;
};

// Replaces the whole draft, counted in bytes from 0 to its current size, so a second call doesn't
// append. The edit goes straight to the content without any key events, hence the notify.
void type(Composer& composer, std::string_view text, vorn::Context<Composer>& cx)
{
    cx.update_entity(composer.draft, [&](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>& a) {
        area.content.replace(0, area.content.text.view().size(), text);
        a.notify();
    });
}

// `value()` throws when the file can't be read, so the test fails there instead of drawing a
// picture with the attachment missing.
attachments::ReadFile picture()
{
    return attachments::read("chat/attachments/tests/data/picture.jpg").value();
}

// Makes a PDF attachment in memory from `size` zero bytes, with no file behind it and the last
// field left null.
attachments::ReadFile document(std::string name, std::size_t size)
{
    return {util::SharedString(name), "application/pdf", std::make_shared<std::vector<std::uint8_t> const>(size, 0), nullptr};
}

TEST_F(ComposerGolden, States)
{
    // One picture holds all four, from top to bottom in this order, so a change in one composer's
    // height also moves those above it.
    std::vector<ComposerSetup> const states{
        [](Composer&, vorn::Window&, vorn::Context<Composer>&) {},
        [](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) {
            type(c, "Where does the second chapter lose its pace?", cx);
            c.turn_phase = TurnPhase::Streaming;
        },
        [](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) {
            type(c, "Compare these with the page.", cx);
            // `add` takes read results, good or failed. The long name tests how the chip fits its
            // text, and the `unexpected` below becomes the error line.
            c.attachments.add({document("The long winter, first draft with notes.pdf", 1'536'000), picture()});
            c.attachments.quote("The lamp swung once in the wind, and Mara counted the boats coming home.", 3);
            c.attachments.add({std::unexpected(std::string("notes.Pages: Unsupported file type: .pages"))});
        },
        [](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) {
            c.on_canvas = true;
            c.placeholder = util::SharedString::from_static("Describe what to change in Mara...");
            c.set_cards({{"card-1", util::SharedString::from_static("Mara"), "Character"}}, cx);
            // Called last, once the placeholder, the canvas flag and the cards it may depend on
            // are in place.
            c.show_placeholder(cx);
        },
    };
    expect_golden("composer_states_light", draw(false, 560, 900, states), 6);
    expect_golden("composer_states_dark", draw(true, 560, 900, states), 6);
}

TEST_F(ComposerGolden, LensChipsWithTheMentionMenu)
{
    std::vector<ComposerSetup> const lens{[](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) {
        type(c, "What do you make of the ending?", cx);
        // The two chosen personas show as chips and are left out of the menu's rows, so four of
        // the six remain to be offered.
        c.lens.personas = {lens::Persona::critic, lens::Persona::poet};
        // Having a query at all is what opens the mention; with none set, the menu would offer no
        // rows.
        c.lens.query = "";
        c.show_placeholder(cx);
    }};
    expect_golden("composer_lens_light", draw(false, 560, 460, lens), 6);
    expect_golden("composer_lens_dark", draw(true, 560, 460, lens), 6);
}

TEST_F(ComposerGolden, ModelMenuWithEffortOpen)
{
    std::vector<ComposerSetup> const one{[](Composer& c, vorn::Window&, vorn::Context<Composer>& cx) { type(c, "Tighten the opening.", cx); }};
    auto open = [](vorn::TestPlatformWindow& platform, vorn::TestAppContext& cx) {
        (void)cx;
        // Sends the press and its release, as a keyboard would. The parse result is dereferenced
        // unchecked, so `keys` has to be a valid keystroke.
        auto press = [&](std::string_view keys) {
            platform.simulate_input(vorn::KeyDownEvent{*vorn::Keystroke::parse(keys), false, false});
            platform.simulate_input(vorn::KeyUpEvent{*vorn::Keystroke::parse(keys)});
        };
        // The control's click opens the menu; the keys walk to "Effort" and open it.
        auto const at = vorn::Point<vorn::Pixels>{px(40), px(440)};
        // The point lies 40 pixels above the bottom of the 480 pixel window, where the packed
        // layout puts the model control. A change to the height, the host's padding or the
        // controls row can move the control away from it. The move comes first so that the window
        // knows what is under the pointer before the button goes down.
        platform.simulate_input(vorn::MouseMoveEvent{at, std::nullopt, {}});
        platform.simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), at, {}, 1, false});
        platform.simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), at, {}, 1});
        // The menu has to be open before the keys are sent, or they would go to whatever has the
        // focus now.
        cx.run_until_parked();
        // "Effort" stands just above "More models" at the menu's end, so the first press reaches
        // the last row and the second "Effort". Another row below them would need another press.
        press("up");
        press("up");
        press("right");
    };
    expect_golden("composer_models_light", draw(false, 560, 480, one, open), 6);
    expect_golden("composer_models_dark", draw(true, 560, 480, one, open), 6);
}

TEST_F(ComposerGolden, DropOverlayWhileFilesHover)
{
    std::vector<ComposerSetup> const one{[](Composer&, vorn::Window&, vorn::Context<Composer>&) {}};
    auto hover = [](vorn::TestPlatformWindow& platform, vorn::TestAppContext&) {
        // The drag enters and moves but never drops or leaves, so it still hovers when the picture
        // is taken. Both points lie inside the 560 by 400 window.
        platform.simulate_input(vorn::FileDropEvent::entered({px(280), px(200)}, vorn::ExternalPaths{{"/tmp/notes.md", "/tmp/map.png"}}));
        platform.simulate_input(vorn::FileDropEvent::updated({px(280), px(210)}));
    };
    // The final `true` puts the overlay into the host; the other tests leave it out.
    expect_golden("drop_overlay_light", draw(false, 560, 400, one, hover, true), 6);
    expect_golden("drop_overlay_dark", draw(true, 560, 400, one, hover, true), 6);
}

}  // namespace
}  // namespace workspace::chat::composer
