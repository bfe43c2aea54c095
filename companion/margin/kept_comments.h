#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "companion/follow/page.h"
#include "companion/margin/margin.h"

namespace workspace::vael {
struct VaelTestView;
}  // namespace workspace::vael

// The comments the companion keeps in the margin, by page, as the service listed them and as
// they changed here since: a page listed again at most once a minute, one listing in flight, a
// comment whose passage left the page taken out of view only, and the card open on a mark.
namespace workspace::vael::margin {

class KeptComments {
public:
    // The page's listed comments; none for a page never listed.
    [[nodiscard]] std::vector<realtime::vael::reading::Comment> comments(std::string const& page_id) const { return state_.comments(page_id); }
    // Whether the page was listed within `relist_after` of `now` (a clock read before the listing
    // counts as no time passed).
    [[nodiscard]] bool listed_lately(std::string const& page_id, runtime::Instant now) const;
    // A listing starts; one still in flight, whatever page it was for, is cancelled.
    void list(vorn::Task<void> listing) { state_.listing = std::move(listing); }
    // The listing came back: its own task is taken out without cancelling it.
    void listing_ended() { state_.listing.reset(); }
    // The page's comments are these, as listed at `at`.
    void keep_listed(std::string const& page_id, std::vector<realtime::vael::reading::Comment> comments, runtime::Instant at);
    // A comment made here joins its page's listing; nothing for a page never listed.
    void add(std::string const& page_id, realtime::vael::reading::Comment comment);
    // The page's reactions become these; its notes stay.
    void keep_reactions(std::string const& page_id, std::vector<realtime::vael::reading::Comment> reactions);
    // The comment leaves the page's listing and the open card, which closes with its last one.
    void take_out(std::string const& page_id, std::string const& comment_id);
    // The page is listed afresh next time.
    void forget(std::string const& page_id) { state_.listed.erase(page_id); }
    // The comments of the page whose passage was found on it before and is gone from `blocks`
    // now; none while the page is blank (it is being rewritten, not losing its passages).
    std::vector<std::string> lost(std::string const& page_id, std::span<follow::page::TextBlock const> blocks);

    // ---- the card open on a mark ----
    [[nodiscard]] OpenCard const* card() const { return state_.card ? &*state_.card : nullptr; }
    // The card closes; true when one was open.
    bool close_card() { return std::exchange(state_.card, std::nullopt).has_value(); }
    // Opens the card on these comments, or closes it when it is open on any of them.
    void toggle_card(std::vector<std::string> ids);
    // A fix that did not go in leaves its sentence under its comment on the open card.
    void card_message(std::string const& comment_id, util::SharedString message);

private:
    friend struct ::workspace::vael::VaelTestView;

    Margin state_;
};

}  // namespace workspace::vael::margin
