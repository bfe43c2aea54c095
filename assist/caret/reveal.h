#pragma once

#include <cstddef>
#include <random>
#include <string>

// The texts of a run as it is revealed: what the proposal shows, what has arrived and waits, and
// the version's complete text once the stream sends it.
namespace assist::caret::reveal {

struct Reveal {
    std::string shown;
    std::string queued;
    std::string final;

    // Reconciles `final` with what is shown and queued: the rest of it is queued after them, or
    // the reveal starts over with it when it does not begin with what is shown.
    void queue_final_rest();
    // The grapheme clusters of `queued` that may be shown now: all once the stream is done, else
    // all but the last received, which more text may still extend.
    std::size_t revealable(bool done) const;
    // Moves the first `count` clusters of `queued` to the end of `shown`.
    void reveal(std::size_t count);
};

}  // namespace assist::caret::reveal

namespace assist::caret::reveal {

// The application's generator of reveal pauses and batch sizes; tests set it seeded.
struct Pace {
    std::mt19937 generator{std::random_device{}()};
};

}  // namespace assist::caret::reveal
