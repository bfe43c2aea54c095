/*
 * Stands in for the platform window in input tests by turning calls into plain public data:
 * setters store their argument, notifications bump a counter, and queries answer from a field or a
 * fixed value. A test shares the object with the window under test, sets the answers before it
 * sends input and reads the records afterwards. Counters and started drags are not reset between
 * calls, so they add up over the whole test.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "vorn/input/platform_window_input.h"
#include "vorn/window_input/input_handler.h"

namespace vorn {

// The platform window of input tests: it records what dispatch told it and answers what the test
// set up. `Base` is the interface it implements the input half of.
template <typename Base = PlatformWindowInput>
class RecordingPlatformWindowInput : public Base {
public:
    // Ownership moves to the caller, and `input_handler` is left null until the next
    // set_input_handler.
    std::unique_ptr<PlatformInputHandler> take_input_handler() override { return std::move(input_handler); }
    void set_input_handler(std::unique_ptr<PlatformInputHandler> handler) override { input_handler = std::move(handler); }
    void update_ime_position() override { ++ime_position_updates; }
    bool can_start_external_drag() override { return drags_allowed; }
    bool start_external_drag(ExternalDragPayload const& payload) override
    {
        // The payload is recorded before the answer is given, so a refused drag is listed too.
        started_drags.push_back(payload);
        return accepts_drags;
    }
    void hide_cursor_until_mouse_moves() override { ++cursor_hides; }
    void set_cursor_style(CursorStyle style) override { cursor_style = style; }
    void request_frame() override { ++frame_requests; }
    void set_input_region(std::optional<std::vector<Bounds<Pixels>>> region) override { input_region = std::move(region); }
    Modifiers modifiers() override { return {}; }
    bool capslock() override { return false; }
    Size<Pixels> content_size() override { return size; }
    std::optional<gestures::TouchGestureConfig> gesture_config() override { return std::nullopt; }

    std::unique_ptr<PlatformInputHandler> input_handler;
    bool drags_allowed = true;
    bool accepts_drags = true;
    std::vector<ExternalDragPayload> started_drags;
    int cursor_hides = 0;
    int frame_requests = 0;
    int ime_position_updates = 0;
    std::optional<CursorStyle> cursor_style;
    std::optional<std::vector<Bounds<Pixels>>> input_region;
    Size<Pixels> size{px(800), px(600)};
};

using TestPlatformWindowInput = RecordingPlatformWindowInput<>;

}  // namespace vorn
