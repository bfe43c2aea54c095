#pragma once

// A test window whose frames are drawn through the real renderer: the application over the test
// fonts, a window of the size asked for holding the renderer's sprite atlas, and its frame on
// screen rendered to pixels for a golden comparison. The sheet tears the application down in the
// order the window needs: the platform window first, then the application and its last tasks.

#include <functional>
#include <memory>
#include <utility>

#include "vorn/app/app.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/window/window.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"
#include "vorn_linux/text/tests/text_fixture.h"

namespace vorn_linux::testing {

class Sheet {
public:
    // `setup` runs before the window opens: asset sources, globals, the application's flags.
    Sheet(GlRenderer& renderer, vorn::Size<vorn::Pixels> size, char const* fonts_conf,
          std::function<void(vorn::App&)> const& setup, float scale_factor = 1.0f)
        : cx(make_test_platform(fonts_conf)),
          platform(std::make_shared<vorn::TestPlatformWindow>()),
          handle(open(cx, platform, size, scale_factor, setup)),
          renderer_(&renderer)
    {
    }
    Sheet(Sheet const&) = delete;
    Sheet& operator=(Sheet const&) = delete;
    ~Sheet()
    {
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
    }

    // Runs `f(Window&, App&)` on the sheet's window.
    template <typename F>
    void with_window(F&& f)
    {
        cx.update_window(handle, std::forward<F>(f));
    }
    // The view the window shows, drawing its sprites into the renderer's atlas.
    void show(vorn::AnyView root)
    {
        with_window([&](vorn::Window& window, vorn::App&) {
            window.set_sprite_atlas(renderer_->sprite_atlas());
            window.set_root(std::move(root));
        });
    }
    // A frame of the window, drawn now.
    void present()
    {
        with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    }
    // The frame on screen, in device pixels.
    Rendered render(GlTest& test)
    {
        Rendered image;
        float const scale = platform->scale;
        with_window([&](vorn::Window& window, vorn::App&) {
            vorn::Scene scene = window.rendered_scene();
            image = test.render(scene, int(platform->size.width.value * scale), int(platform->size.height.value * scale));
        });
        return image;
    }

    vorn::TestAppContext cx;
    std::shared_ptr<vorn::TestPlatformWindow> platform;
    vorn::AnyWindowHandle handle;

private:
    static vorn::AnyWindowHandle open(vorn::TestAppContext& cx, std::shared_ptr<vorn::TestPlatformWindow> const& platform,
                                      vorn::Size<vorn::Pixels> size, float scale_factor,
                                      std::function<void(vorn::App&)> const& setup)
    {
        platform->size = size;
        platform->scale = scale_factor;
        return cx.update([&](vorn::App& app) {
            if (setup) {
                setup(app);
            }
            return vorn::add_test_window(app, platform);
        });
    }

    GlRenderer* renderer_;
};

}  // namespace vorn_linux::testing
