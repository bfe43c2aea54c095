// Every sentence a refused step can show, on the screen the step belongs to, as assistive
// technology reads it: the stand-in refuses each step as scripted, and the window's accessibility
// tree carries the sentence as the screen's one alert.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "api/bridge/on_main.h"
#include "onboarding/flow/sign_in.h"
#include "onboarding/tests/standin_fixture.h"
#include "theme/theme.h"
#include "ui/icon/assets.h"
#include "ui/init.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/text/tests/fake_text_platform.h"
#include "vorn/window/window.h"

namespace {

using onboarding::SignIn;
using onboarding::refusal::Refusal;
using standin::Reply;
using standin::Script;
namespace screens = onboarding::screens;

using onboarding_testing::routes::code_send;
using onboarding_testing::routes::code_verify;
using onboarding_testing::routes::exchange;
using onboarding_testing::routes::reset_send;
constexpr std::string_view policy = "/identity/v2/passwordPolicy";
std::string const password_sign_in = std::string(standin::IdentityArea::identity_path) + "/accounts:signInWithPassword";
std::string const sign_up = std::string(standin::IdentityArea::identity_path) + "/accounts:signUp";

constexpr std::string_view went_wrong = "Something went wrong. Please try again.";
constexpr std::string_view no_connection = "Unable to connect. Please check your internet connection and try again.";
constexpr std::string_view unavailable = "Authentication service temporarily unavailable. Please try again.";
constexpr std::string_view expired = "Your session has expired. Please sign in again.";
constexpr std::string_view slow_down = "Too many attempts. Please wait a moment before trying again.";
constexpr std::string_view account_exists =
    "An account with this email already exists. Try signing in or reset your password if you've forgotten it.";
constexpr std::string_view bad_ticket = "This sign-in link is invalid or has expired. Sign in again.";

// Where the writer is when the step is refused, and what they did there.
enum class Route { Entry, Code, Resend, Password, Creation, Reset, Ticket, ClickedTicket, Interrupted, Notice };

Reply identity_error(std::string_view message)
{
    return Reply::json(400, fmt::format(R"({{"error":{{"code":400,"message":"{}"}}}})", message));
}

onboarding::flow::LookUpAnswer email_account()
{
    return onboarding::flow::Account{api::auth_email::EmailAccount{api::auth_email::SignInMethod::parse("email")}};
}

class RefusalAlerts : public onboarding_testing::SignInStandIn {
protected:
    void SetUp() override
    {
        SignInStandIn::SetUp();
        cx.update([&](vorn::App& app) {
            app.set_asset_source(std::make_shared<ui::icon::Assets>());
            app.set_global(api::GlobalRuntime{*runtime});
            vorn::Font const sans{util::SharedString("Sans"), {}, std::nullopt, vorn::font_weight_normal, vorn::FontStyle::Normal};
            app.set_global(theme::Theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces{sans, sans, sans}});
            ui::init(app);
        });
        handle = cx.update([&](vorn::App& app) {
            return vorn::add_test_window(app, platform);
        });
        platform->simulate_resize({vorn::px(1000), vorn::px(760)}, 1.0f);
        platform->simulate_a11y_activation();
    }
    void TearDown() override
    {
        view.reset();
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
        SignInStandIn::TearDown();
    }

    template <typename F>
    auto in_window(F&& f)
    {
        return cx.update_window(*handle, std::forward<F>(f));
    }
    // A fresh view on the entry screen, as the window shows it to a writer without a session.
    void open()
    {
        view = in_window([&](vorn::Window& window, vorn::App& app) {
            auto made = app.new_entity<SignIn>([&](vorn::Context<SignIn>& vcx) {
                return SignIn(*firebase, *client, *util::url::Url::parse(service->https_origin() + "/auth/desktop"), window, vcx, 0);
            });
            window.set_root(vorn::AnyView(made));
            return made;
        });
    }
    template <typename F>
    void act(F f)
    {
        in_window([&](vorn::Window& window, vorn::App& app) {
            (void)view->update(app, [&](SignIn& s, vorn::Context<SignIn>& vcx) { f(s, window, vcx); });
        });
    }
    SignIn const& state() { return cx.read_entity(*view, [](SignIn const& s, vorn::App&) -> SignIn const& { return s; }); }
    void type_into(screens::Field const& field, std::string_view text)
    {
        cx.update([&](vorn::App& app) {
            field.update(app, [&](ui::text_field::TextField& f, vorn::Context<ui::text_field::TextField>& fcx) {
                f.set_text(text, fcx);
                fcx.emit(ui::text_field::TextFieldEvent::Changed);
            });
        });
        cx.run_until_parked();
    }
    // What the writer does on the route's screen up to the refused step.
    void walk(Route route)
    {
        switch (route) {
        case Route::Entry:
            type_into(std::get<screens::entry::Entry>(state().screen()).email_field, "ada@example.com");
            act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.submit_entry(w, vcx); });
            return;
        case Route::Code:
        case Route::Resend:
            // A code screen whose code did not go out yet, so that sending it again is offered at once.
            act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
                s.ask_for_code("ada@example.com", api::auth_email::CodeRequest{false, std::chrono::seconds(0)}, false, w, vcx);
            });
            if (route == Route::Resend) {
                act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.resend_code(w, vcx); });
                return;
            }
            type_into(std::get<screens::email_code::EmailCode>(state().screen()).code, "123456");
            act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.submit_code(w, vcx); });
            return;
        case Route::Password:
            act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.ask_for_password("ada@example.com", email_account(), w, vcx); });
            type_into(std::get<screens::password::Password>(state().screen()).password_field, "horse battery 9");
            act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.submit_password(w, vcx); });
            return;
        case Route::Creation:
            act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
                s.ask_for_password("new@example.com", onboarding::flow::Account{}, w, vcx);
            });
            type_into(std::get<screens::create_account::CreateAccount>(state().screen()).password_field, "horse battery 9");
            act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.submit_new_account(w, vcx); });
            return;
        case Route::Reset:
            act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
                s.ask_for_password("ada@example.com", email_account(), w, vcx);
                s.open_password_reset(w, vcx);
                s.send_reset_link(w, vcx);
            });
            return;
        case Route::Ticket:
            act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.sign_in_with_ticket("browser-ticket-9", std::nullopt, w, vcx); });
            return;
        case Route::ClickedTicket: {
            act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.open_provider(screens::Provider::Google, w, vcx); });
            auto address = *util::url::Url::parse(cx.platform().opened_urls().back());
            std::string const state = standin::form_value(address.query().value_or(""), "state").value_or("");
            act([&](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.sign_in_with_ticket("browser-ticket-1", state, w, vcx); });
            return;
        }
        case Route::Interrupted:
            // A step whose task ends without an outcome, as one does when the I/O runtime drops it.
            act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
                s.attempt(onboarding::AttemptKind::LookUp,
                          [] {
                              api::Completer<std::expected<int, Refusal>> dropped;
                              return dropped.call();
                          },
                          [](SignIn&, int, vorn::Window&, vorn::Context<SignIn>&) {}, w, vcx);
            });
            return;
        case Route::Notice:
            act([](SignIn& s, vorn::Window&, vorn::Context<SignIn>& vcx) {
                s.set_refusal(Refusal::notice("Your session has ended. Sign in again."));
                vcx.notify();
            });
            return;
        }
    }
    // The labels of the alerts in the window's accessibility tree, once the step has answered.
    std::vector<std::string> alerts()
    {
        (void)cx.run_until([&] { return state().refusal().has_value() && !state().work().is_running(); });
        cx.run_until_parked();
        act([](SignIn&, vorn::Window&, vorn::Context<SignIn>& vcx) { vcx.notify(); });
        in_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        std::vector<std::string> found;
        if (platform->a11y_updates.empty()) {
            return found;
        }
        for (auto const& [id, node] : platform->a11y_updates.back().nodes) {
            if (node.role == vorn::A11yRole::Alert) {
                found.push_back(node.label.str());
            }
        }
        return found;
    }

    vorn::TestAppContext cx{std::make_shared<vorn::testing::FakeTextPlatform>()};
    std::shared_ptr<vorn::TestPlatformWindow> platform = std::make_shared<vorn::TestPlatformWindow>();
    std::optional<vorn::AnyWindowHandle> handle;
    std::optional<vorn::Entity<SignIn>> view;
};

TEST_F(RefusalAlerts, EachRefusalIsTheAlertOfItsOwnScreen)
{
    struct Case {
        char const* what;
        Route route;
        std::string method;
        std::string path;
        std::optional<Script> script;
        std::string_view sentence;
        std::size_t screen;  // the screen's index in `Screen`
    };
    auto const refusal = [](std::uint16_t status, std::string_view code) { return Script::respond(Reply::refusal(status, code, "Refused.")); };
    auto const bare = [](std::uint16_t status) { return Script::respond(Reply::json(status, "{}")); };
    auto const identity = [](std::string_view message) { return Script::respond(identity_error(message)); };
    auto const garbage = Script::respond(Reply::json(200, "<html>not the service</html>"));
    std::string const send(code_send);
    std::string const verify(code_verify);
    Case const cases[] = {
        // The service's reasons, each where a writer meets it.
        {"invalid address", Route::Entry, "POST", send, refusal(400, "invalid_email"), "Please enter a valid email address.", 0},
        {"e-mails limited", Route::Entry, "POST", send, refusal(429, "email_rate_limited"),
         "Too many emails sent. Please wait a few minutes before requesting another.", 0},
        {"delivery down on send again", Route::Resend, "POST", send, refusal(503, "email_delivery_unavailable"),
         "Email delivery is temporarily unavailable. Please try again later.", 1},
        {"wrong code", Route::Code, "POST", verify, refusal(400, "invalid_verification_code"),
         "That code is invalid or expired. Check the code and try again.", 1},
        {"expired code", Route::Code, "POST", verify, refusal(400, "verification_code_expired"),
         "That code is invalid or expired. Check the code and try again.", 1},
        {"too many codes", Route::Code, "POST", verify, refusal(429, "verification_attempts_exceeded"), "Too many attempts. Request a new code.", 1},
        {"expired token", Route::Entry, "POST", send, refusal(401, "expired_token"), expired, 0},
        {"re-authentication", Route::Entry, "POST", send, refusal(403, "reauthentication_required"), expired, 0},
        {"revoked token", Route::Entry, "POST", send, refusal(401, "revoked_token"), "Your session has been revoked. Please sign in again.", 0},
        {"account mismatch", Route::Code, "POST", verify, refusal(409, "account_mismatch"),
         "Use the account matching the email address you entered, or change email address.", 1},
        {"no such user", Route::Entry, "POST", send, refusal(404, "user_not_found"),
         "No account found with this email address. Would you like to create one?", 0},
        {"user exists", Route::Code, "POST", verify, refusal(409, "user_already_exists"), account_exists, 1},
        {"service down by reason", Route::Entry, "POST", send, refusal(500, "service_unavailable"), unavailable, 0},
        // Statuses without a reason the screens know.
        {"401", Route::Entry, "POST", send, bare(401), expired, 0},
        {"429", Route::Entry, "POST", send, bare(429), slow_down, 0},
        {"500", Route::Entry, "POST", send, bare(500), went_wrong, 0},
        {"502", Route::Entry, "POST", send, bare(502), unavailable, 0},
        {"503", Route::Entry, "POST", send, bare(503), unavailable, 0},
        {"504", Route::Code, "POST", verify, bare(504), unavailable, 1},
        {"unreachable", Route::Entry, "POST", send, Script::drop(), no_connection, 0},
        {"unreadable", Route::Entry, "POST", send, garbage, went_wrong, 0},
        {"reset refused", Route::Reset, "POST", std::string(reset_send), bare(500), went_wrong, 4},
        // An empty reply is no acknowledgement: the writer is not told a link is on its way.
        {"reset answered with nothing", Route::Reset, "POST", std::string(reset_send), Script::respond(Reply::empty(200)), went_wrong, 4},
        // The identity service's errors, on the password screens.
        {"wrong password", Route::Password, "POST", password_sign_in, identity("INVALID_PASSWORD"),
         "Invalid email or password. Please check your credentials and try again.", 2},
        {"unknown address", Route::Password, "POST", password_sign_in, identity("EMAIL_NOT_FOUND"),
         "Invalid email or password. Please check your credentials and try again.", 2},
        {"disabled account", Route::Password, "POST", password_sign_in, identity("USER_DISABLED"), went_wrong, 2},
        {"identity rate limit", Route::Password, "POST", password_sign_in, identity("TOO_MANY_ATTEMPTS_TRY_LATER"), slow_down, 2},
        {"identity session ended", Route::Password, "POST", password_sign_in, identity("TOKEN_EXPIRED"), expired, 2},
        {"identity other", Route::Password, "POST", password_sign_in, identity("OPERATION_NOT_ALLOWED"), went_wrong, 2},
        {"identity unreachable", Route::Password, "POST", password_sign_in, Script::drop(), no_connection, 2},
        {"identity unreadable", Route::Password, "POST", password_sign_in, garbage, went_wrong, 2},
        {"weak password", Route::Creation, "POST", sign_up, identity("WEAK_PASSWORD"),
         "Password is too weak. Please use at least 12 characters with a mix of letters and numbers.", 3},
        // The identity service's policy, checked before the account is made.
        {"one requirement", Route::Creation, "GET", std::string(policy),
         Script::respond(Reply::json(200, R"({"customStrengthOptions":{"minPasswordLength":20}})")),
         "Password must be at least 20 characters long.", 3},
        {"two requirements", Route::Creation, "GET", std::string(policy),
         Script::respond(Reply::json(200, R"({"customStrengthOptions":{"minPasswordLength":20,"containsUppercaseCharacter":true}})")),
         "Password must be at least 20 characters long and include an uppercase letter.", 3},
        {"three requirements", Route::Creation, "GET", std::string(policy),
         Script::respond(Reply::json(
             200,
             R"({"customStrengthOptions":{"maxPasswordLength":10,"containsUppercaseCharacter":true,"containsNonAlphanumericCharacter":true},"allowedNonAlphanumericCharacters":["!"]})")),
         "Password must be no more than 10 characters long, include an uppercase letter, and include a special character.", 3},
        // The view's own refusals.
        {"a link nobody asked for", Route::Ticket, "", "", std::nullopt, bad_ticket, 0},
        {"a clicked link's ticket refused", Route::ClickedTicket, "POST", std::string(exchange), bare(401), bad_ticket, 0},
        {"interrupted", Route::Interrupted, "", "", std::nullopt, went_wrong, 0},
        {"notice", Route::Notice, "", "", std::nullopt, "Your session has ended. Sign in again.", 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        if (c.script) {
            service->script(c.method, c.path, *c.script);
        }
        walk(c.route);
        EXPECT_EQ(alerts(), std::vector<std::string>{std::string(c.sentence)});
        EXPECT_EQ(state().screen().index(), c.screen) << "the refusal shows on the screen of its step";
        view.reset();
        cx.run_until_parked();
    }
}

// The identity service's policy of no requirement the screens can name still refuses with the
// policy's own sentence; no password the stand-in's policy check can refuse leads there, so the
// refusal is set as the check would set it.
TEST_F(RefusalAlerts, APolicyRefusalWithoutNamedRequirementsSaysSo)
{
    open();
    act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
        s.ask_for_password("new@example.com", onboarding::flow::Account{}, w, vcx);
        s.set_refusal(Refusal::password({}));
    });
    EXPECT_EQ(alerts(), std::vector<std::string>{"Password must meet the configured requirements."});
}

}  // namespace
