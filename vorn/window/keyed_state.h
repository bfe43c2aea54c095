#pragma once

// The template of a window's keyed component state; include it where `use_keyed_state` is called.

#include <utility>

#include "vorn/app/app.h"
#include "vorn/window/window.h"

namespace vorn {

namespace detail {

[[noreturn]] void keyed_state_outside_view();

}  // namespace detail

template <typename T, typename F>
Entity<T> Window::use_keyed_state(ElementId key, App& app, F&& init)
{
    if (!current_view()) {
        detail::keyed_state_outside_view();
    }
    element_id_stack.push(std::move(key));
    GlobalElementId const id = GlobalElementId::with_hash(element_id_stack.ids(), element_id_stack.top_hash());
    // The entity handle is the element state: dropping the state with an unused frame releases it.
    Entity<T> entity = with_element_state<Entity<T>>(id, [&](std::optional<Entity<T>> kept, Window& window) {
        if (kept) {
            Entity<T> same = *kept;
            return std::pair(std::move(same), std::move(*kept));
        }
        Entity<T> made = app.new_entity<T>([&](Context<T>& cx) { return init(window, cx); });
        window.observe_keyed_state(made.as_any(), app);
        return std::pair(made, made);
    });
    element_id_stack.pop();
    return entity;
}

}  // namespace vorn
