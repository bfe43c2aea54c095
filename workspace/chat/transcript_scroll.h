#pragma once

#include <cstddef>
#include <variant>

#include "vorn/elements/measured_list.h"
#include "vorn/elements/scroll_handle.h"

namespace workspace::chat {
struct ChatPanelTestView;
}

// Where the transcript stands: its scroll, the heights of the rows drawn so far, and whether it
// sticks to its newest content. A wheel asks the next frame to decide between following and free;
// `resolve` decides at the start of each frame and moves the scroll to match.
namespace workspace::chat {

// Whether the transcript sticks to its newest content.
namespace follow {
struct Follow {
    friend bool operator==(Follow const&, Follow const&) = default;
};
struct Free {
    friend bool operator==(Free const&, Free const&) = default;
};
// The writer scrolled: the next frame decides between the two. A wheel turned towards the top
// that leaves the bottom at all frees the transcript: measured against the distance alone, each
// notch of a wheel turned slowly (a line, under that distance) was scrolled back to the bottom by
// the next frame, and a writer could never read back while an answer streamed.
struct Recheck {
    bool upward = false;
    friend bool operator==(Recheck const&, Recheck const&) = default;
};
// Keeps the drawn message at `index` in view.
struct Reveal {
    std::size_t index = 0;
    friend bool operator==(Reveal const&, Reveal const&) = default;
};
}  // namespace follow
using ScrollFollow = std::variant<follow::Follow, follow::Free, follow::Recheck, follow::Reveal>;

// The transcript follows again within this distance of its bottom.
inline constexpr float follow_distance = 48.0f;

class TranscriptScroll {
public:
    // Sticks to the newest content again.
    void follow() { follow_ = follow::Follow{}; }
    // Keeps the drawn message `index` in view.
    void reveal(std::size_t index) { follow_ = follow::Reveal{index}; }
    // The writer turned the wheel, towards the top when `upward`.
    void scrolled(bool upward) { follow_ = follow::Recheck{upward}; }
    // Decides a pending recheck and moves the scroll as the following asks.
    void resolve();

    [[nodiscard]] vorn::ScrollHandle& handle() { return scroll_; }
    // The rows' heights, which the measured list keeps.
    [[nodiscard]] vorn::MeasuredRows& rows() { return rows_; }

private:
    friend struct ::workspace::chat::ChatPanelTestView;

    vorn::ScrollHandle scroll_;
    // The drawn messages' heights, so that only those near the view are laid out.
    vorn::MeasuredRows rows_{vorn::px(120)};
    ScrollFollow follow_ = follow::Follow{};
};

}  // namespace workspace::chat
