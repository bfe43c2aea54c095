#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "api/auth_email.h"
#include "api/bridge/on_main.h"
#include "api/client.h"
#include "auth/firebase.h"
#include "auth/session.h"
#include "onboarding/flow/steps.h"
#include "onboarding/flow/ticket_guard.h"
#include "onboarding/refusal.h"
#include "onboarding/screens/provider.h"
#include "onboarding/screens/states.h"
#include "onboarding/texture/writing_texture.h"
#include "util/log.h"
#include "util/url.h"
#include "vorn/app/context.h"
#include "vorn/base/focus.h"
#include "vorn/window/window.h"

namespace onboarding {

using Screen = std::variant<screens::entry::Entry, screens::email_code::EmailCode, screens::password::Password,
                            screens::create_account::CreateAccount, screens::password_reset::PasswordReset>;

// Which step an attempt runs; the screens show it on the control that started it.
enum class AttemptKind : std::uint8_t { LookUp, PasswordSignIn, AccountCreation, ResetLink, CodeCheck, TicketSignIn };

// The attempt under way, if any. Releasing the running task cancels the application of its answer.
class Work {
public:
    static Work idle() { return Work(); }
    static Work running(AttemptKind kind, vorn::Task<void> task) { return Work(kind, std::move(task)); }

    bool is_running() const { return kind_.has_value(); }
    std::optional<AttemptKind> kind() const { return kind_; }

private:
    Work() = default;
    Work(AttemptKind kind, vorn::Task<void> task) : kind_(kind), task_(std::move(task)) {}
    std::optional<AttemptKind> kind_;
    vorn::Task<void> task_;
};

// The sign-in view's only event: a session was obtained.
struct SignInEvent {
    auth::Session session;
    // The newsletter choice to apply for this account; none when there is nothing to apply.
    std::optional<bool> newsletter;
};

// The view shown while nobody is signed in. It owns the screen shown, the refusal shown on it and
// the one network step that may run: every step goes through `attempt`, so a second submit, a
// ticket arriving mid-step or a double click cannot start a second sign-in beside the first.
class SignIn {
public:
    // `texture_seed` picks the texture's passages; a fresh view takes `texture::passages::clock_seed()`.
    SignIn(auth::Firebase firebase, api::Client client, util::url::Url sign_in_page, vorn::Window& window,
           vorn::Context<SignIn>& cx, std::uint32_t texture_seed = texture::passages::clock_seed());

    vorn::AnyElement render(vorn::Window& window, vorn::Context<SignIn>& cx);

    // The screens' submits, each refused while an attempt runs or another screen shows.
    void submit_entry(vorn::Window& window, vorn::Context<SignIn>& cx);
    void submit_code(vorn::Window& window, vorn::Context<SignIn>& cx);
    void resend_code(vorn::Window& window, vorn::Context<SignIn>& cx);
    void continue_with_password(vorn::Window& window, vorn::Context<SignIn>& cx);
    void submit_password(vorn::Window& window, vorn::Context<SignIn>& cx);
    void submit_new_account(vorn::Window& window, vorn::Context<SignIn>& cx);

    // Runs `step()` on the I/O runtime unless an attempt runs already (then it is dropped unstarted
    // and nothing changes). Its answer goes to `next(SignIn&, T, Window&, Context&)` on the main
    // thread in this view's window; its refusal is shown on the screen shown by then.
    template <typename MakeStep, typename Next>
    void attempt(AttemptKind kind, MakeStep step, Next next, vorn::Window& window, vorn::Context<SignIn>& cx);

    // Ends the sign-in: emits `SignInEvent` with the newsletter choice to hand on.
    void signed_in(flow::SignedInAnswer answer, vorn::Window& window, vorn::Context<SignIn>& cx);

    // The address the current screen is about; none on the entry screen.
    std::optional<std::string> pending_email() const;

    // A provider button: sends the writer to the browser sign-in page with a fresh state that the
    // callback link must bring back.
    void open_provider(screens::Provider provider, vorn::Window& window, vorn::Context<SignIn>& cx);
    // A callback link's ticket, with the state the link carried. It is exchanged only when a
    // provider click of this view waits for it and no attempt runs.
    void sign_in_with_ticket(std::string ticket, std::optional<std::string_view> state, vorn::Window& window,
                             vorn::Context<SignIn>& cx);

    // Screen changes of the flows.
    void ask_for_code(std::string email, api::auth_email::CodeRequest request, bool finishing_sign_up,
                      vorn::Window& window, vorn::Context<SignIn>& cx);
    void ask_for_password(std::string email, flow::LookUpAnswer answer, vorn::Window& window,
                          vorn::Context<SignIn>& cx);
    // "Continue with a one-time code" / "Sign up with a one-time code": the code screen with no
    // code sent yet.
    void use_email_code(vorn::Window& window, vorn::Context<SignIn>& cx);
    // The reset screen's send: the link goes to the address the screen was opened for.
    void send_reset_link(vorn::Window& window, vorn::Context<SignIn>& cx);
    // "Forgot password?".
    void open_password_reset(vorn::Window& window, vorn::Context<SignIn>& cx);
    // Back, "Edit" and "Change email address": a fresh entry screen; the address is not kept.
    void return_to_entry(vorn::Window& window, vorn::Context<SignIn>& cx);

    // The account creation's continuation remembers the address until a sign-in takes it.
    void set_signed_up_email(std::string email) { signed_up_email_ = std::move(email); }
    // Each click of the entry screen's newsletter control.
    void toggle_newsletter(vorn::Context<SignIn>& cx);

    Screen const& screen() const { return screen_; }
    Screen& screen() { return screen_; }
    std::optional<refusal::Refusal> const& refusal() const { return refusal_; }
    // The main window's notice, or a screen's edit taking the refusal away.
    void set_refusal(std::optional<refusal::Refusal> refusal) { refusal_ = std::move(refusal); }
    Work const& work() const { return work_; }
    bool wants_newsletter() const { return wants_newsletter_; }
    vorn::Entity<texture::WritingTexture> const& texture() const { return texture_; }
    vorn::FocusHandle const& focus_handle() const { return focus_handle_; }
    auth::Firebase const& firebase() const { return firebase_; }
    api::Client const& client() const { return client_; }

private:
    void show(Screen screen, vorn::Window& window, vorn::Context<SignIn>& cx);
    screens::entry::Entry entry_screen(vorn::Window& window, vorn::Context<SignIn>& cx);
    screens::email_code::EmailCode code_screen(std::string email, bool finishing_sign_up, bool code_sent,
                                               runtime::Duration wait, vorn::Window& window, vorn::Context<SignIn>& cx);
    template <typename S>
    S password_screen(std::string email, bool email_disabled, vorn::Window& window, vorn::Context<SignIn>& cx);
    screens::password_reset::PasswordReset reset_screen(std::string email, bool set_up, vorn::Window& window,
                                                        vorn::Context<SignIn>& cx);
    screens::email_code::Resend waiting(runtime::Duration wait, vorn::Window& window, vorn::Context<SignIn>& cx);
    void code_edited(vorn::Window& window, vorn::Context<SignIn>& cx);
    // The screens' bodies, drawn in the card column.
    vorn::AnyElement render_entry(screens::entry::Entry const& entry, vorn::Window& window, vorn::Context<SignIn>& cx);
    vorn::AnyElement render_code(screens::email_code::EmailCode const& code, vorn::Window& window, vorn::Context<SignIn>& cx);
    vorn::AnyElement render_password(screens::password::Password const& screen, vorn::Window& window,
                                     vorn::Context<SignIn>& cx);
    vorn::AnyElement render_create_account(screens::create_account::CreateAccount const& screen, vorn::Window& window,
                                           vorn::Context<SignIn>& cx);
    vorn::AnyElement render_reset(screens::password_reset::PasswordReset const& screen, vorn::Window& window,
                                  vorn::Context<SignIn>& cx);
    bool busy() const { return work_.is_running(); }
    bool working_on(AttemptKind kind) const { return work_.kind() == kind; }
    template <typename T, typename Next>
    static void apply(vorn::WeakEntity<SignIn> const& self, vorn::AsyncWindowContext const& cx,
                      api::Joined<std::expected<T, refusal::Refusal>> outcome, Next& next);
    void finish_attempt() { work_ = Work::idle(); }
    void show_refusal(refusal::Refusal refusal);
    void show_interrupted(api::JoinError const& error);

    auth::Firebase firebase_;
    api::Client client_;
    util::url::Url sign_in_page_;
    Screen screen_;
    std::optional<refusal::Refusal> refusal_;
    Work work_ = Work::idle();
    vorn::FocusHandle focus_handle_;
    std::optional<std::string> signed_up_email_;
    bool wants_newsletter_ = false;
    flow::TicketGuard ticket_guard_;
    vorn::Entity<texture::WritingTexture> texture_;
};

template <typename MakeStep, typename Next>
void SignIn::attempt(AttemptKind kind, MakeStep step, Next next, vorn::Window& window, vorn::Context<SignIn>& cx)
{
    using Outcome = typename std::invoke_result_t<MakeStep&>::value_type;
    using T = typename Outcome::value_type;
    if (work_.is_running()) {
        return;
    }
    refusal_.reset();
    auto call = api::on_runtime(cx.global<api::GlobalRuntime>().runtime, std::move(step));
    auto task = cx.spawn_in(window, [call = std::move(call), next = std::move(next)](
                                        vorn::WeakEntity<SignIn> self, vorn::AsyncWindowContext acx) mutable
                                    -> vorn::Task<void> {
        auto outcome = co_await api::joined(std::move(call));
        apply<T>(self, acx, std::move(outcome), next);
    });
    work_ = Work::running(kind, std::move(task));
    cx.notify();
}

template <typename T, typename Next>
void SignIn::apply(vorn::WeakEntity<SignIn> const& self, vorn::AsyncWindowContext const& acx,
                   api::Joined<std::expected<T, refusal::Refusal>> outcome, Next& next)
{
    auto applied = acx.update([&](vorn::Window& window, vorn::App& app) {
        return self.update(app, [&](SignIn& view, vorn::Context<SignIn>& cx) {
            // Idle first: the continuation may start the next attempt.
            view.finish_attempt();
            if (!outcome) {
                view.show_interrupted(outcome.error());
            } else if (!*outcome) {
                view.show_refusal(std::move(outcome->error()));
            } else {
                next(view, std::move(**outcome), window, cx);
            }
            cx.notify();
        });
    });
    if (!applied || !*applied) {
        util::log::debug("onboarding::flow", "the sign-in screen closed during sign-in");
    }
}

}  // namespace onboarding
