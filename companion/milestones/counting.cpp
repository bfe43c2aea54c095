// The word count of the followed page while reading along, and its milestone remarks.

#include "util/log.h"
#include "companion/follow/reading_along.h"
#include "companion/milestones/counter.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace {

// Counts the followed page's words in a delayed task and speaks when a milestone is newly reached.
// start_counting sets the base that later totals are measured against. count_soon waits out the
// spacing on a timer, and count_words then frees the slot, checks the page and hands the total to
// the counter.
constexpr std::string_view milestones_target = "workspace::vael::milestones";
constexpr auto remark_length = std::chrono::seconds(4);

std::uint64_t page_words(follow::FollowedPage const& page) { return milestones::words(follow::page::page_text(page.blocks)); }

}  // namespace

void Vael::start_counting(vorn::Context<Vael>&)
{
    auto const& page = along_->page();
    milestones_->start(page && along_->follows() ? std::optional(std::pair(page->page_id, page_words(*page))) : std::nullopt);
}

void Vael::count_soon(vorn::Context<Vael>& cx)
{
    if (!milestones_->may_schedule()) {
        return;
    }
    auto const wait = milestones_->wait(cx.background_executor().now());
    // The text is read only when the timer ends, so edits made during the wait are counted without
    // scheduling another task.
    milestones_->schedule(cx.spawn([wait](vorn::WeakEntity<Vael> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(wait);
        if (!self.update(cx, [](Vael& v, vorn::Context<Vael>& c) { v.count_words(c); })) {
            util::log::debug(milestones_target, "Vael went as it counted the writer's words");
        }
    }));
}

void Vael::count_words(vorn::Context<Vael>& cx)
{
    // Comes before the early return: a slot left full would keep may_schedule false until counting
    // starts again.
    milestones_->counting(cx.background_executor().now());
    auto const& page = along_->page();
    // The followed page may have changed during the wait, and its words must not be measured
    // against another page's base.
    if (!page || !milestones_->counts(page->page_id)) {
        return;
    }
    if (auto const milestone = milestones_->reached(page_words(*page))) {
        speak(util::SharedString(milestones::remark(*milestone)), remark_length, true, cx);
    }
}

}  // namespace workspace::vael
