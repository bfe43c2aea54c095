// The settings' sections as they draw through the real text system, icons and renderer, over the
// stand-in, in the light and the dark palette: each pane, a typography menu open, the theme
// control mid-slide, the notices that could not be read, a refused display name, the three steps
// of the e-mail change and the deletion dialog's three states.

#include <gtest/gtest.h>

#include "theme/actions.h"
#include "theme/theme.h"
#include "ui/text_field/text_field.h"
#include "vorn/elements/text.h"
#include "workspace/account/account.h"
#include "workspace/settings/notifications/notifications.h"
#include "workspace/settings/preferences/preferences.h"
#include "workspace/settings/profile/profile.h"
#include "workspace/settings/security/security.h"
#include "workspace/settings/settings.h"
#include "workspace/shell/root.h"
#include "workspace/sidebars/tests/golden_pane.h"

namespace workspace::settings {
namespace {

using namespace std::chrono_literals;
using vorn::px;

// Handed to the golden fixture's constructor, so every image in this suite is drawn at this size
// and a change here affects them all.
constexpr int width = 900;
constexpr int height = 760;

// Each test opens a section, brings its pane into a state, and compares the drawing with a stored
// image once per palette. The helpers that change a pane end with a frame, so that the next
// comparison sees the change.
class SettingsGolden : public testing::GoldenPaneTest {
protected:
    SettingsGolden() : GoldenPaneTest("settings/tests/gl/golden", width, height) {}

    void SetUp() override
    {
        // The base has to be set up first: the lines after it use cx and the window.
        GoldenPaneTest::SetUp();
        // The application applies a chosen theme; here the choice only changes the palette.
        cx->update([](vorn::App& app) {
            app.on_action<theme::SetTheme>([](theme::SetTheme const& chosen, vorn::App& app) { theme::set_preference(chosen.preference, app); });
        });
        // Draws the kept settings view over the app's background. Before the first open_section
        // there is no such view, and the background is drawn alone.
        show([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            // The frame's content area paints the background the view is drawn over.
            vorn::Div root = shell::root_element(w.focus_handle(), window, c).bg(theme::ActiveTheme::theme(c).palette().app_background);
            if (auto view = w.kept_settings()) {
                root = std::move(root).child(vorn::AnyView(*view));
            }
            return vorn::into_any_element(std::move(root));
        }, true);
    }
    // Opens the section, then waits until neither the newsletters nor the preferences document is
    // loading, whichever section was asked for, so that no image depends on how fast a read ends.
    // A failed read ends the wait too. A timeout returns from this helper only, though the test is
    // marked as failed.
    void open_section(SettingsSection section)
    {
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.show_settings_section(byte_of(section), window, c); });
        ASSERT_TRUE(run_until([&] {
            auto const notices = pane(&Settings::notifications);
            return cx->read_entity(notices, [](notifications::Notifications const& n, vorn::App& app) {
                return !std::holds_alternative<notifications::Loading>(n.newsletters()) &&
                       !std::holds_alternative<saved_preferences::Loading>(
                           app.read_entity(n.preferences()).document());
            });
        }));
        frame();
    }

    // Takes one of the accessors of Settings, such as &Settings::security, and returns a copy of
    // the handle it gives. The view must exist already, so open_section comes first; otherwise
    // value() throws.
    template <typename Pane>
    vorn::Entity<Pane> pane(vorn::Entity<Pane> const& (Settings::*of)() const)
    {
        auto view = read([](Workspace const& w, vorn::App&) { return w.kept_settings(); }).value();
        return cx->read_entity(view, [&](Settings const& s, vorn::App&) { return (s.*of)(); });
    }
    // Runs `f` on the pane inside the window, for calls that need the window as well as the pane's
    // context, and then draws.
    template <typename Pane, typename F>
    void with(vorn::Entity<Pane> const& pane, F f)
    {
        in_window([&](vorn::Window& window, vorn::App& app) {
            app.update_entity(pane, [&](Pane& p, vorn::Context<Pane>& c) { f(p, window, c); });
        });
        frame();
    }
    void set_text(vorn::Entity<ui::text_field::TextField> const& field, std::string_view text)
    {
        cx->update_entity(field, [&](ui::text_field::TextField& f, vorn::Context<ui::text_field::TextField>& c) { f.set_text(text, c); });
        frame();
    }
    // Hides the base's method of the same name to add a frame, so the view is already drawn in the
    // new palette when the test goes on.
    void set_dark(bool dark)
    {
        GoldenPaneTest::set_dark(dark);
        frame();
    }
    // Puts the suite's prefix before the name: "security" is compared as settings_security.
    void expect(std::string const& name, bool dark) { GoldenPaneTest::expect("settings_" + name, dark); }
    // Chooses the palette's own option in the theme control, as the writer of that palette has,
    // and waits out its apply and its bursts.
    void choose_theme_of(bool dark)
    {
        with(pane(&Settings::preferences), [&](preferences::Preferences& p, vorn::Window&, vorn::Context<preferences::Preferences>& c) {
            // Index 0 is the light option and 1 the dark one; the sliding test below presses 2,
            // System.
            p.theme_control().press(preferences::theme_control::options[dark ? 1 : 0], c);
        });
        cx->advance_clock(2s);
        frame();
    }
};

TEST_F(SettingsGolden, PreferencesWithAMenuOpenAndTheThemeMidSlide)
{
    for (bool dark : {false, true}) {
        set_dark(dark);
        open_section(SettingsSection::Preferences);
        // Comes after open_section because the control belongs to the preferences pane, which
        // exists only once the settings view has been built.
        choose_theme_of(dark);
        expect("preferences", dark);
        auto const preferences = pane(&Settings::preferences);
        with(preferences, [](preferences::Preferences& p, vorn::Window& window, vorn::Context<preferences::Preferences>& c) {
            p.open_options(preferences::Choice::Font, window, c);
        });
        expect("preferences_font_menu", dark);
        // Clears the open menu and the closing one directly, so the dark pass starts without a
        // menu. As this goes round the pane's own way of closing, the redraw has to be asked for
        // by hand.
        with(preferences, [](preferences::Preferences& p, vorn::Window&, vorn::Context<preferences::Preferences>& c) {
            p.menu_slot().open.reset();
            p.menu_slot().closing.reset();
            c.notify();
        });
    }
    // Mid-slide: motion on, the indicator on its way from the palette's option to System.
    // System makes no glyphs, whose colour face the tests' fonts do not carry.
    cx->update([](vorn::App& app) { app.reduced_motion = false; });
    auto const preferences = pane(&Settings::preferences);
    for (bool dark : {false, true}) {
        set_dark(dark);
        choose_theme_of(dark);
        with(preferences, [](preferences::Preferences& p, vorn::Window&, vorn::Context<preferences::Preferences>& c) {
            p.theme_control().press(preferences::theme_control::options[2], c);
        });
        // Catches the indicator 60 ms after the press, still on its way. The 400 ms added after
        // the image bring it to 460 ms, past the end of the slide.
        cx->advance_clock(60ms);
        expect("theme_sliding", dark);
        // Back to the palette's option at rest before the next palette.
        cx->advance_clock(400ms);
        choose_theme_of(dark);
    }
}

TEST_F(SettingsGolden, NotificationsThatCouldNotBeRead)
{
    // Two drops, one for the read that starts when the panes are built and one for the retry
    // below. They are queued before open_section, because by then the first request may already be
    // out.
    service->script("GET", "/api/v1/me/newsletter", standin::Script::drop());
    service->script("GET", "/api/v1/me/newsletter", standin::Script::drop());
    open_section(SettingsSection::Notifications);
    expect("notifications_failed", false);
    auto const notices = pane(&Settings::notifications);
    // A second failed read, so that the dark image also shows a state reached through retry.
    with(notices, [](notifications::Notifications& n, vorn::Window&, vorn::Context<notifications::Notifications>& c) { n.retry(c); });
    // Waits for the retry's own failure; the image could otherwise catch the pane while it is
    // still reading.
    ASSERT_TRUE(run_until([&] {
        return cx->read_entity(notices, [](auto const& n, vorn::App&) { return std::holds_alternative<notifications::Failed>(n.newsletters()); });
    }));
    set_dark(true);
    expect("notifications_failed", true);
}

TEST_F(SettingsGolden, ProfileWithARefusedNameAndTheEmailChangeSteps)
{
    for (bool dark : {false, true}) {
        set_dark(dark);
        open_section(SettingsSection::Profile);
        // The avatar shows the name's initial once the profile's read has ended, the address's
        // before it.
        auto const account = read([](Workspace const& w, vorn::App&) { return w.account(); });
        ASSERT_TRUE(run_until([&] { return cx->read_entity(account, [](account::Account const& a, vorn::App&) { return a.name().has_value(); }); }));
        frame();
        auto const profile = pane(&Settings::profile);
        // The handle is copied out, so the field can be edited after the read of the pane has
        // ended.
        auto display = cx->read_entity(profile, [](auto const& p, vorn::App&) { return p.name_field(profile::Name::Display).field; });
        set_text(display, "mary jane");
        expect("profile_one_word", dark);
        // Replaces the refused name, so its notice does not show behind the dialog in the images
        // that follow.
        set_text(display, "Ada");

        with(profile, [](profile::Profile& p, vorn::Window& window, vorn::Context<profile::Profile>& c) { p.open_email_change(window, c); });
        // Fetched anew in each pass, since open_email_change makes the dialog that this pass works
        // on. email_change() is dereferenced, so the dialog must be open.
        auto dialog = cx->read_entity(profile, [](auto const& p, vorn::App&) { return p.email_change()->dialog; });
        auto on_dialog = [&](auto f) {
            in_window([&](vorn::Window& window, vorn::App& app) {
                app.update_entity(dialog, [&](profile::email_change::EmailChange& d, vorn::Context<profile::email_change::EmailChange>& c) {
                    f(d, window, c);
                });
            });
            frame();
        };
        // Waits until the dialog has no request pending, then draws its answer. Used after each
        // step whose next image depends on the service's reply.
        auto idle = [&] {
            ASSERT_TRUE(run_until([&] { return !cx->read_entity(dialog, [](auto const& d, vorn::App&) { return d.pending().has_value(); }); }));
            frame();
        };
        // Sent before this test has typed an address. The dialog stays on its first step, so there
        // is no reply to wait for before the image.
        on_dialog([](auto& d, vorn::Window& window, auto& c) { d.send_code(window, c); });
        expect("email_address", dark);
        set_text(cx->read_entity(dialog, [](auto const& d, vorn::App&) { return d.email_field(); }), "ada@example.org");
        on_dialog([](auto& d, vorn::Window& window, auto& c) { d.send_code(window, c); });
        idle();
        expect("email_code", dark);
        set_text(cx->read_entity(dialog, [](auto const& d, vorn::App&) { return d.code_field(); }), "654321");
        on_dialog([](auto& d, vorn::Window&, auto& c) { d.verify(c); });
        idle();
        expect("email_done", dark);
        on_dialog([](auto& d, vorn::Window&, auto& c) { d.close(c); });
        {
            auto lock = service->lock();
            // The light pass has changed the account's address to the new one. Putting the old one
            // back lets the dark pass make the same change from the same start.
            account_area().email = "writer@example.com";
        }
    }
}

TEST_F(SettingsGolden, SecurityAndTheDeletionDialogsStates)
{
    for (bool dark : {false, true}) {
        set_dark(dark);
        open_section(SettingsSection::Security);
        expect("security", dark);
        auto const security = pane(&Settings::security);
        with(security, [](security::Security& s, vorn::Window& window, vorn::Context<security::Security>& c) { s.open_deletion(window, c); });
        // deletion() is null while the dialog is closed, so this dereference relies on
        // open_deletion just before it.
        auto field = cx->read_entity(security, [](auto const& s, vorn::App&) { return s.deletion()->field; });
        // The exact confirmation word: the comparison is byte for byte, so "delete" would not do.
        set_text(field, "DELETE");
        expect("deletion_editing", dark);
        // The reply is held back for 400 ms, which leaves time to draw the requesting state before
        // the request is accepted.
        service->script("POST", "/api/v1/me/account-deletion-requests",
                        standin::Script::respond(standin::Reply::json(200, R"({"request_id":"r1"})"), 400ms));
        with(security, [](security::Security& s, vorn::Window&, vorn::Context<security::Security>& c) { s.request_deletion(c); });
        expect("deletion_requesting", dark);
        ASSERT_TRUE(run_until([&] {
            // Index 2 is Requested, counted in the order of the variant: Editing 0, Requesting 1,
            // Requested 2.
            return cx->read_entity(security, [](auto const& s, vorn::App&) { return s.deletion()->state.index() == 2; });
        }));
        expect("deletion_requested", dark);
        // Without this the dark pass would draw its plain security image with the dialog still
        // open.
        with(security, [](security::Security& s, vorn::Window&, vorn::Context<security::Security>& c) { s.close_deletion(c); });
    }
}

// This section has no pane to prepare: its page depends only on the palette.
TEST_F(SettingsGolden, Support)
{
    for (bool dark : {false, true}) {
        set_dark(dark);
        open_section(SettingsSection::Support);
        expect("support", dark);
    }
}

}  // namespace
}  // namespace workspace::settings
