#pragma once

// Included by app.h: the handles through which a task comes back into the application after it
// waited. They hold the application weakly and check, at every use, that it still exists, that no
// update is running further up, and that it is not quitting.

#include <memory>
#include <source_location>
#include <type_traits>

#include "util/error.h"
#include "util/try.h"
#include "vorn/base/runtime.h"

namespace vorn {

struct SpawnParts {
    std::weak_ptr<AppCell> app;
    BackgroundExecutor background;
    ForegroundExecutor foreground;
};

class AsyncApp {
public:
    AsyncApp(std::weak_ptr<AppCell> app, BackgroundExecutor background, ForegroundExecutor foreground)
        : app_(std::move(app)), background_(std::move(background)), foreground_(std::move(foreground))
    {
    }

    // Runs `f(App&)` as an update; fails with "app was released", "already borrowed" or
    // "app is quitting".
    template <typename F>
    auto update(F&& f) const -> util::Result<std::invoke_result_t<F&, App&>>
    {
        using R = std::invoke_result_t<F&, App&>;
        auto cell = app_.lock();
        if (!cell) {
            return util::fail("app was released");
        }
        auto borrow = cell->try_borrow_mut();
        if (!borrow) {
            return util::fail("already borrowed");
        }
        App& app = **borrow;
        if (app.quitting()) {
            return util::fail("app is quitting");
        }
        if constexpr (std::is_void_v<R>) {
            app.update(f);
            return {};
        } else {
            return app.update(f);
        }
    }

    template <typename T, typename F>
    auto update_entity(Entity<T> const& entity, F&& f) const
    {
        return update([&](App& app) -> decltype(auto) { return app.update_entity(entity, f); });
    }
    template <typename T, typename F>
    util::Result<Entity<T>> new_entity(F&& build) const
    {
        return update([&](App& app) { return app.new_entity<T>(build); });
    }
    // Runs `f(G const&, App&)` with the global of type G.
    template <typename G, typename F>
    auto read_global(F&& f) const
    {
        return update([&](App& app) -> decltype(auto) { return f(app.global<G>(), app); });
    }
    template <typename G, typename F>
    auto update_global(F&& f) const
    {
        return update([&](App& app) -> decltype(auto) { return app.update_global<G>(f); });
    }
    // Runs `f(W&, App&)` in an update of the window; also fails with "window not found".
    template <typename W = Window, typename F>
    auto update_window(AnyWindowHandle const& window, F&& f) const
        -> util::Result<std::invoke_result_t<F&, W&, App&>>
    {
        auto result = update([&](App& app) { return app.update_window_id<W>(window.window_id(), f); });
        ORLITH_TRY(result);
        return std::move(*result);
    }

    // The application's cell; stops the program when the application is gone.
    std::shared_ptr<AppCell> app() const
    {
        auto cell = app_.lock();
        if (!cell) {
            util::fatal("app was released before async operation completed");
        }
        return cell;
    }
    std::weak_ptr<AppCell> const& weak_app() const { return app_; }

    BackgroundExecutor const& background_executor() const { return background_; }
    ForegroundExecutor const& foreground_executor() const { return foreground_; }

    // Runs the task that `f(AsyncApp)` makes on the main thread.
    template <typename F>
    auto spawn(F f, std::source_location location = std::source_location::current()) const
    {
        return foreground_.spawn(runtime::detail::owning(std::move(f), *this), location);
    }

private:
    std::weak_ptr<AppCell> app_;
    BackgroundExecutor background_;
    ForegroundExecutor foreground_;
};

// An asynchronous handle bound to one window.
class AsyncWindowContext {
public:
    AsyncWindowContext(AsyncApp app, AnyWindowHandle window) : app_(std::move(app)), window_(window) {}

    template <typename W = Window, typename F>
    auto update(F&& f) const
    {
        return app_.update_window<W>(window_, std::forward<F>(f));
    }

    AsyncApp const& app() const { return app_; }
    AnyWindowHandle const& window() const { return window_; }

private:
    AsyncApp app_;
    AnyWindowHandle window_;
};

}  // namespace vorn
