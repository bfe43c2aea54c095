// The settings view in the workspace's window, over the stand-in: how it is made and visited, and
// what each section sends and shows.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "theme/actions.h"
#include "ui/text_field/text_field.h"
#include "workspace/account/account.h"
#include "workspace/settings/notifications/notifications.h"
#include "workspace/settings/preferences/preferences.h"
#include "workspace/settings/profile/display_name.h"
#include "workspace/settings/profile/email_change.h"
#include "workspace/settings/profile/profile.h"
#include "workspace/settings/security/security.h"
#include "workspace/settings/settings.h"
#include "workspace/settings/vael/vael.h"
#include "workspace/settings/tests/ended_session_fixture.h"
#include "workspace/sidebars/tests/pane_fixture.h"

namespace workspace::settings {
namespace {

using namespace std::chrono_literals;
using navigation::Place;
using Json = nlohmann::ordered_json;

class SettingsTest : public testing::PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        show([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { return w.render(window, c); }, true);
    }

    // Goes through the workspace and not through Settings::show, because the first call is also
    // what makes the view. A frame is drawn before returning, so callers can read what is on
    // screen.
    void open_section(SettingsSection section)
    {
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.show_settings_section(byte_of(section), window, c);
        });
        frame();
    }

    // Call this only after open_section. Until a section has been shown the workspace keeps no
    // view, as the first test checks, and value() would throw.
    vorn::Entity<Settings> view() { return read([](Workspace const& w, vorn::App&) { return w.kept_settings(); }).value(); }

    // Updates the pane from inside the window, since methods such as open_deletion and send_code
    // take the window as well as the pane's context. Whatever f returns is handed back to the
    // test.
    template <typename Pane, typename F>
    auto with(vorn::Entity<Pane> const& pane, F f)
    {
        return in_window([&](vorn::Window& window, vorn::App& app) {
            return app.update_entity(pane, [&](Pane& p, vorn::Context<Pane>& c) { return f(p, window, c); });
        });
    }

    // Takes one of the accessors of Settings, for example &Settings::security, so a single helper
    // serves the sections. The lambda returns by value, so the test holds its own handle and not a
    // reference into the view.
    template <typename Pane>
    vorn::Entity<Pane> pane(vorn::Entity<Pane> const& (Settings::*of)() const)
    {
        return cx->read_entity(view(), [&](Settings const& s, vorn::App&) { return (s.*of)(); });
    }

    std::size_t requests(std::string_view method, std::string_view path) { return service->requests_to(method, path).size(); }

    // Waits until the notification switches can be used, which covers both the first reads and a
    // running change. A failed read leaves the switches disabled, so this does not succeed after
    // one; wait for the Failed state instead.
    bool settled() { return run_until([&] { return !read_busy(); }); }
    // True whenever the switches are disabled, not just during a read.
    // AFailedNewsletterReadIsRetriedAlone relies on this to check the state after a failure.
    bool read_busy()
    {
        return cx->read_entity(pane(&Settings::notifications), [](notifications::Notifications const& n, vorn::App& app) {
            return !n.switches_enabled(app);
        });
    }

    // The text passes through the field's own set_text, so the section reacts as it does to an
    // edit: errors are cleared, and some fields rewrite the text. What text_of reads afterwards
    // can therefore differ from what was given.
    void set_text(vorn::Entity<ui::text_field::TextField> const& field, std::string_view text)
    {
        cx->update_entity(field, [&](ui::text_field::TextField& f, vorn::Context<ui::text_field::TextField>& c) { f.set_text(text, c); });
        frame();
    }
    // Copies the characters out, because a view would point into the field's content after the
    // read has ended.
    std::string text_of(vorn::Entity<ui::text_field::TextField> const& field)
    {
        return cx->read_entity(field, [](ui::text_field::TextField const& f, vorn::App&) { return std::string(f.content.text.view()); });
    }
};

TEST_F(SettingsTest, TheViewIsMadeOnceAndOnlyANewSectionIsVisitedAndScrolledUp)
{
    EXPECT_FALSE(read([](Workspace const& w, vorn::App&) { return w.kept_settings(); }));
    open_section(SettingsSection::Notifications);
    // Both reads have to finish before they are counted; otherwise the later check that nothing is
    // read again would compare against an unfinished first load.
    ASSERT_TRUE(settled());
    auto const made = view();
    EXPECT_EQ(cx->read_entity(made, [](Settings const& s, vorn::App&) { return s.section(); }), SettingsSection::Notifications);
    EXPECT_EQ(requests("GET", "/api/v1/me/preferences"), 1u);
    EXPECT_EQ(requests("GET", "/api/v1/me/newsletter"), 1u);

    // Scrolling down gives a negative offset, so scroll_to(40) is read back as -40. The handle is
    // a copy, yet setting its offset moves the view, because copies share one scroll state.
    auto scroll_to = [&](float y) {
        cx->read_entity(made, [&](Settings const& s, vorn::App&) {
            auto handle = s.scroll();
            handle.set_offset({vorn::px(0), vorn::px(-y)});
        });
    };
    auto offset = [&] { return cx->read_entity(made, [](Settings const& s, vorn::App&) { return s.scroll().offset().y.value; }); };
    // Hides the fixture's show within this test and calls the view directly, without the workspace
    // or a frame, so the offset seen next is the work of Settings::show alone.
    auto show = [&](SettingsSection section) {
        cx->update_entity(made, [&](Settings& s, vorn::Context<Settings>& c) { s.show(section, c); });
    };
    scroll_to(40);
    // Notifications is already the shown section. A show that reset the scroll without comparing
    // sections would fail here.
    show(SettingsSection::Notifications);
    EXPECT_EQ(offset(), -40) << "the section shown already keeps its place";
    show(SettingsSection::Security);
    EXPECT_EQ(offset(), 0) << "another section starts at the top";

    // Leaving the settings and coming back reads nothing again.
    go(Place::Library{});
    open_section(SettingsSection::Profile);
    // Entity equality means the same view came back, not a new one with the same content. Its
    // loaded data is kept with it, which is why the counts below stay at one.
    EXPECT_EQ(view(), made);
    EXPECT_EQ(cx->read_entity(made, [](Settings const& s, vorn::App&) { return s.section(); }), SettingsSection::Profile);
    // Gives an unwanted second read time to reach the service. Without the wait the counts could
    // be checked before such a request had been sent.
    run_for(50ms);
    EXPECT_EQ(requests("GET", "/api/v1/me/preferences"), 1u);
    EXPECT_EQ(requests("GET", "/api/v1/me/newsletter"), 1u);
}

TEST_F(SettingsTest, TheContentTargetIsTheSectionsAndWriterOnlyOnSecurity)
{
    for (auto const& facts : sections) {
        SCOPED_TRACE(facts.title);
        open_section(facts.section);
        frame();
        // Looks through the targets drawn in the last frame. Both returns must have the same type
        // for the lambda's result to be deduced, hence the spelled-out empty optional at the end
        // instead of std::nullopt.
        auto found = in_window([&](vorn::Window& window, vorn::App& app) {
            for (auto const& drawn : ui::vael_target::VaelTargets::on_screen(window, app)) {
                if (drawn.id == "settings.content") {
                    return std::optional(drawn);
                }
            }
            return std::optional<ui::vael_target::Drawn>{};
        });
        // Stops the test here when the target is missing, since the next lines dereference it.
        ASSERT_TRUE(found);
        EXPECT_EQ(found->label.value().view(), facts.title);
        // Its middle lies on the section's rows: on Security a companion press there would log out
        // or open the deletion.
        EXPECT_EQ(found->writer_only, facts.section == SettingsSection::Security);
    }
}

TEST_F(SettingsTest, LoggingOutEverywhereEndsTheSessionsAndSignsThisDeviceOut)
{
    open_section(SettingsSection::Security);
    auto const security = pane(&Settings::security);

    service->script("POST", "/api/v1/sessions/revoke", standin::Script::respond(standin::Reply::refusal(503, "down", "Down."), 30ms));
    with(security, [](security::Security& s, vorn::Window&, vorn::Context<security::Security>& c) {
        s.log_out_everywhere(c);
        s.log_out_everywhere(c);
    });
    ASSERT_TRUE(run_until([&] { return !cx->read_entity(security, [](auto const& s, vorn::App&) { return s.ending_sessions(); }); }));
    EXPECT_EQ(requests("POST", "/api/v1/sessions/revoke"), 1u) << "a second press while one runs sends nothing";
    EXPECT_EQ(cx->read_entity(security, [](auto const& s, vorn::App&) { return s.problem(); }),
              "We couldn’t log you out right now. Please try again.");
    // A refused log-out must not sign this device out: the sign-out event is sent only once the
    // service has accepted the revocation.
    EXPECT_TRUE(sent().empty());

    with(security, [](security::Security& s, vorn::Window&, vorn::Context<security::Security>& c) { s.log_out_everywhere(c); });
    EXPECT_FALSE(cx->read_entity(security, [](auto const& s, vorn::App&) { return s.problem(); })) << "starting again clears it";
    ASSERT_TRUE(run_until([&] { return !sent().empty(); }));
    EXPECT_EQ(sent(), std::vector{WorkspaceEvent::SignOutRequested});
    // back() picks the second request, the accepted one, since the refused one was recorded too.
    auto const revoke = service->requests_to("POST", "/api/v1/sessions/revoke").back();
    EXPECT_TRUE(revoke.header("Authorization").value_or("").starts_with("Bearer "));
    EXPECT_EQ(revoke.body, "{}");
}

TEST_F(SettingsTest, TheDeletionNeedsTheExactWordAndCannotBeDismissedWhileRequested)
{
    open_section(SettingsSection::Security);
    auto const security = pane(&Settings::security);
    with(security, [](security::Security& s, vorn::Window& window, vorn::Context<security::Security>& c) { s.open_deletion(window, c); });
    frame();
    // deletion() is a pointer that is null while no dialog is open, so it can be dereferenced only
    // after open_deletion. The field is the dialog's own, and the tests type into it directly.
    auto field = cx->read_entity(security, [](auto const& s, vorn::App&) { return s.deletion()->field; });
    // The 30 ms wait serves two ends. It lets a wrongly sent request show up in the count, and it
    // is shorter than the 50 ms refusal scripted below, so the dialog is still requesting when its
    // state is read.
    auto request = [&] {
        with(security, [](security::Security& s, vorn::Window&, vorn::Context<security::Security>& c) { s.request_deletion(c); });
        run_for(30ms);
    };
    // The word is compared as typed, with no trimming or change of case: " DELETE" and "Delete"
    // are refused just like an empty field. A wrong word also shows no error; the press simply
    // does nothing.
    for (std::string_view typed : {"", "delete", " DELETE", "DELETE ", "Delete"}) {
        set_text(field, typed);
        request();
        EXPECT_EQ(requests("POST", "/api/v1/me/account-deletion-requests"), 0u) << "\"" << typed << "\" sends nothing";
        EXPECT_FALSE(cx->read_entity(security, [](auto const& s, vorn::App&) { return s.deletion()->error; }));
    }

    set_text(field, "DELETE");
    // Scripted only after the loop, where nothing may be sent, so the first request with the right
    // word is the one that meets the refusal.
    service->script("POST", "/api/v1/me/account-deletion-requests",
                    standin::Script::respond(standin::Reply::refusal(403, "authentication_failed", "No."), 50ms));
    request();
    // The index of the state's alternative: 0 while the writer can type and submit, 1 while a
    // request runs, 2 once the service has accepted it.
    auto state = [&] { return cx->read_entity(security, [](auto const& s, vorn::App&) { return s.deletion()->state.index(); }); };
    ASSERT_EQ(state(), 1u) << "requesting";
    // Closing is ignored while the request runs. If it were not, the answer would arrive with no
    // dialog left to show a refusal in.
    with(security, [](security::Security& s, vorn::Window&, vorn::Context<security::Security>& c) { s.close_deletion(c); });
    EXPECT_TRUE(cx->read_entity(security, [](auto const& s, vorn::App&) { return s.deletion() != nullptr; })) << "not dismissable";
    // A refusal returns the dialog to state 0 and keeps it open, so the writer can read the
    // sentence and submit again.
    ASSERT_TRUE(run_until([&] { return state() == 0u; }));
    EXPECT_EQ(cx->read_entity(security, [](auto const& s, vorn::App&) { return s.deletion()->error; }),
              "For your security, log out and sign back in, then return here to delete your account.");
    EXPECT_FALSE(cx->read_entity(field, [](auto const& f, vorn::App&) { return f.disabled(); })) << "enabled again after a refusal";
    set_text(field, "DELETE");
    EXPECT_FALSE(cx->read_entity(security, [](auto const& s, vorn::App&) { return s.deletion()->error; })) << "an edit clears it";

    request();
    ASSERT_TRUE(run_until([&] { return state() == 2u; }));
    EXPECT_EQ(sent(), std::vector{WorkspaceEvent::SignOutRequested});
    EXPECT_EQ(service->requests_to("POST", "/api/v1/me/account-deletion-requests").back().body, R"({"confirmation":"DELETE"})");
}

// The status plays no part in the choice. recent_login_required gives the log-in sentence even
// with status 200, while a 401 without a code gets the general one.
TEST(DeletionRefusal, TheCodeAloneChoosesTheSentence)
{
    // Builds a refusal from the service with only a status and, optionally, a code. The remaining
    // two parts of the rejection stay empty, as the sentence does not depend on them.
    auto refusal = [](std::uint16_t status, std::optional<std::string> code) {
        return connection::RequestError::api(api::ApiError::rejected(api::Rejection{status, std::move(code), std::nullopt, std::nullopt}));
    };
    struct Case {
        connection::RequestError error;
        std::string_view sentence;
    };
    // The fallback for whatever has no sentence of its own: an unknown code, a missing code, or a
    // request that was stopped. Codes are compared exactly, so "Confirmation_required" with a
    // capital lands here too.
    std::string_view const again = "We couldn’t confirm your deletion request. Try again; submitting it again is safe.";
    Case const cases[] = {
        {refusal(503, "account_deletion_unavailable"), "Account deletion is temporarily unavailable. Nothing was deleted. Please try again."},
        {refusal(200, "recent_login_required"), "For your security, log out and sign back in, then return here to delete your account."},
        {refusal(401, "authentication_failed"), "For your security, log out and sign back in, then return here to delete your account."},
        {refusal(400, "confirmation_required"), "Type DELETE exactly to confirm account deletion."},
        {refusal(400, "Confirmation_required"), again},
        {refusal(401, std::nullopt), again},
        {connection::RequestError::stopped(), again},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(security::deletion_refusal(c.error), c.sentence);
    }
}

TEST_F(SettingsTest, NotificationsShowWhatIsStoredAndWriteOnlyTheirTwoKeys)
{
    {
        // The seed is written under the service's lock, in a scope of its own, so that the lock is
        // released before the section opens and the service has to answer its reads.
        auto lock = service->lock();
        // Three irregular cases in one document: "tasks" holds a string where a boolean belongs,
        // "old" is a key the section does not know, and "sidebar-updates" is a regular false.
        account_area().preferences = Json{{"revision", 3},
                                          {"ui_state", Json{{"notificationPreferences", Json{{"tasks", "yes"}, {"sidebar-updates", false}, {"old", 1}}}}}};
        account_area().newsletter = Json{{"changelog", false}, {"tips-offers", true}};
    }
    open_section(SettingsSection::Notifications);
    ASSERT_TRUE(settled());
    auto const notices = pane(&Settings::notifications);
    auto shown = [&] {
        // Asks for the value a row displays, which is the pending one while a change to that row
        // runs and the stored one otherwise.
        return cx->read_entity(notices, [](notifications::Notifications const& n, vorn::App& app) {
            std::vector<bool> values;
            for (auto const& row : notifications::rows) {
                values.push_back(n.shown(row, app));
            }
            return values;
        });
    };
    // The rows run tasks, sidebar-updates, changelog, tips-offers. The string "yes" counts as on,
    // and the other three show their stored booleans.
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, true})) << "a stored non-boolean shows on";

    auto toggle = [&](std::size_t row, bool on) {
        with(notices, [&](notifications::Notifications& n, vorn::Window&, vorn::Context<notifications::Notifications>& c) {
            n.toggle(notifications::rows[row], on, c);
        });
    };
    // The first toggle starts a write and disables the switches, so the second, made before the
    // write ends, is dropped and not queued. That is why tasks is still on below.
    toggle(1, true);
    toggle(0, false);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, true})) << "the pending value shows; a second toggle is ignored";
    ASSERT_TRUE(settled());
    {
        auto lock = service->lock();
        // The write replaces the whole notificationPreferences object with the two known keys.
        // "yes" has become the true it was shown as, and "old" is gone.
        EXPECT_EQ((*account_area().preferences)["ui_state"]["notificationPreferences"].dump(), R"({"tasks":true,"sidebar-updates":true})");
    }

    // Row 2 belongs to the newsletter, which is written through a path of its own. The change
    // names a single topic, so the other topic is not touched.
    toggle(2, true);
    ASSERT_TRUE(settled());
    auto const patch = service->requests_to("PATCH", "/api/v1/me/newsletter").at(0);
    EXPECT_EQ(patch.body, R"({"topic":"changelog","subscribed":true,"notice_version":"newsletter-v1"})");
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));

    // With two drops queued, a repeat of the request after a lost connection would be dropped as
    // well, so the change fails either way.
    service->script("PATCH", "/api/v1/me/newsletter", standin::Script::drop());
    service->script("PATCH", "/api/v1/me/newsletter", standin::Script::drop());
    toggle(3, false);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(cx->read_entity(notices, [](auto const& n, vorn::App&) { return n.not_saved(); }));
    // Row 3 was on before the toggle. The pending off is discarded with the failed request, so the
    // switch does not claim a change the service never confirmed.
    EXPECT_EQ(shown()[3], true) << "a failed change shows the last known value again";
}

TEST_F(SettingsTest, AFailedNewsletterReadIsRetriedAlone)
{
    // The status is a success but the body cannot be read as newsletter choices, so this checks
    // that such an answer counts as a failed read and not as having no subscriptions.
    service->script("GET", "/api/v1/me/newsletter", standin::Script::respond(standin::Reply::json(200, "garbage")));
    open_section(SettingsSection::Notifications);
    auto const notices = pane(&Settings::notifications);
    ASSERT_TRUE(run_until([&] {
        return cx->read_entity(notices, [](auto const& n, vorn::App&) { return std::holds_alternative<notifications::Failed>(n.newsletters()); });
    }));
    // The preferences were not scripted to fail, yet their switches are disabled too: the section
    // becomes usable only when both of its reads are in.
    EXPECT_TRUE(read_busy()) << "every switch is disabled";
    // Retry repeats just the read that failed. The counts below show it: two newsletter reads
    // against one of the preferences.
    with(notices, [](notifications::Notifications& n, vorn::Window&, vorn::Context<notifications::Notifications>& c) { n.retry(c); });
    ASSERT_TRUE(settled());
    EXPECT_EQ(requests("GET", "/api/v1/me/newsletter"), 2u);
    EXPECT_EQ(requests("GET", "/api/v1/me/preferences"), 1u) << "the loaded document is left alone";
}

// The result holds both keys whatever was stored. The toggled key takes the new value, the other
// keeps its stored boolean, and anything that is not a boolean becomes true. So
// {"tasks":7,"sidebar-updates":false} with sidebar-updates turned on gives true for both.
TEST(NotificationsApply, CarriesTheTwoBooleansAndDropsTheRest)
{
    struct Case {
        // Empty when nothing is stored. Text that is not JSON, or JSON that is not an object such
        // as [1,2], is treated the same way: both keys start from on.
        std::optional<std::string_view> held;
        std::string_view key;
        bool on;
        std::string_view written;
    };
    Case const cases[] = {
        {std::nullopt, "tasks", false, R"({"tasks":false,"sidebar-updates":true})"},
        {"[1,2]", "sidebar-updates", false, R"({"tasks":true,"sidebar-updates":false})"},
        {R"({"tasks":false,"x":1})", "sidebar-updates", false, R"({"tasks":false,"sidebar-updates":false})"},
        {R"({"tasks":7,"sidebar-updates":false})", "sidebar-updates", true, R"({"tasks":true,"sidebar-updates":true})"},
        {"not json", "tasks", true, R"({"tasks":true,"sidebar-updates":true})"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(notifications::apply_in_app(c.held, c.key, c.on), c.written) << c.held.value_or("(none)");
    }
}

// The text is trimmed, runs of white space become one space, and the first letter is upper-cased
// while the rest is left alone. The problem is judged on that result, not on the typed text.
TEST(DisplayName, IsNormalisedAsTypedAndCheckedByScalars)
{
    struct Case {
        std::string typed;
        std::string shown;
        std::optional<std::string_view> problem;
    };
    std::string const thirty_two(32, 'a');
    // Upper-casing turns the first letter into "SS", so the name grows from 32 to 33 scalars and
    // is refused. Checking the length before normalising would let it through.
    std::string const sharp_31 = "\u00DF" + std::string(31, 'a');  // 32 scalars before it is upper-cased
    // 32 scalars but 64 bytes in UTF-8. The name is accepted, which a limit counted in bytes would
    // not allow.
    std::string e_acute;
    for (int i = 0; i < 32; ++i) {
        e_acute += "\u00E9";
    }
    std::string const thirty_three(33, 'a');
    std::string const upper_33 = "A" + std::string(32, 'a');
    // U+3000 is white space as well, so a name of only such characters normalises to nothing and
    // is reported as required. In the accented case substr(2) skips the two bytes of the first
    // letter, which is expected in upper case.
    Case const cases[] = {
        {"  mary   jane ", "Mary jane", "Display name must be one word."},
        {"ann", "Ann", std::nullopt},
        {"\u00E9Lodie", "\u00C9Lodie", std::nullopt},
        {"\u00DFa", "SSa", std::nullopt},
        {" \u3000\t", "", "Display name is required."},
        {thirty_two, "A" + std::string(31, 'a'), std::nullopt},
        {thirty_three, upper_33, "Display name must be 32 characters or fewer."},
        {e_acute, "\u00C9" + e_acute.substr(2), std::nullopt},
        {sharp_31, "SS" + std::string(31, 'a'), "Display name must be 32 characters or fewer."},
    };
    for (auto const& c : cases) {
        std::string const shown = profile::normalized_display_name(c.typed);
        EXPECT_EQ(shown, c.shown) << c.typed;
        EXPECT_EQ(profile::normalized_display_name(shown), shown) << "normalising twice changes nothing";
        EXPECT_EQ(profile::display_name_problem(shown), c.problem) << c.typed;
    }
}

TEST_F(SettingsTest, ANameIsSavedWhenLeftOrSubmittedAndOnlyWhenChangedAndValid)
{
    // Changes what the service holds; the account learns of it only through the reload. The wait
    // for account_value below is needed because that read finishes later.
    set_profile("Ada Lovelace", "mary");
    auto account = read([](Workspace const& w, vorn::App&) { return w.account(); });
    cx->update_entity(account, [](account::Account& a, vorn::Context<account::Account>& c) { a.reload_profile(c); });
    open_section(SettingsSection::Profile);
    auto const profile = pane(&Settings::profile);
    ASSERT_TRUE(run_until([&] {
        return cx->read_entity(profile, [](auto const& p, vorn::App&) { return p.name_field(profile::Name::Display).account_value == "mary"; });
    }));
    auto display = cx->read_entity(profile, [](auto const& p, vorn::App&) { return p.name_field(profile::Name::Display).field; });
    auto full = cx->read_entity(profile, [](auto const& p, vorn::App&) { return p.name_field(profile::Name::Full).field; });
    // The field shows "Mary" while account_value remains "mary". Saving compares with the
    // account's value, so the upper-cased form counts as a change further down.
    EXPECT_EQ(text_of(display), "Mary") << "the stored name is shown normalised";

    // Returns at once when save sends nothing, because saving() is then never true. A failed
    // ASSERT_TRUE in here leaves only the lambda, not the test.
    auto save = [&](profile::Name name) {
        with(profile, [&](profile::Profile& p, vorn::Window&, vorn::Context<profile::Profile>& c) { p.save(name, c); });
        ASSERT_TRUE(run_until([&] { return !cx->read_entity(profile, [](auto const& p, vorn::App&) { return p.saving(); }); }));
    };
    set_text(display, "  mary   jane ");
    EXPECT_EQ(text_of(display), "Mary jane");
    save(profile::Name::Display);
    EXPECT_EQ(requests("PATCH", "/api/v1/me/profile"), 0u) << "an invalid name is never sent";

    // "Mary" is valid and differs from the stored "mary", so it is sent. The reply updates the
    // account, and the same save repeated afterwards finds nothing to change.
    set_text(display, "Mary");
    save(profile::Name::Display);
    auto patches = service->requests_to("PATCH", "/api/v1/me/profile");
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(patches[0].body, R"({"preferred_name":"Mary"})");
    EXPECT_EQ(cx->read_entity(account, [](account::Account const& a, vorn::App&) { return a.profile()->preferred_name; }), "Mary");
    save(profile::Name::Display);
    EXPECT_EQ(requests("PATCH", "/api/v1/me/profile"), 1u) << "the account's value is not sent again";

    // The full name is trimmed only for sending: the request carries "ann  lee" with its inner
    // double space, and the field keeps its outer spaces. Unlike the display name, it is not
    // rewritten as it is typed.
    set_text(full, "  ann  lee ");
    service->script("PATCH", "/api/v1/me/profile", standin::Script::respond(standin::Reply::refusal(500, "x", "No.")));
    save(profile::Name::Full);
    EXPECT_EQ(service->requests_to("PATCH", "/api/v1/me/profile").back().body, R"({"full_name":"ann  lee"})");
    EXPECT_EQ(cx->read_entity(profile, [](auto const& p, vorn::App&) { return p.name_field(profile::Name::Full).error; }),
              "We couldn't save your name. Please try again.");
    EXPECT_EQ(text_of(full), "  ann  lee ") << "the writer's text stays for another try";
}

TEST_F(SettingsTest, TheEmailChangeSendsTheNormalisedAddressThenTheCodeAndRenewsTheSession)
{
    open_section(SettingsSection::Profile);
    auto const profile = pane(&Settings::profile);
    with(profile, [](profile::Profile& p, vorn::Window& window, vorn::Context<profile::Profile>& c) { p.open_email_change(window, c); });
    auto dialog = cx->read_entity(profile, [](auto const& p, vorn::App&) { return p.email_change()->dialog; });
    // Takes any callable, so the steps below can use auto for the dialog and its context. The
    // window is passed along because send_code needs it, while verify does without.
    auto on_dialog = [&](auto f) {
        in_window([&](vorn::Window& window, vorn::App& app) {
            app.update_entity(dialog, [&](profile::email_change::EmailChange& d, vorn::Context<profile::email_change::EmailChange>& c) {
                f(d, window, c);
            });
        });
    };
    auto field = [&](bool code) {
        return cx->read_entity(dialog, [code](auto const& d, vorn::App&) { return code ? d.code_field() : d.email_field(); });
    };
    auto error = [&] { return cx->read_entity(dialog, [](auto const& d, vorn::App&) { return d.error(); }); };
    // A request is pending from send_code or verify until its answer is handled. Reading the step
    // or the error before that would see the old state.
    auto idle = [&] { return run_until([&] { return !cx->read_entity(dialog, [](auto const& d, vorn::App&) { return d.pending().has_value(); }); }); };

    set_text(field(false), "  Writer@Example.com ");
    on_dialog([](auto& d, vorn::Window& window, auto& c) { d.send_code(window, c); });
    EXPECT_EQ(error(), "Enter a different email address.");
    EXPECT_EQ(requests("POST", "/api/v1/auth/email-change/send"), 0u);

    {
        auto lock = service->lock();
        // Registers a second account with this address, so the refusal comes from the service and
        // not from the dialog's own check.
        area().accounts.emplace("taken@example.com", standin::IdentityArea::Account{"taken", "another one 1"});
    }
    set_text(field(false), "taken@example.com");
    on_dialog([](auto& d, vorn::Window& window, auto& c) { d.send_code(window, c); });
    ASSERT_TRUE(idle());
    EXPECT_EQ(error(), "We couldn't use that email address. Try another email.") << "another account's address";
    EXPECT_EQ(cx->read_entity(dialog, [](auto const& d, vorn::App&) { return d.step(); }), profile::email_change::EmailChangeStep::Address);

    // The same dialog is used again after a refusal: it stayed on the address step, so a new
    // address can be sent without opening it anew.
    set_text(field(false), "  New@Example.COM ");
    on_dialog([](auto& d, vorn::Window& window, auto& c) { d.send_code(window, c); });
    ASSERT_TRUE(idle());
    // Index 1, because the request for the taken address was the first. The address that was the
    // same as the account's never reached the service.
    EXPECT_EQ(service->requests_to("POST", "/api/v1/auth/email-change/send").at(1).body, R"({"email":"new@example.com"})");
    EXPECT_EQ(cx->read_entity(dialog, [](auto const& d, vorn::App&) { return d.step(); }), profile::email_change::EmailChangeStep::Code);

    // The ASCII digits in order are 6, 5, 4, 3, 2, 1, 9. The hyphen, space, letter and full-width
    // digit are skipped, and the last 9 is cut because six are already there.
    set_text(field(true), "65-43 2x1９9");
    EXPECT_EQ(text_of(field(true)), "654321") << "only the first six ASCII digits stay";
    on_dialog([](auto& d, vorn::Window&, auto& c) { d.verify(c); });
    ASSERT_TRUE(idle());
    EXPECT_EQ(cx->read_entity(dialog, [](auto const& d, vorn::App&) { return d.step(); }), profile::email_change::EmailChangeStep::Done);
    // The workspace's account must follow the change by itself: nothing is reloaded here, and its
    // address is already the new one once the dialog is done.
    auto account = read([](Workspace const& w, vorn::App&) { return w.account(); });
    EXPECT_EQ(cx->read_entity(account, [](account::Account const& a, vorn::App&) { return a.email().value().view(); }), "new@example.com");
    {
        auto lock = service->lock();
        EXPECT_EQ(account_area().email, "new@example.com");
        EXPECT_TRUE(area().accounts.contains("new@example.com")) << "the writer signs in with the new address";
        EXPECT_FALSE(area().accounts.contains("writer@example.com"));
    }
}

// A known code decides before the status does. A 429 with verification_attempts_exceeded asks for
// a new code, while a bare 429 asks the writer to wait. A lost connection and an ended session
// have no status and get sentences of their own.
TEST(EmailChangeRefusal, EachFailureHasItsSentence)
{
    auto refusal = [](std::uint16_t status, std::optional<std::string> code) {
        return connection::RequestError::api(api::ApiError::rejected(api::Rejection{status, std::move(code), std::nullopt, std::nullopt}));
    };
    struct Case {
        connection::RequestError error;
        std::string_view sentence;
    };
    Case const cases[] = {
        {refusal(409, "user_already_exists"), "We couldn't use that email address. Try another email."},
        {refusal(400, "verification_code_expired"), "That code is invalid or expired. Check the code and try again."},
        {refusal(429, "verification_attempts_exceeded"), "Too many attempts. Request a new code."},
        {refusal(400, "invalid_email"), "Please enter a valid email address."},
        {refusal(401, std::nullopt), "Your session has expired. Please sign in again."},
        {refusal(401, "revoked_token"), "Your session has been revoked. Please sign in again."},
        {refusal(429, std::nullopt), "Too many attempts. Please wait a moment before trying again."},
        {refusal(503, std::nullopt), "Authentication service temporarily unavailable. Please try again."},
        {refusal(500, std::nullopt), "Something went wrong. Please try again."},
        {connection::RequestError::api(api::ApiError::transport(api::HttpError{api::HttpError::Kind::Connect, "gone"})),
         "Unable to connect. Please check your internet connection and try again."},
        {connection::RequestError::auth(auth::AuthError(auth::AuthError::Kind::SessionEnded)), "Your session has ended. Sign in again."},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(profile::email_change::refusal_sentence(c.error), c.sentence);
    }
}

TEST_F(SettingsTest, TheThemeControlAppliesTheLastPressAfterItsDelay)
{
    open_section(SettingsSection::Preferences);
    auto const preferences = pane(&Settings::preferences);
    // Presses by position in the control's options, where 0 is Light, 1 Dark and 2 System.
    auto press = [&](std::size_t option) {
        with(preferences, [&](preferences::Preferences& p, vorn::Window&, vorn::Context<preferences::Preferences>& c) {
            p.theme_control().press(preferences::theme_control::options[option], c);
        });
    };
    auto control = [&](auto f) {
        return cx->read_entity(preferences, [&](preferences::Preferences const& p, vorn::App&) { return f(p.theme_control()); });
    };
    // The application's applier of the choice, as start-up installs it.
    auto applied = std::make_shared<std::vector<theme::ThemePreference>>();
    cx->update([&](vorn::App& app) {
        // The control only dispatches the action; this handler is what changes the preference.
        // Recording each choice shows how often it was dispatched, which the final preference
        // alone would not.
        app.on_action<theme::SetTheme>([applied](theme::SetTheme const& chosen, vorn::App& app) {
            applied->push_back(chosen.preference);
            theme::set_preference(chosen.preference, app);
        });
    });
    auto preference = [&] { return cx->update([](vorn::App& app) { return theme::ActiveTheme::theme(app).preference; }); };

    press(0);  // Light, already in force
    EXPECT_EQ(control([](auto const& t) { return t.indicator_key(); }), 0u) << "the shown option changes nothing";
    press(1);  // Dark
    EXPECT_EQ(control([](auto const& t) { return t.bursts().size(); }) > 0, true);
    EXPECT_EQ(control([](auto const& t) { return t.bursts().front().option; }), theme::ThemePreference::Dark);
    cx->advance_clock(200ms);
    press(2);  // System: no bursts of its own, Dark's keep rising
    // The indicator starts from Dark, the option pressed last, and not from Light, which is still
    // the one in force because nothing has been applied yet.
    EXPECT_EQ(control([](auto const& t) { return t.indicator_from(); }), theme::ThemePreference::Dark);
    EXPECT_EQ(control([](auto const& t) { return t.bursts().front().option; }), theme::ThemePreference::Dark);
    // Now 400 ms after the Dark press and 200 ms after the System press. Had Dark's delay kept
    // running it would have ended by now, so Light still being in force shows that the second
    // press replaced it.
    cx->advance_clock(200ms);
    EXPECT_EQ(preference(), theme::ThemePreference::Light) << "Dark was replaced before it applied";
    // 250 ms after the System press its delay has passed. The delay is counted from the last
    // press, not from the first.
    cx->advance_clock(50ms);
    EXPECT_EQ(preference(), theme::ThemePreference::System);
    EXPECT_EQ(*applied, std::vector<theme::ThemePreference>{theme::ThemePreference::System}) << "applied once";
    EXPECT_FALSE(control([](auto const& t) { return t.pending(); }));
    // Brings the clock to 1.45 s after the Dark press, just past the time at which its bursts are
    // removed.
    cx->advance_clock(1s);
    EXPECT_TRUE(control([](auto const& t) { return t.bursts().empty(); })) << "cleared 1.4 s after the Dark press";
}

TEST(ThemeBursts, ASeedGivesOneOrTwoGlyphsApartWithinTheOption)
{
    // The seeds include very small ones and one with its bits all set, so the ranges are checked
    // at the extremes of the arithmetic as well as in the middle.
    for (std::uint64_t seed : {1ull, 3ull, 0x9E3779B97F4A7C15ull, 0xFFFFFFFFFFFFFFFFull, 12345ull}) {
        // make_bursts advances the key by one for each glyph it makes, so a caller that keeps
        // passing the same variable never gives two bursts one key. Starting from 10 shows that it
        // adds to the value and does not reset it.
        std::uint64_t key = 10;
        auto const bursts = preferences::theme_control::make_bursts(seed, preferences::theme_control::options[0], key);
        ASSERT_FALSE(bursts.empty());
        ASSERT_LE(bursts.size(), 2u);
        EXPECT_EQ(key, 10 + bursts.size());
        for (auto const& burst : bursts) {
            EXPECT_GE(burst.position, 0.14f);
            EXPECT_LT(burst.position, 0.86f);
            EXPECT_GE(burst.rise, -2.0f);
            EXPECT_LT(burst.rise, 6.0f);
            EXPECT_GE(burst.duration.count(), 0.95f);
            EXPECT_LT(burst.duration.count(), 1.25f);
            EXPECT_EQ(burst.glyph, "\u2600\uFE0F");
        }
        if (bursts.size() == 2) {
            // Two glyphs drawn too close would overlap, so their positions have to differ by at
            // least 0.2 whichever of them comes first.
            EXPECT_GE(std::fabs(bursts[0].position - bursts[1].position), 0.2f);
        }
        std::uint64_t again = 10;
        auto const same = preferences::theme_control::make_bursts(seed, preferences::theme_control::options[0], again);
        EXPECT_EQ(same.size(), bursts.size());
        EXPECT_EQ(same.front().position, bursts.front().position) << "a seed draws the same glyphs";
    }
    // The lowest bit is always set, so a fresh seed is never zero.
    EXPECT_EQ(preferences::theme_control::fresh_seed() & 1, 1u);
}

TEST_F(SettingsTest, AChoiceMenuJustDismissedByItsOwnSelectStaysClosed)
{
    open_section(SettingsSection::Preferences);
    frame();
    auto const preferences = pane(&Settings::preferences);
    auto open = [&](preferences::Choice choice) {
        with(preferences, [&](preferences::Preferences& p, vorn::Window& window, vorn::Context<preferences::Preferences>& c) {
            p.open_options(choice, window, c);
        });
        frame();
    };
    // Gives the choice whose menu is open, or nothing. There is one slot for the selects together,
    // so opening one menu takes the place of another.
    auto owner = [&] {
        return cx->read_entity(preferences, [](preferences::Preferences const& p, vorn::App&) {
            return p.menu_slot().open ? std::optional(p.menu_slot().open->owner) : std::nullopt;
        });
    };
    open(preferences::Choice::Font);
    ASSERT_EQ(owner(), preferences::Choice::Font);
    // The press on the select lands outside the menu: it dismisses it, then asks to open it.
    cx->update_entity(preferences, [](preferences::Preferences& p, vorn::Context<preferences::Preferences>& c) {
        // Records which select's menu was dismissed and when, on the executor's clock that
        // advance_clock moves. Both halves matter: the choice limits the block to that select, and
        // the time ends it.
        p.menu_slot().dismissed = std::pair{preferences::Choice::Font, c->background_executor().now()};
        p.menu_slot().open.reset();
        c.notify();
    });
    open(preferences::Choice::Font);
    EXPECT_FALSE(owner()) << "within 400 ms it is not opened again";
    // Records the dismissal afresh, so the 400 ms below are counted from this moment and the check
    // falls exactly on the limit, where opening is allowed again.
    cx->update_entity(preferences, [](preferences::Preferences& p, vorn::Context<preferences::Preferences>& c) {
        p.menu_slot().dismissed = std::pair{preferences::Choice::Font, c->background_executor().now()};
    });
    cx->advance_clock(400ms);
    open(preferences::Choice::Font);
    EXPECT_EQ(owner(), preferences::Choice::Font);
    // Font's menu is still open here. Opening Size replaces it without a dismissal in between.
    open(preferences::Choice::Size);
    EXPECT_EQ(owner(), preferences::Choice::Size) << "another select opens its own at once";
}

}  // namespace
}  // namespace workspace::settings

namespace workspace::settings {
namespace {

using EndedSettingsTest = testing::EndedSessionTest;

// Both the preferences' read and the log-out are refused for the same ended session and report it
// separately. The workspace has to turn those reports into a single event.
TEST_F(EndedSettingsTest, ARefusedSessionEndsTheWorkspacesSessionOnce)
{
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.show_settings_section(byte_of(SettingsSection::Security), window, c);
    });
    auto const view = read([](Workspace const& w, vorn::App&) { return w.kept_settings(); }).value();
    auto const security = cx->read_entity(view, [](Settings const& s, vorn::App&) { return s.security(); });
    in_window([&](vorn::Window&, vorn::App& app) {
        app.update_entity(security, [](security::Security& s, vorn::Context<security::Security>& c) { s.log_out_everywhere(c); });
    });
    // Waits for the log-out to finish and for an event to be sent. The event alone may come from
    // the preferences' report while the log-out is still running.
    ASSERT_TRUE(run_until([&] {
        return !cx->read_entity(security, [](security::Security const& s, vorn::App&) { return s.ending_sessions(); }) &&
               !sent().empty();
    }));
    // Leaves time for a second report to come through; counting straight after the first event
    // could miss a duplicate.
    run_for(100ms);
    EXPECT_EQ(std::count(sent().begin(), sent().end(), WorkspaceEvent::SessionEnded), 1) << "the preferences' and Security's reports end it once";
    // The log-out did not succeed, so it must not ask for a sign-out as an accepted one does. An
    // ended session has its own event, and the section shows no problem of its own for it.
    EXPECT_EQ(std::count(sent().begin(), sent().end(), WorkspaceEvent::SignOutRequested), 0);
    EXPECT_FALSE(cx->read_entity(security, [](security::Security const& s, vorn::App&) { return s.problem(); })) << "no sentence";
}

TEST_F(EndedSettingsTest, TheCompanionsReadsEndTheSessionOnce)
{
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.show_settings_section(byte_of(SettingsSection::Vael), window, c);
    });
    auto const view = read([](Workspace const& w, vorn::App&) { return w.kept_settings(); }).value();
    auto const pane = cx->read_entity(view, [](Settings const& s, vorn::App&) { return s.vael(); });
    // Needs both conditions, as the pane's failed state and the workspace's event need not come in
    // the same step. The pane shows its read as failed even though the session's end is reported
    // elsewhere.
    ASSERT_TRUE(run_until([&] {
        return cx->read_entity(pane, [](vael::VaelSettings const& p, vorn::App&) { return p.learns(); }) == vael::Learns::Failed &&
               !sent().empty();
    }));
    // As above, a repeated event needs time to appear before the count can rule it out.
    run_for(100ms);
    EXPECT_EQ(std::count(sent().begin(), sent().end(), WorkspaceEvent::SessionEnded), 1);
}

}  // namespace
}  // namespace workspace::settings
