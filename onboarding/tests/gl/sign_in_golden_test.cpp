// The sign-in screens as they draw through the real text system, icons and renderer, over the
// writing texture of a fixed pick at a fixed scene time: each screen in the light and the dark
// theme, where the dark shots prove the screens keep the light palette.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "auth/signed_in.h"
#include "onboarding/flow/sign_in.h"
#include "onboarding/setup/view.h"
#include "onboarding/tests/standin_fixture.h"
#include "theme/theme.h"
#include "ui/icon/assets.h"
#include "ui/init.h"
#include "vorn/window/window.h"
#include "vorn_linux/gpu/tests/gl/sheet_fixture.h"

namespace onboarding {
namespace {

using vorn::px;
using refusal::Refusal;

// The window size of each shot, and so of each golden; a change here means new goldens throughout.
constexpr float width = 1024;
constexpr float height = 720;

// The look-up's answer for an address that has an account. The method goes through parse, so a
// name it does not know can be tried too, as Pigeon is below.
flow::LookUpAnswer account(std::string_view method)
{
    return flow::Account{api::auth_email::EmailAccount{api::auth_email::SignInMethod::parse(method)}};
}

// Draws a view and compares the picture with a golden. shot_of() is the general path: make the
// view, wait until it is ready, arrange its state, let it settle, render. shot() fits that path to
// the sign-in screens, and SetupGolden uses it for the set-up.
class SignInGolden : public vorn_linux::testing::GlTest {
protected:
    SignInGolden() { golden_dir_ = "tests/gl/golden"; }

    void SetUp() override
    {
        GlTest::SetUp();
        service = standin::Service::start();
        // The order matters: the HTTP client is built on the runtime, and the API client and
        // Firebase on the HTTP client.
        runtime = api::IoRuntime::start(1);
        http = api::http_client_builder().value().build(*runtime).value();
        client = api::Client::create(*http, *api::Url::parse(service->https_base())).value();
        auto& identity = service->area<standin::IdentityArea>();
        // Both endpoints point at the local service, so no shot needs a real account.
        firebase = auth::Firebase::with_endpoints(*http, identity.web_key,
                                                  *api::Url::parse(service->https_origin() + standin::IdentityArea::identity_path),
                                                  *api::Url::parse(service->https_origin() + standin::IdentityArea::token_path))
                       .value();
    }

    using Arrange = std::function<void(SignIn&, vorn::Window&, vorn::Context<SignIn>&)>;

    // Well into the scene, so the goldens hold where the drift and the tones have carried the
    // passages, not only the scene's first frame.
    static constexpr float scene_time = 7.5f;

    // `then`, when given, changes the screen after it was drawn, as a writer moving on sees it.
    vorn_linux::testing::Rendered shot(Arrange const& arrange, bool dark, Arrange const& then = {})
    {
        // The sign-in view counts as ready from the start. The texture is moved to its scene time
        // after arrange has run, so the drawings that follow show the arranged screen at that
        // time.
        return shot_of<SignIn>(
            [&](vorn::Window& window, vorn::Context<SignIn>& vcx) {
                return SignIn(*firebase, *client, *util::url::Url::parse(service->https_origin() + "/desktop/sign-in"), window, vcx, 0);
            },
            [](SignIn const&) { return true; },
            [&](SignIn& s, vorn::Window& window, vorn::Context<SignIn>& vcx) {
                arrange(s, window, vcx);
                s.texture().update(vcx, [](texture::WritingTexture& t, vorn::Context<texture::WritingTexture>& tcx) {
                    (void)t.frame_step(scene_time, tcx);
                });
            },
            dark, then);
    }

    // A view of type V made by `make`, drawn once `ready` holds (its requests answer on the I/O
    // runtime) and `arrange` has put it in the state to show.
    template <typename V>
    vorn_linux::testing::Rendered shot_of(std::function<V(vorn::Window&, vorn::Context<V>&)> const& make,
                                          std::function<bool(V const&)> const& ready,
                                          std::function<void(V&, vorn::Window&, vorn::Context<V>&)> const& arrange, bool dark,
                                          std::function<void(V&, vorn::Window&, vorn::Context<V>&)> const& then = {})
    {
        // Each shot has its own sheet and a fixed font configuration, so an earlier shot leaves
        // nothing behind in the app.
        vorn_linux::testing::Sheet sheet(*renderer_, {px(width), px(height)}, "../vorn_linux/text/tests/fonts/fonts.conf",
                                         [&](vorn::App& app) {
                                             app.set_asset_source(std::make_shared<ui::icon::Assets>());
                                             // Movement would make the picture depend on the
                                             // moment it is taken.
                                             app.reduced_motion = true;
                                             app.set_global(api::GlobalRuntime{*runtime});
                                             ui::init(app);
                                             // The faces are resolved from the names the text
                                             // system found, so the theme can only be made once
                                             // the app exists.
                                             theme::Theme theme{theme::Palette::light(), theme::Palette::dark(),
                                                                theme::Faces::resolve(app.text_system()->all_font_names())};
                                             theme.is_dark = dark;
                                             app.set_global(std::move(theme));
                                         });
        // Empty until the window call below, as making the view needs a window and a context.
        std::optional<vorn::Entity<V>> view;
        sheet.with_window([&](vorn::Window& window, vorn::App& app) {
            view = app.new_entity<V>([&](vorn::Context<V>& vcx) { return make(window, vcx); });
        });
        sheet.show(vorn::AnyView(*view));
        // The view may have sent requests when it was made; without this wait a late answer could
        // change the arranged state.
        sheet.cx.run_until([&] { return sheet.cx.read_entity(*view, [&](V const& v, vorn::App&) { return ready(v); }); });
        sheet.with_window([&](vorn::Window& window, vorn::App& app) {
            app.update_entity(*view, [&](V& v, vorn::Context<V>& vcx) { arrange(v, window, vcx); });
        });
        // Drawing can ask for more work, so running that work and presenting take turns. The
        // rounds are counted, so a screen that needs more than three has to raise the number.
        auto settle = [&] {
            for (int i = 0; i < 3; ++i) {
                sheet.cx.run_until_parked();
                sheet.present();
            }
        };
        settle();
        // The second change comes after a settled drawing, so whatever the view kept from the
        // first screen is still there when the next one is drawn.
        if (then) {
            sheet.with_window([&](vorn::Window& window, vorn::App& app) {
                app.update_entity(*view, [&](V& v, vorn::Context<V>& vcx) { then(v, window, vcx); });
            });
            settle();
        }
        auto image = sheet.render(*this);
        // The handle is let go while the sheet and its app still live.
        view.reset();
        return image;
    }

    // Arranges two separate views, so arrange runs twice and must not count on an earlier call.
    // The name entry gives the goldens entry_light and entry_dark.
    void expect_both(std::string const& name, Arrange const& arrange)
    {
        expect_golden(name + "_light", shot(arrange, false), 6);
        expect_golden(name + "_dark", shot(arrange, true), 6);
    }

    // Members are destroyed in reverse order, so the clients go before the runtime and the service
    // they use. Keep that order when adding one.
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

// The texture keeps its drawing while only the form changes; the code screen's card is not the
// e-mail screen's, and the texture must fade around the new card as a fresh window's does.
TEST_F(SignInGolden, TheTextureFadesAroundTheCardOfTheScreenThatFollows)
{
    auto const code = [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& cx) {
        s.ask_for_code("ada@example.com", api::auth_email::CodeRequest{true, std::chrono::seconds(0)}, false, w, cx);
    };
    // The golden is the one EntryAndCode uses, where the code screen is opened before the settled
    // drawing. Both ways must give the same picture.
    expect_golden("code_light", shot([](SignIn&, vorn::Window&, vorn::Context<SignIn>&) {}, false, code), 6);
}

TEST_F(SignInGolden, ExistingAccountForms)
{
    // The account's method decides what ask_for_password() opens: email asks for the password,
    // google gets its own form, and an unknown method ends at the unavailable one.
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
        // An Account with no e-mail account inside stands for a new address, so the creation form
        // opens.
        s.ask_for_password("new@example.com", flow::Account{}, w, cx);
        using K = auth::PasswordRequirement::Kind;
        // Two unmet requirements at once, one that carries a number and one that does not.
        s.set_refusal(Refusal::password({{K::MinimumLength, 12}, {K::Number}}));
    });
    expect_both("reset", [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& cx) {
        s.ask_for_password("ada@example.com", account("email"), w, cx);
        s.open_password_reset(w, cx);
    });
    expect_both("reset_set_up", [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& cx) {
        // This account exists but names no sign-in method, which leads to the reset form without a
        // call to open_password_reset().
        s.ask_for_password("ada@example.com", flow::Account{api::auth_email::EmailAccount{}}, w, cx);
    });
    expect_both("reset_sent", [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& cx) {
        s.ask_for_password("ada@example.com", account("email"), w, cx);
        s.open_password_reset(w, cx);
        // Set directly, so no reset mail has to be requested. std::get throws unless the reset
        // screen is the current one, so open_password_reset() comes first.
        std::get<screens::password_reset::PasswordReset>(s.screen()).sent = true;
    });
}

// The set-up follows the theme: each question in light and dark, and a rejected answer's problem.
class SetupGolden : public SignInGolden {
protected:
    using Arrange = std::function<void(setup::SetupOnboarding&, vorn::Window&, vorn::Context<setup::SetupOnboarding>&)>;

    // Draws one question in both themes, each time from a new session and a new view. The name
    // birthday gives setup_birthday_light and setup_birthday_dark.
    void expect_setup(std::string const& name, Arrange const& arrange)
    {
        for (bool dark : {false, true}) {
            auth::Session session;
            {
                // The service's data is changed under its lock. The block ends before the view is
                // made, so the lock is free again when the view's requests arrive.
                auto lock = service->lock();
                auto& identity = service->area<standin::IdentityArea>();
                identity.accounts["ada@example.com"] = {"user_7", "", true, std::nullopt, std::nullopt};
                auto [id_token, refresh_token] = identity.issue("ada@example.com");
                // An hour ahead, so the session has not expired when the view uses it.
                session = {"user_7", id_token, refresh_token, "ada@example.com", std::chrono::system_clock::now() + std::chrono::hours(1)};
            }
            auto signed_in = auth::SignedIn::create(*firebase, session);
            // Ready means that the step has left Loading and nothing is running, so arrange meets
            // a question and not the wait before it.
            auto image = shot_of<setup::SetupOnboarding>(
                [&](vorn::Window& window, vorn::Context<setup::SetupOnboarding>& vcx) {
                    return setup::SetupOnboarding(*client, signed_in, window, vcx);
                },
                [](setup::SetupOnboarding const& v) { return v.step() != setup::SetupStep::Loading && !v.busy(); }, arrange, dark);
            expect_golden("setup_" + name + (dark ? "_dark" : "_light"), image, 6);
        }
    }
    // Static, so the arranging lambdas can call it without capturing the fixture.
    static void set_text(vorn::Entity<ui::text_field::TextField> const& field, std::string_view text, vorn::App& app)
    {
        field.update(app, [&](ui::text_field::TextField& f, vorn::Context<ui::text_field::TextField>& fcx) { f.set_text(text, fcx); });
    }
};

TEST_F(SetupGolden, EachQuestion)
{
    // There is no go_to() here: the set-up of this account opens at the name.
    expect_setup("name", [](setup::SetupOnboarding& v, vorn::Window&, vorn::Context<setup::SetupOnboarding>& cx) {
        set_text(v.name_field(), "Ada", cx);
    });
    expect_setup("birthday", [](setup::SetupOnboarding& v, vorn::Window& w, vorn::Context<setup::SetupOnboarding>& cx) {
        v.go_to(setup::SetupStep::Birthday, w, cx);
        // Part of a date is enough for the picture: the field is not empty, so Continue is drawn
        // enabled.
        set_text(v.birthday_field(), "04/17", cx);
    });
    expect_setup("writing_type", [](setup::SetupOnboarding& v, vorn::Window& w, vorn::Context<setup::SetupOnboarding>& cx) {
        v.go_to(setup::SetupStep::WritingType, w, cx);
        // Chosen by its label, as a click on the card would do.
        v.choose("Creative writing", cx);
    });
    expect_setup("help_area", [](setup::SetupOnboarding& v, vorn::Window& w, vorn::Context<setup::SetupOnboarding>& cx) {
        // Left without a choice, so this shot also covers the disabled Continue.
        v.go_to(setup::SetupStep::HelpArea, w, cx);
    });
}

TEST_F(SetupGolden, AProblem)
{
    expect_setup("name_problem", [](setup::SetupOnboarding& v, vorn::Window& w, vorn::Context<setup::SetupOnboarding>& cx) {
        // Called on the view itself, since an empty name leaves the button disabled. On a typed
        // step the message is drawn as a visible line under the controls.
        v.submit(w, cx);
    });
}

}  // namespace
}  // namespace onboarding
