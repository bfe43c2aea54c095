#pragma once

#include <cstdint>
#include <optional>

#include "runtime/task.h"
#include "workspace/canvas/loaded.h"
#include "workspace/reading/reading.h"

namespace workspace::canvas {
struct CanvasTestView;
}

// The canvas's cards and relations as the service last gave them, the read that brings them, and
// the count of their changes. A read replaces whatever ran before it; a refresh never replaces a
// read, whose cards it would lose. Whoever may change the cards takes them through `change`,
// which counts the change: a frame drawn from unchanged cards then compares none of their texts.
namespace workspace::canvas {

class Cards {
public:
    [[nodiscard]] reading::Reading<Loaded> const& reading() const { return reading_; }
    // The loaded cards; null while the canvas is read or failed.
    [[nodiscard]] Loaded const* loaded() const { return reading_.value(); }
    // The loaded cards to change, the change counted; null while the canvas is read or failed.
    [[nodiscard]] Loaded* change();
    // Counts a change made through a card taken earlier from `change`.
    void changed() { ++revision_; }
    [[nodiscard]] std::uint64_t revision() const { return revision_; }
    // Whether a read or a refresh is under way.
    [[nodiscard]] bool busy() const { return task_.has_value(); }
    // Whether a refresh would have to wait: a read (not a refresh) is under way.
    [[nodiscard]] bool read_running() const { return task_ && !refreshing_; }

    // The canvas is read anew: its cards are dropped until `task` brings them.
    void read(runtime::Task<void> task);
    // The cards read again while the canvas stays loaded; the caller asks `read_running` first.
    void refresh(runtime::Task<void> task);
    // The read's answer: the cards shown, or the failure.
    void arrived(Loaded loaded);
    void failed();
    // The refresh's answer: the loaded cards replaced, none when the canvas is not loaded;
    // returns whether it put them in.
    bool refreshed(std::optional<Loaded> loaded);

private:
    friend struct ::workspace::canvas::CanvasTestView;

    // NotRead is the canvas being read.
    reading::Reading<Loaded> reading_ = reading::Reading<Loaded>::not_read();
    // Counts the changes to the loaded cards: each way to change them counts one, and so does every
    // read that puts other cards in.
    std::uint64_t revision_ = 0;
    std::optional<runtime::Task<void>> task_;
    // Whether `task_` is a refresh.
    bool refreshing_ = false;
};

}  // namespace workspace::canvas
