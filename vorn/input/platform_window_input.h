#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "vorn/geometry/geometry.h"
#include "vorn/input/external_paths.h"
#include "vorn/input/keystroke.h"
#include "vorn/input/touch_gestures.h"
#include "vorn/style/cursor_style.h"

namespace vorn {

class PlatformInputHandler;

// What input dispatch asks of the platform window it runs in. The platform's window implements it;
// the test platform's records what it was told.
class PlatformWindowInput {
public:
    virtual ~PlatformWindowInput() = default;

    // The text input handler the platform holds for the focused text element, taken out for a
    // question and given back.
    virtual std::unique_ptr<PlatformInputHandler> take_input_handler() = 0;
    virtual void set_input_handler(std::unique_ptr<PlatformInputHandler> handler) = 0;

    // The focused text element's caret or composition may have moved (a frame with one was
    // painted): the platform moves the input method's candidate window after it.
    virtual void update_ime_position() {}

    // An operating-system drag of file paths started from the window.
    virtual bool can_start_external_drag() = 0;
    virtual bool start_external_drag(ExternalDragPayload const& payload) = 0;

    virtual void hide_cursor_until_mouse_moves() = 0;
    virtual void set_cursor_style(CursorStyle style) = 0;
    // Asks for a frame (the momentum of a fling advances once per frame).
    virtual void request_frame() = 0;
    // Pointer input passes through the window outside these rectangles; none takes it everywhere.
    virtual void set_input_region(std::optional<std::vector<Bounds<Pixels>>> region) = 0;

    virtual Modifiers modifiers() = 0;
    virtual bool capslock() = 0;
    virtual Size<Pixels> content_size() = 0;
    // The platform's touch gesture settings, when it has touch input.
    virtual std::optional<gestures::TouchGestureConfig> gesture_config() = 0;
};

}  // namespace vorn
