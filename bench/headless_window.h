#pragma once

// A headless window of the test platform with the tests' faces, the theme, the kit, the editor and
// the workspace started, motion at rest: where the workspace's benchmarks draw their screens. A
// benchmark's own window derives from it and keeps its entities as its members, so they go before
// the application is let go.

#include <functional>
#include <memory>

#include "bench/editing_trace.h"
#include "editor/init.h"
#include "theme/theme.h"
#include "ui/init.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/window/window.h"
#include "workspace/init.h"

namespace bench {

struct HeadlessWindow {
    // `prepare` runs on the application before anything is started, for the globals a screen needs.
    explicit HeadlessWindow(vorn::Size<vorn::Pixels> size, std::function<void(vorn::App&)> const& prepare = {})
        : platform(std::make_shared<vorn::TestPlatformWindow>())
    {
        platform->size = size;
        handle = cx.update([&](vorn::App& app) {
            if (prepare) {
                prepare(app);
            }
            theme::init(theme::ThemePreference::Light, app);
            ui::init(app);
            editor::init(app);
            workspace::init(app);
            app.reduced_motion = true;
            return vorn::add_test_window(app, platform);
        });
    }
    ~HeadlessWindow()
    {
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
    }
    HeadlessWindow(HeadlessWindow const&) = delete;
    HeadlessWindow& operator=(HeadlessWindow const&) = delete;

    template <typename F>
    auto with_window(F&& f)
    {
        return cx.update_window(*handle, std::forward<F>(f));
    }
    void draw()
    {
        with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    }

    vorn::TestAppContext cx{linux_text()};
    std::shared_ptr<vorn::TestPlatformWindow> platform;
    std::optional<vorn::AnyWindowHandle> handle;
};

}  // namespace bench
