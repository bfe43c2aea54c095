#pragma once

#include <string_view>

#include "vorn/input/action.h"

namespace workspace::shell::feedback {

// Sends the open feedback dialog's message; bound inside the dialog's key context.
struct SendFeedback : vorn::TypedAction<SendFeedback> {
    static constexpr std::string_view action_name = "feedback::SendFeedback";
};

}  // namespace workspace::shell::feedback
