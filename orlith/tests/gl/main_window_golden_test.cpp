// The main window's own screens as a writer sees them, through the real text system, icons and
// renderer, in the light and the dark theme: the access gate while it signs in and once it failed,
// the start-up failure, the About prompt, and the title bar with its buttons and open menus.

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <optional>

#include "orlith/commands/commands.h"
#include "orlith/main_window/main_window.h"
#include "orlith/main_window/window_controls.h"
#include "orlith/tests/temporary_folder.h"
#include "orlith/zoom/zoom.h"
#include "testing/service/identity_area.h"
#include "testing/service/service.h"
#include "theme/theme.h"
#include "ui/context_menu.h"
#include "ui/icon/assets.h"
#include "ui/init.h"
#include "vorn/credentials/credentials.h"
#include "vorn/window/window.h"
#include "vorn_linux/gpu/tests/gl/sheet_fixture.h"

namespace orlith::main_window {
namespace {

using vorn::px;

constexpr float width = 1024;
constexpr float height = 720;

class MainWindowGolden : public vorn_linux::testing::GlTest {
protected:
    MainWindowGolden() { golden_dir_ = "tests/gl/golden"; }

    void SetUp() override
    {
        GlTest::SetUp();
        service = standin::Service::start();
        runtime = api::IoRuntime::start(2);
    }

    // A guarded deployment against the stand-in, whose browser opens (or does not) as `open_url` says.
    util::Result<Services> guarded(std::function<util::Result<void>(std::string const&)> open_url)
    {
        deployment::configuration::Configuration configuration;
        std::string const host = service->http_origin().substr(7);
        configuration.api_url = *util::url::Url::parse(service->http_base());
        configuration.realtime_url = *util::url::Url::parse("ws://" + host + "/realtime/v1");
        configuration.collab_url = *util::url::Url::parse("ws://" + host + "/collab");
        configuration.sign_in_url = *util::url::Url::parse(service->http_origin() + "/auth/desktop?protocol=orlith");
        configuration.firebase_api_key = service->area<standin::IdentityArea>().web_key;
        configuration.data_dir = folder.path();
        configuration.cloudflare_access = true;
        // Credentials live in memory, so neither shot finds a sign-in kept by an earlier one.
        // `open_url` is moved away here, which is why the tests build a new one on each call.
        return build_services(configuration, service->http_origin() + "/", *runtime,
                              {std::make_shared<vorn::MemoryCredentials>(), std::move(open_url)})
            .services;
    }

    // Services that cannot start, with a message that names no port of this run.
    util::Result<Services> failing()
    {
        deployment::configuration::Configuration configuration;
        configuration.api_url = *util::url::Url::parse("http://127.0.0.1:9/api");
        // The scheme is `ftp` where `guarded` uses `ws`; the other addresses have the same schemes
        // as there. The addresses are constants, so the text on the failure screen is the same in
        // each run and can be compared as a picture.
        configuration.realtime_url = *util::url::Url::parse("ftp://127.0.0.1:9/realtime/v1");
        configuration.collab_url = *util::url::Url::parse("ws://127.0.0.1:9/collab");
        configuration.sign_in_url = *util::url::Url::parse("http://127.0.0.1:9/auth/desktop");
        configuration.firebase_api_key = "key";
        configuration.data_dir = folder.path();
        return build_services(configuration, std::nullopt, *runtime, {}).services;
    }

    using Ready = std::function<bool(MainWindow const&)>;
    using Arrange = std::function<void(MainWindow&, vorn::Window&, vorn::Context<MainWindow>&)>;

    // `made` is called while the window is being constructed, after the globals it may need are
    // set. `ready` is then polled, and `arrange` runs once it holds, so a prompt or menu opens
    // over the awaited screen and not over an earlier one.
    vorn_linux::testing::Rendered shot(std::function<util::Result<Services>()> const& made, Ready const& ready,
                                       Arrange const& arrange, bool dark)
    {
        // The font configuration path is relative, so the test depends on the directory it is
        // started from.
        vorn_linux::testing::Sheet sheet(*renderer_, {px(width), px(height)}, "../vorn_linux/text/tests/fonts/fonts.conf",
                                         [&](vorn::App& app) {
                                             app.set_asset_source(std::make_shared<ui::icon::Assets>());
                                             // Without this a picture could depend on how far an
                                             // animation had got when it was taken.
                                             app.reduced_motion = true;
                                             app.set_global(api::GlobalRuntime{*runtime});
                                             ui::init(app);
                                             commands::init(app);
                                             zoom::init(app, workspace::local::LocalStore::closed(util::SharedString("none")), 5);
                                             theme::init(dark ? theme::ThemePreference::Dark : theme::ThemePreference::Light, app);
                                         });
        // Filled inside the callback below but needed after it, hence the optional.
        std::optional<vorn::Entity<MainWindow>> main;
        sheet.with_window([&](vorn::Window& window, vorn::App& app) {
            main = app.new_entity<MainWindow>([&](vorn::Context<MainWindow>& c) { return MainWindow(made(), window, c); });
            auto strip = app.new_entity<ui::title_bar::TitleBarStrip>([](auto&) { return ui::title_bar::TitleBarStrip{}; });
            app.update_entity(*main, [&](MainWindow& m, vorn::Context<MainWindow>&) { m.set_title_bar(std::move(strip)); });
        });
        sheet.show(vorn::AnyView(*main));
        // A condition that is not met marks the test as failed but does not stop it; the picture
        // is still rendered and compared.
        EXPECT_TRUE(sheet.cx.run_until([&] { return sheet.cx.read_entity(*main, [&](MainWindow const& m, vorn::App&) { return ready(m); }); }));
        sheet.with_window([&](vorn::Window& window, vorn::App& app) {
            app.update_entity(*main, [&](MainWindow& m, vorn::Context<MainWindow>& c) { arrange(m, window, c); });
        });
        // Presenting a frame can queue further work, so running the queue and presenting are
        // repeated before the final render.
        for (int i = 0; i < 3; ++i) {
            sheet.cx.run_until_parked();
            sheet.present();
        }
        auto image = sheet.render(*this);
        main.reset();
        return image;
    }

    // `made` is called twice, once for each theme, and must give independent services each time.
    // The golden names are `name` with `_light` or `_dark` added.
    void expect_both(std::string const& name, std::function<util::Result<Services>()> const& made, Ready const& ready,
                     Arrange const& arrange = [](MainWindow&, vorn::Window&, vorn::Context<MainWindow>&) {})
    {
        expect_golden(name + "_light", shot(made, ready, arrange, false), 6);
        expect_golden(name + "_dark", shot(made, ready, arrange, true), 6);
    }

    // True only if the access gate is the current screen and its failure is present or absent as
    // asked. Another screen gives false, so waiting on this goes on until the gate appears.
    static bool gate(MainWindow const& m, bool failed)
    {
        auto const* shown = std::get_if<screen::AccessGate>(&m.screen());
        return shown && shown->failure.has_value() == failed;
    }

    // Answers the promise so that an opener still waiting on it returns at once instead of holding
    // up the end of the test for as long as 60 seconds. The promise may be set only once, which
    // holds because each test has its own fixture.
    void TearDown() override
    {
        browser.set_value();
        GlTest::TearDown();
    }

    // Members are destroyed in reverse order, so the runtime goes before the service it talks to,
    // and the folder goes last.
    TemporaryFolder folder;
    std::unique_ptr<standin::Service> service;
    std::optional<api::IoRuntime> runtime;
    std::promise<void> browser;
    // Shared because the opener of each shot holds its own copy; a plain future cannot be copied,
    // and `std::function` needs a callable that can.
    std::shared_future<void> browser_answered = browser.get_future().share();
};

TEST_F(MainWindowGolden, TheAccessGateSigningIn)
{
    // The browser is slow to come up, so the gate stays on its signing-in texts while it is drawn.
    expect_both("gate_signing_in",
                [&] {
                    return guarded([answered = browser_answered](std::string const&) -> util::Result<void> {
                        // Ends when `TearDown` sets the promise; the limit keeps a test that never
                        // gets there from hanging.
                        answered.wait_for(std::chrono::seconds(60));
                        return {};
                    });
                },
                [](MainWindow const& m) { return gate(m, false); });
}

TEST_F(MainWindowGolden, TheAccessGateFailed)
{
    expect_both("gate_failed",
                [&] { return guarded([](std::string const&) -> util::Result<void> { return util::fail("no browser answered"); }); },
                [](MainWindow const& m) { return gate(m, true); });
}

TEST_F(MainWindowGolden, TheFailureScreenAndAbout)
{
    auto const failed = [](MainWindow const& m) { return std::holds_alternative<screen::Failed>(m.screen()); };
    expect_both("failed", [&] { return failing(); }, failed);
    // The failure screen needs no sign-in, so the prompt can be drawn over it without waiting for
    // the service.
    expect_both("about", [&] { return failing(); }, failed,
                [](MainWindow& m, vorn::Window& w, vorn::Context<MainWindow>& c) { m.about(w, c); });
}

TEST_F(MainWindowGolden, TheOpenApplicationMenu)
{
    auto const failed = [](MainWindow const& m) { return std::holds_alternative<screen::Failed>(m.screen()); };
    expect_both("application_menu", [&] { return failing(); }, failed, [](MainWindow& m, vorn::Window& w, vorn::Context<MainWindow>& c) {
        // Under the menu button, as pressing it opens them.
        float const rem = 16.0f;
        float const side = 1.75f * rem;
        // The anchor is a square of 1.75 × 16 = 28 pixels at the button's place. The rem is fixed
        // here and not read from the window, so it has to agree with the size the window is drawn
        // at.
        m.open_application_menu({{px(start_inset * rem), px(controls_top(rem))}, {px(side), px(side)}}, w, c);
        // The slot may be read without a check only because the call above has just filled it.
        auto menu = vorn::Entity<ui::context_menu::ContextMenu>(m.menu_slot().open->view.entity());
        c.update_entity(menu, [&](ui::context_menu::ContextMenu& shown, vorn::Context<ui::context_menu::ContextMenu>& mc) {
            shown.open_submenu(2, true, w, mc);
        });
    });
}

}  // namespace
}  // namespace orlith::main_window
