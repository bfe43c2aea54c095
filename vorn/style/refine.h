#pragma once

#include <optional>
#include <utility>

#include "vorn/geometry/geometry.h"

namespace vorn::refine_rules {

// The rules by which one field of a refinement is applied to the matching field of a style (or
// of another refinement). A set field replaces; an unset one keeps; compounds go per component.
template <typename T>
void refine_field(T& target, std::optional<T> const& source)
{
    if (source) {
        target = *source;
    }
}

// An optional style field, or any field of a refinement: a refinement can set it but never
// clear it back to none.
template <typename T>
void refine_field(std::optional<T>& target, std::optional<T> const& source)
{
    if (source) {
        target = source;
    }
}

template <typename T, typename U>
void refine_field(Point<T>& target, Point<U> const& source)
{
    refine_field(target.x, source.x);
    refine_field(target.y, source.y);
}

template <typename T, typename U>
void refine_field(Size<T>& target, Size<U> const& source)
{
    refine_field(target.width, source.width);
    refine_field(target.height, source.height);
}

template <typename T, typename U>
void refine_field(Edges<T>& target, Edges<U> const& source)
{
    refine_field(target.top, source.top);
    refine_field(target.right, source.right);
    refine_field(target.bottom, source.bottom);
    refine_field(target.left, source.left);
}

template <typename T, typename U>
void refine_field(Corners<T>& target, Corners<U> const& source)
{
    refine_field(target.top_left, source.top_left);
    refine_field(target.top_right, source.top_right);
    refine_field(target.bottom_right, source.bottom_right);
    refine_field(target.bottom_left, source.bottom_left);
}

// The same rules, moving out of a refinement taken by value.
template <typename T>
void refine_field_moving(T& target, std::optional<T>&& source)
{
    if (source) {
        target = std::move(*source);
    }
}

template <typename T>
void refine_field_moving(std::optional<T>& target, std::optional<T>&& source)
{
    if (source) {
        target = std::move(source);
    }
}

template <typename T, typename U>
void refine_field_moving(T& target, U&& source)
{
    refine_field(target, source);
}

}  // namespace vorn::refine_rules
