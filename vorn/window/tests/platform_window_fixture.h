#pragma once

#include <memory>
#include <optional>

#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/tests/test_elements.h"
#include "vorn/element/view.h"
#include "vorn/window/window.h"

namespace vorn::testing {

// A view that counts its renders.
struct CountingView {
    int* renders;
    TestBox render(Window&, Context<CountingView>&)
    {
        ++*renders;
        return std::move(test_box()).w(px(10)).h(px(10));
    }
};

// A window over the test platform's window, with a counting root view. Frames are drawn when the
// test asks the platform window for one.
struct PlatformWindowFixture {
    TestAppContext cx;
    std::shared_ptr<TestPlatformWindow> platform = std::make_shared<TestPlatformWindow>();
    int renders = 0;
    AnyWindowHandle handle;

    // The window's accessibility readers end when its platform window goes with the application;
    // they finish on the dispatcher.
    ~PlatformWindowFixture()
    {
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
    }

    // Runs `f(Window&, App&)` in an update of the window and answers what it returns.
    template <typename F>
    auto window(F&& f)
    {
        return cx.update([&](App& app) {
            auto result = app.update_window_id<Window>(handle.window_id(), std::forward<F>(f));
            EXPECT_TRUE(result.has_value());
            if constexpr (!std::is_void_v<typename decltype(result)::value_type>) {
                return std::move(*result);
            }
        });
    }

    explicit PlatformWindowFixture(std::optional<Duration> idle_frame_interval = std::nullopt)
        : handle(cx.update([&](App& app) {
              return app.add_window(TypeId::of<Window>(), [&](AnyWindowHandle h, App& app) {
                  return std::make_unique<Window>(h, app, std::shared_ptr<PlatformWindow>(platform), idle_frame_interval);
              });
          }))
    {
        Entity<CountingView> root = cx.new_entity<CountingView>([&](Context<CountingView>&) { return CountingView{&renders}; });
        window([&](Window& w, App&) { w.set_root(AnyView(root)); });
    }

};

}  // namespace vorn::testing
