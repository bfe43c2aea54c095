// Reading along on the followed page: every notification of its editor brings the blocks, the
// stuck offer's wait and the paragraph watcher up to date; a paragraph the writer finished, by
// moving on or by pausing after a sentence, goes to be read.

#include <utility>

#include "editor/editor.h"
#include "realtime/realtime.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "companion/follow/reading_along.h"
#include "companion/margin/kept_comments.h"
#include "companion/offer/countdown.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace {

// Watches the followed page and picks out the paragraphs its writer has finished. Following a page
// hooks its editor, and each notification then compares the caret's block with the one from the
// look before. A changed block that the writer leaves is handed on at once; one that ends a
// sentence waits for a pause, after which it is compared again before it goes. The watcher in
// `along_` carries this state from one look to the next, so every path has to leave its `last`,
// `typed` and `pending` in agreement.
constexpr auto pause_length = std::chrono::seconds(5);

using follow::watcher::WriterBlock;

}  // namespace

void Vael::follow_page(std::optional<follow::OpenPage> open, vorn::Window& window, vorn::Context<Vael>& cx)
{
    auto const& followed = along_->page();
    // With no open page, the card is closed and a redraw asked for only if a page was being
    // followed until now.
    if (!open) {
        if (along_->unfollow()) {
            margin_->close_card();
            cx.notify();
        }
        return;
    }
    // The editor is compared as well as the ids, so the same page in a new editor is hooked again.
    // A call for the page already followed leaves its state untouched.
    if (followed && followed->project_id == open->project_id && followed->page_id == open->page_id &&
        followed->editor == open->editor.downgrade()) {
        return;
    }
    auto observation = cx.observe_in(open->editor, window, [](Vael& self, vorn::Entity<editor::Editor> const&, vorn::Window& window,
                                                                vorn::Context<Vael>& cx) { self.page_changed(window, cx); });
    // The page starts with no `seen` and no blocks, so the `page_changed` call below takes its
    // first look as a change and collects them.
    along_->follow(follow::FollowedPage{std::nullopt, std::move(open->project_id), std::move(open->page_id), {}, open->editor.downgrade(),
                                    std::move(observation)});
    margin_->close_card();
    cx.notify();
    list_comments(cx);
    begin_visit(cx);
    page_changed(window, cx);
    start_counting(cx);
}

// Gives the caret's block with the ids of its page, which lets two looks be told apart by page.
// None without a followed page, a living editor or a block at the caret.
std::optional<WriterBlock> Vael::writer_block(vorn::App const& app) const
{
    auto const& followed = along_->page();
    if (!followed) {
        return std::nullopt;
    }
    auto editor = followed->editor.upgrade();
    if (!editor) {
        return std::nullopt;
    }
    auto const& shown = editor->read(app);
    auto caret = follow::page::caret_block(shown.document().root(), shown.selection().head);
    if (!caret) {
        return std::nullopt;
    }
    return WriterBlock{followed->project_id, followed->page_id, std::move(caret->text), caret->index, caret->count,
                       caret->from,          caret->to,         caret->is_paragraph};
}

void Vael::page_changed(vorn::Window& window, vorn::Context<Vael>& cx)
{
    auto* followed = along_->followed();
    auto editor = followed ? followed->editor.upgrade() : std::nullopt;
    if (editor) {
        auto const& shown = editor->read(cx);
        follow::Seen const seen{shown.revision(), shown.selection().anchor, shown.selection().head};
        // A notification that changes neither revision nor selection stops here and leaves a
        // running pause undisturbed.
        if (followed->seen == seen) {
            return;
        }
        // Moving the caret alone keeps the revision, so the blocks are not collected again. They
        // must be fresh before `put_away_lost_notice` looks through them.
        bool const changed = !followed->seen || followed->seen->revision != seen.revision;
        if (changed) {
            followed->blocks = follow::page::collect_textblocks(shown.document().root());
        }
        followed->seen = seen;
        put_away_lost_notice(cx);
        prune_lost_comments(cx);
        note_seen(cx);
        if (changed) {
            count_soon(cx);
        }
    } else {
        put_away_lost_notice(cx);
        prune_lost_comments(cx);
        note_seen(cx);
    }

    auto const block = writer_block(cx);
    if (along_->follows() && offer_->keeps_writing(block)) {
        edited_followed_page(window, cx);
    }
    if (!along_->watcher()) {
        return;
    }
    auto& watcher = *along_->watcher();
    auto const page = follow::document(along_->page(), cx);
    if (!page) {
        // Without a document nothing can be compared; clearing the watcher makes the next look a
        // first one.
        watcher.last.reset();
        watcher.pending.reset();
        watcher.typed = false;
        along_->stop_waiting();
        return;
    }
    // `last` is replaced before any of the returns below, so the next look always compares with
    // this one.
    auto const last = std::exchange(watcher.last, block);
    // A first look or another page gives no earlier block to judge by, so nothing is handed on.
    if (!block || !last || !block->same_page(*last)) {
        watcher.typed = false;
        watcher.pending.reset();
        along_->stop_waiting();
        return;
    }
    // The caret is in another block, or the number of blocks changed. Going from block 2 of 5 to
    // block 4 of 5 hands on block 2 if it was typed in; a jump from 5 blocks to 8 hands on
    // nothing.
    if (block->index != last->index || block->count != last->count) {
        bool const typed = std::exchange(watcher.typed, false);
        bool hand = false;
        if (block->index == last->index + 1 && block->count == last->count + 1) {
            // A block opened right after it, as Return at its end does.
            auto const now = follow::page::top_level_block(page->root(), last->index);
            // Letters and Return may arrive in one look, before `typed` was set. If the last look
            // saw "Hel" and the block now reads "Hello.", it has grown and counts as typed in.
            bool const grown = now && now->is_paragraph &&
                               follow::watcher::characters(now->text) > follow::watcher::characters(last->text);
            hand = typed || grown;
        } else {
            hand = block->count == last->count && typed;
        }
        watcher.pending.reset();
        along_->stop_waiting();
        if (hand) {
            if (auto finished = watcher.hand_on(*last, last->index, *page)) {
                read_paragraph(std::move(*finished), cx);
            }
        }
        return;
    }
    // Only the caret moved within the block, so a pending paragraph and its wait go on.
    if (block->text == last->text) {
        return;
    }
    watcher.typed = true;
    // The edit left the text without a sentence's end, so an earlier wait no longer applies.
    if (!block->is_paragraph || !follow::watcher::ends_sentence(block->text)) {
        watcher.pending.reset();
        along_->stop_waiting();
        return;
    }
    // Kept as it stands now, for `pause_ended` to compare with.
    watcher.pending = block;
    along_->wait_for_pause(cx.spawn_in(window, [](vorn::WeakEntity<Vael> self, vorn::AsyncWindowContext cx) -> vorn::Task<void> {
        co_await cx.app().background_executor().timer(pause_length);
        auto ended = cx.update([&](vorn::Window& window, vorn::App& app) {
            return self.update(app, [&](Vael& v, vorn::Context<Vael>& c) { v.pause_ended(window, c); }).has_value();
        });
        // The outer result is missing when the window could not be updated, the inner one false
        // when the companion is gone.
        if (!ended || !*ended) {
            util::log::debug(follow::log_target, "Vael went as the writer paused");
        }
    }));
}

void Vael::pause_ended(vorn::Window&, vorn::Context<Vael>& cx)
{
    // The timer's own task: taken out without cancelling it while it runs.
    along_->stop_waiting();
    auto const block = writer_block(cx);
    auto const page = follow::document(along_->page(), cx);
    if (!page || !along_->watcher()) {
        return;
    }
    auto& watcher = *along_->watcher();
    // Taken out whatever follows, so one pause can hand on a paragraph once at most.
    auto const pending = std::exchange(watcher.pending, std::nullopt);
    // The paragraph goes only if the caret is still in the same block and its text is unchanged
    // since the wait began.
    if (!pending || !block || !pending->same_page(*block) || pending->index != block->index || pending->text != block->text) {
        return;
    }
    // Cleared so that leaving this block afterwards does not count it as freshly typed.
    watcher.typed = false;
    if (auto finished = watcher.hand_on(*block, block->index, *page)) {
        read_paragraph(std::move(*finished), cx);
    }
}

void Vael::restart_following(vorn::Window&, vorn::Context<Vael>& cx)
{
    // Read once, so the offer and the watcher restart from the same block, or both from none.
    auto const block = writer_block(cx);
    offer_->restart(block);
    start_counting(cx);
    along_->restart(block);
    cx.notify();
}

void Vael::put_away_lost_notice(vorn::Context<Vael>& cx)
{
    auto const* shown = along_->noticed();
    // A notice without a quote is tied to no passage, so edits cannot make it lost.
    if (!shown || shown->notice.quote.empty()) {
        return;
    }
    if (auto const& page = along_->page()) {
        auto const paragraph = util::utf8::trim_white_space(shown->paragraph);
        for (auto const& block : page->blocks) {
            // The whole paragraph must still match, apart from white space at its ends, and hold
            // the quote. Changing "The cat sat." to "The cats sat." puts the notice away; a space
            // typed after it does not.
            if (util::utf8::trim_white_space(block.text) == paragraph && follow::page::quoted_in(block, shown->notice.quote)) {
                return;
            }
        }
    }
    (void)along_->take_notice();
    cx.notify();
}

}  // namespace workspace::vael
