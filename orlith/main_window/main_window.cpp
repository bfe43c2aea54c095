// The main window's root view, from start-up to writing.

#include "orlith/main_window/main_window.h"

#include "api/bridge/on_main.h"
#include "auth/keychain.h"
#include "orlith/main_window/session_keeping.h"
#include "util/log.h"
#include "connection/connection.h"
#include "workspace/sharing/public_url.h"
#include "workspace/sharing/sharing.h"

namespace orlith::main_window {

namespace {

constexpr char const* session_ended_notice = "Your session has ended. Sign in again.";

}  // namespace

// `screen_` starts as an empty `Failed` that no path leaves in place: the constructor ends with
// the failure's message, the gate or the read of the kept session. With failed services
// `services_` and `kept_item_` stay empty, which is why the methods below test for them.
MainWindow::MainWindow(util::Result<Services> services, vorn::Window& window, vorn::Context<MainWindow>& cx)
    : screen_(screen::Failed{}), focus_handle_(cx.focus_handle())
{
    // Ends itself once the main window is gone.
    window.observe_bounds([weak = cx.weak_entity()](vorn::Window& window, vorn::App& app) {
              return weak.update(app, [&](MainWindow& main, vorn::Context<MainWindow>& cx) { main.window_moved(window, cx); })
                  .has_value();
          })
        .detach();
    if (!services) {
        // The text is logged before it is moved into the screen; the other way round the log line
        // would be empty.
        std::string message = fmt::format("{:#}", services.error());
        util::log::error(target, "Orlith could not start: {}", message);
        screen_ = screen::Failed{std::move(message)};
        return;
    }
    // Both members must be filled before the first screen starts: `signed_in` and `open_workspace`
    // dereference `kept_item_` without a test of their own.
    services_.emplace(std::move(*services));
    kept_item_.emplace(cx, services_->keychain_server);
    // Behind an access gate the kept session is not read yet; `admitted` calls `resume` once the
    // admission has succeeded.
    if (services_->access) {
        pass_gate(window, cx);
    } else {
        resume(window, cx);
    }
}

// ---- the access gate ----------------------------------------------------------------------------

void MainWindow::pass_gate(vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    if (!services_ || !services_->access) {
        return;
    }
    // The work runs on the runtime, outside this view, so the lambda holds its own copy of the
    // pass instead of reaching through `services_`.
    auto admission = api::on_runtime(cx.global<api::GlobalRuntime>().runtime, [pass = *services_->access] { return pass.admit(); });
    auto task = cx.spawn_in(window, [admission = std::move(admission)](vorn::WeakEntity<MainWindow> self,
                                                                       vorn::AsyncWindowContext acx) mutable -> vorn::Task<void> {
        auto outcome = co_await api::joined(std::move(admission));
        // Two failures fold into one result here: an empty outcome means the work stopped before
        // it had an answer, while a present one carries the admission's own success or error.
        // `admitted` needs to tell only success from failure.
        util::Result<void> admitted = outcome ? std::move(*outcome)
                                              : util::fail("the admission stopped before it ended");
        auto updated = acx.update([&](vorn::Window& window, vorn::App& app) {
            return self.update(app, [&](MainWindow& main, vorn::Context<MainWindow>& cx) {
                main.admitted(std::move(admitted), window, cx);
            });
        });
        // Two layers can be gone by now: the outer result fails without the window, the inner one
        // without the view. Neither is an error, since nobody is left to see the admission.
        if (!updated || !*updated) {
            util::log::debug(target, "the window closed while it signed in to Cloudflare Access");
        }
    });
    // The screen owns the task, so the wait lasts as long as the gate is shown. A task without a
    // failure means running; calling `pass_gate` again after a refusal replaces the failure with a
    // new attempt.
    screen_ = screen::AccessGate{std::move(task), std::nullopt};
    cx.notify();
}

// A refusal keeps the writer at the gate, now with an error chain and no task. Success starts the
// renewal first and then goes on to the kept session.
void MainWindow::admitted(util::Result<void> admission, vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    if (!admission) {
        std::string chain = fmt::format("{:#}", admission.error());
        util::log::warn(target, "Cloudflare Access did not let Orlith through: {}", chain);
        screen_ = screen::AccessGate{std::nullopt, std::move(chain)};
        cx.notify();
        return;
    }
    auto renewal = api::on_runtime(cx.global<api::GlobalRuntime>().runtime, [pass = *services_->access] { return pass.keep_renewed(); });
    // Held in the view and not in a screen, because the pass has to stay renewed through the
    // sign-in, set-up and workspace screens that replace one another. `access` needs no test here:
    // `pass_gate` has already made it.
    pass_renewal_ = cx.spawn([renewal = std::move(renewal)](vorn::WeakEntity<MainWindow>, vorn::AsyncApp) mutable -> vorn::Task<void> {
        (void)co_await api::joined(std::move(renewal));
    });
    resume(window, cx);
}

// ---- the kept session ---------------------------------------------------------------------------

void MainWindow::resume(vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    if (!services_) {
        return;
    }
    auto task = cx.spawn_in(window, [server = services_->keychain_server](vorn::WeakEntity<MainWindow> self,
                                                                          vorn::AsyncWindowContext acx) -> vorn::Task<void> {
        auto kept = co_await read_kept_session(acx, server);
        if (!kept) {
            util::log::warn(target, "no kept session: {:#}", kept.error());
        }
        auto updated = acx.update([&](vorn::Window& window, vorn::App& app) {
            return self.update(app, [&](MainWindow& main, vorn::Context<MainWindow>& cx) {
                // An error and a successful read that found nothing both arrive as `nullopt`, so a
                // credential store that cannot be read leads to the sign-in screen instead of
                // stopping the start. The error alone leaves a warning in the log.
                main.resumed(kept ? std::move(*kept) : std::nullopt, window, cx);
            });
        });
        if (!updated || !*updated) {
            util::log::debug(target, "the window closed while the session was read");
        }
    });
    screen_ = screen::Resuming{std::move(task)};
    cx.notify();
}

// A kept session goes straight to the workspace without the set-up that `signed_in` puts in
// between.
void MainWindow::resumed(std::optional<auth::StoredSession> kept, vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    if (!kept) {
        show_sign_in(std::nullopt, window, cx);
        return;
    }
    open_workspace(auth::SignedIn::kept(services_->identity, std::move(*kept)), window, cx);
}

// ---- signing in ---------------------------------------------------------------------------------

void MainWindow::show_sign_in(std::optional<std::string> notice, vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    if (!services_) {
        return;
    }
    auto view = cx.new_entity<onboarding::SignIn>([&](vorn::Context<onboarding::SignIn>& c) {
        return onboarding::SignIn(services_->identity, services_->api, services_->sign_in_url, window, c);
    });
    // The notice is set before the view becomes the screen, so it is there from the first drawing.
    if (notice) {
        cx.update_entity(view, [&](onboarding::SignIn& sign_in, vorn::Context<onboarding::SignIn>&) {
            sign_in.set_refusal(onboarding::refusal::Refusal::notice(std::move(*notice)));
        });
    }
    auto events = cx.subscribe_in(view, window, [](MainWindow& main, vorn::Entity<onboarding::SignIn>,
                                                   onboarding::SignInEvent const& event, vorn::Window& window,
                                                   vorn::Context<MainWindow>& cx) { main.signed_in(event, window, cx); });
    // The subscription is stored beside the view it listens to, so replacing the screen drops both
    // together.
    screen_ = screen::SigningIn{std::move(view), std::move(events)};
    cx.notify();
}

void MainWindow::signed_in(onboarding::SignInEvent const& event, vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    if (!services_) {
        return;
    }
    // The choice waits in a member because the set-up screen lies between this event and
    // `open_workspace`, which uses it. No answer counts as no.
    newsletter_ = event.newsletter.value_or(false);
    // Every sign-in passes the set-up; an account already set up passes it at once.
    auth::SignedIn signed_in = auth::SignedIn::create(services_->identity, event.session);
    // The keeper starts before the set-up view exists, so it is in place when that view first asks
    // for tokens. `signed_in` is used three times, here, in the view and in the handler, and the
    // handler must come last because it takes the value by move.
    auto rotation = keep_rotated_sessions(cx, *kept_item_, signed_in.keep_rotated(), event.session.stored());
    auto view = cx.new_entity<onboarding::setup::SetupOnboarding>([&](vorn::Context<onboarding::setup::SetupOnboarding>& c) {
        return onboarding::setup::SetupOnboarding(services_->api, signed_in, window, c);
    });
    auto events = cx.subscribe_in(view, window,
                                  [signed_in = std::move(signed_in)](MainWindow& main, vorn::Entity<onboarding::setup::SetupOnboarding>,
                                                                     onboarding::setup::SetupEvent const& event, vorn::Window& window,
                                                                     vorn::Context<MainWindow>& cx) { main.set_up(event, signed_in, window, cx); });
    screen_ = screen::SettingUp{std::move(rotation), std::move(view), std::move(events)};
    cx.notify();
}

void MainWindow::set_up(onboarding::setup::SetupEvent event, auth::SignedIn const& signed_in, vorn::Window& window,
                        vorn::Context<MainWindow>& cx)
{
    // The handler lives in the screen that this replaces: the session is copied out first.
    auth::SignedIn session = signed_in;
    switch (event) {
    case onboarding::setup::SetupEvent::Finished:
        open_workspace(std::move(session), window, cx);
        return;
    case onboarding::setup::SetupEvent::SessionEnded:
        // The set-up did not finish, so the newsletter choice made with it is dropped and not
        // carried into a later workspace.
        newsletter_ = false;
        forget_session(session_ended_notice, window, cx);
        return;
    }
}

// ---- the workspace ------------------------------------------------------------------------------

void MainWindow::open_workspace(auth::SignedIn signed_in, vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    if (!services_) {
        return;
    }
    // After the set-up its keeper goes on with the same session, so that a rotation it was woken
    // for but had not written yet is not counted as seen by a new one.
    auto* setting_up = std::get_if<screen::SettingUp>(&screen_);
    // The keeper is moved out while the set-up screen still exists; assigning `screen_` below
    // would destroy it. On the path from `resumed` there is no such screen and a new keeper
    // starts. Either way this must precede the move of `signed_in` into the connection.
    auto rotation = setting_up ? std::move(setting_up->rotation)
                               : keep_rotated_sessions(cx, *kept_item_, signed_in.keep_rotated());
    // Reading the choice also clears it, so a workspace opened later in the same run does not sign
    // up a second time.
    bool const newsletter = std::exchange(newsletter_, false);
    connection::Connection connection(services_->api, std::move(signed_in), services_->collab, services_->realtime);
    // Shared projects are viewed on the deployment's own site, where its sign-in page is.
    cx->set_global(workspace::sharing::WebOrigin{workspace::sharing::origin_of(services_->sign_in_url)});
    auto opened = cx.new_entity<workspace::Workspace>([&](vorn::Context<workspace::Workspace>& c) {
        auto made = workspace::Workspace::create(std::move(connection), services_->store, window, c);
        if (newsletter) {
            made.sign_up_for_newsletter(c);
        }
        return made;
    });
    auto events = cx.subscribe_in(opened, window, [](MainWindow& main, vorn::Entity<workspace::Workspace>,
                                                     workspace::WorkspaceEvent const& event, vorn::Window& window,
                                                     vorn::Context<MainWindow>& cx) { main.follow_workspace(event, window, cx); });
    screen_ = screen::WorkspaceOpen{std::move(rotation), std::move(opened), std::move(events)};
    cx.notify();
}

void MainWindow::follow_workspace(workspace::WorkspaceEvent event, vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    switch (event) {
    case workspace::WorkspaceEvent::SessionEnded:
        // A close or sign-out that was waiting for the page is given up: the window stays and
        // shows the sign-in screen with the notice, and the bound and its question are dropped
        // with the wait.
        after_leaving_ = AfterLeaving::Nothing;
        departure_bound_.reset();
        departure_question_.reset();
        forget_session(session_ended_notice, window, cx);
        return;
    case workspace::WorkspaceEvent::SignOutRequested:
        // `depart` answers true when there is nothing unsaved, and the sign-out goes on at once.
        // On false the workspace has begun to leave, and the `Left` case finishes the job. Unlike
        // a close, this wait starts no `departure_limit`.
        if (std::holds_alternative<screen::WorkspaceOpen>(screen_) && !depart(window, cx)) {
            after_leaving_ = AfterLeaving::SignOut;
            return;
        }
        forget_session(std::nullopt, window, cx);
        return;
    case workspace::WorkspaceEvent::Left: {
        // The intention is taken and cleared before it is acted on, so a second `Left` does
        // nothing. The same holds after Keep Editing, which sets `Nothing`: a save that ends late
        // then leaves the window open.
        AfterLeaving const after = std::exchange(after_leaving_, AfterLeaving::Nothing);
        departure_bound_.reset();
        departure_question_.reset();
        if (after == AfterLeaving::Close) {
            window.remove();
        } else if (after == AfterLeaving::SignOut) {
            forget_session(std::nullopt, window, cx);
        }
        return;
    }
    }
}

void MainWindow::forget_session(std::optional<std::string> notice, vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    if (kept_item_) {
        // After any write of the keeper already under way: one that landed later would bring the
        // session back at the next start. The keeper itself goes with the screen.
        kept_item_->forget();
    }
    // This replaces the screen whose event may have led here, along with its view and
    // subscription, so callers return right after it. `pass_renewal_` is untouched: the gate's
    // pass outlives the session.
    show_sign_in(std::move(notice), window, cx);
}

// ---- callback links -----------------------------------------------------------------------------

void MainWindow::open_link(std::string ticket, std::optional<std::string> state, vorn::Window& window,
                           vorn::Context<MainWindow>& cx)
{
    // A ticket signs the writer into the account it names. Held for later, or taken over a kept
    // session, it would let any page that opens a link switch the writer into another account, so
    // it goes only to a sign-in view that is waiting for the browser sign-in it started.
    auto* signing_in = std::get_if<screen::SigningIn>(&screen_);
    if (!signing_in) {
        util::log::info(target, "a sign-in link arrived while no sign-in waited for it, so it was dropped");
        return;
    }
    // The test above covers just the screen. The ticket travels with its state, so that the view
    // can decide whether they belong to a sign-in it started.
    cx.update_entity(signing_in->view, [&](onboarding::SignIn& view, vorn::Context<onboarding::SignIn>& c) {
        view.sign_in_with_ticket(std::move(ticket), state, window, c);
    });
}

}  // namespace orlith::main_window
