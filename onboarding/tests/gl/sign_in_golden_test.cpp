// The sign-in screens as they draw through the real text system, icons and renderer, over a
// still writing texture of a fixed pick: each screen in the light and the dark theme, where the
// dark shots prove the screens keep the light palette.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "onboarding/flow/sign_in.h"
#include "onboarding/tests/standin_fixture.h"
#include "theme/theme.h"
#include "ui/icon/assets.h"
#include "ui/init.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/window/window.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"
#include "vorn_linux/text/tests/text_fixture.h"

namespace onboarding {
namespace {

using vorn::px;
using refusal::Refusal;

constexpr float width = 1024;
constexpr float height = 720;

flow::LookUpAnswer account(std::string_view method)
{
    return flow::Account{api::auth_email::EmailAccount{api::auth_email::SignInMethod::parse(method)}};
}

class SignInGolden : public vorn_linux::testing::GlTest {
protected:
    SignInGolden() { golden_dir_ = "tests/gl/golden"; }

    void SetUp() override
    {
        GlTest::SetUp();
        service = standin::Service::start();
        runtime = api::IoRuntime::start(1);
        http = api::http_client_builder().value().build(*runtime).value();
        client = api::Client::create(*http, *api::Url::parse(service->https_base())).value();
        auto& identity = service->area<standin::IdentityArea>();
        firebase = auth::Firebase::with_endpoints(*http, identity.web_key,
                                                  *api::Url::parse(service->https_origin() + standin::IdentityArea::identity_path),
                                                  *api::Url::parse(service->https_origin() + standin::IdentityArea::token_path))
                       .value();
    }

    using Arrange = std::function<void(SignIn&, vorn::Window&, vorn::Context<SignIn>&)>;

    vorn_linux::testing::Rendered shot(Arrange const& arrange, bool dark)
    {
        auto text = vorn_linux::testing::make_test_platform("../vorn_linux/text/tests/fonts/fonts.conf");
        vorn::TestAppContext cx(text);
        auto platform = std::make_shared<vorn::TestPlatformWindow>();
        platform->size = {px(width), px(height)};
        vorn::AnyWindowHandle handle = cx.update([&](vorn::App& app) {
            app.set_asset_source(std::make_shared<ui::icon::Assets>());
            app.reduced_motion = true;
            app.set_global(api::GlobalRuntime{*runtime});
            ui::init(app);
            theme::Theme theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces::resolve(app.text_system()->all_font_names())};
            theme.is_dark = dark;
            app.set_global(std::move(theme));
            return app.add_window(vorn::TypeId::of<vorn::Window>(), [&](vorn::AnyWindowHandle h, vorn::App& app) {
                return std::make_unique<vorn::Window>(h, app, std::shared_ptr<vorn::PlatformWindow>(platform));
            });
        });
        auto in_window = [&](auto f) { cx.update([&](vorn::App& app) { (void)app.update_window_id<vorn::Window>(handle.window_id(), f); }); };
        std::optional<vorn::Entity<SignIn>> view;
        in_window([&](vorn::Window& window, vorn::App& app) {
            window.set_sprite_atlas(renderer_->sprite_atlas());
            view = app.new_entity<SignIn>([&](vorn::Context<SignIn>& vcx) {
                return SignIn(*firebase, *client, *util::url::Url::parse(service->https_origin() + "/desktop/sign-in"), window, vcx, 0);
            });
            window.set_root(vorn::AnyView(*view));
            app.update_entity(*view, [&](SignIn& s, vorn::Context<SignIn>& vcx) { arrange(s, window, vcx); });
        });
        for (int i = 0; i < 3; ++i) {
            cx.run_until_parked();
            in_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        }
        vorn_linux::testing::Rendered image;
        in_window([&](vorn::Window& window, vorn::App&) {
            vorn::Scene scene = window.rendered_scene();
            image = render(scene, int(width), int(height));
        });
        view.reset();
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
        return image;
    }

    void expect_both(std::string const& name, Arrange const& arrange)
    {
        expect_golden(name + "_light", shot(arrange, false), 6);
        expect_golden(name + "_dark", shot(arrange, true), 6);
    }

    std::unique_ptr<standin::Service> service;
    std::optional<api::IoRuntime> runtime;
    std::optional<api::HttpClient> http;
    std::optional<api::Client> client;
    std::optional<auth::Firebase> firebase;
};

TEST_F(SignInGolden, EntryAndCode)
{
    expect_both("entry", [](SignIn&, vorn::Window&, vorn::Context<SignIn>&) {});
    expect_both("entry_refused", [](SignIn& s, vorn::Window&, vorn::Context<SignIn>&) {
        s.set_refusal(Refusal::notice("Your session has ended. Sign in again."));
    });
    expect_both("code", [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& cx) {
        s.ask_for_code("ada@example.com", api::auth_email::CodeRequest{true, std::chrono::seconds(0)}, false, w, cx);
    });
}

TEST_F(SignInGolden, ExistingAccountForms)
{
    expect_both("password", [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& cx) {
        s.ask_for_password("ada@example.com", account("email"), w, cx);
    });
    expect_both("google_refused", [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& cx) {
        s.ask_for_password("ada@example.com", account("google"), w, cx);
        s.set_refusal(Refusal::ticket());
    });
    expect_both("unavailable", [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& cx) {
        s.ask_for_password("ada@example.com", account("Pigeon"), w, cx);
    });
}

TEST_F(SignInGolden, CreationAndReset)
{
    expect_both("create_refused", [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& cx) {
        s.ask_for_password("new@example.com", flow::Account{}, w, cx);
        using K = auth::PasswordRequirement::Kind;
        s.set_refusal(Refusal::password({{K::MinimumLength, 12}, {K::Number}}));
    });
    expect_both("reset", [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& cx) {
        s.ask_for_password("ada@example.com", account("email"), w, cx);
        s.open_password_reset(w, cx);
    });
    expect_both("reset_set_up", [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& cx) {
        s.ask_for_password("ada@example.com", flow::Account{api::auth_email::EmailAccount{}}, w, cx);
    });
    expect_both("reset_sent", [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& cx) {
        s.ask_for_password("ada@example.com", account("email"), w, cx);
        s.open_password_reset(w, cx);
        std::get<screens::password_reset::PasswordReset>(s.screen()).sent = true;
    });
}

}  // namespace
}  // namespace onboarding
