#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace storage {

enum class WindowMode { Windowed, Maximized, FullScreen };

// The word kept in the store for each mode.
std::string_view window_mode_word(WindowMode mode);
std::optional<WindowMode> window_mode_from_word(std::string_view word);

// Where the main window was, in logical pixels.
struct WindowPlacement {
    std::optional<std::string> display;  // the display's UUID, when one could be read
    WindowMode mode = WindowMode::Windowed;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool operator==(WindowPlacement const&) const = default;
};

}  // namespace storage
