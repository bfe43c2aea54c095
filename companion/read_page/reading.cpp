// The companion reads the followed page through, leaves its reactions in the margin and walks
// down them, pointing at each reaction's words for a pause.

#include <fmt/format.h>

#include "realtime/realtime.h"
#include "realtime/vael/reading/exchange.h"
#include "realtime/vael/reading/linked.h"
#include "util/log.h"
#include "companion/dock/dock.h"
#include "companion/follow/reading_along.h"
#include "companion/links.h"
#include "companion/read_page/reading.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace read_page {

std::string walked(std::size_t count)
{
    if (count == 1) {
        return "I left you a reaction in the margin. Press it to see what I felt.";
    }
    return fmt::format("I left you {} reactions in the margin. Press one to see what I felt.", count);
}

void Reading::read(vorn::Task<void> exchange)
{
    exchange_ = std::move(exchange);
    // A walk left from an earlier reading ends here together with its timer, without the closing
    // line that end_walk speaks.
    walk_.reset();
}

// Null when there is no walk or its index is past the last reaction. The pointer leads into the
// walk itself, so it must not be kept once the walk is stepped, replaced or dropped.
realtime::vael::reading::Comment const* Reading::walked_to() const
{
    return walk_ && walk_->index < walk_->comments.size() ? &walk_->comments[walk_->index] : nullptr;
}

}  // namespace read_page

namespace {

namespace reading = realtime::vael::reading;

}  // namespace

void Vael::read_this_page(vorn::Context<Vael>& cx)
{
    // Comes before the early returns, so a line cut short is redrawn even when no page is
    // followed.
    if (dock_->stop_saying()) {
        cx.notify();
    }
    if (!along_->page()) {
        return;
    }
    std::string project = along_->page()->project_id;
    std::string page_id = along_->page()->page_id;
    std::string text = followed_text(cx);
    if (text.empty()) {
        speak(util::SharedString::from_static("Write something on the page first, then I'll read it."), std::chrono::seconds(6), false, cx);
        return;
    }
    // The page id is copied here, not moved, because the task below still needs it.
    reading::ReadRequest request{{std::move(project), page_id}, std::move(text)};
    // Replacing the task cancels a reading still in flight.
    auto ask = realtime::ask_vael_if_linked<reading::CommentsAnswer>(links_->realtime(), realtime::operation::Kind::VaelRead, std::move(request),
                                                                     reading::comments);
    // The task carries the id of the page it asked about, so the reactions are filed under that
    // page even if another one is followed by the time the answer comes.
    reading_->read(cx.spawn([ask = std::move(ask), page_id = std::move(page_id)](
                                vorn::WeakEntity<Vael> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto answer = co_await std::move(ask);
        auto applied = self.update(cx, [&](Vael& v, vorn::Context<Vael>& c) { v.page_read(std::move(answer), page_id, c); });
        if (!applied) {
            util::log::debug(read_page::log_target, "Vael went as it read the page");
        }
    }));
    dock_->show();
    cx.notify();
}

void Vael::page_read(std::expected<std::vector<realtime::vael::reading::Comment>, realtime::RealtimeError> answer,
                     std::string const& page_id, vorn::Context<Vael>& cx)
{
    // The exchange's own task: taken out without cancelling it while it runs.
    reading_->answered();
    if (!answer) {
        speak(util::SharedString(std::string(answer.error().text())), std::chrono::seconds(6), false, cx);
        return;
    }
    // Must come before the reactions are moved into the walk. An empty answer is passed on too,
    // while a failed reading never gets this far.
    keep_reactions(page_id, *answer);
    if (answer->empty()) {
        speak(util::SharedString::from_static("I read it through and nothing made me stop, so I left the margin clean."),
              std::chrono::seconds(5), false, cx);
        return;
    }
    walk_to(std::move(*answer), 0, cx);
}

void Vael::walk_to(std::vector<realtime::vael::reading::Comment> reactions, std::size_t index, vorn::Context<Vael>& cx)
{
    auto const pause = cx.app().reduced_motion ? read_page::reduced_pause : read_page::pause;
    // Each reaction has a timer of its own, and the walk owns it. At the ordinary pause, four
    // reactions take 4 × 1.6 s = 6.4 s before the closing line.
    auto timer = cx.spawn([pause](vorn::WeakEntity<Vael> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(pause);
        auto stepped = self.update(cx, [](Vael& v, vorn::Context<Vael>& c) { v.walk_on(c); });
        if (!stepped) {
            util::log::debug(read_page::log_target, "Vael went as it walked down the margin");
        }
    });
    reading_->walk_at(read_page::Walk{std::move(reactions), std::move(timer), index});
    cx.notify();
}

void Vael::walk_on(vorn::Context<Vael>& cx)
{
    auto taken = reading_->take_walk();
    if (!taken) {
        return;
    }
    // With three reactions, indexes 0 and 1 step on to the next; at index 2, 2 + 1 is not below 3
    // and the walk ends.
    if (taken->index + 1 < taken->comments.size()) {
        walk_to(std::move(taken->comments), taken->index + 1, cx);
        return;
    }
    // end_walk fetches the walk from reading_ and stays silent if it finds none, so the finished
    // walk is handed back first.
    reading_->walk_at(std::move(*taken));
    end_walk(cx);
}

void Vael::end_walk(vorn::Context<Vael>& cx)
{
    auto taken = reading_->take_walk();
    if (!taken) {
        return;
    }
    // Counts all the reactions left in the margin, whatever index the walk had reached.
    speak(util::SharedString(read_page::walked(taken->comments.size())), std::chrono::seconds(6), false, cx);
}

}  // namespace workspace::vael
