// The word count of the followed page while reading along, and its milestone remarks.

#include "util/log.h"
#include "workspace/vael/vael.h"

namespace workspace::vael {

namespace {

constexpr std::string_view milestones_target = "workspace::vael::milestones";
constexpr auto remark_length = std::chrono::seconds(4);

std::uint64_t page_words(follow::FollowedPage const& page) { return milestones::words(follow::page::page_text(page.blocks)); }

}  // namespace

void Vael::start_counting(vorn::Context<Vael>&)
{
    // Clears the base, the next milestone and any pending count together; without a followed page
    // the page id stays empty, and count_soon then does nothing.
    milestones = {};
    if (following.page && follows) {
        milestones.page_id = following.page->page_id;
        // Words already on the page are the base, so only those added from here on count.
        milestones.base = page_words(*following.page);
    }
}

void Vael::count_soon(vorn::Context<Vael>& cx)
{
    // One pending count is enough, since it reads the page when it runs and so takes in later
    // edits.
    if (!milestones.page_id || milestones.counting) {
        return;
    }
    auto const wait = milestones::delay(milestones.counted_at, cx.background_executor().now());
    milestones.counting = cx.spawn([wait](vorn::WeakEntity<Vael> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(wait);
        if (!self.update(cx, [](Vael& v, vorn::Context<Vael>& c) { v.count_words(c); })) {
            util::log::debug(milestones_target, "Vael went as it counted the writer's words");
        }
    });
}

void Vael::count_words(vorn::Context<Vael>& cx)
{
    // The count's own task: taken out without cancelling it while it runs.
    milestones.counting.reset();
    milestones.counted_at = cx.background_executor().now();
    if (!milestones.page_id || !following.page || following.page->page_id != *milestones.page_id) {
        return;
    }
    auto const now = page_words(*following.page);
    // The counts are unsigned, so a page cut below its base must give 0: base 500 and now 480
    // would otherwise wrap round.
    auto const added = now > milestones.base ? now - milestones.base : 0;
    auto const highest = milestones::reached(milestones.next, added);
    if (!highest) {
        return;
    }
    // Milestones passed together get one remark: from next 0, reaching 2 speaks the remark of
    // entry 2 and moves next to 3.
    milestones.next = *highest + 1;
    speak(util::SharedString(milestones::remark(milestones::table[*highest])), remark_length, true, cx);
}

}  // namespace workspace::vael
