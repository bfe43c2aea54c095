#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "api/ids.h"
#include "runtime/task.h"

namespace workspace::canvas {
struct CanvasTestView;
}

// The saves of what was typed into card fields. A field's text waits a moment after each change,
// and saves of one field go one at a time, so that the newest text is the last the service gets:
// a save due while another of its field is answered waits for that answer.
namespace workspace::canvas::editing {

enum class Field : std::uint8_t { Title, Body };

class TypedSaves {
public:
    using Key = std::pair<api::canvas::CardId, Field>;

    // The field changed: `delay` runs out before its text is sent, in place of the wait before.
    void wait(Key const& key, runtime::Task<void> delay) { saves_[key].waiting = std::move(delay); }
    // The field's wait ran out: whether to send its text now. False while a save of the field is
    // answered: the text is sent once that answer came.
    [[nodiscard]] bool due(Key const& key);
    // The field's text is on its way.
    void sent(Key const& key) { saves_[key].in_flight = true; }
    // The field's card is gone: nothing of it is sent any more.
    void forget(Key const& key) { saves_.erase(key); }
    // The field's save was answered: whether to send its text again, which came due meanwhile.
    [[nodiscard]] bool answered(Key const& key);
    // Ends every wait still running and gives their fields, whose text is to be sent at once.
    [[nodiscard]] std::vector<Key> take_waiting();
    [[nodiscard]] bool empty() const { return saves_.empty(); }

private:
    friend struct ::workspace::canvas::CanvasTestView;

    struct Save {
        std::optional<runtime::Task<void>> waiting;
        bool in_flight = false;
        bool due = false;
    };
    std::map<Key, Save> saves_;
};

}  // namespace workspace::canvas::editing
