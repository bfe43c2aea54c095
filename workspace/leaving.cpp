// Leaving a place without losing the open page's changes.

#include "workspace/leaving.h"

namespace workspace {

std::optional<Leaving> Leaving::take_waiting()
{
    if (!waiting()) {
        return std::nullopt;
    }
    Leaving taken;
    // Swapping with a fresh leave puts the empty state back in `state_`. Moving out of the variant
    // would leave it holding its old alternative, and `waiting()` would still answer true.
    std::swap(taken.state_, state_);
    return taken;
}

std::optional<navigation::History> snapshot(Leaving const& pending, navigation::History const& history)
{
    if (pending.asking()) {
        return std::nullopt;
    }
    if (auto const* waiting = pending.navigate()) {
        // Writer on A, moves to B and then to C while A saves: both leaves carry the history as it
        // stood at A.
        return waiting->snapshot;
    }
    return history;
}

std::optional<Leaving> navigate(navigation::History& history, Leaving const& pending, navigation::Place target)
{
    // Copied before `go_to` changes the history, since afterwards the earlier place could not be
    // put back.
    auto before = snapshot(pending, history);
    if (!before) {
        return std::nullopt;
    }
    history.go_to(target);
    return Leaving::Navigate{std::move(target), std::move(*before)};
}

std::optional<Leaving> go_back(navigation::History& history, Leaving const& pending)
{
    auto before = snapshot(pending, history);
    // The order of the test matters: while the question is open, `go_back` is not reached and the
    // history stays put.
    if (!before || !history.go_back()) {
        return std::nullopt;
    }
    return Leaving::Navigate{history.current, std::move(*before)};
}

std::optional<Leaving> go_forward(navigation::History& history, Leaving const& pending)
{
    auto before = snapshot(pending, history);
    if (!before || !history.go_forward()) {
        return std::nullopt;
    }
    return Leaving::Navigate{history.current, std::move(*before)};
}

LeaveStep leave_step(Leaving const& pending, Leaving const& next, PageOnScreen const& page)
{
    if (pending.asking()) {
        return LeaveStep::Dropped;
    }
    if (auto const* move = next.navigate()) {
        auto const* target = move->target.as<navigation::Place::Page>();
        // A move within the open page arrives even with unsaved changes. A departure has no
        // target, so it falls through to the unsaved check.
        if (target != nullptr && page.page && *page.page == target->page) {
            return LeaveStep::Arrive;
        }
    }
    return page.unsaved ? LeaveStep::WaitForSave : LeaveStep::Arrive;
}

void keep_editing(Leaving leave, navigation::History& history)
{
    if (auto const* move = leave.navigate()) {
        history = move->snapshot;
    }
}

std::array<vorn::PromptButton, 2> DiscardQuestion::buttons()
{
    // The order is tied to `discard`, which is 1: the second button must stay the discarding one.
    return {vorn::PromptButton{vorn::PromptButton::Kind::Cancel, util::SharedString("Keep Editing")},
            vorn::PromptButton{vorn::PromptButton::Kind::Other, util::SharedString("Discard Changes")}};
}

}  // namespace workspace
