#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

#include "util/error.h"
#include "vorn/base/runtime.h"
#include "vorn/input/dispatch_phase.h"

namespace vorn {

// A command that can be dispatched: from a key binding, a menu item or code. Its name is
// "namespace::Name" ("editor::Undo"), the name key bindings and menus know it by.
class Action {
public:
    virtual ~Action() = default;
    virtual TypeId type_id() const = 0;
    virtual std::unique_ptr<Action> boxed_clone() const = 0;
    // Same type and equal by that type's own comparison (actions without data: same type).
    virtual bool partial_eq(Action const& other) const = 0;
    virtual std::string_view name() const = 0;

    template <typename A>
    A const* as() const
    {
        return type_id() == TypeId::of<A>() ? static_cast<A const*>(this) : nullptr;
    }
};

// The registered name of an action type: its `action_name` when it declares one, else the C++
// name of the type.
template <typename A>
constexpr std::string_view action_name_of()
{
    if constexpr (requires { A::action_name; }) {
        return A::action_name;
    } else {
        return type_name<A>();
    }
}

// The base of a concrete action:
//   struct Undo : vorn::TypedAction<Undo> {
//       static constexpr std::string_view action_name = "editor::Undo";
//       static constexpr std::string_view documentation = "Undoes the last edit.";
//   };
// An action with data defines `operator==`, and `from_json` (taking util's JSON value, returning
// util::Result<A>) when it can be built from a keymap's JSON, or `json_buildable = false` when it
// cannot.
template <typename A>
class TypedAction : public Action {
public:
    TypeId type_id() const override { return TypeId::of<A>(); }
    std::unique_ptr<Action> boxed_clone() const override
    {
        return std::make_unique<A>(static_cast<A const&>(*this));
    }
    bool partial_eq(Action const& other) const override
    {
        A const* same = other.as<A>();
        if (same == nullptr) {
            return false;
        }
        if constexpr (requires(A const& a) { a == a; }) {
            return static_cast<A const&>(*this) == *same;
        } else {
            return true;
        }
    }
    std::string_view name() const override { return action_name_of<A>(); }
};

}  // namespace vorn
