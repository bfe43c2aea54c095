#pragma once

#include <new>
#include <utility>

#include <fmt/format.h>

#include "runtime/type_id.h"
#include "util/fatal.h"

namespace runtime {

// One owned value of any type on the heap, with its type identity. Entity states, globals and
// emitted events are kept this way so the stores that hold them stay untyped.
class AnyBox {
public:
    AnyBox() noexcept = default;

    template <typename T, typename... Args>
    static AnyBox make(Args&&... args)
    {
        return AnyBox(new T(std::forward<Args>(args)...), &destroy<T>, TypeId::of<T>());
    }

    // Builds the value from whatever `build` returns, in place (no move of the value).
    template <typename T, typename F>
    static AnyBox make_with(F&& build)
    {
        return AnyBox(new T(std::forward<F>(build)()), &destroy<T>, TypeId::of<T>());
    }

    AnyBox(AnyBox&& other) noexcept
        : ptr_(std::exchange(other.ptr_, nullptr)), destroy_(other.destroy_), type_(other.type_)
    {
    }
    AnyBox& operator=(AnyBox&& other) noexcept
    {
        if (this != &other) {
            reset();
            ptr_ = std::exchange(other.ptr_, nullptr);
            destroy_ = other.destroy_;
            type_ = other.type_;
        }
        return *this;
    }
    AnyBox(AnyBox const&) = delete;
    AnyBox& operator=(AnyBox const&) = delete;
    ~AnyBox() { reset(); }

    void reset() noexcept
    {
        if (ptr_) {
            destroy_(std::exchange(ptr_, nullptr));
        }
    }

    explicit operator bool() const noexcept { return ptr_ != nullptr; }
    TypeId type() const noexcept { return type_; }
    void* get() const noexcept { return ptr_; }

    // The value as a `T`; a value of another type is a broken caller contract.
    template <typename T>
    T& as() const
    {
        if (type_ != TypeId::of<T>()) {
            util::fatal(fmt::format("value of type {} used as {}", type_.name(), type_name<T>()));
        }
        return *static_cast<T*>(ptr_);
    }

private:
    AnyBox(void* ptr, void (*destroy)(void*), TypeId type) : ptr_(ptr), destroy_(destroy), type_(type) {}

    template <typename T>
    static void destroy(void* ptr)
    {
        delete static_cast<T*>(ptr);
    }

    void* ptr_ = nullptr;
    void (*destroy_)(void*) = nullptr;
    TypeId type_ = TypeId::of<void>();
};

}  // namespace runtime
