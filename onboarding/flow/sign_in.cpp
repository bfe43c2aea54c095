// The sign-in flow's attempts: each step started, its answer taken, and where the writer goes next.

#include "onboarding/flow/sign_in.h"

#include "onboarding/flow/log_target.h"
#include "onboarding/flow/newsletter.h"
#include "onboarding/flow/ticket_admission.h"
#include "onboarding/screens/code_rules.h"
#include "vorn/platform/platform.h"
#include "vorn/window_input/window_input.h"

namespace onboarding {

// Moves the sign-in view from screen to screen and starts the steps behind its buttons. A handler
// either builds a screen and hands it to `show`, or gives `attempt` a step and a continuation that
// takes the answer. A ticket exchange ends in `signed_in`, which emits the event with the session.
// What goes wrong is kept in `refusal_`, which `show` leaves alone, so the handlers that change
// the screen outside an attempt clear it themselves.
SignIn::SignIn(auth::Firebase firebase, api::Client client, util::url::Url sign_in_page, vorn::Window& window,
               vorn::Context<SignIn>& cx, std::uint32_t texture_seed)
    : firebase_(std::move(firebase)), client_(std::move(client)), sign_in_page_(std::move(sign_in_page)),
      focus_handle_(cx.focus_handle())
{
    texture_ = cx->new_entity<texture::WritingTexture>(
        [&](vorn::Context<texture::WritingTexture>& tcx) { return texture::WritingTexture(texture_seed, window, tcx); });
    screen_ = entry_screen(window, cx);
    window.input()->focus(focus_handle_, cx);
}

void SignIn::signed_in(flow::SignedInAnswer answer, vorn::Window&, vorn::Context<SignIn>& cx)
{
    // The exchange empties the member, so a remembered address counts for one sign-in only. The
    // local copy also keeps the characters alive for the view passed to `newsletter_choice`.
    auto signed_up = std::exchange(signed_up_email_, std::nullopt);
    std::optional<std::string_view> session_email;
    if (answer.session.email) {
        session_email = *answer.session.email;
    }
    // Worked out before the session is moved into the event, because `session_email` points into
    // that session.
    auto newsletter = flow::newsletter_choice(answer.new_user, signed_up, session_email, wants_newsletter_);
    cx.emit(SignInEvent{std::move(answer.session), newsletter});
}

std::optional<std::string> SignIn::pending_email() const
{
    return std::visit(
        [](auto const& screen) -> std::optional<std::string> {
            // Each alternative but the entry screen has an `email` member. A new screen type needs
            // one too, or a branch of its own here.
            if constexpr (std::is_same_v<std::decay_t<decltype(screen)>, screens::entry::Entry>) {
                return std::nullopt;
            } else {
                return screen.email;
            }
        },
        screen_);
}

void SignIn::open_provider(screens::Provider provider, vorn::Window&, vorn::Context<SignIn>& cx)
{
    // One state serves both sides: it goes out in the address, and the guard that made it is asked
    // again when the callback link arrives.
    auto state = ticket_guard_.begin(cx.background_executor().now());
    auto address = screens::provider_address(sign_in_page_, provider, state);
    cx->platform().open_url(address.text());
}

void SignIn::sign_in_with_ticket(std::string ticket, std::optional<std::string_view> state, vorn::Window& window,
                                 vorn::Context<SignIn>& cx)
{
    // A ticket that comes while another step runs is dropped like any second submit, before the
    // guard is asked, so that it cannot use up the state the writer's own link will bring.
    if (work_.is_running()) {
        return;
    }
    // A value here means the ticket is turned away. The refusal goes onto the current screen and
    // no attempt starts.
    if (auto refused = flow::admit_ticket(ticket_guard_, state, cx.background_executor().now())) {
        refusal_ = std::move(*refused);
        cx.notify();
        return;
    }
    // The step runs on the I/O runtime, so it owns its client, Firebase handle and ticket instead
    // of reaching into the view.
    attempt(
        AttemptKind::TicketSignIn,
        [client = client_, firebase = firebase_, ticket = std::move(ticket)]() mutable {
            return flow::exchange_ticket(std::move(client), std::move(firebase), std::move(ticket));
        },
        [](SignIn& view, flow::SignedInAnswer answer, vorn::Window& window, vorn::Context<SignIn>& cx) {
            view.signed_in(std::move(answer), window, cx);
        },
        window, cx);
}

void SignIn::ask_for_code(std::string email, api::auth_email::CodeRequest request, bool finishing_sign_up,
                          vorn::Window& window, vorn::Context<SignIn>& cx)
{
    auto wait = screens::email_code::first_wait(request);
    show(code_screen(std::move(email), finishing_sign_up, request.sent, wait, window, cx), window, cx);
}

void SignIn::ask_for_password(std::string email, flow::LookUpAnswer answer, vorn::Window& window,
                              vorn::Context<SignIn>& cx)
{
    // Three cases: an answer without an account leads to account creation, an account without a
    // sign-in method to setting a password, and everything else to the password screen.
    if (answer && !answer->account) {
        show(password_screen<screens::create_account::CreateAccount>(std::move(email), false, window, cx), window, cx);
    } else if (answer && !answer->account->method) {
        show(reset_screen(std::move(email), true, window, cx), window, cx);
    } else {
        // An account that signs in some way, or a look-up that could not tell.
        auto screen = password_screen<screens::password::Password>(std::move(email), true, window, cx);
        // `method` is set whenever there is an answer here, since the branch above took the
        // accounts without one. With no answer the form stays as `password_screen` made it.
        if (answer) {
            using Kind = api::auth_email::SignInMethod::Kind;
            switch (answer->account->method->kind()) {
            case Kind::Email: screen.form = screens::password::Form::Password; break;
            case Kind::Google: screen.form = screens::password::Form::Google; break;
            case Kind::Apple: screen.form = screens::password::Form::Apple; break;
            case Kind::Other: screen.form = screens::password::Form::Unavailable; break;
            }
        }
        show(std::move(screen), window, cx);
    }
}

void SignIn::use_email_code(vorn::Window& window, vorn::Context<SignIn>& cx)
{
    refusal_.reset();
    // The entry screen has no address to send a code to, so it is simply opened afresh.
    if (auto email = pending_email()) {
        show(code_screen(std::move(*email), false, false, runtime::Duration::zero(), window, cx), window, cx);
    } else {
        show(entry_screen(window, cx), window, cx);
    }
}

void SignIn::open_password_reset(vorn::Window& window, vorn::Context<SignIn>& cx)
{
    // This is a copy, so it outlives the screen that `show` replaces.
    auto email = pending_email();
    if (!email) {
        return;
    }
    refusal_.reset();
    show(reset_screen(std::move(*email), false, window, cx), window, cx);
}

void SignIn::send_reset_link(vorn::Window& window, vorn::Context<SignIn>& cx)
{
    auto const* reset = std::get_if<screens::password_reset::PasswordReset>(&screen_);
    if (!reset) {
        return;
    }
    // The address is copied into the step because the screen it comes from may be gone before the
    // step ends.
    attempt(
        AttemptKind::ResetLink,
        [client = client_, email = reset->email]() mutable {
            return flow::send_password_reset(std::move(client), std::move(email));
        },
        // The reset screen's Back stays enabled while the link is sent, so the answer may find
        // another screen: only a reset screen still shown is marked.
        [](SignIn& view, flow::Sent, vorn::Window&, vorn::Context<SignIn>&) {
            if (auto* shown = std::get_if<screens::password_reset::PasswordReset>(&view.screen_)) {
                shown->sent = true;
            }
        },
        window, cx);
}

void SignIn::return_to_entry(vorn::Window& window, vorn::Context<SignIn>& cx)
{
    refusal_.reset();
    show(entry_screen(window, cx), window, cx);
}

void SignIn::toggle_newsletter(vorn::Context<SignIn>& cx)
{
    // Kept on the view rather than on the entry screen, so the choice outlasts screen changes
    // until `signed_in` reads it.
    wants_newsletter_ = !wants_newsletter_;
    cx.notify();
}

void SignIn::show(Screen screen, vorn::Window& window, vorn::Context<SignIn>& cx)
{
    screen_ = std::move(screen);
    // No text field takes the focus by itself: the view holds it until the writer picks one.
    window.input()->focus(focus_handle_, cx);
    cx.notify();
}

void SignIn::show_refusal(refusal::Refusal refusal)
{
    // Logged first, while the refusal is still whole. The redraw is left to `apply`, which
    // notifies after this returns.
    flow::log_refused(refusal);
    refusal_ = std::move(refusal);
}

void SignIn::show_interrupted(api::JoinError const& error)
{
    // The error's detail goes to the log alone; the writer sees the general interrupted refusal.
    util::log::error(flow::log_target, "sign-in stopped: {}", error);
    refusal_ = refusal::Refusal::interrupted();
}

}  // namespace onboarding
