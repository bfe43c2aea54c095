#pragma once

#include <optional>

#include "vorn/base/entity_map.h"
#include "vorn/elements/scroll_handle.h"
#include "vorn/base/runtime.h"

namespace vorn {
class App;
template <typename T>
class Context;
}  // namespace vorn

// The row of suggested prompts scrolls like a ticker: resting the pointer on it for a moment
// scrolls it slowly to its end, leaving glides it back, and the wheel hands it to the writer.
namespace assist::writing_tools {
class WritingTools;
}  // namespace assist::writing_tools

namespace assist::writing_tools::composer::ticker {

inline constexpr vorn::Duration hover_delay = std::chrono::milliseconds(350);
inline constexpr vorn::Duration tick = std::chrono::milliseconds(16);
// Each tick moves by this much time whatever passed, so a slow frame slows the row down rather
// than making it jump.
inline constexpr float tick_seconds = 0.016f;
inline constexpr float rewind_seconds = 0.42f;

struct Ticker {
    // The running scroll or rewind; replacing or clearing it cancels it.
    std::optional<vorn::Task<void>> task;
    vorn::ScrollHandle handle;
};

// The pixels the row is scrolled to the left.
float position(vorn::ScrollHandle const& handle);

// How fast the hover scroll runs over `distance`: the whole way in at most 8 s, never slower than
// 64 px/s.
float speed(float distance);

// Sets the row at `position`, then asks the tools to draw again; false once they are gone.
bool moved(vorn::WeakEntity<WritingTools> const& tools, vorn::ScrollHandle handle, float position, vorn::App& app);

// Starts gliding the row back from `start` to 0 over 0.42 s.
void rewind(WritingTools& tools, Ticker& ticker, float start, vorn::Context<WritingTools>& cx);

}  // namespace assist::writing_tools::composer::ticker
