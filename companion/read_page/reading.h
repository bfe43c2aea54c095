#pragma once

#include <optional>
#include <utility>

#include "companion/read_page/read_page.h"

namespace workspace::vael {
struct VaelTestView;
}  // namespace workspace::vael

// The page read on the writer's request: the one exchange in flight, and the walk down the
// margin after it, one reaction at a time.
namespace workspace::vael::read_page {

class Reading {
public:
    // The page goes to be read; a reading still in flight is cancelled, and a walk ends.
    void read(vorn::Task<void> exchange);
    // Whether the page is being read now.
    [[nodiscard]] bool reads() const { return exchange_.has_value(); }
    // The reading came back: its own task is taken out without cancelling it.
    void answered() { exchange_.reset(); }
    // The walk stands at `walk`'s reaction until its pause ends.
    void walk_at(Walk walk) { walk_ = std::move(walk); }
    [[nodiscard]] bool walks() const { return walk_.has_value(); }
    // The reaction the walk is at; none without a walk.
    [[nodiscard]] realtime::vael::reading::Comment const* walked_to() const;
    // Takes the walk out, to step it on or end it; none without one.
    std::optional<Walk> take_walk() { return std::exchange(walk_, std::nullopt); }
    // Ends the walk without a word.
    void stop_walking() { walk_.reset(); }

private:
    friend struct ::workspace::vael::VaelTestView;

    std::optional<vorn::Task<void>> exchange_;
    std::optional<Walk> walk_;
};

}  // namespace workspace::vael::read_page
