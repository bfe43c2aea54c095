#pragma once

// Guide mode's one question at every look: given the walkthrough's guidance and what the window
// shows now, which sentence the companion says and at which control it points.

#include <optional>
#include <string>
#include <string_view>

#include "api/vael/context.h"
#include "companion/guidance/glance.h"

namespace workspace::vael::guidance::instructions {

// The instruction, and the control it points at when that control is on screen and ready.
struct Pointer {
    std::string instruction;
    std::optional<std::string> target;

    friend bool operator==(Pointer const&, Pointer const&) = default;
};

// The pointer with this instruction, at the control only when it is shown.
Pointer point(Glance const& glance, std::string_view target, std::string_view instruction);

// The instruction chooser: the special rules, then the capability's general rule. Always one
// instruction; a target only when it is shown.
Pointer choose(api::vael::context::Guidance const& guidance, Glance const& glance);

}  // namespace workspace::vael::guidance::instructions
