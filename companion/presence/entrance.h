#pragma once

// How the figure first comes into a window: nothing for 2 s, then a pop with a puff of smoke.

#include <memory>
#include <variant>

#include "presence/puff.h"
#include "vorn/base/runtime.h"

namespace vorn {
class App;
class RenderImage;
class Window;
}  // namespace vorn

namespace workspace::vael::presence::entrance {

// Held only by the wake task, which draws the window again when the wait is over.
struct Waiting {
    vorn::Task<void> wake;
    vorn::Instant until;
};
struct Popping {
    ::presence::puff::Puff puff;
    vorn::Instant since;
};
struct Present {};
struct Absent {};

using Stage = std::variant<Waiting, Popping, Present, Absent>;

struct Entrance {
    Stage stage;
    // Only while popping.
    std::shared_ptr<vorn::RenderImage const> smoke_image;
};

inline constexpr vorn::Duration wait = std::chrono::seconds(2);
// The figure has grown in by then; the smoke keeps drawing until the end.
inline constexpr vorn::Duration grown = std::chrono::milliseconds(590);
inline constexpr vorn::Duration ended = std::chrono::milliseconds(640);

// A pop beginning at `at`, its burst seeded from the instant under this process's own keys, so
// that no two pops look alike.
Popping popping(vorn::Instant at);

// Draws `window` again once the wait is over; only the window's handle is held meanwhile.
vorn::Task<void> wake_after(vorn::Window& window, vorn::App& app);

}  // namespace workspace::vael::presence::entrance
