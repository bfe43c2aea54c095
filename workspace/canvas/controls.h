#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/task.h"

// The controls legend: the list of the canvas's gestures that opens by itself on an empty canvas
// until the writer has dismissed it once on this computer.
namespace workspace::canvas::controls {

inline constexpr std::string_view dismissed_key = "brenvale:canvas:controlsLegendDismissed:v1";

enum class LegendState : std::uint8_t { Unread = 0, NotDismissed = 1, Dismissed = 2 };

class Legend {
public:
    // Whether it shows on a canvas that is loaded (`loaded`) with `cards` cards.
    [[nodiscard]] bool shows(bool loaded, std::size_t cards) const
    {
        return open_ || (state_ == LegendState::NotDismissed && loaded && cards == 0);
    }
    [[nodiscard]] LegendState state() const { return state_; }
    // Whether it opens by itself on an empty canvas: read, and never dismissed on this computer.
    [[nodiscard]] bool undismissed() const { return state_ == LegendState::NotDismissed; }
    // Whether the help button opened it.
    [[nodiscard]] bool opened() const { return open_; }

    // Whether it was dismissed is being read from the local store.
    void reading(runtime::Task<void> task) { read_task_ = std::move(task); }
    [[nodiscard]] bool being_read() const { return read_task_.has_value(); }
    // The store's answer: whether the legend was dismissed here before.
    void read(bool dismissed)
    {
        read_task_.reset();
        state_ = dismissed ? LegendState::Dismissed : LegendState::NotDismissed;
    }
    void open() { open_ = true; }
    // Closes it for good; whether that is news, to be kept in the store.
    [[nodiscard]] bool dismiss()
    {
        open_ = false;
        return std::exchange(state_, LegendState::Dismissed) != LegendState::Dismissed;
    }
    // The dismissal being kept in the store.
    void keeping(runtime::Task<void> task) { dismiss_task_ = std::move(task); }
    [[nodiscard]] bool being_kept() const { return dismiss_task_.has_value(); }

private:
    std::optional<runtime::Task<void>> read_task_;
    std::optional<runtime::Task<void>> dismiss_task_;
    LegendState state_ = LegendState::Unread;
    // Opened with the help button.
    bool open_ = false;
};

// One piece of a gesture as the legend draws it.
struct Part {
    enum class Kind : std::uint8_t { Key, Text, Or };
    Kind kind = Kind::Text;
    std::string_view text;
};

struct Row {
    std::string_view meaning;
    std::vector<Part> gesture;
};

// The legend's rows, in order; alternatives are separated by an `Or` part.
std::span<Row const> rows();

}  // namespace workspace::canvas::controls
