#pragma once

#include <chrono>
#include <functional>

#include "vorn/app/app.h"

// Gives back to the system the memory the allocator keeps freed once the writer pauses. Each
// worker thread allocates from an arena of its own, and what a frame or a background job frees
// there stays with that arena for its next allocation: while the writer types, resident memory
// grows by a few kilobytes a character though the live heap does not. Trimming on a pause returns
// it without slowing the keystrokes themselves (a limit on the arenas made every worker share a
// lock).
namespace orlith::arena_trim {

// How long without a keystroke counts as a pause.
inline constexpr std::chrono::seconds pause{3};

// Watches the keystrokes of every window: once `pause` has passed since the last one, the arenas
// are trimmed once, on a background thread, until the writer types again.
void init(vorn::App& app);
// The same with what trims in place of the allocator's own trim.
void init(vorn::App& app, std::function<void()> trim);

}  // namespace orlith::arena_trim
