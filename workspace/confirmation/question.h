#pragma once

#include "util/shared_string.h"

namespace workspace::confirmation {

// A yes-or-no question the workspace asks in its confirmation dialog.
struct Question {
    util::SharedString title;
    util::SharedString description;
    util::SharedString confirm;
    util::SharedString cancel;
    // Confirming destroys something: the confirm button takes the danger style, and only the
    // writer may press it.
    bool destructive = false;

    friend bool operator==(Question const&, Question const&) = default;
};

}  // namespace workspace::confirmation
