// The rules of the comments kept in the margin: when a page is listed again, what a change here
// does to its listing, and which comments a page lost.
#include "companion/margin/kept_comments.h"

#include <algorithm>
#include <iterator>

namespace workspace::vael::margin {

namespace reading = realtime::vael::reading;

// Decides when a page's comments are due to be listed again, and applies each local change to the
// stored listing and the open card. A page must have gone through keep_listed() before add() or
// keep_reactions() has any effect on it; otherwise it goes on counting as not listed and still
// gets its full listing. take_out() keeps listing and card in step. lost() remembers between calls
// which passages it found on one page, so it reports a comment only when its passage goes from
// found to gone.
bool KeptComments::listed_lately(std::string const& page_id, runtime::Instant now) const
{
    auto const kept = state_.listed.find(page_id);
    // The comparison is strict: with 60 seconds allowed, a listing made at 0 s still holds at 59 s
    // and has run out at 60 s.
    return kept != state_.listed.end() && (now < kept->second.at || now - kept->second.at < relist_after);
}

void KeptComments::keep_listed(std::string const& page_id, std::vector<reading::Comment> comments, runtime::Instant at)
{
    // The whole entry is replaced, so a comment added here since the last listing stays only if
    // the new one has it.
    state_.listed[page_id] = Listed{std::move(comments), at};
}

void KeptComments::add(std::string const& page_id, reading::Comment comment)
{
    if (auto kept = state_.listed.find(page_id); kept != state_.listed.end()) {
        kept->second.comments.push_back(std::move(comment));
    }
}

void KeptComments::keep_reactions(std::string const& page_id, std::vector<reading::Comment> reactions)
{
    auto kept = state_.listed.find(page_id);
    if (kept == state_.listed.end()) {
        return;
    }
    // The old reactions go first, so an empty `reactions` simply clears them.
    std::erase_if(kept->second.comments, [](reading::Comment const& c) { return c.kind == reading::CommentKind::Reaction; });
    std::ranges::move(reactions, std::back_inserter(kept->second.comments));
}

void KeptComments::take_out(std::string const& page_id, std::string const& comment_id)
{
    if (auto kept = state_.listed.find(page_id); kept != state_.listed.end()) {
        std::erase_if(kept->second.comments, [&](reading::Comment const& c) { return c.id == comment_id; });
    }
    if (!state_.card) {
        return;
    }
    auto& ids = state_.card->ids;
    if (ids.empty()) {
        state_.card.reset();
        return;
    }
    // A card that never held this id stays open; {a, b} without a stays open on b, and closes once
    // b goes too.
    if (std::erase(ids, comment_id) > 0 && ids.empty()) {
        state_.card.reset();
    }
}

std::vector<std::string> KeptComments::lost(std::string const& page_id, std::span<follow::page::TextBlock const> blocks)
{
    // Changing page starts with nothing found, so the first call for a page never reports a loss.
    if (!state_.found || state_.found->first != page_id) {
        state_.found = std::pair{page_id, std::set<std::string>{}};
    }
    auto kept = state_.listed.find(page_id);
    if (kept == state_.listed.end()) {
        return {};
    }
    auto& found = state_.found->second;
    std::vector<std::string> lost;
    bool const blank = follow::page::page_text(blocks).empty();
    for (auto const& comment : kept->second.comments) {
        if (follow::page::located(blocks, comment.paragraph, comment.quote)) {
            // The erase comes before the blank test, so a blank page also forgets what was found;
            // each passage has to be found again before it can count as lost.
            found.insert(comment.id);
        } else if (found.erase(comment.id) > 0 && !blank) {
            lost.push_back(comment.id);
        }
    }
    return lost;
}

void KeptComments::toggle_card(std::vector<std::string> ids)
{
    // One shared id is enough: a card open on {a, b} closes when toggled with {b, c}, and {b, c}
    // is not opened in its place.
    bool const same = state_.card && std::ranges::any_of(state_.card->ids, [&](std::string const& open) {
                          return std::ranges::find(ids, open) != ids.end();
                      });
    if (same) {
        state_.card.reset();
    } else {
        state_.card = OpenCard{std::move(ids), {}};
    }
}

void KeptComments::card_message(std::string const& comment_id, util::SharedString message)
{
    if (state_.card) {
        state_.card->messages.insert_or_assign(comment_id, std::move(message));
    }
}

}  // namespace workspace::vael::margin
