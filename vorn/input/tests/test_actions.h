/*
 * Small action types that name themselves through a constant and derive from TypedAction of
 * themselves; four are empty and GoTo carries a line number.
 */
#pragma once

#include <string_view>

#include "vorn/input/action.h"

namespace vorn::test_actions {

// Actions the input tests bind and dispatch.
struct Undo : TypedAction<Undo> {
    static constexpr std::string_view action_name = "editor::Undo";
};
struct Redo : TypedAction<Redo> {
    static constexpr std::string_view action_name = "editor::Redo";
};
struct Save : TypedAction<Save> {
    static constexpr std::string_view action_name = "workspace::Save";
};
struct Close : TypedAction<Close> {
    static constexpr std::string_view action_name = "workspace::Close";
};
// An action with data, compared by it.
struct GoTo : TypedAction<GoTo> {
    static constexpr std::string_view action_name = "editor::GoTo";
    static constexpr bool json_buildable = false;
    int line = 0;
    // The default argument allows GoTo without a line, and explicit keeps a plain int from
    // converting to an action.
    explicit GoTo(int l = 0) : line(l) {}
    friend bool operator==(GoTo const& a, GoTo const& b) { return a.line == b.line; }
};

}  // namespace vorn::test_actions
