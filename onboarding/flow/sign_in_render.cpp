// The sign-in view's drawing: the writing texture behind a scrolling column that holds the
// current screen. Everything is rebuilt from the view's state each frame, in the light palette.

#include <string>

#include "onboarding/flow/sign_in.h"
#include "onboarding/layout/frame.h"
#include "onboarding/screens/code_rules.h"
#include "onboarding/screens/controls.h"
#include "ui/check_mark.h"
#include "ui/field.h"
#include "ui/focus.h"
#include "ui/input.h"
#include "ui/link_text.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"

namespace onboarding {

namespace {

using util::SharedString;

// Builds the sign-in view's elements. `render` picks a body by the type held in `screen_`, sets it
// in a card over the texture, and makes the root that holds the focus and passes the mouse to the
// texture. Each body reads `busy()` to put its controls out of use while an attempt runs, and
// `refusal_` to place the message beside the controls it concerns. Clicks only call the view's own
// methods; those change the state, and the next frame draws the result.
vorn::AnyElement input(screens::Field const& field, bool invalid, std::optional<vorn::AnyElement> trailing = std::nullopt)
{
    ui::input::Input made(field);
    made.size = ui::ControlSize::Huge;
    made.invalid = invalid;
    made.trailing = std::move(trailing);
    return vorn::into_any_element(std::move(made));
}

// Puts a label, and an error if there is one, around a control. Pass a literal as `label`, since
// it is handed to `from_static`; the error may be built on the spot.
vorn::AnyElement form_field(std::string_view label, vorn::AnyElement control, std::optional<std::string> error,
                            std::optional<vorn::AnyElement> accessory = std::nullopt)
{
    ui::field::Field made(SharedString::from_static(label), std::move(control));
    // Fixed, like the palette in `render`, so the form does not follow a dark theme.
    made.dark = false;
    made.accessory = std::move(accessory);
    if (error) {
        made.error = SharedString(*error);
    }
    return vorn::into_any_element(std::move(made));
}

// Puts the closure behind a shared pointer, so copies of the action share one callable and what it
// captured.
ui::link_text::LinkAction action(std::function<void(vorn::Window&, vorn::App&)> f)
{
    return std::make_shared<std::function<void(vorn::Window&, vorn::App&)>>(std::move(f));
}

// Decides which field of the account creation screen a refusal belongs to. Two things count: the
// refusal's own password kind, and a Firebase weak-password error whatever the refusal's kind. A
// refusal that carries no Firebase error gives a null pointer, which is why `error` is tested
// before it is read.
bool password_related(refusal::Refusal const& refusal)
{
    auto const* error = refusal.firebase_error();
    return refusal.kind() == refusal::Refusal::Kind::Password ||
           (error && error->kind() == auth::AuthError::Kind::WeakPassword);
}

}  // namespace

vorn::AnyElement SignIn::render(vorn::Window& window, vorn::Context<SignIn>& cx)
{
    theme::Palette const& light = layout::light(cx);
    vorn::AnyElement body = std::visit(
        [&](auto const& screen) -> vorn::AnyElement {
            using S = std::decay_t<decltype(screen)>;
            if constexpr (std::is_same_v<S, screens::entry::Entry>) {
                return render_entry(screen, window, cx);
            } else if constexpr (std::is_same_v<S, screens::email_code::EmailCode>) {
                return render_code(screen, window, cx);
            } else if constexpr (std::is_same_v<S, screens::password::Password>) {
                return render_password(screen, window, cx);
            } else if constexpr (std::is_same_v<S, screens::create_account::CreateAccount>) {
                return render_create_account(screen, window, cx);
            } else {
                // The reset screen is reached by elimination. A new alternative in `Screen` needs
                // its own branch above, or it ends up in this call with the wrong type.
                return render_reset(screen, window, cx);
            }
        },
        screen_);
    // The mouse listeners below outlive this call, so they capture this copy of the handle and not
    // a local by reference.
    auto texture = texture_;
    // The card takes the full width up to 24 rem, which is 384 pixels at a root size of 16. It is
    // `relative`, so anything placed absolutely inside it is measured from the card and not from
    // the window.
    vorn::Div card = vorn::div().relative().flex().justify_center().w_full().max_w(vorn::rems(24.0f)).child(std::move(body)).child(
        texture::card_probe(texture_));
    // This layer scrolls, not the root, so a form taller than the window moves while the texture
    // behind it stays still. The padding keeps the card 1 rem off the edges in a narrow window.
    vorn::Div content = vorn::div()
                            .id("sign-in-content")
                            .absolute()
                            .inset(vorn::px(0))
                            .overflow_y_scroll()
                            .flex()
                            .items_center()
                            .justify_center()
                            .p(vorn::rems(1.0f))
                            .child(std::move(card));
    // The texture fills the screen behind the card and keeps its last drawing while only the
    // form changes (a keystroke, the caret's blink): painting its glyphs is most of such a frame.
    vorn::StyleRefinement behind = vorn::div().absolute().inset(vorn::px(0)).style();
    // The root is `relative` so that the two absolute layers with zero inset fill it. The order of
    // the children matters: the texture goes in first and the content second, which draws the form
    // on top.
    vorn::Div root = vorn::div()
                         .id("sign-in")
                         // Focused until the writer tabs to a control: a node of its own, so that
                         // assistive technology has the screen to read rather than nothing.
                         .role(vorn::A11yRole::Group)
                         .aria_label("Sign in")
                         .track_focus(focus_handle_)
                         .relative()
                         .size_full()
                         .bg(light.app_background)
                         .text_color(light.text)
                         .on_mouse_move([texture](vorn::MouseMoveEvent const& event, vorn::Window&, vorn::App& app) {
                             // The pointer goes straight to the texture's entity and its own
                             // context, without an update of the `SignIn` view. The position is
                             // passed on just as the event gives it.
                             texture.update(app, [&](texture::WritingTexture& t, vorn::Context<texture::WritingTexture>& tcx) {
                                 t.pointer_moved({event.position.x.value, event.position.y.value}, tcx);
                             });
                         })
                         .on_mouse_down(vorn::MouseButton::left(), [texture](vorn::MouseDownEvent const& event, vorn::Window&, vorn::App& app) {
                             texture.update(app, [&](texture::WritingTexture& t, vorn::Context<texture::WritingTexture>& tcx) {
                                 t.pressed({event.position.x.value, event.position.y.value}, tcx);
                             });
                         })
                         .child(vorn::AnyView(texture_).cached(std::move(behind)))
                         .child(std::move(content));
    // Wrapped around the finished tree, so that it covers the controls of whichever screen is
    // shown.
    return vorn::into_any_element(ui::focus_navigation(std::move(root)));
}

// Draws the provider buttons, a divider, and then the email form with the newsletter choice and
// the terms. Two kinds of problem are kept apart: a refusal goes under the provider buttons, even
// when the email look-up caused it, while `entry.email_error` alone marks the email field as
// invalid.
vorn::AnyElement SignIn::render_entry(screens::entry::Entry const& entry, vorn::Window& window, vorn::Context<SignIn>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& light = theme.light;
    bool const is_busy = busy();

    vorn::Div providers = layout::column(0.5f)
                              .child(screens::provider_button(screens::Provider::Google, is_busy, cx))
                              .child(screens::provider_button(screens::Provider::Apple, is_busy, cx));
    if (refusal_) {
        providers = std::move(providers).child(layout::refusal_line("entry-refusal", SharedString(refusal_->message()), cx));
    }

    // `is_busy` is true for any attempt, `working_on` only for the look-up. While a ticket is
    // exchanged the button gets true and false: out of use, but not shown as the control at work.
    auto submit = screens::main_action("continue-with-email", "Continue with email", is_busy, working_on(AttemptKind::LookUp));
    submit.on_click = cx.listener<vorn::ClickEvent>(
        [](SignIn& view, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<SignIn>& cx) { view.submit_entry(window, cx); });
    std::optional<std::string> error;
    if (entry.email_error) {
        error = std::string(*entry.email_error);
    }
    vorn::Div form = layout::column(0.5f)
                         .child(form_field("Email address", input(entry.email_field, entry.email_error.has_value()), error))
                         .child(std::move(submit));

    // Used twice, as the checkbox's accessible label and as the visible text, so the two cannot
    // drift apart.
    SharedString const sentence = SharedString::from_static(
        "Email me Orlith news and product updates when I create an account. I can unsubscribe at any time.");
    // `flex_none` keeps the box at its size when the sentence beside it wraps, and `relative` lets
    // the focus ring below be placed around it.
    vorn::Div box = vorn::div().relative().flex_none().mt(vorn::rems(0.125f)).child(
        ui::check_mark::CheckMark{wants_newsletter_, is_busy, ui::check_mark::Appearance::Light});
    // The whole row is the checkbox: it carries the role, the toggled state and, when idle, the
    // click. The box inside only pictures the state, so both must be fed from `wants_newsletter_`.
    vorn::Div choice = ui::type_style(vorn::div()
                                          .id("newsletter-choice")
                                          .role(vorn::A11yRole::CheckBox)
                                          .aria_label(sentence)
                                          .aria([&](vorn::AriaProperties& aria) {
                                              aria.toggled = wants_newsletter_ ? vorn::A11yToggled::True : vorn::A11yToggled::False;
                                          })
                                          .flex()
                                          .flex_row()
                                          .items_start()
                                          .gap(vorn::rems(0.375f))
                                          .w_full()
                                          .min_h(vorn::rems(2.0f))
                                          .pt(vorn::rems(0.25f))
                                          .pb(vorn::rems(0.25f))
                                          .text_color(light.text_muted),
                                      layout::type::body, theme);
    // While an attempt runs the row has no tab stop, pointer cursor or click listener. The choice
    // therefore cannot be changed here between a submit and the moment `signed_in` reads it.
    if (!is_busy) {
        vorn::FocusHandle const handle = ui::tab_stop("newsletter-choice", window, cx);
        // The ring goes around the small box, not the row. An inset of -4 puts it 4 pixels outside
        // on each side, so a box 16 pixels wide would get a ring 24 wide. It has to be added here,
        // before `box` is moved into the row.
        if (ui::shows_focus_ring(handle, window)) {
            box = std::move(box).child(
                vorn::div().absolute().inset(vorn::px(-4)).border_2().border_color(light.accent_bright).rounded(vorn::px(6)));
        }
        choice = std::move(choice).track_focus(handle).cursor_pointer().on_click(
            cx.listener<vorn::ClickEvent>([](SignIn& view, vorn::ClickEvent const&, vorn::Window&, vorn::Context<SignIn>& cx) {
                view.toggle_newsletter(cx);
            }));
    }
    // A flex item does not normally shrink below the width of its content. The minimum of 0 lifts
    // that limit, so the sentence wraps inside the card instead of pushing past its edge.
    choice = std::move(choice).child(std::move(box)).child(vorn::div().flex_1().min_w(vorn::px(0)).child(sentence));

    vorn::Div email_block = layout::column(1.25f).child(std::move(form)).child(std::move(choice)).child(layout::terms(cx));
    return vorn::into_any_element(layout::screen(SharedString::from_static("Continue below to keep creating with Orlith"),
                                                 vorn::into_any_element(std::move(providers)), window, cx)
                                      .child(layout::divider(cx))
                                      .child(std::move(email_block)));
}

// Draws the code screen from two separate states: whether an attempt runs, and how far the resend
// has come. When the code finishes a sign-up, the title leaves out the address and the password
// alternative is not offered.
vorn::AnyElement SignIn::render_code(screens::email_code::EmailCode const& screen, vorn::Window& window, vorn::Context<SignIn>& cx)
{
    bool const is_busy = busy();
    std::string const title =
        screen.finishing_sign_up ? "Verify your email to finish signing up" : "Enter the verification code sent to " + screen.email;

    std::optional<std::string> problem;
    // The length hint comes before a refusal, and waits for `code_touched` so that a fresh screen
    // does not open with a complaint. With "12345" typed the size is 5 and the hint shows; with
    // "123456" it is 6 and a refusal, if any, shows instead.
    if (screen.code_touched && screen.code.read(cx).content.text.view().size() != 6) {
        problem = "Enter the 6-digit code";
    } else if (refusal_) {
        problem = refusal_->message();
    }
    // Either kind of problem marks the input as invalid; the text itself goes on the line added
    // under it.
    vorn::Div code_block = layout::column(0.25f).child(input(screen.code, problem.has_value()));
    if (problem) {
        code_block = std::move(code_block).child(layout::refusal_line("code-problem", SharedString(*problem), cx));
    }

    auto verify = screens::main_action("verify-email", "Verify Email Address", is_busy, working_on(AttemptKind::CodeCheck));
    verify.on_click = cx.listener<vorn::ClickEvent>(
        [](SignIn& view, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<SignIn>& cx) { view.submit_code(window, cx); });

    namespace code = screens::email_code;
    std::string again;
    bool const ready = std::holds_alternative<code::Ready>(screen.resend);
    if (ready) {
        // Only the waiting state has a countdown to show, so the other two pass 0 seconds.
        again = code::send_again_text(code::ResendKind::Ready, 0);
    } else if (auto const* waiting = std::get_if<code::Waiting>(&screen.resend)) {
        // Worked out from the deadline on each draw instead of being stored, so the number is
        // right however late the frame comes. It moves only when the view is drawn again.
        again = code::send_again_text(code::ResendKind::Waiting, code::seconds_left(waiting->until, cx.background_executor().now()));
    } else {
        again = code::send_again_text(code::ResendKind::Sending, 0);
    }
    // Link actions are given the app and not this view, so they reach it through a weak handle. A
    // click that comes after the view has closed finds nothing to update, and its result is
    // dropped on purpose.
    auto self = cx.weak_entity();
    auto resend = ui::link_text::LinkText("resend").text(SharedString::from_static("Not seeing the email in your inbox? "));
    // Both conditions are needed: a wait that is not over and an attempt under way each rule out a
    // resend. The same words then stand as plain text, so the line keeps its place.
    if (ready && !is_busy) {
        resend = std::move(resend).link(SharedString(again), action([self](vorn::Window& window, vorn::App& app) {
            (void)self.update(app, [&](SignIn& view, vorn::Context<SignIn>& cx) { view.resend_code(window, cx); });
        }));
    } else {
        resend = std::move(resend).text(SharedString(again));
    }
    auto change = ui::link_text::LinkText("change-email").text(SharedString::from_static("Wrong email? "));
    // `return_to_entry` does not itself ask whether an attempt runs. Leaving the link out while
    // busy is what keeps this screen in place until the answer comes.
    if (!is_busy) {
        change = std::move(change).link(SharedString::from_static("Change email address"), action([self](vorn::Window& window, vorn::App& app) {
            (void)self.update(app, [&](SignIn& view, vorn::Context<SignIn>& cx) { view.return_to_entry(window, cx); });
        }));
    } else {
        change = std::move(change).text(SharedString::from_static("Change email address"));
    }
    vorn::Div help = layout::column(0.25f).items_center().child(layout::help_line(std::move(resend), cx)).child(
        layout::help_line(std::move(change), cx));

    vorn::Div actions = layout::column(1.0f).child(std::move(verify)).child(std::move(help));
    if (!screen.finishing_sign_up) {
        auto password = screens::alternative_button("continue-with-password", "Continue with password", is_busy);
        password.on_click = cx.listener<vorn::ClickEvent>([](SignIn& view, vorn::ClickEvent const&, vorn::Window& window,
                                                             vorn::Context<SignIn>& cx) { view.continue_with_password(window, cx); });
        actions = std::move(actions).child(screens::alternative(std::move(password), cx));
    }
    vorn::Div content = layout::column(0.5f).child(layout::column(1.25f).child(std::move(code_block))).child(std::move(actions));
    return vorn::into_any_element(layout::screen(SharedString(title), vorn::into_any_element(std::move(content)), window, cx));
}

// Draws the four forms of the password screen. `Password` has its field and submit button,
// `Google` and `Apple` have one provider button, and `Unavailable` has a note. The email field,
// the one-time code alternative and the back button are common to all four.
vorn::AnyElement SignIn::render_password(screens::password::Password const& screen, vorn::Window& window, vorn::Context<SignIn>& cx)
{
    using screens::password::Form;
    bool const is_busy = busy();
    // Not marked invalid in any form: a refusal shows at the password field or below the provider
    // button instead.
    vorn::Div fields = layout::column(1.25f).child(form_field("Email", input(screen.email_field, false), std::nullopt));
    vorn::Div actions = layout::column(1.0f);
    if (screen.form == Form::Password) {
        std::optional<std::string> error;
        // The field has room for one message. A touched but empty field wins over a refusal, since
        // there is no password left for that refusal to be about.
        if (screen.password_touched && screen.password_field.read(cx).content.text.view().empty()) {
            error = "Password is required";
        } else if (refusal_) {
            error = refusal_->message();
        }
        auto forgot = screens::quiet_small("forgot-password", "Forgot password?", is_busy);
        forgot.on_click = cx.listener<vorn::ClickEvent>([](SignIn& view, vorn::ClickEvent const&, vorn::Window& window,
                                                           vorn::Context<SignIn>& cx) { view.open_password_reset(window, cx); });
        auto toggle = vorn::into_any_element(screens::password_toggle(screen.password_field, is_busy, cx));
        // The toggle sits inside the input as its trailing part, while the forgotten-password
        // button is the accessory of the field around it. `error` is needed in both places: its
        // presence marks the input, and its text goes to the field.
        fields = std::move(fields).child(form_field("Password", input(screen.password_field, error.has_value(), std::move(toggle)), error,
                                                    vorn::into_any_element(std::move(forgot))));
        auto sign_in = screens::main_action("sign-in", "Continue", is_busy, working_on(AttemptKind::PasswordSignIn));
        sign_in.on_click = cx.listener<vorn::ClickEvent>([](SignIn& view, vorn::ClickEvent const&, vorn::Window& window,
                                                            vorn::Context<SignIn>& cx) { view.submit_password(window, cx); });
        actions = std::move(actions).child(std::move(sign_in));
    } else {
        if (screen.form == Form::Unavailable) {
            // The note gives way to a refusal, so the two do not stand one above the other. The
            // refusal itself is added further down, where the provider forms share it.
            if (!refusal_) {
                actions = std::move(actions).child(
                    ui::type_style(vorn::div().w_full().text_center().text_color(layout::light(cx).text_muted), layout::type::text,
                                   theme::ActiveTheme::theme(cx))
                        .child(SharedString::from_static("This sign-in provider is unavailable. Continue with a one-time code or go "
                                                         "back to choose another method.")));
            }
        } else {
            // Only `Google` and `Apple` can get here, as the tests above took the other two forms.
            // A new form would be drawn as Apple unless it gets a test of its own.
            auto provider = screen.form == Form::Google ? screens::Provider::Google : screens::Provider::Apple;
            actions = std::move(actions).child(screens::provider_button(provider, is_busy, cx));
        }
        if (refusal_) {
            actions = std::move(actions).child(layout::refusal_line("provider-refusal", SharedString(refusal_->message()), cx));
        }
    }
    // No address is passed along: `use_email_code` reads it from the screen through
    // `pending_email`.
    auto code = screens::alternative_button("use-email-code", "Continue with a one-time code", is_busy);
    code.on_click = cx.listener<vorn::ClickEvent>(
        [](SignIn& view, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<SignIn>& cx) { view.use_email_code(window, cx); });
    actions = std::move(actions).child(screens::alternative(std::move(code), cx)).child(screens::back_button(is_busy, cx));

    vorn::Div content = layout::column(0.5f).child(std::move(fields)).child(std::move(actions));
    vorn::Div frame = layout::screen(SharedString::from_static("Continue with this account"), vorn::into_any_element(std::move(content)),
                                     window, cx);
    if (screen.form != Form::Password) {
        frame = std::move(frame).child(layout::terms(cx));
    }
    return vorn::into_any_element(std::move(frame));
}

// Draws the two fields with separate errors, so both can show at once: a refusal of the address
// beside a password that is still missing.
vorn::AnyElement SignIn::render_create_account(screens::create_account::CreateAccount const& screen, vorn::Window& window,
                                               vorn::Context<SignIn>& cx)
{
    bool const is_busy = busy();
    std::optional<std::string> email_error;
    std::optional<std::string> password_error;
    // The conditional chooses which of the two variables is assigned. A weak password goes to the
    // password field, and whatever `password_related` does not claim goes to the email field, so
    // no refusal is left without a place.
    if (refusal_) {
        (password_related(*refusal_) ? password_error : email_error) = refusal_->message();
    }
    // Comes after the refusal has been placed. An empty password thus replaces a refusal of the
    // password, but leaves one at the email field standing.
    if (screen.password_touched && screen.password_field.read(cx).content.text.view().empty()) {
        password_error = "Password is required";
    }
    // This does not open the field for typing: it leads back to a fresh entry screen, where the
    // address is entered again.
    auto edit = screens::quiet_small("edit-email", "Edit", is_busy);
    edit.on_click = cx.listener<vorn::ClickEvent>(
        [](SignIn& view, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<SignIn>& cx) { view.return_to_entry(window, cx); });
    auto toggle = vorn::into_any_element(screens::password_toggle(screen.password_field, is_busy, cx));
    vorn::Div fields =
        layout::column(1.25f)
            .child(form_field("Email", input(screen.email_field, email_error.has_value(), vorn::into_any_element(std::move(edit))), email_error))
            .child(form_field("Password", input(screen.password_field, password_error.has_value(), std::move(toggle)), password_error));

    auto create = screens::main_action("create-account", "Continue", is_busy, working_on(AttemptKind::AccountCreation));
    create.on_click = cx.listener<vorn::ClickEvent>([](SignIn& view, vorn::ClickEvent const&, vorn::Window& window,
                                                       vorn::Context<SignIn>& cx) { view.submit_new_account(window, cx); });
    auto code = screens::alternative_button("sign-up-with-code", "Sign up with a one-time code", is_busy);
    code.on_click = cx.listener<vorn::ClickEvent>(
        [](SignIn& view, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<SignIn>& cx) { view.use_email_code(window, cx); });
    vorn::Div actions =
        layout::column(1.0f).child(std::move(create)).child(screens::alternative(std::move(code), cx)).child(screens::back_button(is_busy, cx));
    vorn::Div content = layout::column(0.5f).child(std::move(fields)).child(std::move(actions));
    return vorn::into_any_element(layout::screen(SharedString::from_static("Create your account to keep creating with Orlith"),
                                                 vorn::into_any_element(std::move(content)), window, cx));
}

// One screen with two switches. `sent` turns the form into a confirmation that has only the back
// button, and `set_up` chooses the wording for a first password. With `sent` false and `set_up`
// true, the title is "Set a password for this account" and the button reads "Email me a setup
// link".
vorn::AnyElement SignIn::render_reset(screens::password_reset::PasswordReset const& screen, vorn::Window& window,
                                      vorn::Context<SignIn>& cx)
{
    bool const is_busy = busy();
    // All four titles are literals, which is what allows `from_static` to take the pointer at the
    // end.
    char const* title = screen.sent ? (screen.set_up ? "Check your email to set your password" : "Check your email to keep creating with Orlith")
                                    : (screen.set_up ? "Set a password for this account" : "Reset your password to keep creating with Orlith");
    vorn::Div content = layout::column(0.5f);
    vorn::Div actions = layout::column(1.0f);
    // Once the link is out, the field and the send button are gone, so this screen offers no
    // second send.
    if (!screen.sent) {
        std::optional<std::string> error;
        if (refusal_) {
            error = refusal_->message();
        }
        // Leads to the same place as the back button, yet is out of use during an attempt like the
        // field it belongs to.
        auto edit = screens::quiet_small("edit-email", "Edit", is_busy);
        edit.on_click = cx.listener<vorn::ClickEvent>(
            [](SignIn& view, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<SignIn>& cx) { view.return_to_entry(window, cx); });
        content = std::move(content).child(layout::column(1.25f).child(
            form_field("Email", input(screen.email_field, error.has_value(), vorn::into_any_element(std::move(edit))), error)));
        auto send = screens::main_action("send-password-link", screen.set_up ? "Email me a setup link" : "Send reset link", is_busy,
                                         working_on(AttemptKind::ResetLink));
        send.on_click = cx.listener<vorn::ClickEvent>(
            [](SignIn& view, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<SignIn>& cx) { view.send_reset_link(window, cx); });
        actions = std::move(actions).child(std::move(send));
    }
    // Back stays enabled while the link goes out: the writer may leave without waiting for it.
    auto back = screens::quiet_large("back", "Back", false);
    // Leaving does not cancel the send, because `return_to_entry` keeps `work_` as it is. The
    // entry screen then opens with its controls out of use until the answer comes, and a refusal
    // would show there.
    back.on_click = cx.listener<vorn::ClickEvent>(
        [](SignIn& view, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<SignIn>& cx) { view.return_to_entry(window, cx); });
    actions = std::move(actions).child(std::move(back));
    content = std::move(content).child(std::move(actions));
    return vorn::into_any_element(layout::screen(SharedString::from_static(title), vorn::into_any_element(std::move(content)), window, cx));
}

}  // namespace onboarding
