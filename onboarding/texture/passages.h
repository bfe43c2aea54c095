#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The literature the texture spells out: a fixed table of passages, the pick of nine of them for
// one sign-in view, and the character stream the grid is filled from.
namespace onboarding::texture::passages {

struct Passage {
    std::string_view title;
    std::string_view text;
    std::uint16_t page;
};

inline constexpr std::size_t passage_count = 19;
inline constexpr std::size_t picked_count = 9;

std::span<Passage const, passage_count> all();

// The seed of a pick from the wall clock: its nanoseconds within the second, scrambled; 0 for a
// clock before the epoch.
std::uint32_t clock_seed();

// The nine passages of a texture, in pick order: a shuffle of the table driven by `seed`.
std::array<std::uint8_t, picked_count> pick(std::uint32_t seed);

// The characters the grid is filled from, with what each belongs to.
struct Stream {
    std::vector<Passage const*> picked;
    std::vector<char32_t> chars;
    std::vector<std::optional<std::uint8_t>> marks;  // the pick position; none for separators
    std::vector<std::uint32_t> words;
    std::vector<float> weights;  // 1.55 bright, 1.0, 0.6 faint, by word

    // The picked passages upper-cased, each followed by the separator "  ·  ".
    static Stream of(std::array<std::uint8_t, picked_count> const& order);
};

// The full Unicode upper-casing of `text`, as code points.
std::vector<char32_t> upper_case(std::string_view text);

}  // namespace onboarding::texture::passages
