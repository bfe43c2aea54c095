/*
 * Supplies the plain value types that layout and painting geometry is written in, generic over the
 * unit of their numbers. A box is stored as an origin and a size; its far edges and centre are
 * worked out on demand, and union, intersection and hit testing are built from those edges.
 * Comparisons go through the unit's own operators, so for pixels the minima, maxima and equality
 * follow the total order of floats. The `map` functions carry a shape from one unit to another by
 * applying a function to each component. Nothing here rejects a negative size; emptiness tests
 * treat it as empty instead.
 */
#pragma once

#include <algorithm>
#include <concepts>
#include <optional>

#include <fmt/format.h>

#include "vorn/geometry/units.h"

namespace vorn {

enum class Axis : std::uint8_t { Horizontal, Vertical };

template <typename T>
struct Point {
    T x{};
    T y{};

    constexpr T along(Axis axis) const noexcept { return axis == Axis::Horizontal ? x : y; }
    // The result's unit is whatever `f` returns, so this can convert units. `f` is called once per
    // component as an lvalue, never forwarded, because it is needed again for the second one.
    template <typename F>
    constexpr auto map(F&& f) const -> Point<decltype(f(x))>
    {
        return {f(x), f(y)};
    }
    // The constraint removes only this method when the unit cannot be multiplied by a float; the
    // rest of the type still works for such units.
    constexpr Point scale_by(float factor) const noexcept
        requires requires(T v) { v* factor; }
    {
        return {x * factor, y * factor};
    }

    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Point operator-(Point a) { return {-a.x, -a.y}; }
    constexpr Point& operator+=(Point o) { x += o.x; y += o.y; return *this; }
    constexpr Point& operator-=(Point o) { x -= o.x; y -= o.y; return *this; }
    friend constexpr bool operator==(Point const&, Point const&) = default;

    // Works on each coordinate separately, so the result may be neither input: the maximum of (1,
    // 5) and (3, 2) is (3, 5). The box operations below rely on this to pick corners.
    constexpr Point max(Point o) const { return {std::max(x, o.x), std::max(y, o.y)}; }
    constexpr Point min(Point o) const { return {std::min(x, o.x), std::min(y, o.y)}; }
};

template <typename T>
constexpr Point<T> point(T x, T y) noexcept
{
    return {x, y};
}

template <typename T>
struct Size {
    T width{};
    T height{};

    constexpr T along(Axis axis) const noexcept { return axis == Axis::Horizontal ? width : height; }
    template <typename F>
    constexpr auto map(F&& f) const -> Size<decltype(f(width))>
    {
        return {f(width), f(height)};
    }
    friend constexpr Size operator+(Size a, Size b) { return {a.width + b.width, a.height + b.height}; }
    friend constexpr Size operator-(Size a, Size b) { return {a.width - b.width, a.height - b.height}; }
    friend constexpr Size operator*(Size a, float f) { return {a.width * f, a.height * f}; }
    friend constexpr Size operator/(Size a, float f) { return {a.width / f, a.height / f}; }
    friend constexpr bool operator==(Size const&, Size const&) = default;

    constexpr Size max(Size o) const { return {std::max(width, o.width), std::max(height, o.height)}; }
    constexpr Size min(Size o) const { return {std::min(width, o.width), std::min(height, o.height)}; }
    constexpr bool is_empty() const
    {
        // Needs only `<` from the unit. One side at or below zero is enough, so 10 by 0 and 10 by
        // -2 are both empty. Written as a negation, it also counts a NaN side as empty when the
        // unit is a plain float.
        return !(T{} < width) || !(T{} < height);
    }
};

template <typename T>
constexpr Size<T> size(T width, T height) noexcept
{
    return {width, height};
}

// The box covers origin.x up to but not including origin.x + width, and the same vertically.
template <typename T>
struct Bounds {
    Point<T> origin{};
    Size<T> size{};

    // The corners are taken as given: if the second lies left of or above the first, the size
    // comes out negative.
    static constexpr Bounds from_corners(Point<T> upper_left, Point<T> lower_right)
    {
        return {upper_left, {lower_right.x - upper_left.x, lower_right.y - upper_left.y}};
    }
    static constexpr Bounds centered_at(Point<T> center, Size<T> size)
    {
        return {{center.x - size.width / 2.0f, center.y - size.height / 2.0f}, size};
    }

    constexpr T left() const { return origin.x; }
    constexpr T top() const { return origin.y; }
    constexpr T right() const { return origin.x + size.width; }
    constexpr T bottom() const { return origin.y + size.height; }
    constexpr Point<T> upper_right() const { return {right(), top()}; }
    constexpr Point<T> lower_left() const { return {left(), bottom()}; }
    constexpr Point<T> lower_right() const { return {right(), bottom()}; }
    constexpr Point<T> center() const { return {origin.x + size.width / 2.0f, origin.y + size.height / 2.0f}; }

    // Because the far edges are excluded, two boxes that share an edge never both claim a point on
    // it. A box from 10 to 40 holds 10 but not 40, and a box of zero size holds nothing, not even
    // its origin.
    constexpr bool contains(Point<T> p) const
    {
        return origin.x <= p.x && p.x < right() && origin.y <= p.y && p.y < bottom();
    }
    constexpr bool is_empty() const { return size.is_empty(); }

    // The smallest box holding both.
    constexpr Bounds union_with(Bounds const& o) const
    {
        // An empty box still counts by its position: joining a box from 0 to 10 with an empty one
        // at 20 gives 0 to 20.
        return from_corners(origin.min(o.origin), lower_right().max(o.lower_right()));
    }
    // The common part; a zero size when they do not overlap.
    constexpr Bounds intersect(Bounds const& o) const
    {
        auto upper_left = origin.max(o.origin);
        auto lower = lower_right().min(o.lower_right());
        // Without a gap the differences are the shared extent. For boxes 0 to 10 and 20 to 21 the
        // later start is 20 and the earlier end 10; the -10 is raised to zero, and the result
        // keeps its origin at 20.
        Bounds result{upper_left, {std::max(lower.x - upper_left.x, T{}), std::max(lower.y - upper_left.y, T{})}};
        return result;
    }
    // Boxes that merely touch do not intersect, since their common part has zero width or height.
    // An empty box intersects nothing.
    constexpr bool intersects(Bounds const& o) const { return !intersect(o).is_empty(); }

    constexpr Bounds offset(Point<T> by) const { return {origin + by, size}; }
    // The size grows by twice the amount because both opposite sides move. A negative amount
    // shrinks the box without a floor: a width of 10 dilated by -6 becomes -2, which counts as
    // empty.
    constexpr Bounds dilate(T amount) const
    {
        return {{origin.x - amount, origin.y - amount}, {size.width + amount * 2.0f, size.height + amount * 2.0f}};
    }
    // Scales about the coordinate origin, not the box's own corner, so the position moves too: an
    // origin of (10, 20) scaled by 2 becomes (20, 40).
    constexpr Bounds scale_by(float factor) const { return {{origin.x * factor, origin.y * factor}, size * factor}; }
    // The same `f` is applied to positions and to extents. A change of scale or unit suits both; a
    // function that adds an offset would also enlarge the box.
    template <typename F>
    constexpr auto map(F&& f) const -> Bounds<decltype(f(origin.x))>
    {
        return {origin.map(f), size.map(f)};
    }

    friend constexpr bool operator==(Bounds const&, Bounds const&) = default;
};

template <typename T>
constexpr Bounds<T> bounds(Point<T> origin, Size<T> size) noexcept
{
    return {origin, size};
}

// The fields run clockwise from the top, and brace initialisation, including that in `map`,
// depends on this order.
template <typename T>
struct Edges {
    T top{};
    T right{};
    T bottom{};
    T left{};

    static constexpr Edges all(T value) { return {value, value, value, value}; }
    template <typename F>
    constexpr auto map(F&& f) const -> Edges<decltype(f(top))>
    {
        return {f(top), f(right), f(bottom), f(left)};
    }
    friend constexpr bool operator==(Edges const&, Edges const&) = default;
};

// Clockwise from the top left; positional initialisers rely on it, as with the edges.
template <typename T>
struct Corners {
    T top_left{};
    T top_right{};
    T bottom_right{};
    T bottom_left{};

    static constexpr Corners all(T value) { return {value, value, value, value}; }
    template <typename F>
    constexpr auto map(F&& f) const -> Corners<decltype(f(top_left))>
    {
        return {f(top_left), f(top_right), f(bottom_right), f(bottom_left)};
    }
    friend constexpr bool operator==(Corners const&, Corners const&) = default;
};

// Each radius clamped to half the shorter side of the box, so rounded corners never overlap.
inline Corners<Pixels> clamp_radii_for_quad_size(Corners<Pixels> radii, Size<Pixels> size)
{
    // For a 30 by 10 box the limit is 5: a radius of 8 becomes 5 and one of 3 stays. Radii are
    // only ever lowered.
    Pixels limit = std::min(size.width, size.height) / 2.0f;
    return radii.map([&](Pixels r) { return std::min(r, limit); });
}

// The visible rectangle a primitive is clipped to.
template <typename T>
struct ContentMask {
    Bounds<T> bounds{};
    friend constexpr bool operator==(ContentMask const&, ContentMask const&) = default;
};

}  // namespace vorn

// Each coordinate is printed by its own unit's formatter, so the text carries the unit, as in
// `Point { x: 3px, y: 4px }`. The doubled braces produce single literal ones.
template <typename T>
struct fmt::formatter<vorn::Point<T>> : fmt::formatter<T> {
    auto format(vorn::Point<T> const& p, format_context& ctx) const
    {
        return fmt::format_to(ctx.out(), "Point {{ x: {}, y: {} }}", p.x, p.y);
    }
};

template <typename T>
struct fmt::formatter<vorn::Size<T>> : fmt::formatter<T> {
    auto format(vorn::Size<T> const& s, format_context& ctx) const
    {
        return fmt::format_to(ctx.out(), "Size {{ {} × {} }}", s.width, s.height);
    }
};

template <typename T>
struct fmt::formatter<vorn::Bounds<T>> : fmt::formatter<T> {
    auto format(vorn::Bounds<T> const& b, format_context& ctx) const
    {
        return fmt::format_to(ctx.out(), "Bounds {{ origin: {}, size: {} }}", b.origin, b.size);
    }
};

namespace vorn {

// A box of `size` centred on a display's bounds, no larger than the display on either axis; at
// the origin when there is no display at all.
inline Bounds<Pixels> centered_on(std::optional<Bounds<Pixels>> display, Size<Pixels> size)
{
    if (!display) {
        return {{}, size};
    }
    // Shrinking comes before centring, so an oversized request cannot start outside the display.
    // With a display at x 100 and 1000 wide, a width of 2000 is cut to 1000, and x is 100 + 500 -
    // 500 = 100.
    Size<Pixels> fitted = size.min(display->size);
    return {{display->origin.x + display->size.width / 2.0f - fitted.width / 2.0f,
             display->origin.y + display->size.height / 2.0f - fitted.height / 2.0f},
            fitted};
}

}  // namespace vorn
