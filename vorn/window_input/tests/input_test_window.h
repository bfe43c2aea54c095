/*
 * Runs a real WindowInput inside an app on the test platform, with the test's own function in
 * place of views. A test gives `paint` a function that builds the dispatch tree, then moves focus,
 * types or dispatches events, which are worked out against the frame last drawn. The window
 * forwards its input calls to the input half, and the input half draws through a hook back into
 * the window. The fixture's helpers reach the window through `with_window`, which wraps them in an
 * app update.
 */
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "vorn/application/test_app_context.h"
#include "vorn/window/window.h"
#include "vorn/window_input/test_platform_window_input.h"
#include "vorn/window_input/window_input.h"

namespace vorn::input_test {

// A window of the test platform with its input half. Each draw runs the test's painter over the
// next frame and swaps the input frames, as the window layer's draw does after painting.
class InputTestWindow final : public Window {
public:
    using Painter = std::function<void(InputTestWindow&, App&)>;

    // `platform_window` must be declared before `input_`: members are built in declaration order,
    // and the input half is given the member because the parameter has been moved from by then.
    // The hooks capture `this`, so the window must not move.
    InputTestWindow(AnyWindowHandle handle, App& app, std::shared_ptr<TestPlatformWindowInput> platform)
        : Window(handle),
          platform_window(std::move(platform)),
          input_(*this, *this, app, platform_window,
                 WindowInput::Hooks{[this](App& app) { draw(app); }, [this] { return active; }})
    {
    }

    WindowInput* input() override { return &input_; }
    std::optional<FocusId> focused() const override { return input_.focus(); }
    bool focus_enabled() const override { return input_.focus_allowed(); }
    void clear_focus() override { input_.clear_focus(); }
    void clear_pending_keystrokes(App& app) override { input_.clear_pending_keystrokes(app); }
    void dispatch_action(std::unique_ptr<Action> action, App& app) override
    {
        input_.dispatch_action(std::move(action), app);
    }
    bool is_action_available(Action const& action, App& app) override
    {
        return input_.is_action_available(action, app);
    }

    WindowInput& in() { return input_; }

    void draw(App& app)
    {
        ++draws;
        invalidator().set_draw_phase(DrawPhase::Paint);
        if (painter) {
            painter(*this, app);
        }
        invalidator().set_draw_phase(DrawPhase::None);
        input_.finish_frame(app);
        // Cleared before the next-frame callbacks run, so that a redraw one of them asks for is
        // not wiped out.
        invalidator().set_dirty(false);
        refreshing = false;
        input_.run_next_frame_callbacks(app);
    }

    Painter painter;
    bool active = true;
    int draws = 0;
    std::shared_ptr<TestPlatformWindowInput> platform_window;

private:
    WindowInput input_;
};

// An application over the test platform with one input test window.
struct InputFixture {
    TestAppContext cx;
    std::shared_ptr<TestPlatformWindowInput> platform = std::make_shared<TestPlatformWindowInput>();
    // Must come after the app and the platform: its initialiser opens the window and uses both.
    AnyWindowHandle handle;

    InputFixture()
        : handle(cx.update([&](App& app) {
              return app.add_window(TypeId::of<InputTestWindow>(), [&](AnyWindowHandle h, App& app) {
                  return std::make_unique<InputTestWindow>(h, app, platform);
              });
          }))
    {
        cx.platform().set_active_window(handle);
    }

    // Runs `f(InputTestWindow&, App&)` in an update of the window.
    template <typename F>
    auto with_window(F&& f)
    {
        return cx.update([&](App& app) {
            return app.update_window_id<InputTestWindow>(handle.window_id(), std::forward<F>(f)).value();
        });
    }
    void paint(InputTestWindow::Painter painter)
    {
        with_window([&](InputTestWindow& window, App& app) {
            // The painter stays in the window for later draws and replaces the last one whole, so
            // whatever it captures by reference must outlive those draws.
            window.painter = std::move(painter);
            window.draw(app);
        });
    }
    DispatchEventResult dispatch(PlatformInput const& input)
    {
        return with_window([&](InputTestWindow& window, App& app) { return window.in().dispatch_event(input, app); });
    }
    // Types a keystroke as the platform reports it: printable keys without command modifiers carry
    // their text.
    DispatchEventResult type(std::string_view keystrokes);
};

// "shift-a" gives the key "a" with the text "A"; "ctrl-s" gives no text, and neither does "enter",
// whose name is longer than one character. Shift changes the letters a to z and leaves other
// characters alone. `text` must be a keystroke that parses, as the parsed value is used directly.
inline Keystroke typed_keystroke(std::string_view text)
{
    Keystroke keystroke = *Keystroke::parse(text);
    Modifiers const m = keystroke.modifiers;
    if (!m.control && !m.alt && !m.platform && !m.function && keystroke.key.size() == 1) {
        char c = keystroke.key[0];
        if (m.shift && c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
        keystroke.key_text = std::string(1, c);
    } else if (!m.control && !m.alt && !m.platform && keystroke.key == "space") {
        // "space" is a key name, so the one-character test above does not cover it.
        keystroke.key_text = " ";
    }
    return keystroke;
}

// Splits on single spaces and returns the result of the last keystroke: for "ctrl-k ctrl-c" the
// pieces start at 0 and 7. Empty input dispatches nothing and gives a default result.
inline DispatchEventResult InputFixture::type(std::string_view keystrokes)
{
    DispatchEventResult result;
    std::size_t start = 0;
    while (start < keystrokes.size()) {
        std::size_t end = keystrokes.find(' ', start);
        if (end == std::string_view::npos) {
            end = keystrokes.size();
        }
        result = dispatch(KeyDownEvent{typed_keystroke(keystrokes.substr(start, end - start)), false, false});
        start = end + 1;
    }
    return result;
}

inline Bounds<Pixels> box(float x, float y, float w, float h) { return {{px(x), px(y)}, {px(w), px(h)}}; }
inline Bounds<Pixels> const whole_window = box(0, 0, 800, 600);

}  // namespace vorn::input_test
