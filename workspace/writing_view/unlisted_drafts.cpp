// Drafts kept for pages the project no longer lists.

#include "workspace/writing_view/unlisted_drafts.h"

#include <algorithm>

#include "util/log.h"
#include "workspace/downloads/save.h"
#include "workspace/local/background.h"
#include "workspace/writing_view/recovery_file.h"

namespace workspace::writing_view::unlisted_drafts {

namespace {

// Reads the project's local drafts, drops those whose page is still listed, and keeps the rest for
// display and download. The read runs in the background and comes back through `finish_read`,
// which stores the result and redraws. Open disclosures are remembered as positions in the draft
// list, so they survive a new read only when both reads hold the same page ids in the same order.
// That comparison ignores the drafts' content, and a result that is not a successful read matches
// nothing.
bool same_pages(Drafts const& a, Drafts const& b)
{
    auto const* old_read = std::get_if<Read>(&a);
    auto const* new_read = std::get_if<Read>(&b);
    return old_read != nullptr && new_read != nullptr &&
           std::ranges::equal(old_read->drafts, new_read->drafts, {}, &storage::drafts::Draft::page_id,
                              &storage::drafts::Draft::page_id);
}

}  // namespace

// Counts from 1, so position 0 gives "retained-draft-1". The same name serves as the disclosure's
// element id and as the base of the recovery file's name.
std::string retained_name(std::size_t position)
{
    return "retained-draft-" + std::to_string(position + 1);
}

UnlistedDrafts UnlistedDrafts::create(local::ProjectDrafts source, std::vector<std::string> listed,
                                      vorn::Context<UnlistedDrafts>& cx)
{
    UnlistedDrafts drafts(std::move(source), std::move(listed));
    // The entity exists once this update ends; the read reaches it then.
    cx.defer([](UnlistedDrafts& drafts, vorn::Context<UnlistedDrafts>& cx) { drafts.read(cx); });
    return drafts;
}

void UnlistedDrafts::list(std::vector<std::string> listed, vorn::Context<UnlistedDrafts>& cx)
{
    // An unchanged list costs no read. The comparison includes order, so the same ids in another
    // order read again.
    if (listed == listed_) {
        return;
    }
    listed_ = std::move(listed);
    read(cx);
}

void UnlistedDrafts::read(vorn::Context<UnlistedDrafts>& cx)
{
    // The lambda takes its own copies of the source and the listed ids, so a later `list` cannot
    // change them under the background read.
    auto query = local::in_background(cx.background_executor(), [source = source_, listed = listed_]() {
        auto drafts = source.drafts();
        if (drafts) {
            std::erase_if(*drafts, [&](storage::drafts::Draft const& draft) {
                return std::ranges::find(listed, draft.page_id) != listed.end();
            });
        }
        return drafts;
    });
    // Assigning `reading_` drops a read still under way, so an answer for an older list cannot
    // replace a newer one.
    reading_ = cx.spawn([query = std::move(query)](vorn::WeakEntity<UnlistedDrafts> self,
                                                   vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto found = co_await std::move(query);
        auto alive = self.update(cx, [&](UnlistedDrafts& drafts, vorn::Context<UnlistedDrafts>& cx) {
            if (!found) {
                util::log::warn(target, "the project's drafts on this computer could not be read: {}", found.error());
                drafts.finish_read(Unreadable{}, cx);
            } else {
                drafts.finish_read(Read{std::move(*found)}, cx);
            }
        });
        if (!alive) {
            util::log::debug(target, "the drafts closed while they were read");
        }
    });
}

void UnlistedDrafts::finish_read(Drafts next, vorn::Context<UnlistedDrafts>& cx)
{
    reading_.reset();
    // Positions point at other drafts once the page ids differ, so the open disclosures and the
    // last download's problem go with the old list. This has to compare before `drafts_` is
    // replaced.
    if (!same_pages(drafts_, next)) {
        expanded_.clear();
        problem_.reset();
    }
    drafts_ = std::move(next);
    cx.notify();
}

void UnlistedDrafts::download(std::size_t position, vorn::Context<UnlistedDrafts>& cx)
{
    auto const* read = std::get_if<Read>(&drafts_);
    // Nothing is saved unless a list has been read and holds this position; with two drafts,
    // position 2 is already out of range.
    if (read == nullptr || position >= read->drafts.size()) {
        return;
    }
    auto const name = retained_name(position);
    recovery_file::RecoveryFile file{name};
    file.original_browser_draft = read->drafts[position].content;
    auto saving = downloads::save(recovery_file::file_name(name), file.to_bytes(), cx);
    // A new attempt takes down the message of the previous failure; it returns only if this save
    // fails too.
    problem_.reset();
    downloading_ = cx.spawn([saving = std::move(saving)](vorn::WeakEntity<UnlistedDrafts> self,
                                                         vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto saved = co_await std::move(saving);
        auto alive = self.update(cx, [&](UnlistedDrafts& drafts, vorn::Context<UnlistedDrafts>& cx) {
            drafts.downloading_.reset();
            if (!saved) {
                util::log::warn(target, "a retained draft could not be saved: {}", saved.error().display());
                drafts.problem_ = util::SharedString("The recovery file could not be saved. Retry the download.");
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(target, "the drafts closed while a retained draft was saved");
        }
    });
    cx.notify();
}

void UnlistedDrafts::toggle(std::size_t position, vorn::Context<UnlistedDrafts>& cx)
{
    // `expanded_` holds each open position once, in the order opened: toggling 2, 0, 2 leaves just
    // 0.
    if (auto open = std::ranges::find(expanded_, position); open != expanded_.end()) {
        expanded_.erase(open);
    } else {
        expanded_.push_back(position);
    }
    cx.notify();
}

}  // namespace workspace::writing_view::unlisted_drafts
