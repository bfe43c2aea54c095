#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "util/shared_string.h"
#include "vorn/element/element.h"
#include "vorn/geometry/color.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

// How the companion's caption reveals a line word by word: each word starts 90 ms after the one
// before, the first at 160 ms, and fades in over 120 ms. Only the instant the line was first
// drawn is kept; everything else is worked out again each frame from the time since.
namespace workspace::vael::saying {

inline constexpr std::chrono::milliseconds first_word{160};
inline constexpr std::chrono::milliseconds word_step{90};
inline constexpr std::chrono::milliseconds fade{120};

// A zero-width space: the caption keeps one line of height before its first word shows.
inline constexpr std::string_view nothing_yet = "\u200B";

// A word and the space after it, as byte offsets into the line.
struct Word {
    std::size_t from = 0;
    std::size_t to = 0;
    bool operator==(Word const&) const = default;
};

// Cut at each space (U+0020), the space staying with the word before it; several spaces in a row
// make words of one space.
std::vector<Word> words(std::string_view line);

struct Fading {
    Word word;
    float alpha = 0.0f;  // times the caption colour's own alpha
    bool operator==(Fading const&) const = default;
};

struct Reveal {
    std::string shown;             // the line up to its last drawn word, or `nothing_yet`
    std::vector<Fading> fading;    // the drawn words still fading in
    bool animating = false;        // another frame is wanted
};

Reveal reveal(std::string_view line, std::chrono::nanoseconds elapsed);

}  // namespace workspace::vael::saying

namespace workspace::vael::saying {

// The line revealed word by word from the frame it is first drawn (the start is kept under the
// line itself, so the same line drawn again does not start over); all at once with reduced motion.
vorn::AnyElement speaking(util::SharedString line, vorn::Hsla colour, vorn::Window& window, vorn::App& app);

}  // namespace workspace::vael::saying
