#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "api/lens.h"

// The prompts an empty chat offers: fixed pools, and a rotation by a key so that one page always
// shows the same few and another page others. No state and no randomness: it is cheap enough to
// be chosen again every frame.
namespace workspace::chat::suggestions {

struct Suggestion {
    std::string_view text;
    // Meant for the lenses chosen in the composer: sent with its lens turn mode.
    bool lens = false;
    friend bool operator==(Suggestion const&, Suggestion const&) = default;
};

// Over the key's UTF-16 units: hash × 31 + unit, wrapping.
[[nodiscard]] std::uint32_t prompt_hash(std::string_view key);

// `count` prompts of `pool` from the hash's place, wrapping; the whole pool when it has no more.
[[nodiscard]] std::vector<std::string_view> rotated(std::span<std::string_view const> pool, std::string_view key, std::size_t count);

// The prompts for the page with the personas chosen, in chosen order.
[[nodiscard]] std::vector<Suggestion> suggestions(std::string_view page_id, std::span<api::lens::Persona const> personas);

}  // namespace workspace::chat::suggestions
