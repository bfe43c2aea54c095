/*
 * Puts a real `Window` into a test application and supplies a leaf element whose passage through a
 * frame can be observed. A test gives the window a root with `set_root`, asks for a frame with
 * `draw`, and then compares what came out. `PaintBox` puts its hue into both its log entries and
 * the quad it pushes, so the log shows the order of the phases while `quad_hues` shows what
 * reached the rendered scene. Access to the window goes through `with_window`, which looks it up
 * by id inside an application update, so the fixture itself keeps no reference to it.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vorn/application/test_app_context.h"
#include "vorn/element/tests/test_elements.h"
#include "vorn/element/view.h"
#include "vorn/window/frame.h"
#include "vorn/window/window.h"
#include "vorn/window_input/test_platform_window_input.h"
#include "vorn/window_input/window_input.h"

namespace vorn::testing {

// A window on the test platform, drawn on explicit frame requests.
struct WindowFixture {
    TestAppContext cx;
    // Must stay between `cx` and `handle`: members initialise in declaration order, and the
    // initialiser of `handle` uses both. The window gets a share of its own, so tests can go on
    // using this one.
    std::shared_ptr<TestPlatformWindowInput> platform = std::make_shared<TestPlatformWindowInput>();
    AnyWindowHandle handle = cx.update([&](App& app) {
        return app.add_window(TypeId::of<Window>(), [&](AnyWindowHandle h, App& app) {
            return std::make_unique<Window>(h, app, platform);
        });
    });

    // The plain `auto` return type drops references: a callback that returns one hands the caller
    // a copy.
    template <typename F>
    auto with_window(F&& f)
    {
        return cx.update([&](App& app) {
            return app.update_window_id<Window>(handle.window_id(), std::forward<F>(f)).value();
        });
    }
    void set_root(AnyView root)
    {
        with_window([&](Window& window, App&) { window.set_root(std::move(root)); });
    }
    void draw()
    {
        with_window([](Window& window, App& app) { window.draw_and_present(app); });
    }
    template <typename T>
    void notify(Entity<T> const& entity)
    {
        // The entity's value is left as it was, so whatever the next frame draws afresh is due to
        // the notification alone.
        cx.update([&](App& app) { app.update_entity(entity, [](T&, Context<T>& c) { c.notify(); }); });
    }
    // The rendered frame's quads in draw order, by the hue that names them.
    std::vector<float> quad_hues()
    {
        return with_window([](Window& window, App&) {
            std::vector<float> hues;
            for (Quad const& quad : window.rendered_frame().scene.quads()) {
                hues.push_back(quad.border_color.h);
            }
            return hues;
        });
    }
};

// A leaf that logs its phases, paints one quad (named by its hue) and takes a hitbox; `on_prepaint`
// runs during its prepaint with its global id.
struct PaintBox {
    struct LayoutState {};
    struct PaintState {};

    StyleRefinement style;
    float hue = 0.0f;
    HitboxBehaviour behaviour = HitboxBehaviour::Normal;
    std::optional<ElementId> element_id;
    std::vector<std::string>* log = nullptr;
    std::function<void(GlobalElementId const*, Window&, App&)> on_prepaint;

    std::optional<ElementId> id() const { return element_id; }
    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const*, Window& window, App& app)
    {
        Style s;
        s.refine(style);
        return {window.request_layout(s, {}, app), {}};
    }
    PaintState prepaint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState&, Window& window, App& app)
    {
        record("prepaint");
        // The window's current content mask clips the hitbox only; the quad in `paint` gets a mask
        // of its own.
        window.input()->insert_hitbox(bounds, window.content_mask().bounds, behaviour);
        // Comes last, so the box's own log entry and hitbox already precede whatever the hook
        // adds.
        if (on_prepaint) {
            on_prepaint(id, window, app);
        }
        return {};
    }
    void paint(GlobalElementId const*, Bounds<Pixels> bounds, LayoutState&, PaintState&, Window& window, App&)
    {
        record("paint");
        // The scene takes device pixels while layout hands out logical ones: at scale 2, a 10 by
        // 10 box at (5, 0) becomes a 20 by 20 quad at (10, 0).
        float const s = window.scale_factor();
        Bounds<ScaledPixels> const scaled{{ScaledPixels(bounds.origin.x.value * s), ScaledPixels(bounds.origin.y.value * s)},
                                          {ScaledPixels(bounds.size.width.value * s), ScaledPixels(bounds.size.height.value * s)}};
        Quad quad;
        quad.bounds = scaled;
        // Reaches from -1,000,000 to 1,000,000 on both axes, so boxes of test size are not
        // clipped.
        quad.content_mask.bounds = {{ScaledPixels(-1e6f), ScaledPixels(-1e6f)}, {ScaledPixels(2e6f), ScaledPixels(2e6f)}};
        quad.border_color.h = hue;
        window.next_frame().scene.push_primitive(quad);
    }
    void record(char const* phase) const
    {
        // A box of hue 0.5 logs "0.5 prepaint" and "0.5 paint"; without a log it draws silently.
        // The vector belongs to the test and must outlive the box.
        if (log) {
            log->push_back(fmt::format("{} {}", hue, phase));
        }
    }
};

// The id, log, hook and hitbox behaviour keep their defaults; a test sets those it needs on the
// returned box.
inline PaintBox paint_box(float hue, Pixels width = px(10), Pixels height = px(10))
{
    PaintBox box;
    box.hue = hue;
    box.style = std::move(test_box()).w(width).h(height).base;
    return box;
}

}  // namespace vorn::testing
