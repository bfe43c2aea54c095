/*
 * Draws a chat panel to a picture for comparison with stored golden images. Each draw call builds
 * its own application, window and panel over the offline connection, waits for the panel's opening
 * requests to end, applies the test's state, draws, and returns the image. State written before
 * those requests end could be overwritten by their failure, so the wait comes first. A second
 * callback runs after the first frames, for actions that need the laid-out panel.
 */
#pragma once

// The chat panel drawn through the real text system and renderer over a connection that reads
// nothing: each test puts the panel's state in by hand once its own requests have failed.

#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "realtime/tests/fake_link.h"
#include "theme/theme.h"
#include "ui/icon/assets.h"
#include "ui/init.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/window/window.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"
#include "vorn_linux/text/tests/text_fixture.h"
#include "workspace/chat/panel.h"
#include "workspace/chat/tests/panel_view.h"
#include "workspace/chat/tests/idle_clock.h"
#include "workspace/tests/gl/offline_connection.h"

namespace workspace::chat::testing {

using vorn::px;

// One offline connection serves a whole test; the application, window and panel are made anew in
// each draw, so a light and a dark picture share no panel state.
class PanelGolden : public vorn_linux::testing::GlTest {
protected:
    PanelGolden() { golden_dir_ = "chat/tests/gl/golden"; }

    void SetUp() override
    {
        GlTest::SetUp();
        offline.emplace();
    }
    void TearDown() override
    {
        offline.reset();
        GlTest::TearDown();
    }

    // The panel `setup` fills, drawn once; then `then` acts with its layout in place.
public:
    using Window = vorn::Window;
    using Cx = vorn::Context<ChatPanel>;

protected:
    vorn_linux::testing::Rendered draw(bool dark, int width, int height, std::function<void(ChatPanel&, Window&, Cx&)> setup,
                                       std::function<void(ChatPanel&, Window&, Cx&)> then = {})
    {
        auto text = vorn_linux::testing::make_test_platform("../vorn_linux/text/tests/fonts/fonts.conf");
        vorn::TestAppContext cx(text);
        auto platform = std::make_shared<vorn::TestPlatformWindow>();
        platform->size = {px(float(width)), px(float(height))};
        auto channel = realtime::Realtime::create(std::make_shared<realtime::testing_support::FakeOpener>(), std::make_shared<IdleClock>(), 1);
        vorn::AnyWindowHandle handle = cx.update([&](vorn::App& app) {
            app.set_global(api::GlobalRuntime{*offline->runtime});
            theme::Theme theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces::resolve(app.text_system()->all_font_names())};
            theme.is_dark = dark;
            app.set_global(std::move(theme));
            app.set_asset_source(std::make_shared<ui::icon::Assets>());
            // Motion would let the picture depend on the moment it is taken.
            app.reduced_motion = true;
            ui::init(app);
            return vorn::add_test_window(app, platform);
        });
        cx.platform().set_active_window(handle);
        std::optional<vorn::Entity<ChatPanel>> panel;
        cx.update_window(handle, [&](Window& window, vorn::App& app) {
            // render later draws the scene with renderer_, so the window's sprites must go in that
            // renderer's atlas.
            window.set_sprite_atlas(renderer_->sprite_atlas());
            auto ratings = app.new_entity<assist::ratings::ResultRatings>([](auto&) { return assist::ratings::ResultRatings{}; });
            panel = app.new_entity<ChatPanel>([&](Cx& c) {
                return ChatPanel(PanelParts{*offline->connection, channel.realtime, "project-salt-road", PageLink{"page-salt-road-1", {}}, 1, ratings},
                                 window, c);
            });
            window.set_root(vorn::AnyView(*panel));
        });
        // The made-up session refuses every request: the states come by hand once they have.
        (void)cx.run_until([&] {
            // Both waits are needed, since the panel and its composer each have a read of their
            // own under way.
            return cx.read_entity(*panel, [](ChatPanel const& p, vorn::App& app) {
                return !ChatPanelTestView::of(p).session_task && !app.read_entity(ChatPanelTestView::of(p).composer).reading_catalog();
            });
        });
        auto act = [&](std::function<void(ChatPanel&, Window&, Cx&)> const& f) {
            cx.update_window(handle, [&](Window& window, vorn::App& app) {
                app.update_entity(*panel, [&](ChatPanel& p, Cx& c) {
                    f(p, window, c);
                    // The callbacks write fields directly, so the redraw is asked for here.
                    c.notify();
                });
            });
        };
        auto frame = [&] {
            cx.run_until_parked();
            cx.update_window(handle, [&](Window& window, vorn::App& app) { window.draw_and_present(app); });
        };
        act(setup);
        frame();
        frame();
        // The sessions menu, for one, is placed under the chat-title anchor, which it looks up and
        // needs to find; hence the frames before this.
        if (then) {
            act(then);
            frame();
            frame();
            frame();
        }
        vorn_linux::testing::Rendered image;
        cx.run_until_parked();
        cx.update_window(handle, [&](Window& window, vorn::App& app) {
            window.draw_and_present(app);
            vorn::Scene scene = window.rendered_scene();
            // render takes the scene of the frame just drawn, so it stays next to the draw.
            image = render(scene, width, height);
        });
        // The panel and window handles are dropped before the application is released, and the
        // last run lets tasks woken by that release finish.
        panel.reset();
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
        return image;
    }

    std::optional<workspace::testing::OfflineConnection> offline;
};

}  // namespace workspace::chat::testing
