#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/placement.h"
#include "vorn/base/display_id.h"
#include "vorn/platform/display.h"
#include "vorn/platform/window_bounds.h"
#include "workspace/local/local_store.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

// Where the main window was: kept while it moves and when it closes, and checked against the
// connected displays when it opens again.
namespace orlith::window_placement {

inline constexpr char const* target = "orlith::window_placement";

// While the window moves its place is kept at most once in this time, and at its end.
inline constexpr std::chrono::milliseconds wait{180};

inline constexpr float min_width = 960.0f;
inline constexpr float min_height = 720.0f;
inline constexpr float default_width = 1280.0f;
inline constexpr float default_height = 900.0f;

// The UUID as 36 lower-case characters in groups of 8-4-4-4-12 hexadecimal digits.
std::string uuid_text(vorn::DisplayUuid const& uuid);

// The kept rectangle is at least 960 by 720 and overlaps a display of `size`.
bool fits(storage::WindowPlacement const& kept, vorn::Size<vorn::Pixels> size);

// How the main window opens: its bounds with their mode, and the display they are on (none for
// the default, centred in the main display's visible area).
struct Opening {
    vorn::WindowBounds bounds;
    std::optional<vorn::DisplayId> display;

    friend bool operator==(Opening const&, Opening const&) = default;
};

// The kept place when its display is connected (by UUID, or the main display when none was
// kept) and the rectangle fits it; otherwise the default.
Opening choose(std::optional<storage::WindowPlacement> const& kept,
               std::vector<std::shared_ptr<vorn::PlatformDisplay>> const& displays,
               std::shared_ptr<vorn::PlatformDisplay> const& primary);

// Where `window` is now: its display's UUID (none when it cannot be told), its mode and rectangle.
storage::WindowPlacement of_window(vorn::Window& window, vorn::App& app);

// Writes `placement` after every keep asked for before it; a failure is a warning.
void keep(vorn::App& app, workspace::local::LocalStore const& store, storage::WindowPlacement placement);

}  // namespace orlith::window_placement
