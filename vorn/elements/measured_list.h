#pragma once

// A scrolled list of rows of differing heights, which lays out and paints only the rows near the
// view: what lies above and below them is two empty spacers of those rows' heights, so the list
// scrolls as far as if every row were there. A row's height is measured when it is drawn and kept
// by the row's key (a hash of what it shows), so that its place stays right once it scrolls away;
// a row never drawn counts at the mean of the measured heights (the estimate before any). When a
// measurement corrects an estimate above the view, the first row on screen holds its place. A row
// of a new key asks for one more frame, which measures it; a row that grows in place (an answer
// arriving) keeps its key meanwhile, or every frame of it would ask for another.
//
// The list is either the scrolled element itself or a column somewhere inside it, below other
// content (`measured_list_within`); the second reads where its rows lay from its own prepaint.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "vorn/elements/div.h"
#include "vorn/elements/scroll_handle.h"

namespace vorn {

// What a measured list keeps between frames; the view that draws the list owns it.
class MeasuredRows {
public:
    explicit MeasuredRows(Pixels estimate) : estimate_(estimate) {}

    // Brings `row` into view at the next draw, moving the least that shows it whole.
    void reveal(std::size_t row) { reveal_ = row; }
    // The height the row of `key` had when it was last drawn.
    std::optional<Pixels> measured(std::uint64_t key) const;

private:
    friend struct MeasuredListFrame;

    // Where a list inside the scrolled element lay at its last prepaint: its top in the scrolled
    // content (as at a zero offset), its width, and its children's tops and heights below its top.
    struct Placed {
        float origin = 0.0f;
        Pixels width;
        std::vector<Bounds<Pixels>> children;
    };

    Pixels estimate_;
    std::unordered_map<std::uint64_t, float> heights_;
    // The width the heights were measured at: another width wraps the rows anew.
    Pixels width_;
    // The rows drawn last frame: their keys, their tops as counted then, the first one's row and
    // its index among the list's children.
    std::vector<std::uint64_t> drawn_;
    std::vector<float> drawn_tops_;
    std::size_t first_row_ = 0;
    std::size_t first_child_ = 0;
    std::optional<std::size_t> reveal_;
    // Kept by the prepaint of a list inside the scrolled element; none for the scrolled element.
    std::shared_ptr<Placed> placed_;
};

// The rows drawn into `scrolled`, an element that scrolls by `handle` with no children yet, its
// children spaced by `gap`: one row per key, made by `render_row` only for the rows near the view.
// Whatever the caller adds after them follows the last row. The view is the one of the handle's
// last frame (the window's height before the first), or its bottom when a scroll to the bottom is
// pending.
Div measured_list(Div scrolled, MeasuredRows& rows, std::span<std::uint64_t const> keys, Pixels gap, ScrollHandle& handle,
                  Window& window, std::function<AnyElement(std::size_t)> const& render_row);

// The same rows drawn into `list`, a column with no padding and no children yet that lies inside
// the element scrolled by `handle`, after whatever that element shows above it. The scrolled
// element cannot place these rows itself, so where a row drawn for the first time lands off its
// count (a reveal, rows above the first on screen), the next frame sets the view right.
Div measured_list_within(Div list, MeasuredRows& rows, std::span<std::uint64_t const> keys, Pixels gap, ScrollHandle& handle,
                         Window& window, std::function<AnyElement(std::size_t)> const& render_row);

}  // namespace vorn
