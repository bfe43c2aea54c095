#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace vorn {

template <typename Signature>
class Callback;

// An owned, move-only callable. Unlike std::move_only_function in this standard library, its
// parameters may be references to types that are still incomplete where it is named (the
// application's own callbacks take `App&` inside `App`).
template <typename R, typename... Args>
class Callback<R(Args...)> {
public:
    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {}

    template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, Callback> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    Callback(F&& f) : impl_(std::make_unique<Impl<std::decay_t<F>>>(std::forward<F>(f)))  // NOLINT: implicit
    {
    }

    R operator()(Args... args) const { return impl_->call(std::forward<Args>(args)...); }
    explicit operator bool() const noexcept { return impl_ != nullptr; }

private:
    struct Base {
        virtual ~Base() = default;
        virtual R call(Args... args) = 0;
    };
    template <typename F>
    struct Impl final : Base {
        explicit Impl(F&& f) : f(std::move(f)) {}
        explicit Impl(F const& f) : f(f) {}
        R call(Args... args) override { return std::invoke(f, std::forward<Args>(args)...); }
        F f;
    };

    std::unique_ptr<Base> impl_;
};

}  // namespace vorn
