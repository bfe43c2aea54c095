#pragma once

// A window of the test platform (1000 x 760 unless given) with the tests' fonts and the gallery's
// theme and keys, showing what a benchmark builds; each `draw` is a whole frame laid out,
// prepainted and painted into the scene, as after any change.

#include <functional>
#include <memory>

#include "bench/paths.h"
#include "examples/ui_gallery/gallery.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/window/window.h"
#include "vorn_linux/text/fontconfig_fonts.h"
#include "vorn_linux/text/linux_text_system.h"

namespace bench {

struct Sheet {
    std::function<vorn::AnyElement(vorn::Window&, vorn::App&)> build;
    vorn::AnyElement render(vorn::Window& window, vorn::Context<Sheet>& cx) { return build(window, cx); }
};

struct Screen {
    explicit Screen(std::function<vorn::AnyElement(vorn::Window&, vorn::App&)> build,
                    vorn::Size<vorn::Pixels> size = {vorn::px(1000), vorn::px(760)})
        : size(size),
          cx(std::make_shared<vorn_linux::LinuxTextSystem>(*vorn_linux::FontconfigFonts::from_file(bench::test_fonts_conf()))),
          platform(std::make_shared<vorn::TestPlatformWindow>()),
          handle(open_window()),
          sheet(cx.new_entity<Sheet>([&](vorn::Context<Sheet>&) { return Sheet{std::move(build)}; }))
    {
        cx.update([&](vorn::App& app) {
            (void)app.update_window_id<vorn::Window>(handle.window_id(),
                                                     [&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(sheet)); });
        });
        draw();
    }
    ~Screen()
    {
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
    }
    vorn::AnyWindowHandle open_window()
    {
        platform->size = size;
        return cx.update([&](vorn::App& app) {
            gallery::prepare(app);
            return vorn::add_test_window(app, platform);
        });
    }
    template <typename F>
    void with_window(F&& f)
    {
        cx.update_window(handle, f);
    }
    // The view drawn afresh, as after any change.
    void draw()
    {
        cx.update_entity(sheet, [](Sheet&, vorn::Context<Sheet>& c) { c.notify(); });
        with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    }

    vorn::Size<vorn::Pixels> size;
    vorn::TestAppContext cx;
    std::shared_ptr<vorn::TestPlatformWindow> platform;
    vorn::AnyWindowHandle handle;
    vorn::Entity<Sheet> sheet;
};

}  // namespace bench
