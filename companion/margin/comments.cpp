// The margin's copy of each page's comments: listed from the service, grown by notes the writer
// keeps, shrunk by removals; and the comments whose passage left the page taken out of view.

#include <algorithm>

#include "realtime/realtime.h"
#include "realtime/vael/reading/exchange.h"
#include "realtime/vael/reading/linked.h"
#include "util/log.h"
#include "util/utf8.h"
#include "companion/dock/dock.h"
#include "companion/follow/reading_along.h"
#include "companion/links.h"
#include "companion/margin/kept_comments.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace reading = realtime::vael::reading;

namespace margin {

std::vector<reading::Comment> Margin::comments(std::string const& page_id) const
{
    auto const kept = listed.find(page_id);
    return kept == listed.end() ? std::vector<reading::Comment>{} : kept->second.comments;
}

}  // namespace margin

void Vael::list_comments(vorn::Context<Vael>& cx)
{
    if (!along_->page()) {
        return;
    }
    std::string const page_id = along_->page()->page_id;
    auto const now = cx.background_executor().now();
    if (margin_->listed_lately(page_id, now)) {
        return;
    }
    reading::CommentsRequest request{reading::ListComments{}, {along_->page()->project_id, page_id}};
    // Replacing the task cancels a listing still in flight, whatever page it was for.
    auto ask = realtime::ask_vael_if_linked<reading::CommentsAnswer>(links_->realtime(), realtime::operation::Kind::VaelComments, std::move(request));
    margin_->list(cx.spawn([ask = std::move(ask), page_id](vorn::WeakEntity<Vael> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto answer = co_await std::move(ask);
        auto applied = self.update(cx, [&](Vael& v, vorn::Context<Vael>& c) {
            v.margin_->listing_ended();
            if (!answer) {
                util::log::warn(margin::log_target, "Vael's notes on the page could not be listed: {}", answer.error().text());
                return;
            }
            v.margin_->keep_listed(page_id, std::move(answer->comments), c.background_executor().now());
            v.prune_lost_comments(c);
            c.notify();
        });
        if (!applied) {
            util::log::debug(margin::log_target, "Vael went as it listed its notes");
        }
    }));
}

void Vael::keep_notice_for_later(vorn::Context<Vael>& cx)
{
    auto const* noticed = along_->notice() ? std::get_if<follow::Noticed>(&*along_->notice()) : nullptr;
    if (!noticed || !along_->page()) {
        return;
    }
    reading::NoteDraft note{reading::CommentKind::Note, noticed->paragraph, noticed->notice.quote, noticed->notice.note,
                            noticed->notice.fix};
    reading::ReadingPage page{along_->page()->project_id, along_->page()->page_id};
    (void)along_->take_notice();
    cx.notify();
    auto ask = realtime::ask_vael_if_linked<reading::CommentsAnswer>(links_->realtime(), realtime::operation::Kind::VaelComments,
                                                                     reading::CommentsRequest{reading::AddComment{std::move(note)}, page});
    cx.spawn([ask = std::move(ask), page_id = page.page_id](vorn::WeakEntity<Vael> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
          auto answer = co_await std::move(ask);
          auto applied = self.update(cx, [&](Vael& v, vorn::Context<Vael>& c) {
              if (!answer) {
                  v.along_->show(follow::NoticeView{follow::Failed{util::SharedString(std::string(answer.error().text()))}});
                  v.dock_->show();
                  c.notify();
                  return;
              }
              if (answer->comments.empty()) {
                  return;
              }
              // The note goes to the page it was made on, even when the writer moved on since.
              v.margin_->add(page_id, std::move(answer->comments.front()));
              c.notify();
          });
          if (!applied) {
              util::log::debug(margin::log_target, "Vael went as it kept a note");
          }
      }).detach();
}

void Vael::keep_reactions(std::string const& page_id, std::vector<reading::Comment> reactions)
{
    margin_->keep_reactions(page_id, std::move(reactions));
}

void Vael::remove_comment(reading::ReadingPage page, std::string comment_id, vorn::Context<Vael>& cx)
{
    margin_->take_out(page.page_id, comment_id);
    std::string page_id = page.page_id;
    auto ask = realtime::ask_vael_if_linked<reading::Removed>(links_->realtime(), realtime::operation::Kind::VaelComments,
                                                              reading::CommentsRequest{reading::DeleteComment{std::move(comment_id)}, std::move(page)});
    cx.spawn([ask = std::move(ask), page_id = std::move(page_id)](vorn::WeakEntity<Vael> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
          auto answer = co_await std::move(ask);
          if (answer) {
              co_return;
          }
          util::log::warn(margin::log_target, "Vael's note could not be taken out of the margin: {}", answer.error().text());
          // Listed afresh, the comment comes back when the service still holds it.
          auto applied = self.update(cx, [&](Vael& v, vorn::Context<Vael>& c) {
              v.margin_->forget(page_id);
              v.list_comments(c);
          });
          if (!applied) {
              util::log::debug(margin::log_target, "Vael went as it took a note away");
          }
      }).detach();
    cx.notify();
}

void Vael::prune_lost_comments(vorn::Context<Vael>& cx)
{
    if (!along_->page()) {
        return;
    }
    auto const& page = *along_->page();
    auto const lost = margin_->lost(page.page_id, page.blocks);
    if (lost.empty()) {
        return;
    }
    // A passage gone from the page may come back (an undo, a paste, a collaborator's edit): the
    // comment only leaves the margin, and the next listing brings it back where it stands again.
    // Only the writer's Done and a fix that went in delete it on the service.
    for (auto const& id : lost) {
        margin_->take_out(page.page_id, id);
    }
    cx.notify();
}

}  // namespace workspace::vael
