#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "vorn/app/app.h"
#include "vorn/geometry/geometry.h"

namespace vorn {

class App;
class Window;

// A range of UTF-16 code units of an element's text, the platform's unit.
struct Utf16Range {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(Utf16Range, Utf16Range) = default;
};

struct Utf16Selection {
    Utf16Range range;
    bool reversed = false;  // the caret is at the range's start
    friend bool operator==(Utf16Selection, Utf16Selection) = default;
};

// A focused text element as the platform's text input sees it: typed text, input-method
// composition (marked text) and the questions input methods ask. Each operation runs inside an
// update of the window, with the window and the application.
class InputHandler {
public:
    virtual ~InputHandler() = default;
    virtual std::optional<Utf16Selection> selected_text_range(bool ignore_disabled_input, Window&, App&) = 0;
    virtual std::optional<Utf16Range> marked_text_range(Window&, App&) = 0;
    virtual std::optional<std::string> text_for_range(Utf16Range range, std::optional<Utf16Range>& actual_range,
                                                      Window&, App&) = 0;
    virtual void replace_text_in_range(std::optional<Utf16Range> range, std::string_view text, Window&, App&) = 0;
    virtual void replace_and_mark_text_in_range(std::optional<Utf16Range> range, std::string_view new_text,
                                                std::optional<Utf16Range> new_selected_range, Window&, App&) = 0;
    virtual void unmark_text(Window&, App&) = 0;
    virtual std::optional<Bounds<Pixels>> bounds_for_range(Utf16Range range, Window&, App&) = 0;
    virtual std::optional<std::size_t> character_index_for_point(Point<Pixels> point, Window&, App&) = 0;
    virtual bool accepts_text_input(Window&, App&) { return true; }
    virtual bool prefers_ime_for_printable_keys(Window&, App&) { return false; }
};

// What the platform window holds for the focused text element: its input handler paired with the
// window, held weakly. Every request becomes an update of that window; a request that cannot run
// (application gone, busy or quitting, window closed) gets the empty answer and changes nothing.
class PlatformInputHandler {
public:
    PlatformInputHandler(AsyncWindowContext window, std::unique_ptr<InputHandler> handler)
        : window_(std::move(window)), handler_(std::move(handler))
    {
    }

    std::optional<Utf16Selection> selected_text_range(bool ignore_disabled_input);
    std::optional<Utf16Range> marked_text_range();
    std::optional<std::string> text_for_range(Utf16Range range, std::optional<Utf16Range>& actual_range);
    void replace_text_in_range(std::optional<Utf16Range> range, std::string_view text);
    void replace_and_mark_text_in_range(std::optional<Utf16Range> range, std::string_view new_text,
                                        std::optional<Utf16Range> new_selected_range);
    void unmark_text();
    std::optional<Bounds<Pixels>> bounds_for_range(Utf16Range range);
    std::optional<std::size_t> character_index_for_point(Point<Pixels> point);
    bool query_prefers_ime_for_printable_keys();

    // Inside an update of the window already (key dispatch asking or typing a replayed key).
    bool accepts_text_input(Window& window, App& app) { return handler_->accepts_text_input(window, app); }
    void replace_text_in_range_now(std::optional<Utf16Range> range, std::string_view text, Window& window, App& app)
    {
        handler_->replace_text_in_range(range, text, window, app);
    }

    AnyWindowHandle const& window() const { return window_.window(); }

private:
    // Runs `f(InputHandler&, Window&, App&)` in an update of the window; false when it could not.
    template <typename F>
    bool with_handler(F&& f);

    AsyncWindowContext window_;
    std::unique_ptr<InputHandler> handler_;
};

}  // namespace vorn
