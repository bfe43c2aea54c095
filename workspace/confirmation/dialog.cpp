// The open question's dialog.

#include "workspace/confirmation/dialog.h"

#include "ui/button.h"
#include "ui/vael_target.h"

namespace workspace::confirmation {

vorn::AnyElement dialog(Question const& question, vorn::FocusHandle const& focus, ui::press::ClickHandler on_cancel,
                        ui::press::ClickHandler on_confirm, ui::dialog::DismissHandler dismissed)
{
    ui::button::Button cancel("confirmation-cancel", question.cancel);
    cancel.on_click = std::move(on_cancel);

    ui::button::Button accept("confirmation-confirm", question.confirm);
    accept.variant = question.destructive ? ui::button::ButtonVariant::Danger : ui::button::ButtonVariant::Primary;
    accept.on_click = std::move(on_confirm);
    // The question opens with the focus on its safe answer: Return on a destructive question
    // never destroys anything.
    if (question.destructive) {
        cancel = std::move(cancel).track_focus(focus);
    } else {
        accept = std::move(accept).track_focus(focus);
    }
    // The companion may point at the confirm button, but what destroys something only the writer
    // confirms.
    auto accept_target = ui::vael_target::VaelTarget("confirmation.accept", std::move(accept))
                             .label(util::SharedString::from_static("Confirm"))
                             .writer_only(question.destructive);

    ui::dialog::Dialog asked = ui::dialog::Dialog("confirmation", question.title).description(question.description);
    if (question.destructive) {
        asked = std::move(asked).alert();
    }
    return vorn::into_any_element(std::move(asked)
                                      .on_dismiss(std::move(dismissed))
                                      .action(vorn::into_any_element(std::move(cancel)))
                                      .action(vorn::into_any_element(std::move(accept_target))));
}

}  // namespace workspace::confirmation
