// Pacing the companion's streamed draft as if typed.

#include "editor/agent/typing.h"

#include <algorithm>

#include "util/utf8.h"

namespace editor::agent::draft::typing {

// Clamps `end` to the text first. For "ab\n\n" and 4 it gives 2, and for nothing but line feeds 0.
std::size_t Arrivals::held_back(std::size_t end) const
{
    end = std::min(end, text.size());
    while (end > 0 && text[end - 1] == '\n') {
        --end;
    }
    return end;
}

// Replays the typing from the first arrival and keeps no state between calls. `times` has to be in
// ascending order.
Typed Arrivals::type_until(std::optional<vorn::Instant> until) const
{
    Typed result;
    if (times.empty()) {
        return result;
    }
    std::size_t typed = 0;
    vorn::Instant step = times.front().at + tick;
    std::size_t arrived_index = 0;
    while (!until || step <= *until) {
        // The last arrival strictly before this step.
        while (arrived_index + 1 < times.size() && times[arrived_index + 1].at < step) {
            ++arrived_index;
        }
        std::size_t const arrived = held_back(times[arrived_index].len);
        if (typed < arrived) {
            std::size_t backlog = 0;
            for (std::size_t at = typed; at < arrived; at += util::utf8::decode_lossy(text, at).len) {
                ++backlog;
            }
            // The twelfth is rounded up and capped by the backlog: 30 characters give 3, 12 give 2
            // and a single one gives 1.
            std::size_t count = std::min(backlog, std::max<std::size_t>(2, (backlog + 11) / 12));
            while (count-- > 0) {
                typed += util::utf8::decode_lossy(text, typed).len;
            }
            // Line feeds right after the typed characters go in the same step, uncounted.
            while (typed < arrived && text[typed] == '\n') {
                ++typed;
            }
            result = {typed, step};
            step += tick;
            continue;
        }
        if (arrived_index + 1 == times.size()) {
            break;
        }
        // With nothing left to type, the clock jumps to a tick after the next arrival instead of
        // walking through idle ticks.
        step = std::max(step + tick, times[arrived_index + 1].at + tick);
    }
    return result;
}

}  // namespace editor::agent::draft::typing
