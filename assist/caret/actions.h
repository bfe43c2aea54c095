#pragma once

#include <optional>

#include "vorn/app/app.h"
#include "vorn/base/focus.h"

// The keyboard part of the preview's actions.
namespace assist::caret::actions {

// The focus handle that holds focus while the writer moves through the action rows, and the
// subscription to its loss of focus.
struct ActionKeys {
    vorn::FocusHandle focus;
    std::optional<vorn::Subscription> blurred;
};

}  // namespace assist::caret::actions
