#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

#include "vorn/app/app.h"

// The allocator's memory kept to what the program holds. Each thread that allocates is given an
// arena of its own, up to eight a core, and what a frame or a background job frees there stays
// with that arena for its next allocation: with a worker pool as wide as the machine, resident
// memory grew with every stretch of scrolling or typing though the live heap did not. So every
// thread allocates from the main thread's arena, where what the workers free serves the frames'
// next allocations (two arenas kept an idle long page about 15 MB smaller, one 4 MB smaller
// again), with no change in the CPU of a key or a wheel step (bench/orlith_cpu): most of a
// frame's allocations are small and come from the thread's own cache without taking the arena.
// What stays freed goes back to the system once the writer pauses, without slowing the input
// itself. Any input counts, not keys alone: a writer who only clicks their way to a page leaves
// as much freed behind as one who types.
namespace orlith::arena_trim {

// How long without input counts as a pause.
inline constexpr std::chrono::seconds pause{3};

// How many arenas every thread allocates from.
inline constexpr int arenas = 1;

// After the trim at the pause, how many times a pause apart the arenas are looked at again while
// no input comes, and how much freed memory they must keep then to be trimmed again.
inline constexpr int later_looks = 4;
inline constexpr std::size_t worth_trimming = std::size_t{1} << 20;

// What the trims ask of the allocator.
struct Allocator {
    // The freed bytes its arenas keep.
    std::function<std::size_t()> kept;
    // Gives what it can of them back to the system.
    std::function<void()> trim;
};

// Bounds the allocator to `arenas`; called before any thread starts, as an arena once given to a
// thread stays its own.
void limit_arenas();

// Watches the input of every window (keys, pointer, wheel): once `pause` has passed since the
// last event, the arenas are trimmed, on a background thread, and again at the later looks that
// find them keeping enough, until the next input.
void init(vorn::App& app);
// The same with another allocator than glibc's.
void init(vorn::App& app, Allocator allocator);

}  // namespace orlith::arena_trim
