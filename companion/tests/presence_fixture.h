/*
 * Lets a test drive one `Presence` element frame by frame. The test sets plain fields and then
 * asks for a frame; the scene's rendering builds a new element from those fields, so a changed
 * field shows nothing until the view renders again. Results come back two ways: through the shared
 * pointers handed to the element, and through queries that read the frame the window drew last.
 * `draw` forces the view to render, while `tick` runs only what the window itself asked for, and
 * comparing `renders` around them tells the two apart.
 */
#pragma once

// The figure element alone in a window of the test platform, with a pointer that has a hit area,
// a node for assistive technology and a target, aimed by the test: each frame it reads `aim` and
// the flags below, and the dispatcher's fake clock is its only time.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "ui/vael_target.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/scene/atlas.h"
#include "vorn/text/tests/fake_text_platform.h"
#include "vorn/window/frame.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "companion/presence/presence.h"

namespace workspace::vael::presence::testing {

using std::chrono::milliseconds;

// `Scene` and the element's callbacks hold this object's address, so it must stay where it was
// built.
struct Figure {
    struct Scene {
        Figure* figure;
        vorn::AnyElement render(vorn::Window& window, vorn::Context<Scene>& cx)
        {
            ++figure->renders;
            // As the root views do, so that the view reads the last frame's targets.
            ui::vael_target::VaelTargets::next_frame(window, cx);
            // A probe takes the element's place, so no figure is drawn, but the rendering still
            // counts in `renders`.
            if (figure->probe) {
                figure->probe(window, cx);
                return vorn::into_any_element(vorn::div());
            }
            return figure->element();
        }
    };

    vorn::TestAppContext cx{std::make_shared<vorn::testing::FakeTextPlatform>()};
    std::shared_ptr<vorn::TestPlatformWindow> platform = std::make_shared<vorn::TestPlatformWindow>();
    // Filled by `open`, which uses `cx` and `platform`; both must stay declared above it, since
    // members are initialised in the order of their declaration.
    vorn::AnyWindowHandle handle;
    vorn::Entity<Scene> scene;

    Aim aim{std::nullopt, {vorn::px(300), vorn::px(200)}, false};
    bool held = false;
    bool visible = true;
    bool light = true;
    ::presence::rig::Look look = ::presence::rig::Look::Idle;
    // A caption of this size when set.
    std::optional<vorn::Size<vorn::Pixels>> caption;
    // Shared because the element is built anew at each rendering: what it publishes outlives it,
    // and the test reads it after the frame.
    std::shared_ptr<std::optional<vorn::Bounds<vorn::Pixels>>> aimed = std::make_shared<std::optional<vorn::Bounds<vorn::Pixels>>>();
    std::shared_ptr<std::optional<vorn::Point<vorn::Pixels>>> resting = std::make_shared<std::optional<vorn::Point<vorn::Pixels>>>();
    std::shared_ptr<bool> arrived = std::make_shared<bool>(false);
    // Run in the view's rendering instead of drawing the element, to call its steps directly.
    std::function<void(vorn::Window&, vorn::App&)> probe;
    // How often the view holding the figure was rendered.
    int renders = 0;

    explicit Figure(float scale = 1.0f, bool reduced_motion = false) : handle(open(scale, reduced_motion))
    {
        scene = cx.new_entity<Scene>([&](vorn::Context<Scene>&) { return Scene{this}; });
        cx.update_window(handle, [&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(scene)); });
    }
    ~Figure()
    {
        // The app is released and its queued work runs out while the fields that `Scene` and the
        // callbacks point to still exist; members are destroyed only after this body.
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
    }

    vorn::AnyWindowHandle open(float scale, bool reduced_motion)
    {
        platform->size = {vorn::px(800), vorn::px(600)};
        platform->scale = scale;
        return cx.update([&](vorn::App& app) {
            app.reduced_motion = reduced_motion;
            return vorn::add_test_window(app, platform);
        });
    }

    vorn::AnyElement element()
    {
        // The aim is read through `this` whenever the element asks for it, while `light`, `held`,
        // `visible` and `look` are passed as the element is built.
        Presence figure = Presence([this](vorn::Window&, vorn::App&) { return aim; })
                              .pointer([] {
                                  // `pointer_hitbox` recognises this area by its width of 37, so
                                  // the two must change together.
                                  return vorn::into_any_element(vorn::div()
                                                                    .id("pointer")
                                                                    .w(vorn::px(37))
                                                                    .h(vorn::px(44))
                                                                    .occlude()
                                                                    .role(vorn::A11yRole::Image)
                                                                    .aria_label(util::SharedString::from_static("Vael"))
                                                                    .child(ui::vael_target::VaelTarget(pointer_target, vorn::div().size_full())));
                              })
                              .aimed(aimed)
                              .resting(resting)
                              .moved_flag(arrived)
                              .light(light)
                              .held(held)
                              .visible(visible)
                              .look(look);
        if (caption) {
            // The background makes the caption appear in `quads()`, where a test can find it by
            // its width.
            figure = std::move(figure).caption(
                vorn::into_any_element(vorn::div().w(caption->width).h(caption->height).bg(vorn::rgb(0x336699))));
        }
        return vorn::into_any_element(vorn::div().size_full().child(vorn::AnyElement::make(std::move(figure))));
    }

    // A frame now, whatever was asked.
    void draw()
    {
        // The notification makes the view render again, even at an instant already drawn, since
        // the clock doesn't move here. Callbacks run before the drawing, so that what they change
        // is in this frame.
        cx.update_entity(scene, [](Scene&, vorn::Context<Scene>& c) { c.notify(); });
        cx.update_window(handle, [](vorn::Window& window, vorn::App& app) {
            window.run_next_frame_callbacks(app);
            window.draw_and_present(app);
        });
        cx.run_until_parked();
    }
    // The frame the window asked for 1/60 s on, with only what it asked for notified.
    void tick()
    {
        // A sixtieth of a second in nanoseconds, rounded up. The clock moves first, so that the
        // callbacks see the new time. Notifying the scene here would hide whether the layer can
        // draw alone.
        cx.advance_clock(std::chrono::nanoseconds(16'666'667));
        cx.update_window(handle, [](vorn::Window& window, vorn::App& app) {
            window.run_next_frame_callbacks(app);
            window.draw_and_present(app);
        });
        cx.run_until_parked();
    }
    void later(milliseconds time)
    {
        // Work that falls due runs, but nothing is drawn, so a test can see through `dirty()`
        // whether it asked for a frame.
        cx.advance_clock(time);
        cx.run_until_parked();
    }
    // `count` frames 1/60 s apart.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            cx.advance_clock(std::chrono::nanoseconds(16'666'667));
            // Going through `draw` renders the view in each of these frames, unlike `tick`.
            draw();
        }
    }
    bool wants_frame()
    {
        return cx.update_window(handle, [](vorn::Window& window, vorn::App&) { return window.has_next_frame_callbacks(); });
    }
    bool dirty()
    {
        return cx.update_window(handle, [](vorn::Window& window, vorn::App&) { return window.invalidator().is_dirty(); });
    }
    std::vector<vorn::PolychromeSprite> sprites()
    {
        return cx.update_window(handle, [](vorn::Window& window, vorn::App&) { return window.rendered_scene().polychrome_sprites(); });
    }
    std::vector<vorn::Quad> quads()
    {
        return cx.update_window(handle, [](vorn::Window& window, vorn::App&) { return window.rendered_scene().quads(); });
    }
    // The pointer's hit area in the frame on screen.
    std::optional<vorn::Bounds<vorn::Pixels>> pointer_hitbox()
    {
        return cx.update_window(handle, [](vorn::Window& window, vorn::App&) -> std::optional<vorn::Bounds<vorn::Pixels>> {
            for (vorn::Hitbox const& hitbox : window.input()->rendered_frame().hitboxes) {
                if (hitbox.bounds.size.width.value == 37) {
                    return hitbox.bounds;
                }
            }
            return std::nullopt;
        });
    }
    std::vector<ui::vael_target::Drawn> targets()
    {
        return cx.update_window(handle, [](vorn::Window& window, vorn::App& app) {
            auto const drawn = ui::vael_target::VaelTargets::on_screen(window, app);
            // Copied, so that the list outlives the window update it was read in.
            return std::vector(drawn.begin(), drawn.end());
        });
    }
    std::size_t tiles() { return static_cast<vorn::Atlas&>(platform->sprite_atlas()).tile_count(); }
};

}  // namespace workspace::vael::presence::testing
