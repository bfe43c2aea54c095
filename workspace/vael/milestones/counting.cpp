// The word count of the followed page while reading along, and its milestone remarks.

#include "util/log.h"
#include "workspace/vael/vael.h"
#include "workspace/vael/state.h"

namespace workspace::vael {

namespace {

// Tracks how many words the followed page has gained since counting began and speaks a remark when
// the gain reaches a new milestone. start_counting takes the base count, count_soon puts off a
// count behind a timer, and count_words runs when that timer ends. They share state_->milestones,
// and while its page_id is unset nothing is scheduled.
constexpr std::string_view milestones_target = "workspace::vael::milestones";
constexpr auto remark_length = std::chrono::seconds(4);

std::uint64_t page_words(follow::FollowedPage const& page) { return milestones::words(follow::page::page_text(page.blocks)); }

}  // namespace

void Vael::start_counting(vorn::Context<Vael>&)
{
    state_->milestones = {};
    if (state_->following.page && state_->follows) {
        state_->milestones.page_id = state_->following.page->page_id;
        state_->milestones.base = page_words(*state_->following.page);
    }
}

void Vael::count_soon(vorn::Context<Vael>& cx)
{
    // Calls made while a count is pending need no timer of their own: the pending one reads the
    // page's words when it runs.
    if (!state_->milestones.page_id || state_->milestones.counting) {
        return;
    }
    auto const wait = milestones::delay(state_->milestones.counted_at, cx.background_executor().now());
    state_->milestones.counting = cx.spawn([wait](vorn::WeakEntity<Vael> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(wait);
        if (!self.update(cx, [](Vael& v, vorn::Context<Vael>& c) { v.count_words(c); })) {
            util::log::debug(milestones_target, "Vael went as it counted the writer's words");
        }
    });
}

void Vael::count_words(vorn::Context<Vael>& cx)
{
    // The count's own task: taken out without cancelling it while it runs.
    state_->milestones.counting.reset();
    state_->milestones.counted_at = cx.background_executor().now();
    // The base belongs to the page start_counting saw, so another page's words are never measured
    // against it.
    if (!state_->milestones.page_id || !state_->following.page || state_->following.page->page_id != *state_->milestones.page_id) {
        return;
    }
    auto const now = page_words(*state_->following.page);
    // The counts are unsigned: a page cut from 500 words to 450 gives 0 added, not a huge wrapped
    // number.
    auto const added = now > state_->milestones.base ? now - state_->milestones.base : 0;
    auto const highest = milestones::reached(state_->milestones.next, added);
    if (!highest) {
        return;
    }
    // Moved on before speaking: after entry 2, the next count passes 3 to reached.
    state_->milestones.next = *highest + 1;
    speak(util::SharedString(milestones::remark(milestones::table[*highest])), remark_length, true, cx);
}

}  // namespace workspace::vael
