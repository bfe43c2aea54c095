// A finished paragraph read by the service: a notice for the dock, a purr at a striking passage,
// or nothing. Only the newest paragraph's answer is applied.

#include <algorithm>

#include "realtime/realtime.h"
#include "realtime/vael/reading/exchange.h"
#include "realtime/vael/reading/linked.h"
#include "util/log.h"
#include "util/utf8.h"
#include "companion/dock/dock.h"
#include "companion/follow/reading_along.h"
#include "companion/links.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace {

// How long a purr lasts before its timer clears it.
constexpr auto purr_length = std::chrono::seconds(4);

namespace reading = realtime::vael::reading;
using ParagraphRead = std::expected<reading::ParagraphReading, realtime::RealtimeError>;

}  // namespace

// Sends the paragraph off and leaves the waiting task with along_; the answer comes back through
// paragraph_read.
void Vael::read_paragraph(follow::watcher::FinishedParagraph paragraph, vorn::Context<Vael>& cx)
{
    // Built before the task's capture moves the paragraph away, since it reads the same fields.
    reading::NoticeRequest request{{paragraph.project_id, paragraph.page_id}, paragraph.text, paragraph.before, along_->watches_voice()};
    // Replacing the task cancels the request before it: only the newest paragraph is read.
    auto read = realtime::ask_vael_if_linked<reading::NoticeAnswer>(links_->realtime(), realtime::operation::Kind::VaelNotice, std::move(request),
                                                                    reading::reading);
    along_->read(cx.spawn([read = std::move(read), paragraph = std::move(paragraph)](
                                     vorn::WeakEntity<Vael> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        // Taking the request out of the capture is why the lambda is mutable. The task holds Vael
        // weakly, so Vael may go while the answer is awaited; the update then fails and the answer
        // is dropped.
        auto result = co_await std::move(read);
        auto applied = self.update(cx, [&](Vael& v, vorn::Context<Vael>& c) { v.paragraph_read(std::move(result), paragraph, c); });
        if (!applied) {
            util::log::debug(follow::log_target, "Vael went as it read a paragraph");
        }
    }));
}

void Vael::paragraph_read(ParagraphRead result, follow::watcher::FinishedParagraph const& paragraph, vorn::Context<Vael>& cx)
{
    // Comes before every branch, so no return below leaves a finished reading behind as if it were
    // still under way.
    along_->read_back();
    if (!result) {
        // A failure takes the same slot as a notice and replaces one that is showing; noticed()
        // then gives null and lit_words lights nothing.
        along_->show(follow::NoticeView{follow::Failed{util::SharedString(std::string(result.error().text()))}});
        dock_->show();
        cx.notify();
        return;
    }
    if (auto* struck = std::get_if<reading::Striking>(&*result)) {
        // Started before the purr is stored because Struck owns its timer: a newer purr replaces
        // both together, so the older timer can't cut it short.
        auto timer = cx.spawn([](vorn::WeakEntity<Vael> self, vorn::AsyncApp cx) -> vorn::Task<void> {
            co_await cx.background_executor().timer(purr_length);
            auto ended = self.update(cx, [](Vael& v, vorn::Context<Vael>& c) {
                v.along_->stop_purring();
                c.notify();
            });
            if (!ended) {
                util::log::debug(follow::log_target, "Vael went as it purred");
            }
        });
        along_->strike(follow::Struck{paragraph.text, std::move(struck->remark), std::move(timer)});
        dock_->show();
        cx.notify();
        return;
    }
    auto* notice = std::get_if<reading::Notice>(&*result);
    // With nothing to say, the dock isn't opened and a notice already showing stays.
    if (!notice) {
        return;
    }
    // Checked before anything is shown, so a notice the writer silenced neither opens the dock nor
    // replaces the current one.
    if (along_->quiet(follow::quiet_key(paragraph.project_id, *notice))) {
        return;
    }
    // The paragraph's text is kept rather than its position: lit_words looks for the block by this
    // text, so it still finds it after edits elsewhere move it.
    along_->show(follow::NoticeView{follow::Noticed{std::move(*notice), paragraph.text, paragraph.project_id}});
    dock_->show();
    cx.notify();
}

}  // namespace workspace::vael
