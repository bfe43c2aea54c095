#pragma once

#include <bit>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <ranges>
#include <span>
#include <utility>

#include "util/fatal.h"
#include "vorn/element/element_blocks.h"
#include "vorn/element/into_element.h"

namespace vorn {

// A container's children: room for two inside the container, then a heap buffer that grows to
// powers of two and never moves back.
class ElementChildren {
public:
    static constexpr std::size_t inline_capacity = 2;

    ElementChildren() = default;
    ElementChildren(ElementChildren&& other) noexcept { take(std::move(other)); }
    ElementChildren& operator=(ElementChildren&& other) noexcept
    {
        if (this != &other) {
            destroy();
            take(std::move(other));
        }
        return *this;
    }
    ElementChildren(ElementChildren const&) = delete;
    ElementChildren& operator=(ElementChildren const&) = delete;
    ~ElementChildren() { destroy(); }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    bool is_inline() const { return heap_ == nullptr; }
    std::span<AnyElement> elements() { return {data(), size_}; }
    AnyElement& operator[](std::size_t i) { return data()[i]; }
    AnyElement* begin() { return data(); }
    AnyElement* end() { return data() + size_; }

    // Makes room for `additional` more at once.
    void reserve_additional(std::size_t additional)
    {
        if (capacity_ - size_ < additional) {
            grow_to(std::bit_ceil(size_ + additional));
        }
    }
    void push_back(AnyElement element)
    {
        if (size_ == capacity_) {
            grow_to(std::bit_ceil(size_ + 1));
        }
        ::new (data() + size_) AnyElement(std::move(element));
        ++size_;
    }

private:
    AnyElement* data() { return heap_ ? heap_ : reinterpret_cast<AnyElement*>(inline_); }
    void grow_to(std::size_t capacity)
    {
        if (capacity == 0 || capacity > std::size_t(-1) / sizeof(AnyElement)) {
            util::fatal("capacity overflow");
        }
        auto* buffer = static_cast<AnyElement*>(element_blocks::take(capacity * sizeof(AnyElement)));
        AnyElement* old = data();
        for (std::size_t i = 0; i < size_; ++i) {
            ::new (buffer + i) AnyElement(std::move(old[i]));
            old[i].~AnyElement();
        }
        if (heap_) {
            element_blocks::give(heap_, capacity_ * sizeof(AnyElement));
        }
        heap_ = buffer;
        capacity_ = capacity;
    }
    void destroy()
    {
        for (AnyElement& e : elements()) {
            e.~AnyElement();
        }
        if (heap_) {
            element_blocks::give(heap_, capacity_ * sizeof(AnyElement));
        }
        heap_ = nullptr;
        size_ = 0;
        capacity_ = inline_capacity;
    }
    void take(ElementChildren&& other)
    {
        if (other.heap_) {
            heap_ = std::exchange(other.heap_, nullptr);
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, inline_capacity);
            return;
        }
        for (AnyElement& e : other.elements()) {
            ::new (data() + size_++) AnyElement(std::move(e));
            e.~AnyElement();
        }
        other.size_ = 0;
    }

    alignas(AnyElement) std::byte inline_[inline_capacity * sizeof(AnyElement)];
    AnyElement* heap_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = inline_capacity;
};

namespace detail {

template <typename T>
struct is_optional : std::false_type {};
template <typename T>
struct is_optional<std::optional<T>> : std::true_type {};

}  // namespace detail

// The builders of every element that holds children; the container gives access to its list as
// `ElementChildren& children_list()`. `child` and `children` convert each value when they reach
// it, so arena entries are made in child order.
template <typename Self>
class ParentElement {
public:
    // One child of any kind that converts into an element.
    template <typename T>
        requires IntoElement<T>
    Self child(T value) &&
    {
        AnyElement element = into_any_element(std::move(value));
        self().children_list().push_back(std::move(element));
        return std::move(self());
    }

    // A sequence of children: a range (reserved for at once when its length is known), an optional
    // value (nothing when empty), or an optional range, flattened (nothing when absent).
    template <typename R>
    Self children(R&& values) &&
    {
        extend(std::forward<R>(values));
        return std::move(self());
    }

    template <typename R>
    void extend(R&& values)
    {
        using Plain = std::remove_cvref_t<R>;
        ElementChildren& list = self().children_list();
        if constexpr (detail::is_optional<Plain>::value) {
            if (!values) {
                return;
            }
            if constexpr (IntoElement<typename Plain::value_type>) {
                list.reserve_additional(1);
                list.push_back(into_any_element(std::move(*values)));
            } else {
                extend_range(list, std::move(*values), false);
            }
        } else {
            extend_range(list, std::forward<R>(values), true);
        }
    }

private:
    Self& self() { return static_cast<Self&>(*this); }

    template <typename R>
    static void extend_range(ElementChildren& list, R&& values, bool reserve)
    {
        if constexpr (std::ranges::sized_range<R>) {
            if (reserve) {
                list.reserve_additional(static_cast<std::size_t>(std::ranges::size(values)));
            }
        }
        for (auto&& value : values) {
            list.push_back(into_any_element(std::move(value)));
        }
    }
};

}  // namespace vorn
