#pragma once

#include <string>
#include <type_traits>

#include "util/shared_string.h"
#include "vorn/element/element.h"

namespace vorn {

// How a value of type T becomes an element. Element types move into the arena themselves; an
// `AnyElement` is already one; an owned string becomes a `SharedString` (whose element, text,
// belongs to the text elements); views and components become view elements. Other kinds of value
// join by specializing this template.
template <typename T, typename = void>
struct ElementConversion;

template <Element E>
struct ElementConversion<E> {
    static AnyElement into_any(E element)
    {
        if constexpr (requires { std::move(element).into_any(); }) {
            return std::move(element).into_any();
        } else {
            return AnyElement::make(std::move(element));
        }
    }
};

template <>
struct ElementConversion<AnyElement> {
    static AnyElement into_any(AnyElement element) { return element; }
};

template <typename T>
concept IntoElement = requires(T value) { ElementConversion<std::remove_cvref_t<T>>::into_any(std::move(value)); };

template <typename T>
    requires IntoElement<T>
AnyElement into_any_element(T value)
{
    return ElementConversion<std::remove_cvref_t<T>>::into_any(std::move(value));
}

// An owned string: its text is copied once into a shared string, and the buffer released.
template <>
struct ElementConversion<std::string> {
    template <typename S = util::SharedString>
        requires IntoElement<S>
    static AnyElement into_any(std::string text)
    {
        S shared{std::string_view(text)};
        text = std::string();
        return into_any_element(std::move(shared));
    }
};

}  // namespace vorn
