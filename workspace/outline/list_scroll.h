#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

#include "workspace/outline/scenes.h"

namespace vorn {
class MeasuredRows;
class ScrollHandle;
}  // namespace vorn
namespace workspace::outline {
struct OutlineTestView;
}  // namespace workspace::outline

// Where the scene list stands: its scroll, the heights of the rows it lays out only near the
// view, and the row last brought into view. Only a move to another scene's row scrolls, so the
// writer can still scroll away from the row they are in; the scroll lands at a frame's prepaint,
// after the rows were chosen, so one more frame draws the rows it uncovered.
namespace workspace::outline {

class ListScroll {
public:
    ListScroll();
    ListScroll(ListScroll&&) noexcept;
    ListScroll& operator=(ListScroll&&) noexcept;
    ~ListScroll();

    [[nodiscard]] vorn::ScrollHandle& handle() { return *scroll_; }
    [[nodiscard]] vorn::ScrollHandle const& handle() const { return *scroll_; }
    // The rows' heights, which the measured list keeps.
    [[nodiscard]] vorn::MeasuredRows& rows() { return *rows_; }

    // Brings row `row`, that of scene `key`, into view unless that scene's row was the last one
    // brought in; true when it scrolls.
    bool bring_in(std::size_t row, scenes::SceneKey const& key);
    // Whether a row was brought into view since the last frame asked, which then draws once more.
    bool settle() { return std::exchange(settling_, false); }
    // Neither the focus nor an edit is in a row: the next row they enter is brought into view.
    void forget() { revealed_.reset(); }
    // The scene made here under `local` is saved as `saved`.
    void rekey(scenes::SceneKey const& local, scenes::SceneKey const& saved);

private:
    friend struct OutlineTestView;

    // Held apart, so that a file that only asks where a row is does not read the list's headers.
    std::unique_ptr<vorn::ScrollHandle> scroll_;
    // The list lays out only the rows near the view; these are the heights of the others.
    std::unique_ptr<vorn::MeasuredRows> rows_;
    std::optional<scenes::SceneKey> revealed_;
    bool settling_ = false;
};

}  // namespace workspace::outline
