#pragma once

// An editor shown in a window of the test platform: the real text system over the tests' fonts,
// the theme and the editor's globals in place, and the dispatcher's clock moved by hand. Frames are
// drawn when the test asks, as a display would; input goes through the window's own dispatch.

#include <chrono>
#include <memory>
#include <optional>

#include "editor/editor.h"
#include "editor/init.h"
#include "editor/tests/notation.h"
#include "editor/tests/page_fixture.h"
#include "theme/theme.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "vorn_linux/text/tests/text_fixture.h"

namespace editor::testing {

// The window's root: the editor on the page's ground, as the writing view shows it, under an
// empty band of `band` pixels where the writing view has its header.
struct Host {
    vorn::Entity<Editor> editor;
    float band = 0.0f;
    vorn::AnyElement render(vorn::Window&, vorn::Context<Host>& cx)
    {
        vorn::Div root = vorn::div().size_full().bg(theme::ActiveTheme::theme(cx).palette().surface);
        if (band > 0.0f) {
            root = std::move(root).flex().flex_col().child(vorn::div().h(vorn::px(band)).flex_none()).child(
                vorn::div().flex_1().min_h(vorn::px(0)).child(vorn::AnyView(editor)));
            return vorn::into_any_element(std::move(root));
        }
        return vorn::into_any_element(std::move(root).child(vorn::AnyView(editor)));
    }
};

struct ViewFixture {
    vorn::TestAppContext cx{vorn_linux::testing::make_test_platform(fonts_conf)};
    std::shared_ptr<vorn::TestPlatformWindow> platform;
    vorn::AnyWindowHandle handle;
    // Set while the editor is made, so declared before it.
    std::optional<vorn::Entity<Host>> host;
    vorn::Entity<Editor> editor;

    // `atlas` is the renderer's, when the frames are to be rendered to pixels.
    explicit ViewFixture(document::Document document, vorn::Size<vorn::Pixels> size = {vorn::px(800), vorn::px(600)},
                         bool dark = false, std::shared_ptr<vorn::PlatformAtlas> atlas = nullptr)
        : platform(sized(size)), handle(open_window(dark)), editor(make_editor(std::move(document), std::move(atlas)))
    {
        cx.run_until_parked();
        draw();
    }
    explicit ViewFixture(std::string_view notation, vorn::Size<vorn::Pixels> size = {vorn::px(800), vorn::px(600)},
                         bool dark = false, std::shared_ptr<vorn::PlatformAtlas> atlas = nullptr)
        : ViewFixture(notation::doc(notation), size, dark, std::move(atlas))
    {
    }

    template <typename F>
    auto with_window(F&& f)
    {
        return cx.update_window(handle, std::forward<F>(f));
    }

    static std::shared_ptr<vorn::TestPlatformWindow> sized(vorn::Size<vorn::Pixels> size)
    {
        auto platform = std::make_shared<vorn::TestPlatformWindow>();
        platform->size = size;
        return platform;
    }
    vorn::AnyWindowHandle open_window(bool dark)
    {
        auto opened = cx.update([&](vorn::App& app) {
            theme::init(dark ? theme::ThemePreference::Dark : theme::ThemePreference::Light, app);
            editor::init(app);
            return vorn::add_test_window(app, platform);
        });
        cx.platform().set_active_window(opened);
        return opened;
    }
    vorn::Entity<Editor> make_editor(document::Document document, std::shared_ptr<vorn::PlatformAtlas> atlas)
    {
        return cx.update([&](vorn::App& app) {
            return app
                .update_window_id<vorn::Window>(handle.window_id(),
                                                [&](vorn::Window& window, vorn::App& app) {
                                                    auto made = app.new_entity<Editor>([&](vorn::Context<Editor>& c) {
                                                        return Editor::create(std::move(document), window, c);
                                                    });
                                                    if (atlas) {
                                                        window.set_sprite_atlas(atlas);
                                                    }
                                                    host = app.new_entity<Host>([&](vorn::Context<Host>&) { return Host{made}; });
                                                    window.set_root(vorn::AnyView(*host));
                                                    return made;
                                                })
                .value();
        });
    }
    ~ViewFixture()
    {
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
    }

    template <typename F>
    decltype(auto) update(F&& f)
    {
        return cx.update_entity(editor, std::forward<F>(f));
    }
    Editor const& read() { return cx.read_entity(editor, [](Editor const& e, vorn::App&) -> Editor const& { return e; }); }

    // A frame of the editor as it is now.
    void draw()
    {
        update([](Editor&, vorn::Context<Editor>& c) { c.notify(); });
        with_window([](vorn::Window& window, vorn::App& app) {
            window.run_next_frame_callbacks(app);
            window.draw_and_present(app);
        });
        cx.run_until_parked();
    }
    // The editor moves down under an empty band `height` pixels high.
    void band_above(float height)
    {
        cx.update_entity(*host, [&](Host& h, vorn::Context<Host>& c) {
            h.band = height;
            c.notify();
        });
        draw();
    }
    void focus()
    {
        with_window([&](vorn::Window& window, vorn::App& app) {
            window.input()->focus(editor.read(app).focus_handle(), app);
        });
        draw();
    }
    // Time passes and the display asks for a frame, drawn only when one was asked for.
    void next_frame(std::chrono::milliseconds later)
    {
        cx.advance_clock(later);
        platform->simulate_request_frame();
        cx.run_until_parked();
    }
    void input(vorn::PlatformInput event)
    {
        platform->simulate_input(std::move(event));
        cx.run_until_parked();
        draw();
    }
    vorn::Scene const& scene()
    {
        return *with_window([](vorn::Window& window, vorn::App&) { return &window.rendered_scene(); });
    }
    frame::Frame const& frame() { return *read().frame(); }
    theme::Palette const& palette()
    {
        return cx.update([](vorn::App& app) -> theme::Palette const& { return theme::ActiveTheme::theme(app).palette(); });
    }
};

}  // namespace editor::testing
