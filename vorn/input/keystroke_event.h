#pragma once

#include <memory>
#include <vector>

#include "vorn/input/action.h"
#include "vorn/input/key_context.h"
#include "vorn/input/keystroke.h"

namespace vorn {

// What keystroke interceptors and observers are told of a keystroke.
struct KeystrokeEvent {
    Keystroke keystroke;
    // The action a binding ran for it; absent for interceptors and unhandled keystrokes.
    std::unique_ptr<Action> action;
    // The contexts of the focused path, root first (empty for replayed keystrokes).
    std::vector<KeyContext> contexts;
    // False when the keystroke was left to a text input that accepts text.
    bool binding_eligible = true;
};

}  // namespace vorn
