// The share link dialog.

#include "workspace/sharing/popup.h"

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/focus.h"
#include "ui/focus_events.h"
#include "ui/icon/icon.h"
#include "ui/input.h"
#include "ui/pressed_outside.h"
#include "ui/roles.h"
#include "ui/switch.h"
#include "ui/type_styled.h"
#include "vorn/app/dismiss_event.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"

namespace workspace::sharing::popup {

namespace {

using ui::text_field::TextField;
using ui::text_field::TextFieldEvent;
using vorn::px;
using vorn::rems;

// Shared by the Enter, close and Restrict access paths. A window whose `input()` is null has no
// focus to move, so the call does nothing and callers need no check of their own.
void focus(vorn::Window& window, vorn::FocusHandle const& handle, vorn::App& app)
{
    if (vorn::WindowInput* input = window.input()) {
        input->focus(handle, app);
    }
}

// Runs `f(Sharing&, Context<Sharing>&)` on the popup's `Sharing`.
template <typename F>
void on_sharing(vorn::Entity<Sharing> const& sharing, vorn::App& app, F f)
{
    // `f` and whatever it captured are held by reference, as in the password switch, where
    // `required` is a parameter of the handler. The callback must therefore not be stored for
    // later.
    app.update_entity(sharing, [&](Sharing& state, vorn::Context<Sharing>& cx) { f(state, cx); });
}

}  // namespace

// ---- what the popup shows --------------------------------------------------------------------

LinkTexts link_texts(Sharing const& sharing)
{
    // The tests below run from most to least pressing, and the first that holds decides all three
    // texts. `act_on_link` isn't told which label was shown, so the button text here must match
    // what `Sharing` does with a press in the same state.
    bool const has_link = sharing.current() != nullptr;
    // A read in progress comes first, but a link already at hand keeps its status line. Rereading
    // an existing link gives "Anyone with link can view" over "Loading sharing settings...", while
    // a first read gives "Sharing status unavailable" over the same detail.
    if (sharing.reading()) {
        return {has_link ? "Anyone with link can view" : "Sharing status unavailable", "Loading sharing settings...", "Loading..."};
    }
    // Tested before the failed read, so a link that is held stays visible and can be copied; the
    // failure then shows up through `error_text` alone.
    if (has_link) {
        return {"Anyone with link can view", sharing.url().value_or(""), sharing.copied() ? "Copied!" : "Copy link"};
    }
    // Tested ahead of the failure below, so a generation under way reads as progress and not as
    // "Retry". The other kinds of change have no text of their own here.
    if (sharing.changing() == Change::Generate) {
        return {"Link sharing is off", "Generating...", "Generating..."};
    }
    if (sharing.link().is_failed()) {
        return {"Sharing status unavailable", "Try loading the settings again", "Retry"};
    }
    // What remains is no link, no read running, no generation and no failed read, so the button
    // offers to make one.
    return {"Link sharing is off", "No link generated yet", "Generate link"};
}

// An empty result means there is nothing to report, and `render` then leaves out the alert line.
// The views point at string literals, so they stay valid after the call.
std::string_view error_text(Sharing const& sharing)
{
    // A failed read hides a failed change: if both are set, the message is about loading.
    if (sharing.link().is_failed()) {
        return "Could not load sharing settings. Try again.";
    }
    if (!sharing.failed()) {
        return "";
    }
    // `failed()` may be dereferenced here because the test above has returned when it holds
    // nothing.
    switch (*sharing.failed()) {
    case Change::Generate:
        return "Could not generate the share link. Try again.";
    case Change::Password:
        return "Could not save password settings. Try again.";
    case Change::Deactivate:
        return "Could not restrict access. Try again.";
    }
    // Reached when the value matches none of the cases above; it then counts as no error, so a new
    // kind of change needs its own case to be reported.
    return "";
}

// The singular is for exactly one: 0 gives "0 views", 1 gives "1 view", 2 gives "2 views".
std::string views(std::uint64_t count) { return fmt::format("{} {}", count, count == 1 ? "view" : "views"); }

// Tells whether the password switch stands at on, which can differ from what the link itself
// records.
bool password_on(Sharing const& sharing)
{
    // A choice held by `Sharing` wins over the link's own flag, in both directions. With a
    // protected link and a choice of false the switch shows off; with an open link and a choice of
    // true it shows on and the field appears for typing.
    if (auto choice = sharing.password_choice()) {
        return *choice;
    }
    // Without a choice the link decides, and no link counts as no password.
    auto const* link = sharing.current();
    return link && link->password_protected;
}

// ---- the popup -------------------------------------------------------------------------------

SharePopup::SharePopup(vorn::Entity<Sharing> sharing, vorn::FocusHandle return_focus, vorn::Window& window,
                       vorn::Context<SharePopup>& cx)
    : sharing_(std::move(sharing)), focus_handle_(cx.focus_handle()), return_focus_(std::move(return_focus))
{
    // This answers later changes of the `Sharing`, not its state at construction, so the creator
    // calls `sync_password` once on the new popup, as `Workspace::share_project` does.
    observer_ = cx.observe(sharing_, [](SharePopup& popup, vorn::Entity<Sharing> const&, vorn::Context<SharePopup>& cx) {
        popup.sync_password(cx);
    });
    // The field belongs to the `Sharing`, and the popup merely listens to it and draws it. What is
    // typed there is held outside the popup.
    auto const field = sharing_.read(cx).password_field();
    // The common route for saving a password: Enter and a press on the popup's bare surface just
    // move the focus, and the commit follows from here. A path that must not save has to abandon
    // the text before the focus moves.
    blur_ = ui::focus_events::after_blur(field.read(cx).focus_handle, window, cx,
                                         [](SharePopup& popup, vorn::Window&, vorn::Context<SharePopup>& cx) {
                                             on_sharing(popup.sharing_, cx, [](Sharing& s, vorn::Context<Sharing>& c) { s.commit_password(c); });
                                         });
    // Typing alone needs no action, since the text waits in the field until a commit. Enter and
    // Cancel both end the editing, the first keeping the text and the second dropping it with the
    // popup.
    field_events_ = cx.subscribe_in(field, window, [](SharePopup& popup, vorn::Entity<TextField>, TextFieldEvent const& event,
                                                      vorn::Window& window, vorn::Context<SharePopup>& cx) {
        switch (event) {
        case TextFieldEvent::Changed:
            break;
        case TextFieldEvent::Submit:
            // Leaving the field commits through the blur.
            focus(window, popup.focus_handle_, cx);
            break;
        case TextFieldEvent::Cancel:
            popup.dismiss(window, cx);
            break;
        }
    });
}

// Brings the password field in line with the `Sharing`: whether it can be edited and what it shows
// while empty. Runs once after creation and again on each change the observer reports.
void SharePopup::sync_password(vorn::Context<SharePopup>& cx)
{
    Sharing const& sharing = sharing_.read(cx);
    auto const* link = sharing.current();
    // A password needs a link to belong to, and a request under way must finish before the next
    // edit, so either condition closes the field.
    bool const disabled = sharing.busy() || link == nullptr;
    bool const protected_link = link && link->password_protected;
    cx->update_entity(sharing.password_field(), [&](TextField& field, vorn::Context<TextField>& c) {
        // Read inside the update, so the placeholder follows the text the field holds now. With a
        // protected link, an empty field shows `protected_placeholder` to tell that a password
        // exists; an open link or a field with text in it gets "Set password".
        bool const empty = field.content.text.view().empty();
        // Both arms are plain character pointers, so the length of `protected_placeholder` is lost
        // here and the constant must end in a null.
        field.placeholder = util::SharedString::from_static(protected_link && empty ? protected_placeholder.data() : "Set password");
        c.notify();
        // This function runs often, so the state is set just when it differs.
        if (field.disabled() != disabled) {
            field.set_disabled(disabled, c);
        }
    });
    // The popup draws from the `Sharing` and holds no copy of its texts, so it has to be redrawn
    // even though no member of its own changed.
    cx.notify();
}

// One button serves for generating, copying and retrying; the `Sharing` picks the action from its
// own state, not from the label.
void SharePopup::act_on_link(vorn::Context<SharePopup>& cx)
{
    on_sharing(sharing_, cx, [](Sharing& s, vorn::Context<Sharing>& c) { s.act_on_link(c); });
}

// False when the window has no input. `dismiss` and `pressed_outside` ask this before closing,
// because an edit is open just while the field holds the focus.
bool SharePopup::field_focused(vorn::Window& window, vorn::App& app) const
{
    vorn::WindowInput const* input = window.input();
    return input && input->is_focused(sharing_.read(app).password_field().read(app).focus_handle);
}

// Closing by Cancel in the field or by the dialog's dismiss action. Text still being edited is
// dropped, whereas a password committed by an earlier blur is not touched.
void SharePopup::dismiss(vorn::Window& window, vorn::Context<SharePopup>& cx)
{
    // Closing moves the focus out of the field, and the blur would save what was abandoned.
    if (field_focused(window, cx)) {
        // Must come before `close`, which moves the focus and so sets off the blur commit.
        on_sharing(sharing_, cx, [](Sharing& s, vorn::Context<Sharing>& c) { s.abandon_password(c); });
    }
    close(window, cx);
}

// Unlike `dismiss`, a press elsewhere keeps what was typed.
void SharePopup::pressed_outside(vorn::Window& window, vorn::Context<SharePopup>& cx)
{
    // Committed now: the host may drop the popup, and its blur listener, before the blur is heard.
    if (field_focused(window, cx)) {
        // If the popup outlives the press, the blur caused by `close` can ask for a commit again,
        // so `commit_password` has to bear a second call for the same text.
        on_sharing(sharing_, cx, [](Sharing& s, vorn::Context<Sharing>& c) { s.commit_password(c); });
    }
    // Emitted ahead of the `DismissEvent`, so that the reason for closing precedes the closing
    // itself.
    cx.emit(ui::menu_slot::PressedOutside{});
    close(window, cx);
}

// The shared end of both ways out. It settles nothing about the password, so callers commit or
// abandon first. The focus goes to the handle the creator passed in, which for the workspace is
// its own.
void SharePopup::close(vorn::Window& window, vorn::Context<SharePopup>& cx)
{
    cx.emit(vorn::DismissEvent{});
    focus(window, return_focus_, cx);
}

// ---- drawing ---------------------------------------------------------------------------------

vorn::AnyElement SharePopup::render(vorn::Window& window, vorn::Context<SharePopup>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& palette = theme.palette();
    Sharing const& sharing = sharing_.read(cx);
    // The handlers below hold the popup weakly, so the elements don't keep it alive; the result of
    // an update is discarded because a popup already gone has nothing left to close.
    auto self = cx.weak_entity();

    vorn::Div header = vorn::div()
                           .flex()
                           .flex_col()
                           .gap(rems(0.25f))
                           .child(ui::type_style(vorn::div(), theme::type_scale::title, theme).child(util::SharedString::from_static("Share project")))
                           .child(ui::type_style(vorn::div(), theme::type_scale::small, theme)
                                      .text_color(palette.*ui::roles::text_secondary)
                                      .child(util::SharedString::from_static("Invite other people to view project and give feedback")));

    vorn::Div body = vorn::div().flex().flex_col().gap(rems(0.75f)).child(render_link(sharing, window, cx));
    // The line exists just while there is an error, so the body's gap doesn't leave an empty row.
    if (std::string_view const error = error_text(sharing); !error.empty()) {
        body = std::move(body).child(ui::type_style(vorn::div().id("share-error").role(vorn::A11yRole::Alert), theme::type_scale::small, theme)
                                         .text_color(palette.*ui::roles::text_error)
                                         .child(util::SharedString(std::string(error))));
    }
    // The password section is drawn without a link too, with its switch disabled.
    body = std::move(body)
               .child(vorn::div().h(px(1)).w_full().bg(palette.*ui::roles::separator))
               .child(render_password(sharing, window, cx));

    // The root tracks `focus_handle_`, the same handle that Enter and Restrict access move the
    // focus to, so the focus stays within the dialog after either.
    vorn::Div root = ui::type_style(vorn::div(), theme::type_scale::body, theme)
                         .id("share-project")
                         .role(vorn::A11yRole::Dialog)
                         .aria_label(util::SharedString::from_static("Share project"))
                         .key_context("Dialog")
                         .track_focus(focus_handle_)
                         .w(px(460))
                         .p(rems(0.75f))
                         .flex()
                         .flex_col()
                         .gap(rems(0.75f))
                         .overflow_hidden()
                         .rounded(rems(0.75f))
                         .text_color(palette.*ui::roles::text)
                         .bg(palette.*ui::roles::popup_background)
                         .shadow(ui::roles::popup_shadows(palette))
                         .on_action<ui::dialog::DismissDialog>([self](ui::dialog::DismissDialog const&, vorn::Window& window, vorn::App& app) {
                             (void)self.update(app, [&](SharePopup& popup, vorn::Context<SharePopup>& cx) { popup.dismiss(window, cx); });
                         })
                         .on_mouse_down_out([self](vorn::MouseDownEvent const&, vorn::Window& window, vorn::App& app) {
                             (void)self.update(app, [&](SharePopup& popup, vorn::Context<SharePopup>& cx) { popup.pressed_outside(window, cx); });
                         })
                         // A press on the popup never reaches what lies under it. On its bare
                         // surface it takes the focus, so that leaving the field commits it.
                         .on_mouse_down(vorn::MouseButton::left(),
                                        [focus_handle = focus_handle_](vorn::MouseDownEvent const&, vorn::Window& window, vorn::App& app) {
                                            // A child that has already dealt with the press,
                                            // marked by the prevented default, keeps the focus;
                                            // taking it here would pull it away from what was just
                                            // pressed.
                                            if (vorn::WindowInput* input = window.input(); input && !input->default_prevented()) {
                                                input->focus(focus_handle, app);
                                            }
                                            // Outside the condition on purpose: the press stops
                                            // here whether or not the focus moved.
                                            app.stop_propagation();
                                        })
                         .child(std::move(header))
                         .child(std::move(body));
    // `render_management` dereferences the current link without a test, so this condition is its
    // precondition.
    if (sharing.current()) {
        root = std::move(root).child(render_management(sharing, window, cx));
    }
    return vorn::into_any_element(ui::focus_navigation(std::move(root)));
}

vorn::AnyElement SharePopup::render_link(Sharing const& sharing, vorn::Window&, vorn::Context<SharePopup>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& palette = theme.palette();
    LinkTexts const texts = link_texts(sharing);

    vorn::Div tile = vorn::div()
                         .flex()
                         .items_center()
                         .justify_center()
                         .flex_none()
                         .size(rems(2.0f))
                         .rounded(rems(0.5f))
                         .bg(palette.*ui::roles::surface_sunken)
                         .child(ui::icon::Icon{ui::icon::IconName::Globe, 1.0f, palette.*ui::roles::text_secondary});
    // The column takes the width left by the tile and the button. A minimum width of zero lets it
    // shrink below its text, without which a long address would push the button out instead of
    // being truncated.
    vorn::Div words = vorn::div()
                          .flex()
                          .flex_col()
                          .flex_1()
                          .min_w(px(0))
                          .child(ui::type_style(vorn::div(), theme::type_scale::body_medium, theme)
                                     .truncate()
                                     .child(util::SharedString(std::string(texts.status))))
                          .child(ui::type_style(vorn::div(), theme::type_scale::small, theme)
                                     .truncate()
                                     .text_color(palette.*ui::roles::text_secondary)
                                     .child(util::SharedString(texts.detail)));

    ui::button::Button action("share-link-action", util::SharedString(std::string(texts.button)));
    action.size = ui::ControlSize::Small;
    // Making a link is the main thing to do while there is none, so the button is prominent then
    // and steps back once it merely copies.
    action.variant = sharing.current() ? ui::button::ButtonVariant::Secondary : ui::button::ButtonVariant::Primary;
    action.disabled = sharing.busy();
    if (sharing.current() && sharing.copied()) {
        action.leading = vorn::into_any_element(ui::icon::Icon{ui::icon::IconName::Check, 0.875f, palette.*ui::roles::text});
    }
    action.on_click = cx.listener<vorn::ClickEvent>(
        [](SharePopup& popup, vorn::ClickEvent const&, vorn::Window&, vorn::Context<SharePopup>& cx) { popup.act_on_link(cx); });

    return vorn::into_any_element(vorn::div()
                                      .id("share-link")
                                      .flex()
                                      .flex_row()
                                      .items_center()
                                      .gap(rems(0.75f))
                                      .child(std::move(tile))
                                      .child(std::move(words))
                                      .child(std::move(action)));
}

vorn::AnyElement SharePopup::render_password(Sharing const& sharing, vorn::Window& window, vorn::Context<SharePopup>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    bool const on = password_on(sharing);

    // The switch shows `password_on` and keeps no state here: a press goes to the `Sharing`, and
    // the new position appears with the redraw that its change brings.
    ui::switch_::Switch toggle("share-password-required", util::SharedString::from_static("Require password"), on);
    toggle.disabled = sharing.busy() || sharing.current() == nullptr;
    // Holds the `Sharing` itself and not the popup, since the choice concerns the link alone.
    toggle.on_change = std::make_shared<std::function<void(bool const&, vorn::Window&, vorn::App&)>>(
        [sharing = sharing_](bool const& required, vorn::Window&, vorn::App& app) {
            on_sharing(sharing, app, [&](Sharing& s, vorn::Context<Sharing>& c) { s.require_password(required, c); });
        });

    vorn::Div section = vorn::div()
                            .flex()
                            .flex_col()
                            .gap(rems(0.5f))
                            .child(vorn::div()
                                       .flex()
                                       .flex_row()
                                       .items_center()
                                       .justify_between()
                                       .child(ui::type_style(vorn::div(), theme::type_scale::body, theme)
                                                  .child(util::SharedString::from_static("Require password")))
                                       .child(std::move(toggle)));
    // Both tests count: `password_on` can be true from a choice alone, and without a link there
    // would be nothing to protect.
    if (on && sharing.current()) {
        section = std::move(section).child(ui::input::Input(sharing.password_field()).render(window, cx));
    }
    return vorn::into_any_element(std::move(section));
}

// Requires a current link, which `render` checks before calling.
vorn::AnyElement SharePopup::render_management(Sharing const& sharing, vorn::Window&, vorn::Context<SharePopup>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& palette = theme.palette();
    std::uint64_t const count = sharing.current()->view_count;

    ui::button::Button restrict("restrict-access", util::SharedString::from_static("Restrict access"));
    restrict.size = ui::ControlSize::Small;
    // With nobody having looked yet turning the link off loses nothing; once viewed it is a loss.
    restrict.variant = count == 0 ? ui::button::ButtonVariant::Ghost : ui::button::ButtonVariant::Danger;
    restrict.disabled = sharing.busy();
    restrict.on_click = cx.listener<vorn::ClickEvent>(
        [](SharePopup& popup, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<SharePopup>& cx) {
            // The button is about to disappear; the focus must not stay on it.
            focus(window, popup.focus_handle_, cx);
            // Once the link is gone, the next drawing leaves out this whole row, the button
            // included, and the password field is disabled by `sync_password`.
            on_sharing(popup.sharing_, cx, [](Sharing& s, vorn::Context<Sharing>& c) { s.deactivate(c); });
        });

    return vorn::into_any_element(vorn::div()
                                      .flex()
                                      .flex_row()
                                      .items_center()
                                      .justify_between()
                                      .pt(rems(0.75f))
                                      .border_t(px(1))
                                      .border_color(palette.*ui::roles::separator)
                                      .child(ui::type_style(vorn::div(), theme::type_scale::body_medium, theme)
                                                 .child(util::SharedString(views(count))))
                                      .child(std::move(restrict)));
}

}  // namespace workspace::sharing::popup
