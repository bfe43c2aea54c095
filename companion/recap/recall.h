#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "companion/recap/recap.h"

namespace workspace::vael {
struct VaelTestView;
}  // namespace workspace::vael

// What the companion recalls of where the writer left off: the visit of the followed page's
// project (the recap offered at most once a visit, the kept time noted at most once a minute),
// the recap asked for, and the one it made.
namespace workspace::vael::recap {

class Recall {
public:
    // Whether a visit of the project goes on.
    [[nodiscard]] bool visiting(std::string_view project) const { return state_.visit && state_.visit->project == project; }
    // A visit of `project` begins; `kept_time` is when the writer was last at it, as this
    // computer kept it.
    void begin_visit(std::string project, std::optional<std::uint64_t> kept_time);
    // The recap is offered once a visit: the kept time of the visit the first time it is asked
    // for, none after (or without a visit or a kept time).
    std::optional<std::uint64_t> offer();
    // The project whose time is kept now, at most once `note_every`; none.
    std::optional<std::string> note(runtime::Instant now);
    // Asks for a recap; a request still under way is cancelled.
    void ask(bool asked, vorn::Task<void> request) { state_.request = Request{asked, std::move(request)}; }
    // Whether the writer asked for a recap that is still on its way.
    [[nodiscard]] bool remembering() const { return state_.request && state_.request->asked; }
    // The request ended, with the recap of `project` or none (its own task is taken out without
    // cancelling it).
    void arrived(std::optional<Recap> recap);
    // The recap when it was made for the project of the current visit.
    [[nodiscard]] Recap const* for_visit() const { return state_.for_visit(); }
    // The recap goes, with a request under way.
    void dismiss();
    // The companion was hidden: the visit ends with everything of it.
    void forget() { state_ = WhereWasI{.offered = state_.offered}; }

private:
    friend struct ::workspace::vael::VaelTestView;

    WhereWasI state_;
};

}  // namespace workspace::vael::recap
