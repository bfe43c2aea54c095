// The main window's screens and their transitions, in a window of the test platform, against the
// stand-in, with the platform's credentials kept in memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>

#include "api/bridge/on_main.h"
#include "editor/init.h"
#include "orlith/commands/commands.h"
#include "orlith/main_window/window_controls.h"
#include "orlith/window_placement/window_placement.h"
#include "ui/context_menu.h"
#include "ui/init.h"
#include "util/log_capture.h"
#include "workspace/search/palette.h"
#include "workspace/writing_view/header.h"
#include "workspace/writing_view/writing_view.h"
#include "orlith/main_window/main_window.h"
#include "orlith/instance/activation.h"
#include "orlith/start_up/activations.h"
#include "orlith/tests/temporary_folder.h"
#include "testing/service/account_area.h"
#include "testing/service/identity_area.h"
#include "testing/service/service.h"
#include "theme/theme.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/a11y/a11y_tree.h"
#include "vorn/input/keystroke.h"
#include "vorn/platform/platform.h"
#include "vorn_linux/text/tests/text_fixture.h"

namespace orlith::main_window {
namespace {

using namespace std::chrono_literals;

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            auto lock = service->lock();
            service->area<standin::IdentityArea>().accounts["writer@example.com"] = {"user_1", "correct horse 1", true,
                                                                                     std::nullopt, std::nullopt};
            // Set up before, so a sign-in passes the set-up at once unless a test says otherwise.
            service->area<standin::AccountArea>().setup_onboarding = set_up_record("2026-01-02T03:04:05Z");
        }
        // The path of the font configuration is relative, so the tests have to run from a
        // directory beside `vorn_linux`.
        cx.emplace(vorn_linux::testing::make_test_platform("../vorn_linux/text/tests/fonts/fonts.conf"));
        window_handle = cx->update([&](vorn::App& app) {
            // The runtime, the theme and the editor are set up before a window exists, so that
            // what `open` builds later finds them in place.
            app.set_global(api::GlobalRuntime{runtime});
            theme::init(theme::ThemePreference::Light, app);
            editor::init(app);
            return vorn::add_test_window(app, platform);
        });
    }

    // Takes things down from the inside out: the main window's handle, the platform window, then
    // the application, whose remaining tasks get a last run before the context is destroyed.
    void TearDown() override
    {
        main.reset();
        platform.reset();
        cx->release_app();
        cx->run_until_parked();
        cx.reset();
        std::promise<void> idle;
        // Waits until the runtime has got round to a task posted after the application was gone.
        // The task refers to the local promise, so the function must not return before the wait is
        // over.
        runtime.post([&] { idle.set_value(); });
        idle.get_future().wait();
    }

    Started services(std::string_view realtime_scheme = "ws")
    {
        deployment::configuration::Configuration configuration;
        std::string const host = service->http_origin().substr(7);
        configuration.api_url = *util::url::Url::parse(service->http_base());
        configuration.realtime_url = *util::url::Url::parse(std::string(realtime_scheme) + "://" + host + "/realtime/v1");
        configuration.collab_url = *util::url::Url::parse("ws://" + host + "/collab");
        configuration.sign_in_url = *util::url::Url::parse(service->http_origin() + "/auth/desktop?protocol=orlith");
        configuration.firebase_api_key = service->area<standin::IdentityArea>().web_key;
        configuration.data_dir = folder.path();
        return build_services(configuration, service->http_origin() + "/", runtime, {});
    }

    template <typename F>
    auto in_window(F&& f)
    {
        // A click can close the window; a draw that follows it then does nothing.
        return cx->update([&](vorn::App& app) { return *app.update_window_id<vorn::Window>(window_handle->window_id(), std::forward<F>(f)); });
    }

    // Takes the result and not the services, because the main window also has to show a failed
    // build. The entity is created inside the window but is not made its root, so tests that draw,
    // quit or serve activations call `set_root` themselves.
    void open(util::Result<Services> made)
    {
        main = in_window([&](vorn::Window& w, vorn::App& app) {
            return app.new_entity<MainWindow>([&](vorn::Context<MainWindow>& c) { return MainWindow(std::move(made), w, c); });
        });
    }

    template <typename F>
    auto update(F&& f)
    {
        // The window is entered first and the entity second, which gives `f` the state, the window
        // and the context in one call. `open` must have been called before, since `main` is
        // dereferenced.
        return in_window([&](vorn::Window& w, vorn::App& app) {
            return app.update_entity(*main, [&](MainWindow& state, vorn::Context<MainWindow>& c) { return f(state, w, c); });
        });
    }

    template <typename S>
    bool shows()
    {
        // The screen is a variant, so asking which alternative it holds tells which screen is up,
        // without drawing anything.
        return std::holds_alternative<S>(cx->update([&](vorn::App& app) -> Screen const& { return app.read_entity(*main).screen(); }));
    }

    template <typename P>
    bool run_until(P done)
    {
        // The limit makes a condition that does not come true return false, so callers assert on
        // the result before they go on.
        return cx->run_until(done, 5000);
    }

    // The platform's credential operations, run to their end.
    template <typename T>
    T finish(vorn::Task<T> task)
    {
        // The task writes its value here through a reference. The pump below therefore has to
        // bring the task to its end before this function returns, and a task that waits for more
        // than the pump can deliver would leave this empty.
        std::optional<T> result;
        cx->update([&](vorn::App& app) {
            // The coroutine captures nothing and takes the task as a parameter. Parameters are
            // moved into the coroutine's own frame, whereas captures live in the lambda object,
            // which is gone once this statement ends.
            app.foreground_executor().spawn([](vorn::Task<T> task, std::optional<T>& out) -> vorn::Task<void> {
                out.emplace(co_await std::move(task));
            }(std::move(task), result)).detach();
        });
        cx->run_until_parked();
        return std::move(*result);
    }

    // A kept session the service does not know would open the workspace and end at its first read,
    // so whether a test saw the workspace would depend on timing.
    void know_refresh_token(auth::StoredSession const& stored)
    {
        // The token is entered for the account with this address, so that the service accepts a
        // refresh with it.
        auto lock = service->lock();
        service->area<standin::IdentityArea>().refresh_tokens[stored.refresh_token] = stored.email.value_or("");
    }
    std::optional<auth::StoredSession> kept_session()
    {
        // Reads the item under the same address that `keep` writes to. The outer result tells
        // whether the store could be read and the inner optional whether it holds an item. Both
        // failures return `std::nullopt`, but a failed read is also reported as a test failure.
        auto read = finish(cx->update([&](vorn::App& app) { return app.platform().read_credentials(service->http_base()); }));
        EXPECT_TRUE(read);
        if (!read || !*read) {
            return std::nullopt;
        }
        auto const& secret = (*read)->secret;
        // `value()` insists on bytes that form a session, so this helper is for tests that expect
        // either a proper item or none.
        return auth::StoredSession::from_bytes(std::string(secret.begin(), secret.end())).value();
    }

    // Writes raw bytes and not a session, so that a test can also keep something unreadable.
    void keep(std::string bytes)
    {
        EXPECT_TRUE(finish(cx->update([&](vorn::App& app) {
            return app.platform().write_credentials(service->http_base(), "user_1", std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        })));
    }

    // Signs in with the password directly at the identity service, past the sign-in screen. The
    // window learns nothing of it until the session goes into `emit_sign_in`. The gap between the
    // two lets a test compare the session or change the service first.
    auth::Session sign_in()
    {
        Services const* made = cx->update([&](vorn::App& app) { return app.read_entity(*main).services(); });
        // The task gets a copy of its own, so it does not reach into the main window's services
        // from the runtime while this thread blocks in `wait`.
        auth::Firebase identity = made->identity;
        return api::wait(api::on_runtime(runtime, [identity] {
                   return identity.sign_in_with_password("writer@example.com", "correct horse 1");
               }))
            .value();
    }

    onboarding::SignIn& sign_in_view(vorn::App& app)
    {
        // `std::get` throws unless the sign-in screen is up, so callers check the screen first.
        return const_cast<onboarding::SignIn&>(app.read_entity(std::get<screen::SigningIn>(app.read_entity(*main).screen()).view));
    }

    // Plays the part of a sign-in that succeeded: the event comes from the view on the screen, the
    // one the main window listens to. The pump at the end lets the change of screen happen before
    // the caller looks.
    void emit_sign_in(auth::Session session, std::optional<bool> newsletter = std::nullopt)
    {
        cx->update([&](vorn::App& app) {
            auto view = std::get<screen::SigningIn>(app.read_entity(*main).screen()).view;
            app.update_entity(view, [&](onboarding::SignIn&, vorn::Context<onboarding::SignIn>& c) {
                c.emit(onboarding::SignInEvent{std::move(session), newsletter});
            });
        });
        cx->run_until_parked();
    }

    // A time in `completed_at` lets a sign-in pass the set-up at once, while null makes the set-up
    // stay and ask. The other fields are the same in both cases.
    static standin::AccountArea::Json set_up_record(std::optional<std::string> completed)
    {
        standin::AccountArea::Json record{{"entry_source", "joined"}, {"inviter_user_id", nullptr}, {"inviter_name", nullptr}};
        record["completed_at"] = completed ? standin::AccountArea::Json(*completed) : standin::AccountArea::Json(nullptr);
        return record;
    }

    // Signs in and waits for the set-up to pass, as it does at once for an account set up before.
    void sign_in_to_workspace(auth::Session session)
    {
        emit_sign_in(std::move(session));
        // A failed assertion leaves just this helper and not the test that called it, which goes
        // on and fails at its next look at the workspace.
        ASSERT_TRUE(run_until([&] { return shows<screen::WorkspaceOpen>(); }));
    }

    // Ends the set-up with the given event without answering its questions, so the service's
    // record of the set-up stays as it was. The set-up screen must be up.
    void emit_setup(onboarding::setup::SetupEvent event)
    {
        cx->update([&](vorn::App& app) {
            auto view = std::get<screen::SettingUp>(app.read_entity(*main).screen()).view;
            app.update_entity(view, [&](onboarding::setup::SetupOnboarding&, vorn::Context<onboarding::setup::SetupOnboarding>& c) {
                c.emit(event);
            });
        });
        cx->run_until_parked();
    }

    void emit_workspace(workspace::WorkspaceEvent event)
    {
        // The workspace's handle is taken out of the screen before the event is emitted, because
        // handling the event may replace the screen that held it.
        cx->update([&](vorn::App& app) {
            auto open = std::get<screen::WorkspaceOpen>(app.read_entity(*main).screen()).workspace;
            app.update_entity(open, [&](workspace::Workspace&, vorn::Context<workspace::Workspace>& c) { c.emit(event); });
        });
        cx->run_until_parked();
    }

    // The writer's own provider click on the sign-in screen; the state its browser page carries.
    std::string provider_clicked()
    {
        cx->update([&](vorn::App& app) {
            auto view = std::get<screen::SigningIn>(app.read_entity(*main).screen()).view;
            (void)app.update_window_id<vorn::Window>(window_handle->window_id(), [&](vorn::Window& w, vorn::App& app) {
                app.update_entity(view, [&](onboarding::SignIn& sign_in, vorn::Context<onboarding::SignIn>& c) {
                    sign_in.open_provider(onboarding::screens::Provider::Google, w, c);
                });
            });
        });
        // The click shows its effect as an address handed to the platform's browser. The last one
        // belongs to this click, and without one the empty result fails the caller's assertion.
        auto const opened = cx->platform().opened_urls();
        if (opened.empty()) {
            return {};
        }
        // Reads `state` from the part after the question mark: `?protocol=orlith&state=abc` gives
        // `abc`. Without a question mark `find` returns npos, which plus one wraps to 0, and the
        // whole address is searched.
        return standin::form_value(opened.back().substr(opened.back().find('?') + 1), "state").value_or("");
    }

    // No value means that the sign-in screen shows no notice, which is how a sign-out the writer
    // asked for differs from a session the service ended.
    std::optional<std::string> refusal_shown()
    {
        return cx->update([&](vorn::App& app) -> std::optional<std::string> {
            auto const& refusal = sign_in_view(app).refusal();
            return refusal ? std::optional(refusal->message()) : std::nullopt;
        });
    }

    // Members are destroyed from the last to the first, so the service declared here outlives the
    // runtime, the folder and the application that use it.
    std::unique_ptr<standin::Service> service = standin::Service::start();
    api::IoRuntime runtime = api::IoRuntime::start(1);
    TemporaryFolder folder;
    std::optional<vorn::TestAppContext> cx;
    std::shared_ptr<vorn::TestPlatformWindow> platform = std::make_shared<vorn::TestPlatformWindow>();
    std::optional<vorn::AnyWindowHandle> window_handle;
    std::optional<vorn::Entity<MainWindow>> main;
};

TEST_F(MainWindowTest, ServicesThatFailedShowTheFailureForGood)
{
    auto started = services("ftp");
    ASSERT_FALSE(started.services);
    open(std::move(started.services));
    ASSERT_TRUE(shows<screen::Failed>());
    auto message = cx->update([&](vorn::App& app) { return std::get<screen::Failed>(app.read_entity(*main).screen()).message; });
    EXPECT_EQ(message, "ftp://" + service->http_origin().substr(7) + "/realtime/v1 is not a WebSocket URL");
    // A ticket changes nothing, and the window may close at once.
    update([](MainWindow& m, vorn::Window& w, vorn::Context<MainWindow>& c) { m.open_link("ticket", std::nullopt, w, c); });
    EXPECT_TRUE(shows<screen::Failed>());
    EXPECT_TRUE(update([](MainWindow& m, vorn::Window& w, vorn::Context<MainWindow>& c) { return m.should_close(w, c); }));
}

TEST_F(MainWindowTest, TheKeptSessionDecidesBetweenSignInAndTheWorkspace)
{
    struct Case {
        char const* name;
        std::optional<std::string> kept;
        bool workspace;
    };
    auth::StoredSession const stored{"user_1", "writer@example.com", "refresh_user_1_0"};
    know_refresh_token(stored);
    // The credential store lives on from case to case, so the case with nothing kept has to run
    // before the others write to it.
    for (auto const& [name, kept, workspace] : {Case{"nothing kept", std::nullopt, false},
                                                Case{"unreadable bytes", std::string("not a session"), false},
                                                Case{"a session", stored.to_bytes(), true}}) {
        SCOPED_TRACE(name);
        if (kept) {
            keep(*kept);
        }
        open(services().services);
        // Nothing is pumped between `open` and this check, so the read of the credential store has
        // not ended yet and the first screen can be seen.
        EXPECT_TRUE(shows<screen::Resuming>());
        ASSERT_TRUE(run_until([&] { return !shows<screen::Resuming>(); }));
        EXPECT_EQ(shows<screen::WorkspaceOpen>(), workspace);
        EXPECT_EQ(shows<screen::SigningIn>(), !workspace);
        // Drops this case's main window and lets its tasks end, so that the next one starts from
        // the credential store alone.
        main.reset();
        cx->run_until_parked();
    }
}

TEST_F(MainWindowTest, ASignInIsKeptAndOpensTheWorkspaceWhoseEndsLeadBackToSignIn)
{
    open(services().services);
    ASSERT_TRUE(run_until([&] { return shows<screen::SigningIn>(); }));
    auth::Session session = sign_in();
    // The helper gets a copy, because the session is compared with the kept one afterwards.
    sign_in_to_workspace(session);
    auto kept = kept_session();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->user_id, session.user_id);
    EXPECT_EQ(kept->refresh_token, session.refresh_token);

    // `Left` with nothing pending changes nothing.
    emit_workspace(workspace::WorkspaceEvent::Left);
    EXPECT_TRUE(shows<screen::WorkspaceOpen>());

    // The service refused the session: the item goes and the sign-in says why.
    emit_workspace(workspace::WorkspaceEvent::SessionEnded);
    ASSERT_TRUE(shows<screen::SigningIn>());
    EXPECT_EQ(refusal_shown(), "Your session has ended. Sign in again.");
    EXPECT_FALSE(kept_session());

    // Signing out with nothing to save goes to sign-in at once, without a notice.
    sign_in_to_workspace(sign_in());
    emit_workspace(workspace::WorkspaceEvent::SignOutRequested);
    ASSERT_TRUE(shows<screen::SigningIn>());
    EXPECT_FALSE(refusal_shown());
    EXPECT_FALSE(kept_session());
}

// Quitting closes main windows only, and one with nothing to save goes at once.
TEST_F(MainWindowTest, QuitClosesTheMainWindowAndNoOther)
{
    open(services().services);
    ASSERT_TRUE(run_until([&] { return shows<screen::SigningIn>(); }));
    auto const windows = [&] { return cx->update([](vorn::App& app) { return app.windows().size(); }); };
    auto const quit = [&] {
        cx->update([](vorn::App& app) { commands::quit(app); });
        cx->run_until_parked();
    };

    quit();
    EXPECT_EQ(windows(), 1u) << "a window whose root is not the main window stays";

    // Quitting goes by the root view of a window. Until this line the main window existed just as
    // an entity, which is why the first quit left the window open.
    in_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(*main)); });
    quit();
    EXPECT_EQ(windows(), 0u) << "the main window on the sign-in screen closes at once";
}

TEST_F(MainWindowTest, AboutShowsTheNameAndVersionWithOneButton)
{
    // Switched on before the prompt is raised, so that the prompt lands in `asked_prompts`, where
    // the test reads it.
    platform->answers_prompts = true;
    open(services().services);
    update([](MainWindow& main, vorn::Window& window, vorn::Context<MainWindow>& cx) { main.about(window, cx); });
    cx->run_until_parked();
    ASSERT_EQ(platform->asked_prompts.size(), 1u);
    auto const& asked = platform->asked_prompts.front();
    EXPECT_EQ(asked.level, vorn::PromptLevel::Info);
    EXPECT_EQ(asked.message, util::SharedString("Orlith"));
    // The version is written out here, so this text has to change together with the version the
    // application shows.
    EXPECT_EQ(asked.detail, std::optional(util::SharedString("Version 0.2.0")));
    ASSERT_EQ(asked.buttons.size(), 1u);
    EXPECT_EQ(asked.buttons[0].label, util::SharedString("OK"));
}

TEST_F(MainWindowTest, ATicketReachesOnlyASignInThatSentTheWriterToTheBrowser)
{
    auth::StoredSession const stored{"user_1", "writer@example.com", "refresh_user_1_0"};
    know_refresh_token(stored);
    keep(stored.to_bytes());
    open(services().services);
    // While the kept session is read, a ticket is not held to win over it.
    update([](MainWindow& m, vorn::Window& w, vorn::Context<MainWindow>& c) { m.open_link("ticket-1", std::nullopt, w, c); });
    ASSERT_TRUE(run_until([&] { return !shows<screen::Resuming>(); }));
    EXPECT_TRUE(shows<screen::WorkspaceOpen>()) << "the kept session opens the workspace";
    // In the workspace a ticket cannot switch the account.
    update([](MainWindow& m, vorn::Window& w, vorn::Context<MainWindow>& c) { m.open_link("ticket-2", std::nullopt, w, c); });
    cx->run_until_parked();
    EXPECT_TRUE(shows<screen::WorkspaceOpen>());
    // An empty list proves that neither ticket was sent: not the one that came while the session
    // was being read, nor the one that came in the workspace.
    EXPECT_TRUE(service->requests_to("POST", "/api/v1/desktop/auth/exchange").empty());

    // On sign-in without a browser sign-in of this run, the ticket is not exchanged.
    emit_workspace(workspace::WorkspaceEvent::SignOutRequested);
    ASSERT_TRUE(shows<screen::SigningIn>());
    update([](MainWindow& m, vorn::Window& w, vorn::Context<MainWindow>& c) { m.open_link("ticket-3", std::nullopt, w, c); });
    cx->run_until_parked();
    // A request would leave on the runtime, in real time, where pumping the main thread alone
    // might look too early. The short sleep gives a wrong exchange time to arrive before its
    // absence is checked.
    std::this_thread::sleep_for(50ms);
    cx->run_until_parked();
    EXPECT_TRUE(service->requests_to("POST", "/api/v1/desktop/auth/exchange").empty());

    // After the writer's own provider click, the ticket with its state is exchanged.
    std::string const state = provider_clicked();
    ASSERT_FALSE(state.empty());
    update([&](MainWindow& m, vorn::Window& w, vorn::Context<MainWindow>& c) { m.open_link("ticket-4", state, w, c); });
    ASSERT_TRUE(run_until([&] { return !service->requests_to("POST", "/api/v1/desktop/auth/exchange").empty(); }));
}

TEST_F(MainWindowTest, TheActivationLoopHandsALinkToTheMainWindowOnceAndLogsOnlyWhatItDoesNotKnow)
{
    open(services().services);
    ASSERT_TRUE(run_until([&] { return shows<screen::SigningIn>(); }));
    std::string const state = provider_clicked();
    ASSERT_FALSE(state.empty());

    // One ring is used for the calls below, so that what `serve` remembers of `ticket-1` is still
    // there when the same link comes a second time. A fresh ring for each call would forget it.
    TicketRing ring;
    auto serve_one = [&](instance::Activation activation) {
        cx->update([&](vorn::App& app) { serve(activation, deep_link::Protocol::orlith, ring, app); });
        cx->run_until_parked();
    };
    auto exchanges = [&] { return service->requests_to("POST", "/api/v1/desktop/auth/exchange").size(); };
    auto logged = [] {
        std::vector<std::string> lines;
        for (auto const& record : util::log::capture::records()) {
            // Compares the whole target, so records of modules below it, such as
            // `orlith::window_placement`, are not counted.
            if (record.target == "orlith") {
                lines.push_back(record.message);
            }
        }
        return lines;
    };
    // Starting the window and the provider click may have logged something, and that must not
    // count against the activations below.
    util::log::capture::clear();

    // While no window shows the main window, activations and links are dropped without a word.
    serve_one(instance::Activation::open_url("orlith://auth/callback?ticket=ticket-0&state=" + state));
    serve_one(instance::Activation::activate());
    EXPECT_EQ(exchanges(), 0u);
    EXPECT_EQ(logged(), std::vector<std::string>{});

    // The link reaches the main window once; the same link again is dropped, and says nothing.
    in_window([&](vorn::Window& w, vorn::App&) { w.set_root(vorn::AnyView(*main)); });
    // The link carries the state of the click above. Without it the ticket would not belong to a
    // sign-in of this run, and no exchange would follow.
    std::string const link = "orlith://auth/callback?ticket=ticket-1&state=" + state;
    serve_one(instance::Activation::open_url(link));
    ASSERT_TRUE(run_until([&] { return exchanges() == 1; }));
    serve_one(instance::Activation::open_url(link));
    serve_one(instance::Activation::activate());
    // Time for a second exchange to reach the service, should the repeated link have started one,
    // because the count below has to prove that nothing came.
    std::this_thread::sleep_for(50ms);
    cx->run_until_parked();
    EXPECT_EQ(exchanges(), 1u);
    EXPECT_EQ(logged(), std::vector<std::string>{});

    serve_one(instance::Activation::open_url("brenvale://auth/callback?ticket=ticket-2"));
    // The line names neither the link nor its ticket, so the ticket does not end up in the log.
    EXPECT_EQ(logged(), std::vector<std::string>{"Orlith was opened with a link it does not know"});
}

TEST_F(MainWindowTest, EverySignInPassesTheSetUpWhichLeadsOnOrBack)
{
    {
        auto lock = service->lock();
        // With nothing completed the set-up has questions to ask, so it stays on the screen and
        // does not pass at once as with the record from SetUp.
        service->area<standin::AccountArea>().setup_onboarding = set_up_record(std::nullopt);
    }
    open(services().services);
    ASSERT_TRUE(run_until([&] { return shows<screen::SigningIn>(); }));
    emit_sign_in(sign_in());
    ASSERT_TRUE(shows<screen::SettingUp>());
    EXPECT_TRUE(kept_session()) << "the session is kept before the questions";
    // The set-up is asking: it stays, and a ticket cannot switch the account meanwhile.
    cx->run_until_parked();
    EXPECT_TRUE(shows<screen::SettingUp>());
    update([](MainWindow& m, vorn::Window& w, vorn::Context<MainWindow>& c) { m.open_link("ticket", std::nullopt, w, c); });
    cx->run_until_parked();
    EXPECT_TRUE(shows<screen::SettingUp>());
    EXPECT_TRUE(service->requests_to("POST", "/api/v1/desktop/auth/exchange").empty());

    // The set-up's end is emitted by the test and not reached by answers, so the service's record
    // stays incomplete. That is why the second sign-in below meets the set-up again.
    emit_setup(onboarding::setup::SetupEvent::Finished);
    EXPECT_TRUE(shows<screen::WorkspaceOpen>());

    // The service refusing the session during the set-up leads back to sign-in, forgetting it.
    emit_workspace(workspace::WorkspaceEvent::SignOutRequested);
    emit_sign_in(sign_in());
    ASSERT_TRUE(shows<screen::SettingUp>());
    emit_setup(onboarding::setup::SetupEvent::SessionEnded);
    ASSERT_TRUE(shows<screen::SigningIn>());
    EXPECT_EQ(refusal_shown(), "Your session has ended. Sign in again.");
    EXPECT_FALSE(kept_session());
}

// The identity service replaces the refresh token at every refresh and forgets the old one, so a
// rotation the credential store missed signs the writer out at the next start.
TEST_F(MainWindowTest, EveryRotatedSessionIsKeptInTheCredentialStore)
{
    auto const kept_token = [&] {
        // An empty text stands for nothing kept, which lets `rotated_from` treat a missing item
        // like one that has not changed.
        auto kept = kept_session();
        return kept ? kept->refresh_token : std::string();
    };
    auto const known = [&](std::string const& token) {
        auto lock = service->lock();
        return service->area<standin::IdentityArea>().refresh_tokens.contains(token);
    };
    // Waits for the kept token to move on from `before`, pumping the main thread between looks.
    auto const rotated_from = [&](std::string const& before) {
        // Up to 500 looks, 10 ms apart, give the rotation about five seconds. Each look reads the
        // store through `finish`, which pumps the main thread, and the keeper needs that pumping
        // to write. If time runs out the empty result is no token the service knows, and the
        // caller's check fails.
        for (int look = 0; look < 500; ++look) {
            if (auto now = kept_token(); !now.empty() && now != before) {
                return now;
            }
            std::this_thread::sleep_for(10ms);
        }
        return std::string();
    };

    // Resumed at start-up: the workspace's first request refreshes the kept session.
    auth::StoredSession const stored{"user_1", "writer@example.com", "refresh_user_1_0"};
    know_refresh_token(stored);
    keep(stored.to_bytes());
    open(services().services);
    ASSERT_TRUE(run_until([&] { return shows<screen::WorkspaceOpen>(); }));
    std::string const resumed = rotated_from(stored.refresh_token);
    EXPECT_TRUE(known(resumed)) << "the kept token is the one the service gave last: " << resumed;
    // The service has dropped the old token, so a store that still held it could not resume the
    // session.
    EXPECT_FALSE(known(stored.refresh_token));
    main.reset();
    cx->run_until_parked();

    // Signed in with a token that is already expiring, so that the set-up's first question
    // refreshes; the workspace the set-up leads to goes on keeping the same session.
    {
        // This second start resumes from the token the first one rotated. Resuming goes to the
        // workspace although the set-up is now incomplete, so the sign-out below is needed to
        // reach a screen where the test can sign in.
        auto lock = service->lock();
        service->area<standin::AccountArea>().setup_onboarding = set_up_record(std::nullopt);
    }
    open(services().services);
    ASSERT_TRUE(run_until([&] { return shows<screen::WorkspaceOpen>(); }));
    emit_workspace(workspace::WorkspaceEvent::SignOutRequested);
    ASSERT_TRUE(shows<screen::SigningIn>());
    {
        auto lock = service->lock();
        // The sign-in below gets a token whose lifetime is already over, which forces a refresh at
        // the first request made with it.
        service->area<standin::IdentityArea>().expires_in = "0";
    }
    auth::Session const session = sign_in();
    {
        auto lock = service->lock();
        // Put back before the window gets the session, so that the refreshed token lasts. With the
        // lifetime still at 0 further requests could rotate again, and the comparison at the end
        // of the test would not hold.
        service->area<standin::IdentityArea>().expires_in = "3600";
    }
    emit_sign_in(session);
    ASSERT_TRUE(shows<screen::SettingUp>());
    std::string const in_set_up = rotated_from(session.refresh_token);
    EXPECT_TRUE(known(in_set_up)) << in_set_up;
    emit_setup(onboarding::setup::SetupEvent::Finished);
    ASSERT_TRUE(shows<screen::WorkspaceOpen>());
    // The token is the one from the set-up, so moving on to the workspace neither went back to an
    // older session nor lost the kept one.
    EXPECT_EQ(kept_token(), in_set_up);
}

// A run that ends after the rotated token was used but before the store had the rotation would
// resume with a refresh token the service has forgotten. The refresh's reply is held back, so the
// test can stop pumping the main thread, where the keeper writes, while the reply arrives.
TEST_F(MainWindowTest, ARotatedSessionIsKeptBeforeItsTokenIsUsed)
{
    auth::StoredSession const stored{"user_1", "writer@example.com", "refresh_user_1_0"};
    know_refresh_token(stored);
    keep(stored.to_bytes());
    // Holds the reply back for one second and gives its identity token a text that can be
    // recognised in later requests.
    service->script("POST", standin::IdentityArea::token_path,
                    standin::Script::respond(standin::Reply::json(200, R"({"user_id":"user_1","id_token":"id-after-rotation",)"
                                                                       R"("refresh_token":"refresh-after-rotation","expires_in":"3600"})"),
                                             1s));
    // Counts requests that carry the new identity token. A request with it is the proof that the
    // rotated session is in use.
    auto const used = [&] {
        auto const requests = service->requests();
        return std::ranges::count_if(requests, [](standin::RecordedRequest const& request) {
            return request.header("Authorization") == "Bearer id-after-rotation";
        });
    };
    open(services().services);
    // This pumps just until the refresh has left. From here on the main thread stands still, so
    // the keeper cannot write.
    ASSERT_TRUE(run_until([&] { return !service->requests_to("POST", standin::IdentityArea::token_path).empty(); }));
    // The reply arrives after one second, which leaves about half a second in which a request with
    // the new token could go out. The sleep must stay longer than the delay in the script, or the
    // check below would prove nothing.
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(used(), 0) << "the rotated token is not used while the keeper has not written it";
    // Pumping again lets the keeper write, and the waiting request then goes out with the new
    // token.
    ASSERT_TRUE(run_until([&] { return used() > 0; }));
    auto const kept = kept_session();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->refresh_token, "refresh-after-rotation");
}

TEST_F(MainWindowTest, MovesKeepThePlaceAtMostOncePerWaitAndClosingKeepsItAtOnce)
{
    open(services().services);
    ASSERT_TRUE(run_until([&] { return shows<screen::SigningIn>(); }));
    // The window gets a display with an identity of its own, because the kept row names the
    // display by its uuid. The change is announced so that the window takes note of it before the
    // first move.
    auto const display = cx->platform().add_display(0xabcdef, {{}, {vorn::px(2560), vorn::px(1440)}});
    platform->set_display(display);
    platform->simulate_display_changed();
    cx->run_until_parked();
    Services const* made = cx->update([&](vorn::App& app) { return app.read_entity(*main).services(); });
    // The same store the main window writes to, so the test sees what was kept and not what is
    // still pending.
    storage::Store const store = *made->store.store();
    auto const move_to = [&](float x, float y) {
        // The frame is set before the move is announced, because the announcement itself carries
        // no position.
        platform->frame = vorn::Bounds<vorn::Pixels>{{vorn::px(x), vorn::px(y)}, {vorn::px(1200), vorn::px(800)}};
        platform->simulate_moved();
        cx->run_until_parked();
    };
    auto const kept_x = [&]() -> std::optional<float> {
        auto row = store.window_placement().value();
        return row ? std::optional(row->x) : std::nullopt;
    };

    move_to(10, 10);
    // The first move starts the wait at 0 ms and the second comes at 100 ms without starting it
    // anew. At 180 ms the place is kept. Had the second move restarted the wait, just 80 ms of it
    // would have passed and nothing would be kept yet.
    cx->advance_clock(100ms);
    move_to(20, 10);
    cx->run_until_parked();
    EXPECT_EQ(kept_x(), std::nullopt) << "nothing is kept before the wait ends";
    cx->advance_clock(80ms);
    cx->run_until_parked();
    EXPECT_EQ(kept_x(), 20.0f) << "the wait keeps the place of its end, once";

    move_to(30, 10);
    cx->advance_clock(window_placement::wait);
    cx->run_until_parked();
    EXPECT_EQ(kept_x(), 30.0f) << "a move after a keep starts a new wait";
    auto const row = store.window_placement().value();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->display, window_placement::uuid_text(*display->uuid()));
    EXPECT_EQ(row->mode, storage::WindowMode::Windowed);
    EXPECT_EQ(row->width, 1200.0f);

    // Closing 50 ms after a move keeps that move's place without waiting.
    move_to(40, 10);
    cx->advance_clock(50ms);
    // The first part of the test showed that the wait is longer than 100 ms, so at 50 ms the place
    // can only have been kept by the close.
    EXPECT_TRUE(update([](MainWindow& m, vorn::Window& w, vorn::Context<MainWindow>& c) { return m.should_close(w, c); }));
    cx->run_until_parked();
    EXPECT_EQ(kept_x(), 40.0f);
}

TEST_F(MainWindowTest, WithoutAStoreMovesKeepNothingAndSayNothing)
{
    auto made = services().services;
    // The other services stay as they are and just the store is replaced by one that was closed
    // with a reason, so the window runs normally but has nowhere to write.
    made->store = workspace::local::LocalStore::closed(util::SharedString("no store"));
    open(std::move(made));
    // What opening without a store logs is left out, since the test is about the moves that
    // follow.
    util::log::capture::clear();
    platform->frame = vorn::Bounds<vorn::Pixels>{{vorn::px(5), vorn::px(5)}, {vorn::px(1200), vorn::px(800)}};
    platform->simulate_moved();
    cx->advance_clock(window_placement::wait);
    cx->run_until_parked();
    for (auto const& record : util::log::capture::records()) {
        // Tests the start of the target, so that modules below `orlith::window_placement` count as
        // well.
        EXPECT_FALSE(record.target.starts_with("orlith::window_placement")) << record.message;
    }
}

// Closing while the open page's save gets no answer: the window waits `departure_limit`, then,
// with the edits kept nowhere on this computer, asks instead of losing them.
TEST_F(MainWindowTest, ABoundedCloseWithNothingKeptHereAsksAndKeepEditingKeepsTheWindow)
{
    platform->answers_prompts = true;
    auto made = services().services;
    made->store = workspace::local::LocalStore::closed(util::SharedString("no store"));
    open(std::move(made));
    ASSERT_TRUE(run_until([&] { return shows<screen::SigningIn>(); }));
    sign_in_to_workspace(sign_in());
    {
        // Longer than the test: the save is still under way whenever the window decides.
        auto lock = service->lock();
        service->script("PUT", "/api/v1/pages/page-salt-road-2/content",
                        standin::Script::respond(standin::Reply::json(200, "{}"), 60s));
    }
    auto const workspace = cx->update([&](vorn::App& app) { return std::get<screen::WorkspaceOpen>(app.read_entity(*main).screen()).workspace; });
    auto const view = [&] { return cx->read_entity(workspace, [](workspace::Workspace const& w, vorn::App&) { return w.open_view(); }); };
    in_window([&](vorn::Window& window, vorn::App& app) {
        app.update_entity(workspace, [&](workspace::Workspace& w, vorn::Context<workspace::Workspace>& c) {
            w.navigate(workspace::navigation::Place::Project{"project-salt-road"}, window, c);
        });
    });
    ASSERT_TRUE(run_until([&] {
        // The page's content is loaded over the service, and the draft is absent until it is
        // there. Marking an edit before that would leave the close nothing to save.
        auto open = view();
        return open && cx->read_entity(*open, [](workspace::writing_view::WritingView const& v, vorn::App&) { return v.draft() != nullptr; });
    }));
    // Marks the page as changed without typing, which is enough for the close to have something to
    // save.
    cx->update_entity(*view(), [](workspace::writing_view::WritingView& v, vorn::Context<workspace::writing_view::WritingView>& c) { v.edited(c); });
    auto const windows = [&] { return cx->update([](vorn::App& app) { return app.windows().size(); }); };
    // Refusing the close keeps the window open while the save is tried. The bound runs on the
    // test's clock, so moving that clock on ends the wait at once, while the save's reply stays 60
    // real seconds away.
    auto const close_and_wait = [&] {
        EXPECT_FALSE(update([](MainWindow& m, vorn::Window& w, vorn::Context<MainWindow>& c) { return m.should_close(w, c); }));
        cx->run_until_parked();
        EXPECT_TRUE(platform->asked_prompts.empty()) << "nothing is asked before the bound";
        cx->advance_clock(departure_limit);
        cx->run_until_parked();
    };

    close_and_wait();
    // The save travels in real time and may reach the service after the test's clock has passed
    // the bound, so it is waited for and not looked up once.
    ASSERT_TRUE(run_until([&] { return service->requests_to("PUT", "/api/v1/pages/page-salt-road-2/content").size() == 1; }))
        << "the close saved first";
    ASSERT_EQ(platform->asked_prompts.size(), 1u);
    auto& asked = platform->asked_prompts.front();
    EXPECT_EQ(asked.level, vorn::PromptLevel::Warning);
    EXPECT_EQ(asked.message.view(), "Your latest changes are not saved.");
    EXPECT_EQ(asked.detail->view(),
              "Orlith could not reach the service or keep them on this computer. If you close the window now, they are lost.");
    EXPECT_EQ(asked.buttons, (std::vector<vorn::PromptButton>{{vorn::PromptButton::Kind::Cancel, "Keep Editing"},
                                                              {vorn::PromptButton::Kind::Other, "Close Anyway"}}));
    // The answer is the index into the buttons above: 0 keeps the window and 1 closes it.
    asked.answer.send(0);
    cx->run_until_parked();
    EXPECT_EQ(windows(), 1u) << "Keep Editing keeps the window";
    EXPECT_TRUE(shows<screen::WorkspaceOpen>());

    // A later close asks again, and "Close Anyway" closes.
    platform->asked_prompts.clear();
    // The helper expects no prompt before the bound, which is why the first one had to be cleared
    // away.
    close_and_wait();
    ASSERT_EQ(platform->asked_prompts.size(), 1u);
    platform->asked_prompts.front().answer.send(1);
    cx->run_until_parked();
    EXPECT_EQ(windows(), 0u);
}

// Adds a window that is drawn: it has a fixed size, the main window is its root and the sign-in
// screen is up. The tests press the controls at computed positions and look at the menus through
// the entities behind them, so the size here and the arithmetic in `button` belong together.
class MainWindowChromeTest : public MainWindowTest {
protected:
    static constexpr float width = 1280;
    static constexpr float height = 900;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        // With a scale of 1 the positions computed from `width` can be handed to the input events
        // as they are.
        platform->simulate_resize({vorn::px(width), vorn::px(height)}, 1.0f);
        platform->answers_prompts = true;
        cx->update([](vorn::App& app) {
            ui::init(app);
            commands::init(app);
        });
        open(services().services);
        in_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(*main)); });
        // A failed assertion in SetUp keeps the test's body from running, so the tests below can
        // rely on the sign-in screen.
        ASSERT_TRUE(run_until([&] { return shows<screen::SigningIn>(); }));
    }

    // Pumps first, so that changes still waiting in tasks are part of the frame that is drawn.
    void draw()
    {
        cx->run_until_parked();
        in_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    }

    // Draws before the press, so that it meets the controls where they are now, for example after
    // a change of layout. The pointer moves there before the button goes down, as a real one
    // would. The draw at the end makes the effect ready for the caller's checks.
    void click(vorn::Point<vorn::Pixels> at)
    {
        draw();
        platform->simulate_input(vorn::MouseMoveEvent{at, std::nullopt, {}});
        platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), at, {}, 1, false});
        platform->simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), at, {}, 1});
        draw();
    }

    // The centre of the n-th button of the row at the left (0 is the menu button) or the right
    // end (0 is the rightmost) of the title bar.
    static vorn::Point<vorn::Pixels> button(bool left, int n)
    {
        float const rem = 16.0f;
        float const side = 1.75f * rem;
        // In pixels a button is 28 wide and the gap is 6, so neighbours lie 34 apart.
        float const step = side + 0.375f * rem;
        float const y = controls_top(rem) + side / 2;
        // Counts inwards from the chosen end and aims at the middle of a button. At the right,
        // index 2 lies 68 pixels left of index 0.
        float const x = left ? start_inset * rem + side / 2 + float(n) * step : width - end_inset * rem - side / 2 - float(n) * step;
        return {vorn::px(x), vorn::px(y)};
    }

    // Returns null when no menu is open. The pointer belongs to the open menu, so callers fetch it
    // again after something may have closed or replaced that menu.
    ui::context_menu::ContextMenu const* open_menu()
    {
        return cx->update([&](vorn::App& app) -> ui::context_menu::ContextMenu const* {
            auto const& open = app.read_entity(*main).menu_slot().open;
            if (!open) {
                return nullptr;
            }
            return &app.read_entity(vorn::Entity<ui::context_menu::ContextMenu>(open->view.entity()));
        });
    }

    // The rows of the named menu, as "label" or "label [shortcut]", "—" for a separator.
    std::vector<std::string> rows_of(std::string_view name)
    {
        auto const* menu = open_menu();
        EXPECT_TRUE(menu);
        if (!menu) {
            return {};
        }
        // The index counts separators and plain items too, because `open_submenu` takes a position
        // among the entries and not among the submenus.
        std::size_t index = 0;
        for (; index < menu->entries().size(); ++index) {
            auto const* sub = std::get_if<ui::context_menu::Submenu>(&menu->entries()[index]);
            if (sub && sub->label == util::SharedString(std::string(name))) {
                break;
            }
        }
        auto entity = cx->update([&](vorn::App& app) {
            return vorn::Entity<ui::context_menu::ContextMenu>(app.read_entity(*main).menu_slot().open->view.entity());
        });
        in_window([&](vorn::Window& window, vorn::App& app) {
            app.update_entity(entity, [&](ui::context_menu::ContextMenu& m, vorn::Context<ui::context_menu::ContextMenu>& c) {
                // The rows belong to the submenu's own menu, so the submenu has to be opened
                // before its entries can be read.
                m.open_submenu(index, false, window, c);
            });
        });
        // Fetched again, because opening the submenu changed the menu. A submenu that did not open
        // fails the expectation below.
        auto const* shown = open_menu()->open_submenu_entry();
        EXPECT_TRUE(shown);
        std::vector<std::string> rows;
        cx->update([&](vorn::App& app) {
            // Entries that are neither items nor separators are left out, so a submenu inside the
            // named menu would not appear in the rows.
            for (auto const& entry : app.read_entity(shown->menu).entries()) {
                if (auto const* item = std::get_if<ui::context_menu::Item>(&entry)) {
                    std::string row(item->label.view());
                    if (item->shortcut) {
                        row += " [" + std::string(item->shortcut->view()) + "]";
                    }
                    rows.push_back(row);
                } else if (std::holds_alternative<ui::context_menu::Separator>(entry)) {
                    rows.emplace_back("\u2014");
                }
            }
        });
        return rows;
    }
};

TEST_F(MainWindowChromeTest, TheMenuButtonOpensTheApplicationMenusWithTheirRealShortcuts)
{
    click(button(true, 0));
    auto const* menu = open_menu();
    ASSERT_TRUE(menu) << "the menu button opens the menus";
    std::vector<std::string> names;
    for (auto const& entry : menu->entries()) {
        // `std::get` throws on an entry of another kind, so this also proves that the application
        // menu is made of submenus alone.
        names.emplace_back(std::get<ui::context_menu::Submenu>(entry).label.view());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Orlith", "File", "Edit", "View", "Window", "Help"}));
    // Nothing is offered that cannot act on this desktop: no Services, no hiding.
    EXPECT_EQ(rows_of("Orlith"), (std::vector<std::string>{"About Orlith", "\u2014", "Settings\u2026", "\u2014", "Quit Orlith [Ctrl+Q]"}));
    EXPECT_EQ(rows_of("File"), (std::vector<std::string>{"New Project", "\u2014", "Close Window [Ctrl+W]"}));
    EXPECT_EQ(rows_of("Window"), (std::vector<std::string>{"Minimize [Super+M]", "Zoom"}));

    // With workspace search offered, the File menu lists it after "New Project".
    cx->update([](vorn::App& app) { app.set_global(workspace::search::ShowSearch{}); });
    in_window([&](vorn::Window& window, vorn::App& app) {
        app.update_entity(*main, [&](MainWindow& m, vorn::Context<MainWindow>& c) {
            // The menu still open was built before search was offered, so it is taken out of the
            // slot and destroyed, and a new one is built by the next call.
            std::exchange(m.menu_slot().open, std::nullopt);
            m.open_application_menu({}, window, c);
        });
    });
    EXPECT_EQ(rows_of("File")[1], "Search Writing\u2026");
}

TEST_F(MainWindowChromeTest, AChosenMenuItemRunsItsCommand)
{
    click(button(true, 0));
    ASSERT_TRUE(open_menu());
    // This does more than check the label: `rows_of` opens the submenu, and the next line takes
    // that submenu from the open menu.
    ASSERT_EQ(rows_of("Orlith").front(), "About Orlith");
    auto submenu = open_menu()->open_submenu_entry()->menu;
    in_window([&](vorn::Window& window, vorn::App& app) {
        app.update_entity(submenu, [&](ui::context_menu::ContextMenu& m, vorn::Context<ui::context_menu::ContextMenu>& c) {
            // Chooses by position, and the assertion above made sure that row 0 is About.
            m.choose(0, window, c);
        });
    });
    draw();
    ASSERT_EQ(platform->asked_prompts.size(), 1u) << "About was shown";
    EXPECT_EQ(platform->asked_prompts.front().message, util::SharedString("Orlith"));
    EXPECT_FALSE(open_menu()) << "choosing closes the menu";
}

TEST_F(MainWindowChromeTest, TheWindowButtonsSitWhereTheDesktopSaysAndAct)
{
    // The default layout: minimise, maximise and close at the right, close rightmost. Each marks
    // its window-control area; the menu button and what lies below the bar are none.
    auto area_at = [&](vorn::Point<vorn::Pixels> at) {
        draw();
        platform->simulate_input(vorn::MouseMoveEvent{at, std::nullopt, {}});
        // Reads what lies under the pointer without pressing, so one window can be asked about
        // several places before a click closes it.
        return in_window([](vorn::Window& window, vorn::App&) { return window.window_control_area(); });
    };
    EXPECT_EQ(area_at(button(false, 2)), vorn::WindowControlArea::Min);
    EXPECT_EQ(area_at(button(false, 1)), vorn::WindowControlArea::Max);
    EXPECT_EQ(area_at(button(false, 0)), vorn::WindowControlArea::Close);
    EXPECT_EQ(area_at(button(true, 0)), std::nullopt);
    EXPECT_EQ(area_at({vorn::px(400), vorn::px(300)}), std::nullopt);
    click(button(false, 1));
    EXPECT_EQ(platform->zooms, 1) << "maximise";
    EXPECT_EQ(cx->update([](vorn::App& app) { return app.windows().size(); }), 1u);
    click(button(false, 0));
    EXPECT_EQ(cx->update([](vorn::App& app) { return app.windows().size(); }), 0u) << "close, at once on the sign-in screen";
}

TEST_F(MainWindowChromeTest, ADesktopThatPutsCloseAtTheLeftGetsItThere)
{
    // In a layout text the names before the colon go to the left end and those after it to the
    // right. The menu button stays first at the left, which puts close at index 1 and maximise at
    // index 2.
    cx->platform().set_button_layout(vorn::parse_window_button_layout("close,maximize:"));
    // Aims at the place where close sits in the default layout. Had it still been there, the
    // window would be gone and the clicks below could not count.
    click(button(false, 0));
    EXPECT_EQ(platform->zooms, 0) << "nothing at the right";
    click(button(true, 2));
    EXPECT_EQ(platform->zooms, 1) << "maximise after the menu button and close";
    click(button(true, 1));
    EXPECT_EQ(cx->update([](vorn::App& app) { return app.windows().size(); }), 0u);
}

// The controls are drawn in a view of their own, copied while the screen under them draws
// afresh; a layout the desktop changes after they were first drawn still moves them.
TEST_F(MainWindowChromeTest, TheWindowButtonsFollowALayoutTheDesktopChangesLater)
{
    click(button(false, 1));
    ASSERT_EQ(platform->zooms, 1) << "maximise at the right";
    draw();
    cx->platform().set_button_layout(vorn::parse_window_button_layout("close,maximize:"));
    // The same point raised the count to 1 before the change, so an unchanged count shows that the
    // button has left it.
    click(button(false, 1));
    EXPECT_EQ(platform->zooms, 1) << "nothing at the right any more";
    click(button(true, 2));
    EXPECT_EQ(platform->zooms, 2) << "maximise after the menu button and close";
}

TEST_F(MainWindowChromeTest, TheScreensLearnHowFarTheWindowsButtonsReach)
{
    // The reach is read after a draw, so that it reflects the layout just set. `rems` is for the
    // right end and `start_rems` for the left.
    auto both = [&](char const* layout) {
        cx->platform().set_button_layout(vorn::parse_window_button_layout(layout));
        draw();
        return cx->update([](vorn::App& app) { return app.global<workspace::writing_view::header::WindowButtonsReach>(); });
    };
    auto reach = [&](char const* layout) { return both(layout).rems; };
    // The buttons at each end, the gaps between them and the end's inset, in rems; the menu button
    // leads the left end.
    struct Case {
        char const* layout;
        float rems;
        float start_rems;
    };
    // Three buttons take 0.75 + 3 * 1.75 + 2 * 0.375 = 6.75 rems. An end without buttons gives 0
    // and not its bare inset. The left end is at least 2.5 rems in these cases because of the menu
    // button, and `appmenu` in a layout adds nothing at either end.
    Case const cases[] = {
        {"appmenu:minimize,maximize,close", 0.75f + 3 * 1.75f + 2 * 0.375f, 0.75f + 1.75f},
        {":close", 0.75f + 1.75f, 0.75f + 1.75f},
        {"close,maximize:", 0.0f, 0.75f + 3 * 1.75f + 2 * 0.375f},
        {"close:appmenu", 0.0f, 0.75f + 2 * 1.75f + 0.375f},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.layout);
        auto const found = both(c.layout);
        // Compared as floats with a tolerance, since the sums may be rounded differently here and
        // in the header.
        EXPECT_FLOAT_EQ(found.rems, c.rems);
        EXPECT_FLOAT_EQ(found.start_rems, c.start_rems);
    }

    // The reach is where the buttons are drawn: the leftmost right-end button starts there.
    float const edge = width - reach(":maximize,close") * 16.0f;
    float const y = button(false, 0).y.value;
    click({vorn::px(edge - 2), vorn::px(y)});
    EXPECT_EQ(platform->zooms, 0) << "nothing left of the reach";
    click({vorn::px(edge + 2), vorn::px(y)});
    EXPECT_EQ(platform->zooms, 1) << "maximise just inside it";
}


TEST_F(MainWindowChromeTest, TabGoesRoundTheScreenAndTheWindowsOwnControls)
{
    // Turns the accessibility tree on before the first draw, because the labels below are read
    // from that tree.
    platform->simulate_a11y_activation();
    draw();
    // The focused node's label after each Tab, read from the tree the window's updates build.
    auto const focused_label = [&] {
        auto const tree = platform->a11y_tree();
        // Without a tree or a focused node the label is empty, so such a press is still recorded
        // and shows in the failure text.
        vorn::A11yNode const* node = tree ? tree->node(tree->focus()) : nullptr;
        return node ? node->label.str() : std::string();
    };
    std::vector<std::string> heard;
    // The number of presses only has to be large enough to pass the controls once and come back to
    // the first. It has to grow if the screen and the title bar together get close to 30 stops.
    for (int press = 0; press < 30; ++press) {
        platform->simulate_input(vorn::KeyDownEvent{*vorn::Keystroke::parse("tab"), false, false});
        platform->simulate_input(vorn::KeyUpEvent{*vorn::Keystroke::parse("tab")});
        draw();
        heard.push_back(focused_label());
    }
    auto const menu = std::ranges::find(heard, "Menu");
    ASSERT_NE(menu, heard.end()) << "Tab reaches the window's menu button: " << ::testing::PrintToString(heard);
    // Searches behind the menu button for the label heard first. If focus were stuck in the title
    // bar, the presses after it would not bring the screen's first control back.
    EXPECT_NE(std::find(menu + 1, heard.end(), heard.front()), heard.end())
        << "and goes on from the window's controls round to the screen's first control: " << ::testing::PrintToString(heard);
}

}  // namespace
}  // namespace orlith::main_window
