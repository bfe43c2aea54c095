#pragma once

// What the application's update templates share: a callback's result carried across a type-erased
// call, the program stop for an exception that escapes an update, and a callable's argument types.

#include <cstddef>
#include <exception>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

namespace vorn {

namespace detail {

// Holds what a callback returned across a type-erased call.
template <typename R>
struct Returned {
    std::optional<R> value;
    template <typename G>
    void fill(G&& g)
    {
        value.emplace(std::forward<G>(g)());
    }
    R take() { return std::move(*value); }
};
template <typename R>
struct Returned<R&> {
    R* value = nullptr;
    template <typename G>
    void fill(G&& g)
    {
        value = &std::forward<G>(g)();
    }
    R& take() { return *value; }
};
template <>
struct Returned<void> {
    template <typename G>
    void fill(G&& g)
    {
        std::forward<G>(g)();
    }
    void take() {}
};

// An exception that escapes an update would leave an entity leased out or a window taken out of
// the application; it is a program stop instead.
[[noreturn]] void exception_left_update(std::string_view what, std::string_view type_name);

// `what` and `type_name` name the update in the stop message ("an update of ui::Editor").
template <typename F>
decltype(auto) without_exceptions(std::string_view what, std::string_view type_name, F&& f)
{
    try {
        return std::forward<F>(f)();
    } catch (...) {
        exception_left_update(what, type_name);
    }
}

// The argument types of a callable with one call operator, for deducing an event type.
template <typename F>
struct callable_args : callable_args<decltype(&F::operator())> {};
template <typename C, typename R, typename... A>
struct callable_args<R (C::*)(A...) const> {
    template <std::size_t N>
    using arg = std::tuple_element_t<N, std::tuple<A...>>;
};
template <typename C, typename R, typename... A>
struct callable_args<R (C::*)(A...)> : callable_args<R (C::*)(A...) const> {};

}  // namespace detail

}  // namespace vorn
