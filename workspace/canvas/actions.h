/*
 * Declares two actions that carry no data: each passes its own type to vorn::TypedAction and
 * supplies its name and documentation as compile-time constants. The name of the key context they
 * are bound in stands beside them as a plain string.
 */
#pragma once

#include <string_view>

#include "vorn/input/action.h"

// The canvas's own actions, bound in the key context "Canvas".
namespace workspace::canvas {

inline constexpr std::string_view key_context = "Canvas";

struct DeleteSelection : vorn::TypedAction<DeleteSelection> {
    static constexpr std::string_view action_name = "workspace::DeleteSelection";
    static constexpr std::string_view documentation = "Archives the canvas's selected cards.";
};

struct ClearSelection : vorn::TypedAction<ClearSelection> {
    static constexpr std::string_view action_name = "workspace::ClearSelection";
    static constexpr std::string_view documentation = "Clears the canvas's selection and dismisses its controls legend.";
};

}  // namespace workspace::canvas
