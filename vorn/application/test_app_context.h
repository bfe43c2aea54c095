#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include "vorn/app/app.h"
#include "vorn/application/test_platform.h"

namespace vorn {

class Window;

// An application over the test platform, for tests: updates borrow the application as a platform
// callback would, and the test runs the deterministic dispatcher by hand.
class TestAppContext {
public:
    explicit TestAppContext(std::uint64_t seed = runtime::TestDispatcher::seed_from_environment());
    // An application whose platform has this text system.
    explicit TestAppContext(std::shared_ptr<PlatformTextSystem> text_system,
                            std::uint64_t seed = runtime::TestDispatcher::seed_from_environment());

    template <typename F>
    decltype(auto) update(F&& f)
    {
        auto app = cell_->borrow_mut();
        return app->update(std::forward<F>(f));
    }
    template <typename T, typename F>
    Entity<T> new_entity(F&& build)
    {
        return update([&](App& app) { return app.new_entity<T>(std::forward<F>(build)); });
    }
    template <typename T, typename F>
    decltype(auto) update_entity(Entity<T> const& entity, F&& f)
    {
        return update([&](App& app) -> decltype(auto) { return app.update_entity(entity, std::forward<F>(f)); });
    }
    // Runs `f(Window&, App&)` in an update of the open window `handle`, as its platform callbacks
    // would; a window that is not open fails the test.
    template <typename F>
    decltype(auto) update_window(AnyWindowHandle handle, F&& f)
    {
        return update([&](App& app) { return app.update_window_id<Window>(handle.window_id(), std::forward<F>(f)).value(); });
    }
    // Runs `f(T const&, App&)` with the entity's state.
    template <typename T, typename F>
    decltype(auto) read_entity(Entity<T> const& entity, F&& f)
    {
        auto app = cell_->borrow_mut();
        return f(app->read_entity(entity), *app);
    }

    void run_until_parked() { dispatcher_->run_until_parked(); }
    // Runs the main thread's queue until `done()` holds or about `turns` milliseconds have passed,
    // and answers whether it holds: replies that come from other threads (I/O workers, a server on
    // loopback) need real time between turns, which the fake clock cannot give.
    template <typename P>
    bool run_until(P&& done, int turns = 20000)
    {
        for (int turn = 0; turn < turns && !done(); ++turn) {
            run_until_parked();
            if (!done()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return done();
    }
    void advance_clock(Duration duration) { dispatcher_->advance_clock(duration); }

    runtime::TestDispatcher& dispatcher() { return *dispatcher_; }
    TestPlatform& platform() { return *platform_; }
    std::shared_ptr<AppCell> const& cell() const { return cell_; }
    AsyncApp to_async();
    // Releases the application (its cell's only strong reference).
    void release_app() { cell_.reset(); }

private:
    void build_app();

    std::shared_ptr<runtime::TestDispatcher> dispatcher_;
    std::shared_ptr<TestPlatform> platform_;
    std::shared_ptr<AppCell> cell_;
};

}  // namespace vorn
