#pragma once

#include <string_view>

#include "util/shared_string.h"
#include "vorn/input/action.h"

namespace util::json {
struct Value;
class Writer;
}  // namespace util::json

namespace vorn {

// Bound to keystrokes, removes the binding it outranks; the keymap handles it and never
// dispatches it.
struct NoAction : TypedAction<NoAction> {
    static constexpr std::string_view action_name = "ardo::NoAction";
    static constexpr std::string_view documentation =
        "Action with special handling which unbinds the keybinding this is associated with,\n"
        "if it is the highest precedence match.";
};

// Removes later bindings of the same keystrokes to the named action, whatever their context.
struct Unbind : TypedAction<Unbind> {
    static constexpr std::string_view action_name = "ardo::Unbind";
    static constexpr std::string_view documentation =
        "Action with special handling which unbinds later bindings for the same keystrokes when they\n"
        "dispatch the named action, regardless of that action's context.\n\n"
        "In keymap JSON this is written as:\n\n"
        "`[\"ardo::Unbind\", \"editor::NewLine\"]`";

    Unbind() = default;
    explicit Unbind(util::SharedString action) : action_name_to_remove(std::move(action)) {}

    static util::Result<Unbind> from_json(util::json::Value const& data);
    static void json_schema(util::json::Writer& schema);

    util::SharedString action_name_to_remove;
    friend bool operator==(Unbind const& a, Unbind const& b)
    {
        return a.action_name_to_remove == b.action_name_to_remove;
    }
};

// Links the two built-in actions into the program's registrations.
void register_builtin_actions();

}  // namespace vorn
