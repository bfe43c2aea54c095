// The result cards' follow-up pill and field.

#include "assist/result_card/follow_up.h"

#include "assist/result_card/roles.h"
#include "theme/theme.h"
#include "ui/focus_events.h"
#include "ui/icon/icon.h"
#include "ui/icon_button.h"
#include "ui/type_styled.h"
#include "util/utf8.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace assist::result_card {

using ui::text_field::TextField;
using ui::text_field::TextFieldEvent;
using vorn::px;
using vorn::rems;

// Runs a small control that is either a pill or an open text field, and reports what the writer
// does with it as events. The field's own events drive it: Enter leads to submit, which emits the
// trimmed draft, and Escape leads to close. Submitting leaves the field as it is, so the listener
// has to call sent to empty and hide it. The two element builders at the end read the entity's
// state on each build and send clicks back through weak handles, which do not keep the entity
// alive. The trailing button follows the same trimmed draft that submit checks.
FollowUp FollowUp::create(util::SharedString label, util::SharedString placeholder, util::SharedString send_label,
                          vorn::Window& window, vorn::Context<FollowUp>& cx)
{
    auto field = cx.new_entity<TextField>([&](vorn::Context<TextField>& field_cx) {
        TextField made(placeholder, field_cx);
        made.placeholder = placeholder;
        return made;
    });
    FollowUp made(field, std::move(label), std::move(send_label));
    // Both subscriptions are stored in the object itself, so they last as long as the control they
    // report to.
    made.subscriptions_[0] = cx.subscribe(field, [](FollowUp& self, vorn::Entity<TextField> const&, TextFieldEvent const& event,
                                                    vorn::Context<FollowUp>& cx) {
        switch (event) {
        case TextFieldEvent::Changed:
            // The trailing control depends on whether there is a draft.
            cx.notify();
            break;
        case TextFieldEvent::Submit:
            self.submit(cx);
            break;
        case TextFieldEvent::Cancel:
            self.close(cx);
            break;
        }
    });
    // Deferred until the focus has settled: a press on the send button moves the focus away
    // before its click lands, and an empty field must not vanish under that click.
    made.subscriptions_[1] = ui::focus_events::after_blur(
        cx.read_entity(field).focus_handle, window, cx, [](FollowUp& self, vorn::Window&, vorn::Context<FollowUp>& cx) {
            // The open check matters because this runs late: close or sent may already have hidden
            // the field. A field with a draft stays open when it loses focus, so clicking
            // elsewhere does not lose sight of typed text.
            if (self.open_ && self.draft(cx).empty()) {
                // Calls hide and not close, so an empty field that loses focus goes away without a
                // Closed event.
                self.hide(cx);
            }
        });
    return made;
}

std::string FollowUp::draft(vorn::App& app) const
{
    // Copies the trimmed view into a string of its own, so the result stays valid when the field
    // is edited or cleared. For example, two spaces, "why?" and a space give "why?".
    return std::string(util::utf8::trim_white_space(app.read_entity(field_).content.text.view()));
}

void FollowUp::submit(vorn::Context<FollowUp>& cx)
{
    std::string text = draft(cx);
    // Enter reaches this point even when nothing was typed, so the check here is what keeps
    // Submitted from carrying an empty text.
    if (!text.empty()) {
        cx.emit(FollowUpEvent{follow_up_events::Submitted{std::move(text)}});
    }
}

void FollowUp::sent(vorn::Context<FollowUp>& cx)
{
    // Hiding alone keeps the text, so without this step the next opening would show the question
    // that was already sent.
    cx.update_entity(field_, [](TextField& field, vorn::Context<TextField>& cx) { field.set_text("", cx); });
    hide(cx);
    cx.emit(FollowUpEvent{follow_up_events::Closed{}});
}

void FollowUp::open_field(vorn::Window& window, vorn::Context<FollowUp>& cx)
{
    open_ = true;
    // Focus is also what makes the blur subscription useful: a field that never had the focus
    // could not lose it and hide itself. The text is left alone, so a draft kept by close is there
    // again.
    window.input()->focus(cx.read_entity(field_).focus_handle, cx);
    cx.notify();
}

void FollowUp::close(vorn::Context<FollowUp>& cx)
{
    hide(cx);
    cx.emit(FollowUpEvent{follow_up_events::Closed{}});
}

void FollowUp::hide(vorn::Context<FollowUp>& cx)
{
    open_ = false;
    // The close control disappears with the field, so its hover state is reset here and not left
    // to a later pointer event. Otherwise the next opening could start with the close icon instead
    // of the dimmed arrow.
    hovered_ = false;
    cx.notify();
}

void FollowUp::set_hovered(bool hovered, vorn::Context<FollowUp>& cx)
{
    // Asks for a redraw only when the value changes, so repeated reports of the same hover state
    // cost nothing.
    if (hovered_ != hovered) {
        hovered_ = hovered;
        cx.notify();
    }
}

vorn::AnyElement opener_button(vorn::Entity<FollowUp> const& follow_up, bool enabled, vorn::Window&, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    FollowUp const& state = app.read_entity(follow_up);
    vorn::Div pill = ui::type_style(vorn::div(), theme::type_scale::caption, theme)
                         .id("follow-up-opener")
                         .role(vorn::A11yRole::Button)
                         .aria_label(state.label())
                         .aria([&](vorn::AriaProperties& aria) { aria.disabled = !enabled; })
                         .flex()
                         .flex_row()
                         .flex_none()
                         .items_center()
                         .h(rems(2.0f))
                         .p_x(rems(0.5f))
                         .rounded(rems(0.75f))
                         .bg(roles::control_fill(theme))
                         .child(state.label());
    // Returns before the hover style, the pointer cursor and the click handler are attached, so a
    // disabled pill has nothing to react with. Its label and role remain, and the aria state set
    // above marks it as disabled.
    if (!enabled) {
        return vorn::into_any_element(std::move(pill).text_color(roles::muted_text(theme)));
    }
    vorn::Hsla const hover = roles::primary_text(theme);
    return vorn::into_any_element(
        std::move(pill)
            .text_color(roles::secondary_text(theme))
            .hover([&](vorn::StyleRefinement s) {
                s.text.color = hover;
                return s;
            })
            .cursor_pointer()
            .on_click([weak = follow_up.downgrade()](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
                // Keeps the press that opens the field from also counting as a click on whatever
                // element contains the pill.
                app.stop_propagation();
                (void)weak.update(app, [&](FollowUp& self, vorn::Context<FollowUp>& cx) { self.open_field(window, cx); });
            }));
}

namespace {

// The close control in the send button's place: a dimmed arrow at rest, the close icon under
// the pointer.
vorn::AnyElement close_control(vorn::Entity<FollowUp> const& follow_up, bool hovered, theme::Theme const& theme)
{
    // Fill, icon and colour all follow the one hover flag, so they change together when
    // set_hovered asks for a redraw.
    vorn::Hsla const fill = hovered ? roles::control_fill(theme) : roles::subtle_fill(theme);
    ui::icon::IconName const icon = hovered ? ui::icon::IconName::Close : ui::icon::IconName::ArrowUp;
    vorn::Hsla const colour = hovered ? roles::primary_text(theme) : roles::muted_text(theme);
    auto weak = follow_up.downgrade();
    // The corner radius of 0.875 rem is half the 1.75 rem side, which makes the button a circle.
    return vorn::into_any_element(
        vorn::div()
            .id("close-follow-up")
            .role(vorn::A11yRole::Button)
            .aria_label(util::SharedString("Close follow-up"))
            .flex()
            .flex_none()
            .items_center()
            .justify_center()
            .w(rems(1.75f))
            .h(rems(1.75f))
            .rounded(rems(0.875f))
            .bg(fill)
            .cursor_pointer()
            .on_hover([weak](bool now, vorn::Window&, vorn::App& app) {
                (void)weak.update(app, [&](FollowUp& self, vorn::Context<FollowUp>& cx) { self.set_hovered(now, cx); });
            })
            .on_click([weak](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
                // Stopped before the update, so the click goes no further even when the entity is
                // already gone.
                app.stop_propagation();
                (void)weak.update(app, [&](FollowUp& self, vorn::Context<FollowUp>& cx) { self.close(cx); });
            })
            .child(vorn::into_any_element(ui::icon::fitted_svg(icon, 0.875f).text_color(colour))));
}

}  // namespace

vorn::AnyElement follow_up_field(vorn::Entity<FollowUp> const& follow_up, bool enabled, vorn::Window& window,
                                 vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    FollowUp const& state = app.read_entity(follow_up);
    // Uses the same trimming as submit, so a field holding only spaces shows the close control and
    // not a send button that would do nothing.
    bool const drafted = !state.draft(app).empty();
    vorn::AnyElement trailing = [&] {
        if (!drafted) {
            return close_control(follow_up, state.hovered(), theme);
        }
        // This button takes the place of the close control under a different element id, so the
        // two are separate elements to the framework.
        ui::icon_button::IconButton send(vorn::ElementId("send-follow-up"), state.send_label(), ui::icon::IconName::ArrowUp);
        send.icon_size = 0.875f;
        send.size = ui::ControlSize::Small;
        send.circular = true;
        send.primary = true;
        send.dark = theme.is_dark;
        send.disabled = !enabled;
        // Goes through the same submit as Enter, so both ways of sending trim and check the text
        // alike.
        send.on_click = [weak = follow_up.downgrade()](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
            (void)weak.update(app, [&](FollowUp& self, vorn::Context<FollowUp>& cx) { self.submit(cx); });
        };
        return std::move(send).render(window, app);
    }();
    // The radius is half the 2.25 rem height, giving round ends. The 1.75 rem close control leaves
    // 0.25 rem above and below, which the right padding repeats, so it sits evenly in the rounded
    // end. The field's zero minimum width lets long text shrink it instead of pushing the button
    // out.
    return vorn::into_any_element(vorn::div()
                                      .flex()
                                      .flex_row()
                                      .flex_none()
                                      .items_center()
                                      .gap(rems(0.5f))
                                      .h(rems(2.25f))
                                      .mt(rems(1.0f))
                                      .pl(rems(0.75f))
                                      .pr(rems(0.25f))
                                      .rounded(rems(1.125f))
                                      .bg(roles::raised_surface(theme))
                                      .shadow(theme.palette().shadow_card)
                                      .child(vorn::div().flex_1().min_w(px(0)).child(vorn::AnyView(state.field())))
                                      .child(std::move(trailing)));
}

}  // namespace assist::result_card
