#pragma once

// What the pointer is doing on the page between its events: the selection a press is growing, a
// press inside the selection that waits for its release, where a dragged selection would land, the
// page a drag quotes from, and the scrollbar's hover, grab and last showing.

#include <cstdint>
#include <optional>
#include <utility>

#include "document/position.h"
#include "editor/selection.h"
#include "vorn/base/runtime.h"
#include "vorn/geometry/geometry.h"

namespace editor {

class PointerState {
public:
    std::optional<DragSelect> const& drag_select() const { return drag_select_; }
    void start_drag_select(DragSelect drag) { drag_select_ = drag; }
    void end_drag_select() { drag_select_.reset(); }

    std::optional<vorn::Point<vorn::Pixels>> const& pending_press() const { return pending_press_; }
    void hold_press(std::optional<vorn::Point<vorn::Pixels>> position) { pending_press_ = position; }
    std::optional<vorn::Point<vorn::Pixels>> take_pending_press() { return std::exchange(pending_press_, std::nullopt); }

    std::optional<document::Position> const& drop_position() const { return drop_position_; }
    // Whether the drop caret moved.
    bool drop_at(std::optional<document::Position> position) { return std::exchange(drop_position_, position) != position; }

    std::optional<std::uint32_t> const& quoting() const { return quoting_; }
    void set_quoting(std::optional<std::uint32_t> page_number) { quoting_ = page_number; }

    // When the scrollbar was last shown; `hide` is the task that redraws it as it fades, which a
    // later showing replaces.
    std::optional<vorn::Instant> scrollbar_shown_at() const
    {
        return scrollbar_reveal_ ? std::optional(scrollbar_reveal_->first) : std::nullopt;
    }
    void show_scrollbar(vorn::Instant now, vorn::Task<void> hide) { scrollbar_reveal_.emplace(now, std::move(hide)); }
    bool scrollbar_hovered() const { return scrollbar_hovered_; }
    void hover_scrollbar(bool hovered) { scrollbar_hovered_ = hovered; }
    std::optional<float> const& scrollbar_grab() const { return scrollbar_grab_; }
    void grab_scrollbar(std::optional<float> grab) { scrollbar_grab_ = grab; }

private:
    std::optional<DragSelect> drag_select_;
    std::optional<vorn::Point<vorn::Pixels>> pending_press_;
    std::optional<document::Position> drop_position_;
    std::optional<std::uint32_t> quoting_;
    std::optional<std::pair<vorn::Instant, vorn::Task<void>>> scrollbar_reveal_;
    bool scrollbar_hovered_ = false;
    std::optional<float> scrollbar_grab_;
};

}  // namespace editor
