#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <fmt/format.h>

#include "vorn/base/runtime.h"

namespace vorn {

// The key of a window: a slot of the application's window table and the slot's generation, so the
// id of a closed window never matches a later one.
struct WindowId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    std::uint64_t as_u64() const noexcept { return (std::uint64_t(generation) << 32) | index; }
    friend bool operator==(WindowId, WindowId) = default;
};

}  // namespace vorn

template <>
struct std::hash<vorn::WindowId> {
    std::size_t operator()(vorn::WindowId id) const noexcept { return std::hash<std::uint64_t>{}(id.as_u64()); }
};

template <>
struct fmt::formatter<vorn::WindowId> : fmt::formatter<std::uint64_t> {
    auto format(vorn::WindowId id, fmt::format_context& ctx) const
    {
        return fmt::formatter<std::uint64_t>::format(id.as_u64(), ctx);
    }
};

namespace vorn {

template <typename V>
class WindowHandle;

// The handle of an open window, with the type of its root view.
class AnyWindowHandle {
public:
    AnyWindowHandle(WindowId id, TypeId root_type) noexcept : id_(id), root_type_(root_type) {}

    WindowId window_id() const noexcept { return id_; }
    TypeId root_type() const noexcept { return root_type_; }

    // The typed handle, when the root view is a `V`.
    template <typename V>
    std::optional<WindowHandle<V>> downcast() const;

    friend bool operator==(AnyWindowHandle const& a, AnyWindowHandle const& b) noexcept
    {
        return a.id_ == b.id_ && a.root_type_ == b.root_type_;
    }

private:
    WindowId id_;
    TypeId root_type_;
};

template <typename V>
class WindowHandle {
public:
    explicit WindowHandle(WindowId id) noexcept : any_(id, TypeId::of<V>()) {}

    WindowId window_id() const noexcept { return any_.window_id(); }
    AnyWindowHandle const& as_any() const noexcept { return any_; }
    operator AnyWindowHandle const&() const noexcept { return any_; }

    friend bool operator==(WindowHandle const& a, WindowHandle const& b) noexcept { return a.any_ == b.any_; }

private:
    AnyWindowHandle any_;
};

template <typename V>
std::optional<WindowHandle<V>> AnyWindowHandle::downcast() const
{
    if (root_type_ != TypeId::of<V>()) {
        return std::nullopt;
    }
    return WindowHandle<V>(id_);
}

}  // namespace vorn
