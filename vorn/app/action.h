#pragma once

#include <memory>
#include <string_view>

#include "vorn/app/type_id.h"

namespace vorn {

// A command that can be dispatched: from a key binding, a menu item or code. The application
// needs only its type identity and a heap copy of it.
class Action {
public:
    virtual ~Action() = default;
    virtual TypeId action_type() const = 0;
    virtual std::unique_ptr<Action> boxed_clone() const = 0;
    std::string_view name() const { return action_type().name(); }
};

// The base of a concrete action: `struct Quit : vorn::TypedAction<Quit> {};`.
template <typename A>
class TypedAction : public Action {
public:
    TypeId action_type() const override { return TypeId::of<A>(); }
    std::unique_ptr<Action> boxed_clone() const override
    {
        return std::make_unique<A>(static_cast<A const&>(*this));
    }
};

// The phase in which a listener sees an action or event: capture runs outermost first, bubble
// innermost first.
enum class DispatchPhase { Bubble, Capture };

}  // namespace vorn
