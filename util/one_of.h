#pragma once

#include <type_traits>
#include <variant>

namespace util {

// A value that is one of several kinds: made from any of them, asked which it is, read as one and
// compared whole. A type names its kinds in a base of its own, so that they read as its members
// (`Place::Page`), and derives from this over them.
template <typename... Kinds>
struct OneOf {
    std::variant<Kinds...> value;

    OneOf() = default;
    template <typename Kind>
        requires std::is_constructible_v<std::variant<Kinds...>, Kind>
    OneOf(Kind kind) : value(std::move(kind))
    {
    }

    template <typename Kind>
    bool is() const
    {
        return std::holds_alternative<Kind>(value);
    }
    template <typename Kind>
    Kind const* as() const
    {
        return std::get_if<Kind>(&value);
    }

    bool operator==(OneOf const&) const = default;
};

}  // namespace util
