/*
 * Shows a test's own div tree in a window of the test platform, feeds it input and reads back what
 * was painted. The tree comes from a function that runs again on each render, so a test changes
 * the variables it captured and draws to get another tree. Input helpers go through `dispatch`,
 * which passes the event to the window and then draws if something asked for a frame, so a test
 * can check the result straight after the call. Painted colours are looked up by exact bounds in
 * the last rendered scene.
 */
#pragma once

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn::testing {

// A view that renders whatever the test builds.
struct Screen {
    std::function<Div(Window&, App&)> build;
    // Counts the calls of `render`, so a test can tell whether a frame built the view again.
    int renders = 0;
    Div render(Window& window, Context<Screen>& cx)
    {
        ++renders;
        return build(window, cx);
    }
};

inline Hsla const red = Hsla::from(Rgba::from_hex(0xff0000ff));
inline Hsla const green = Hsla::from(Rgba::from_hex(0x00ff00ff));
inline Hsla const blue = Hsla::from(Rgba::from_hex(0x0000ffff));
inline Hsla const gray = Hsla::from(Rgba::from_hex(0x808080ff));

// Sets the background alone; the other fields of the refinement stay as they were constructed.
inline StyleRefinement background(Hsla color)
{
    StyleRefinement s;
    s.background = solid_background(color);
    return s;
}

// A window of the test platform with its input half, showing one `Screen`.
struct DivFixture {
    // Members are initialised in this order: the window is opened through `cx` with `platform`, so
    // both must come before `handle`.
    TestAppContext cx;
    std::shared_ptr<TestPlatformWindow> platform = std::make_shared<TestPlatformWindow>();
    AnyWindowHandle handle;
    Entity<Screen> screen;

    explicit DivFixture(std::function<Div(Window&, App&)> build)
        : handle(cx.update([&](App& app) {
              return app.add_window(TypeId::of<Window>(), [&](AnyWindowHandle h, App& app) {
                  // The window shares the fixture's platform window, so what a test simulates on
                  // `platform` reaches this window.
                  return std::make_unique<Window>(h, app, std::shared_ptr<PlatformWindow>(platform));
              });
          })),
          screen(cx.new_entity<Screen>([&](Context<Screen>&) { return Screen{std::move(build)}; }))
    {
        cx.platform().set_active_window(handle);
        cx.update([&](App& app) {
            (void)app.update_window_id<Window>(handle.window_id(), [&](Window& window, App& app) {
                window.set_root(AnyView(screen));
                window.draw_and_present(app);
            });
        });
        // The pointer starts away from the content, which tests place at the top left.
        move(790, 590);
        // Drawn without asking whether the move made the window dirty, so each test starts from a
        // frame made with the pointer at rest.
        draw();
    }

    // The window's readers of its platform window end with the application, on the dispatcher.
    ~DivFixture()
    {
        // The fixture's own reference goes first, then the application's; the last step runs the
        // tasks that the release left queued.
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
    }

    // Runs `f` on the window and returns its result. The window must still be open, as `value()`
    // throws on an empty optional.
    template <typename F>
    auto with_window(F&& f)
    {
        return cx.update(
            [&](App& app) { return app.update_window_id<Window>(handle.window_id(), std::forward<F>(f)).value(); });
    }
    void draw()
    {
        with_window([](Window& window, App& app) { window.draw_and_present(app); });
    }
    // Draws when something asked for a frame.
    void draw_if_dirty()
    {
        // The check ends its update before `draw` starts another, so the two are not nested.
        if (with_window([](Window& window, App&) { return window.invalidator().is_dirty(); })) {
            draw();
        }
    }
    DispatchEventResult dispatch(PlatformInput const& input)
    {
        // The result is taken before the redraw, so it describes the event alone.
        DispatchEventResult result =
            with_window([&](Window& window, App& app) { return window.input()->dispatch_event(input, app); });
        draw_if_dirty();
        return result;
    }
    void move(float x, float y) { dispatch(MouseMoveEvent{{px(x), px(y)}, std::nullopt, {}}); }
    void press(float x, float y, MouseButton button = MouseButton::left())
    {
        dispatch(MouseDownEvent{button, {px(x), px(y)}, {}, 1, false});
    }
    void release(float x, float y, MouseButton button = MouseButton::left())
    {
        dispatch(MouseUpEvent{button, {px(x), px(y)}, {}, 1});
    }
    // The text must be a valid keystroke, as the parse result is dereferenced unchecked.
    void key_down(std::string_view keystroke) { dispatch(KeyDownEvent{*Keystroke::parse(keystroke), false, false}); }
    void key_up(std::string_view keystroke) { dispatch(KeyUpEvent{*Keystroke::parse(keystroke)}); }
    void wheel(float x, float y, ScrollDelta delta)
    {
        dispatch(ScrollWheelEvent{{px(x), px(y)}, delta, {}, TouchPhase::Moved});
    }
    void advance(std::chrono::milliseconds by)
    {
        // The clock moves first, so that timers now due are among the tasks run, and the frame
        // shows their effect.
        cx.advance_clock(by);
        cx.run_until_parked();
        draw_if_dirty();
    }

    // The quads of the frame on screen, in paint order.
    std::vector<Quad> quads()
    {
        return with_window([](Window& window, App&) { return window.rendered_scene().quads(); });
    }
    // The background colour of the quad painted over `bounds` (scale factor 1), if any.
    std::optional<Hsla> background_at(Bounds<Pixels> bounds)
    {
        // The loop doesn't stop at a match, so of several quads with the same bounds the last
        // painted, the topmost, wins.
        std::optional<Hsla> found;
        for (Quad const& quad : quads()) {
            // Sizes and positions are compared exactly; a quad that is off by a fraction of a
            // pixel is not found. Transparent ones are passed over.
            if (quad.bounds.origin.x.value == bounds.origin.x.value && quad.bounds.origin.y.value == bounds.origin.y.value &&
                quad.bounds.size.width.value == bounds.size.width.value &&
                quad.bounds.size.height.value == bounds.size.height.value && !quad.background.is_transparent()) {
                found = quad.background.solid;
            }
        }
        return found;
    }
};

inline Bounds<Pixels> box(float x, float y, float w, float h) { return {{px(x), px(y)}, {px(w), px(h)}}; }

}  // namespace vorn::testing
