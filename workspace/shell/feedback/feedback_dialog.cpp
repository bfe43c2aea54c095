// The feedback dialog.

#include "workspace/shell/feedback/feedback_dialog.h"

#include <memory>

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/link_text.h"
#include "ui/type_styled.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/elements/text.h"
#include "vorn/platform/platform.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "connection/on_main.h"
#include "workspace/shell/feedback/actions.h"

namespace workspace::shell::feedback {

namespace {

// Builds the feedback dialog and carries one message to the service. The text area is created
// first and the dialog subscribes to it; the key action and the Send button both end in send,
// which checks the text, disables the area and keeps the running task in sending_. When the
// request finishes, sent clears that task and either emits Closed or sets failed_ and enables the
// area again. The look is derived from sending_, failed_ and the current text at each render, so a
// change to them is followed by cx.notify. Closing is only announced as an event; the dialog does
// not remove itself.
constexpr std::string_view feedback_dialog_log = "workspace::shell::feedback";

}  // namespace

std::string support_address(vorn::App const& app)
{
    // The global is optional. Without it, a default-constructed SupportAddress supplies the
    // address, so the default lives in one place, the struct's initializer.
    if (app.has_global<SupportAddress>()) {
        return app.global<SupportAddress>().email;
    }
    return SupportAddress{}.email;
}

api::feedback::Feedback request(std::string message)
{
    return {std::move(message), "orlith://desktop", std::string(user_agent), "app"};
}

FeedbackDialog::FeedbackDialog(connection::Connection connection, vorn::Entity<ui::text_area::TextArea> text_area,
                               vorn::Context<FeedbackDialog>& cx)
    : connection_(std::move(connection)), text_area_(std::move(text_area))
{
    // The subscription is kept in a member, so it lives as long as the dialog whose state the
    // handler changes.
    subscription_ = cx.subscribe(text_area_, [](FeedbackDialog& dialog, vorn::Entity<ui::text_area::TextArea>,
                                                ui::text_area::TextAreaEvent const& event, vorn::Context<FeedbackDialog>& cx) {
        switch (event) {
        case ui::text_area::TextAreaEvent::Changed:
            // An edit withdraws the failure alert. The redraw is needed even when nothing had
            // failed, because whether Send is enabled depends on the text.
            dialog.failed_ = false;
            cx.notify();
            break;
        // Nothing is sent from here: sending goes through the SendFeedback action on the dialog's
        // body and through the Send button.
        case ui::text_area::TextAreaEvent::Submit:
            break;
        case ui::text_area::TextAreaEvent::Cancel:
            cx.emit(FeedbackEvent::Closed);
            break;
        }
    });
}

vorn::Entity<FeedbackDialog> FeedbackDialog::open(connection::Connection connection, vorn::Window& window, vorn::App& app)
{
    // The area has to exist before the dialog, whose constructor takes it and subscribes to it.
    auto area = app.new_entity<ui::text_area::TextArea>([](vorn::Context<ui::text_area::TextArea>& cx) {
        ui::text_area::TextArea area(util::SharedString::from_static("Feedback"), cx);
        area.placeholder = util::SharedString::from_static("How do I...");
        area.limit = message_limit;
        return area;
    });
    auto dialog = app.new_entity<FeedbackDialog>([&](vorn::Context<FeedbackDialog>& cx) {
        // Moves the connection out of the parameter captured by reference, so this builder can run
        // only once.
        return FeedbackDialog(std::move(connection), area, cx);
    });
    // A window may have no input object; the dialog is then still opened, just without moving the
    // focus.
    if (vorn::WindowInput* input = window.input()) {
        input->focus(app.read_entity(area).focus_handle, app);
    }
    return dialog;
}

std::string FeedbackDialog::trimmed(vorn::App const& app) const
{
    // Copies the trimmed view into a string of its own, so the result stays valid when the area's
    // text changes. Text of white space alone gives an empty string, which send and can_send both
    // treat as nothing to send.
    return std::string(util::utf8::trim_white_space(text_area_.read(app).content.text.view()));
}

void FeedbackDialog::send(vorn::Window&, vorn::Context<FeedbackDialog>& cx)
{
    std::string message = trimmed(cx);
    // Checked here as well as in can_send, because the key action reaches this method without
    // passing the button's disabled state. A second press during a request finds sending_ set and
    // does nothing.
    if (message.empty() || sending_) {
        return;
    }
    // A retry starts without the alert of the attempt before it.
    failed_ = false;
    // The record is captured by value, so the request holds the message as it was when sending
    // began.
    auto call = connection::run(cx, connection_, [record = request(std::move(message))](api::Client const& client, std::string const& token) {
        return client.send_feedback(token, record);
    });
    // The text cannot be edited while it is being sent. Only a failure enables the area again,
    // since success ends in Closed.
    cx->update_entity(text_area_, [](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>& cx) {
        area.set_disabled(true, cx);
    });
    // Holding the task in sending_ is also what marks the dialog as busy: sending() just asks
    // whether the optional has a value. The coroutine gets a weak handle and so must allow for the
    // dialog being gone when the reply arrives.
    sending_ = cx.spawn([call = std::move(call)](vorn::WeakEntity<FeedbackDialog> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto result = co_await std::move(call);
        auto alive = self.update(cx, [&](FeedbackDialog& dialog, vorn::Context<FeedbackDialog>& cx) { dialog.sent(std::move(result), cx); });
        if (!alive) {
            util::log::debug(feedback_dialog_log, "the workspace closed while the feedback was sent");
        }
    });
    cx.notify();
}

void FeedbackDialog::sent(connection::RequestResult<void> result, vorn::Context<FeedbackDialog>& cx)
{
    // Cleared on success and failure alike; while it is set, can_send stays false and a retry
    // would be refused.
    sending_.reset();
    if (result) {
        cx.emit(FeedbackEvent::Closed);
        cx.notify();
        return;
    }
    util::log::warn(feedback_dialog_log, "the feedback could not be sent: {}", result.error());
    // An ended session is reported in addition to the failure, not instead of it: the code goes on
    // to show the alert and enable the text.
    if (result.error().session_ended()) {
        cx.emit(FeedbackEvent::SessionEnded);
    }
    failed_ = true;
    cx->update_entity(text_area_, [](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>& cx) {
        area.set_disabled(false, cx);
    });
    cx.notify();
}

vorn::AnyElement FeedbackDialog::render(vorn::Window&, vorn::Context<FeedbackDialog>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    std::string const address = support_address(cx);
    bool const busy = sending();
    // The handlers below hold a weak handle, so they do not keep the dialog alive, and each update
    // can find it gone.
    auto self = cx.weak_entity();
    auto closed = [self](vorn::Window&, vorn::App& app) {
        auto alive = self.update(app, [](FeedbackDialog&, vorn::Context<FeedbackDialog>& cx) { cx.emit(FeedbackEvent::Closed); });
        if (!alive) {
            util::log::debug(feedback_dialog_log, "the feedback dialog closed before it was dismissed");
        }
    };

    // The address is captured by copy, as the handler runs after this render has returned.
    auto mail = std::make_shared<std::function<void(vorn::Window&, vorn::App&)>>(
        [address](vorn::Window&, vorn::App& app) { app.platform().open_url("mailto:" + address); });
    ui::link_text::LinkText description = ui::link_text::LinkText("feedback-description")
                                              .text(util::SharedString::from_static("Include any relevant details, or email us directly at "))
                                              .link(util::SharedString(address), std::move(mail));

    // The action handler sits on the element that has the key context and contains the text area,
    // so the shortcut works while the writer is typing.
    vorn::Div body = vorn::div()
                         .key_context("FeedbackDialog")
                         .on_action<SendFeedback>([self](SendFeedback const&, vorn::Window& window, vorn::App& app) {
                             (void)self.update(app, [&](FeedbackDialog& dialog, vorn::Context<FeedbackDialog>& cx) { dialog.send(window, cx); });
                         })
                         .flex()
                         .flex_col()
                         .gap(vorn::rems(0.375f))
                         .child(vorn::AnyView(text_area_));
    if (failed_) {
        // An alert, so that a failed send is told as it happens, not only drawn.
        util::SharedString const failure(fmt::format("Feedback could not be sent. Please try again or email {}.", address));
        body = std::move(body).child(ui::type_style(vorn::div()
                                                        .id("feedback-error")
                                                        .aria([&](vorn::AriaProperties& aria) {
                                                            aria.role = vorn::A11yRole::Alert;
                                                            aria.label = failure;
                                                        })
                                                        .text_color(theme.palette().danger_text),
                                                    theme::type_scale::small, theme)
                                         .child(failure));
    }

    ui::button::Button cancel("cancel-feedback", util::SharedString::from_static("Cancel"));
    cancel.disabled = busy;
    cancel.on_click = [closed](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) { closed(window, app); };

    // During a send the label changes and the shortcut hint below is left out, as the shortcut
    // would do nothing then.
    ui::button::Button send_button("send-feedback", util::SharedString::from_static(busy ? "Sending..." : "Send"));
    send_button.variant = ui::button::ButtonVariant::Primary;
    send_button.disabled = !can_send(cx);
    if (!busy) {
        send_button.trailing = vorn::into_any_element(vorn::div().opacity(0.6f).child(util::SharedString::from_static("Ctrl+Enter")));
    }
    send_button.on_click = cx.listener<vorn::ClickEvent>(
        [](FeedbackDialog& dialog, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<FeedbackDialog>& cx) {
            dialog.send(window, cx);
        });

    return vorn::into_any_element(ui::dialog::Dialog("feedback", util::SharedString::from_static("Send feedback"))
                                      .description_element(vorn::into_any_element(std::move(description)))
                                      .close_label(util::SharedString::from_static("Close feedback dialog"))
                                      .on_dismiss(closed)
                                      .child(std::move(body))
                                      .action(vorn::into_any_element(std::move(cancel)))
                                      .action(vorn::into_any_element(std::move(send_button))));
}

}  // namespace workspace::shell::feedback
