#pragma once

#include "ui/dialog.h"
#include "ui/press.h"
#include "vorn/base/focus.h"
#include "workspace/confirmation/question.h"

namespace workspace::confirmation {

// The open question's dialog: "confirmation-cancel" answers no, "confirmation-confirm" (focused,
// the danger style when the question destroys something) answers yes, and every way of closing
// the dialog is `dismissed`. The confirm button is the companion's target "confirmation.accept",
// marked as the writer's alone while the question is destructive.
vorn::AnyElement dialog(Question const& question, vorn::FocusHandle const& focus, ui::press::ClickHandler on_cancel,
                        ui::press::ClickHandler on_confirm, ui::dialog::DismissHandler dismissed);

}  // namespace workspace::confirmation
