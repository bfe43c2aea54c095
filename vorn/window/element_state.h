#pragma once

// The templates of a window's per-element state; included by window.h.

#include <optional>
#include <type_traits>
#include <utility>

#include "vorn/window/window.h"

namespace vorn {

namespace detail {

[[noreturn]] void element_state_type_mismatch(std::string_view type_name);
[[noreturn]] void reentrant_element_state();
[[noreturn]] void missing_element_state();

}  // namespace detail

template <typename S, typename F>
decltype(auto) Window::with_element_state(GlobalElementId const& id, F&& f)
{
    using Returned = std::invoke_result_t<F&, std::optional<S>, Window&>;
    constexpr bool bare = std::is_same_v<std::remove_cvref_t<Returned>, S>;

    ElementStateKey key{id, TypeId::of<S>()};
    ElementStates::node_type entry = take_element_state(key);
    std::optional<S> previous;
    if (entry) {
        std::optional<S>* slot = entry.mapped().template slot<S>();
        if (!slot) {
            detail::element_state_type_mismatch(TypeId::of<S>().name());
        }
        if (!*slot) {
            detail::reentrant_element_state();
        }
        previous = std::exchange(*slot, std::nullopt);
        // The entry keeps this frame's path from now on: it compares equal to the path of the
        // element's later phases by pointer, where the last frame's path compares id by id.
        entry.key().id = id;
    }
    // The map entry is reused when there was one; its value is put back after the callback.
    auto keep = [&](S state) {
        if (entry) {
            *entry.mapped().template slot<S>() = std::move(state);
            insert_element_state(std::move(entry));
        } else {
            insert_element_state(std::move(key), ElementStateBox::make<S>(std::move(state)));
        }
    };
    if constexpr (bare) {
        keep(f(std::move(previous), *this));
    } else {
        auto [result, state] = f(std::move(previous), *this);
        keep(std::move(state));
        return result;
    }
}

template <typename S, typename F>
decltype(auto) Window::with_optional_element_state(GlobalElementId const* id, F&& f)
{
    using Returned = std::invoke_result_t<F&, std::optional<std::optional<S>>, Window&>;
    constexpr bool bare = std::is_same_v<std::remove_cvref_t<Returned>, std::optional<S>>;

    if (!id) {
        if constexpr (bare) {
            (void)f(std::optional<std::optional<S>>(), *this);
            return;
        } else {
            auto [result, state] = f(std::optional<std::optional<S>>(), *this);
            return result;
        }
    }
    return with_element_state<S>(*id, [&](std::optional<S> previous, Window& window) {
        auto some = [](std::optional<S> state) {
            if (!state) {
                detail::missing_element_state();
            }
            return std::move(*state);
        };
        if constexpr (bare) {
            return some(f(std::optional<std::optional<S>>(std::move(previous)), window));
        } else {
            auto [result, state] = f(std::optional<std::optional<S>>(std::move(previous)), window);
            return std::pair(std::move(result), some(std::move(state)));
        }
    });
}

}  // namespace vorn
