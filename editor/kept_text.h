#pragma once

// The text each block's layout painted, kept from one frame to the next. A keystroke reshapes the
// one block it touched; every other block on screen keeps its layout and its place, and painting
// it again would walk and look up every glyph it shows to push the very same sprites. A layout
// painted where it was, under the same clip, pushes its recording again instead. A layout is
// recorded only once a second frame shows it in the same place: the block being typed in is
// reshaped by every key and is painted as before. A recording of a layout that lay wholly on the
// window is all of it, and is pushed again moved by whole device pixels too (a wheel step moves a
// page so), under whatever clip is in force: a page being scrolled paints only the blocks that
// come into view. Selection, find matches and the other washes are quads of their own, beneath
// the text, and do not touch what is kept; a tint, fresh ink or a theme makes a new layout.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "editor/layout.h"
#include "vorn/window/paint_recording.h"

namespace vorn {
class Window;
}

namespace editor::kept_text {

class KeptText {
public:
    // Before the frame's text: recordings made at another scale factor or over another text
    // system are let go, and so are those the last frame did not use.
    void begin_frame(vorn::Window& window);
    // Paints the text of `layout` with its origin at `origin`, as `BlockLayout::paint_text` would.
    void paint(std::shared_ptr<layout::BlockLayout const> const& layout, vorn::Point<vorn::Pixels> origin,
               vorn::Window& window);

    // How the current frame's layouts were painted (for tests and benchmarks).
    struct Counts {
        std::size_t recorded = 0;
        std::size_t replayed = 0;
        std::size_t fresh = 0;
    };
    Counts const& counts() const { return counts_; }
    std::size_t size() const { return kept_.size(); }

private:
    struct Kept {
        // Held so that the address the entry is found by is not reused by another layout.
        std::shared_ptr<layout::BlockLayout const> layout;
        // Where the layout was last painted, and the clip it was painted under.
        vorn::Point<vorn::Pixels> origin;
        vorn::Bounds<vorn::Pixels> clip;
        // Made once the layout was painted at the same place two frames running: where, and
        // whether it holds all of the layout (recorded unclipped, the layout on the window).
        std::optional<vorn::PaintRecording> recording;
        vorn::Point<vorn::Pixels> recorded_at;
        bool whole = false;
        std::uint64_t frame = 0;
    };

    vorn::PaintRecorder recorder_;
    std::unordered_map<layout::BlockLayout const*, Kept> kept_;
    float scale_factor_ = 0.0f;
    void const* text_system_ = nullptr;
    std::uint64_t frame_ = 0;
    Counts counts_;
};

}  // namespace editor::kept_text
