#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace vorn {

// Heap blocks of the sizes elements hold and drop every frame: their interactivity, their state
// styles, their children's lists. A frame makes hundreds of each and frees them all when it is
// presented, far more than the allocator's per-thread caches keep (and the larger ones are beyond
// those caches), so each would take the allocator's slow path twice a frame; instead a freed
// block waits on a list of the thread that freed it, for the next frame's element of its size.
namespace element_blocks {

void* take(std::size_t size);
void give(void* block, std::size_t size) noexcept;

}  // namespace element_blocks

// An optional value in a block of `element_blocks`: what `Boxed` is for fields seldom set, for
// the large ones an element builder may set every frame.
template <typename T>
class ElementBox {
public:
    ElementBox() = default;
    ElementBox(T value) : value_(make(std::move(value))) {}  // NOLINT: implicit, as std::optional
    ElementBox(ElementBox const& other) : value_(other.value_ ? make(*other.value_) : nullptr) {}
    ElementBox(ElementBox&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
    ElementBox& operator=(ElementBox const& other)
    {
        if (this != &other) {
            ElementBox copy(other);
            std::swap(value_, copy.value_);
        }
        return *this;
    }
    ElementBox& operator=(ElementBox&& other) noexcept
    {
        if (this != &other) {
            drop(std::exchange(value_, std::exchange(other.value_, nullptr)));
        }
        return *this;
    }
    ~ElementBox() { drop(value_); }

    explicit operator bool() const { return value_ != nullptr; }
    bool has_value() const { return value_ != nullptr; }
    T& operator*() const { return *value_; }
    T* operator->() const { return value_; }
    // The value, made empty first when there is none.
    T& ensure()
    {
        if (!value_) {
            value_ = make(T{});
        }
        return *value_;
    }

private:
    template <typename U>
    static T* make(U&& value)
    {
        void* block = element_blocks::take(sizeof(T));
        try {
            return new (block) T(std::forward<U>(value));
        } catch (...) {
            element_blocks::give(block, sizeof(T));
            throw;
        }
    }
    static void drop(T* value) noexcept
    {
        if (value) {
            value->~T();
            element_blocks::give(value, sizeof(T));
        }
    }

    T* value_ = nullptr;
};

}  // namespace vorn
