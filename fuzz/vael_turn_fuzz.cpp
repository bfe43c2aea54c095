// Deliveries of a companion run as the service sends them, one per line: a byte that picks the
// run's state, then a JSON array of events. Whatever reads goes through the turn as the follower
// applies it. The first byte of the input picks the turn's mode.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>
#include <vector>

#include "api/json/record.h"
#include "api/vael/run.h"
#include "util/utf8.h"
#include "companion/turn/turn.h"

namespace {

namespace run = api::vael::run;
using workspace::vael::turn::Turn;

void check(Turn const& turn)
{
    std::set<api::vael::ActionId> seen;
    for (std::size_t i = 0; i < turn.actions.size(); ++i) {
        if (!seen.insert(turn.actions[i].id).second) {
            std::abort();
        }
        if (i > 0 && turn.actions[i - 1].step > turn.actions[i].step) {
            std::abort();
        }
    }
    if (turn.streamed.size() > workspace::vael::turn::streamed_limit || !util::utf8::is_valid(turn.streamed)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    auto const mode = static_cast<api::vael::SubmissionMode>(data[0] % 3);
    std::string_view rest(reinterpret_cast<char const*>(data + 1), size - 1);
    Turn turn("t", mode);
    std::set<api::vael::ActionId> handed;
    while (!rest.empty()) {
        auto const end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.empty()) {
            continue;
        }
        auto const state = static_cast<run::RunState>(static_cast<unsigned char>(line[0]) % 8);
        auto events = api::json::read_text<std::vector<run::Event>>(line.substr(1));
        if (!events) {
            continue;
        }
        turn.take(state, *events);
        while (auto next = turn.next_action()) {
            // The follower hands each action out once, whatever the service repeats.
            if (!handed.insert(next->id).second) {
                std::abort();
            }
            turn.note_receipt(run::Receipt{next->id, run::Outcome::succeeded, run::ActionResult::nothing("Done.")});
        }
        check(turn);
        turn.receipts.clear();
        turn.page_texts.clear();
    }
    return 0;
}
