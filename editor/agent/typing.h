#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "vorn/base/runtime.h"

// The companion's draft streams in chunks but shows as if typed: every tick a backlog shrinks by
// a twelfth, at least two characters, so a burst types quickly and a trickle stays steady.
namespace editor::agent::draft::typing {

inline constexpr vorn::Duration tick{16'667'000};

struct Arrival {
    vorn::Instant at{};
    // The length of the text in bytes just after the chunk was appended.
    std::size_t len = 0;
};

// How far the typing has come: the bytes typed, and the instant of the last step (none when no
// step has happened).
struct Typed {
    std::size_t typed = 0;
    std::optional<vorn::Instant> last_step;
    friend bool operator==(Typed const&, Typed const&) = default;
};

struct Arrivals {
    // The part's prefix followed by every chunk received, in order.
    std::string text;
    std::vector<Arrival> times;

    // Types up to `until` (everything that arrived without it). Line feeds at the end of what has
    // arrived are held back until more text follows them, so the draft never shows trailing blank
    // lines.
    Typed type_until(std::optional<vorn::Instant> until) const;

    // The length of the text that arrived up to `end` without the line feeds at its end.
    std::size_t held_back(std::size_t end) const;
};

}  // namespace editor::agent::draft::typing
