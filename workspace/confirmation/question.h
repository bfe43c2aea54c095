#pragma once

#include "util/shared_string.h"

namespace workspace::confirmation {

// A yes-or-no question the workspace asks in its confirmation dialog.
struct Question {
    util::SharedString title;
    util::SharedString message;
    util::SharedString confirm_label;
    util::SharedString cancel_label;
    // Confirming destroys something, so the confirm button takes the alternate style.
    bool destructive = false;
};

}  // namespace workspace::confirmation
