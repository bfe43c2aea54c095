// The timing of a caption's words.

#include "companion/saying/saying.h"

#include <algorithm>

#include "theme/easing.h"

namespace workspace::vael::saying {

namespace {
// The CSS "ease" curve.
constexpr theme::Easing ease{0.25f, 0.1f, 0.25f, 1.0f};
}  // namespace

// Splits a line into words and works out, from the elapsed time alone, which of them show and how
// opaque each one is. `reveal` splits the line anew at each call and keeps nothing, so frames may
// be skipped without harm. The words cover the line without gaps, which lets the end of the last
// drawn word serve as the length of the shown text.
std::vector<Word> words(std::string_view line)
{
    std::vector<Word> list;
    std::size_t from = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ' ') {
            // "a  b" gives 0-2 and 2-3 here, and 3-4 from the remainder after the loop.
            list.push_back(Word{from, i + 1});
            from = i + 1;
        }
    }
    if (from < line.size()) {
        list.push_back(Word{from, line.size()});
    }
    return list;
}

Reveal reveal(std::string_view line, std::chrono::nanoseconds elapsed)
{
    using Seconds = std::chrono::duration<float>;
    elapsed = std::max(elapsed, std::chrono::nanoseconds::zero());
    Reveal out;
    std::size_t drawn_to = 0;
    bool any = false;
    auto const list = words(line);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The fade outlasts the step, so neighbours overlap: at 270 ms the first word is 110/120
        // through its fade and the second, begun at 250 ms, 20/120.
        auto const start = first_word + word_step * static_cast<long>(i);
        if (elapsed < start) {
            break;
        }
        any = true;
        drawn_to = list[i].to;
        float const progress = std::min(Seconds(elapsed - start).count() / Seconds(fade).count(), 1.0f);
        float const eased = ease.ease(progress);
        if (eased < 1.0f) {
            out.fading.push_back(Fading{list[i], std::max(eased, 0.0f)});
        }
    }
    out.shown = any ? std::string(line.substr(0, drawn_to)) : std::string(nothing_yet);
    // An empty line has nothing left to draw and nothing fading, so it asks for no frames.
    out.animating = drawn_to < line.size() || !out.fading.empty();
    return out;
}

}  // namespace workspace::vael::saying
