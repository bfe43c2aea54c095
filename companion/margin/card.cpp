// The margin card the writer opened on a mark: the comments it shows, the fixes it can make, and
// its Done.

#include <algorithm>

#include "util/utf8.h"
#include "companion/follow/reading_along.h"
#include "companion/margin/kept_comments.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace reading = realtime::vael::reading;

// Turns the ids on the open card into the comments they stand for and carries out the card's two
// actions. opened_comments() filters the page's listing by those ids, and fixable_comments()
// narrows the result to fixes whose passage still stands; both are worked out anew at each call.
// Fixing and removing both end in remove_comment(), which takes a comment out of the listing and
// the card at once and then asks the service to delete it. Without a followed page the lists are
// empty and neither action does anything.
std::vector<reading::Comment> Vael::opened_comments() const
{
    auto const* card = margin_->card();
    if (!along_->page() || !card) {
        return {};
    }
    std::vector<reading::Comment> shown;
    for (auto const& comment : margin_->comments(along_->page()->page_id)) {
        if (std::ranges::find(card->ids, comment.id) != card->ids.end()) {
            shown.push_back(comment);
        }
    }
    // Sorting on a bool puts false first, so reactions go last, and the stable sort keeps the
    // listing's order within each group: reaction a, note b, reaction c becomes b, a, c.
    std::ranges::stable_sort(shown, {}, [](reading::Comment const& c) { return c.kind == reading::CommentKind::Reaction; });
    return shown;
}

std::vector<reading::Comment> Vael::fixable_comments() const
{
    std::vector<reading::Comment> fixable;
    for (auto& comment : opened_comments()) {
        if (!comment.fix || !along_->page()) {
            continue;
        }
        // This view points into comment.paragraph, so it must not be used after the comment is
        // moved into the result.
        std::string_view const paragraph = util::utf8::trim_white_space(comment.paragraph);
        // One block has to match on both counts: the same text apart from outer white space, and
        // the quote still in it.
        bool const stands = std::ranges::any_of(along_->page()->blocks, [&](follow::page::TextBlock const& block) {
            return util::utf8::trim_white_space(block.text) == paragraph && follow::page::quoted_in(block, comment.quote);
        });
        if (stands) {
            fixable.push_back(std::move(comment));
        }
    }
    return fixable;
}

void Vael::fix_opened_comments(vorn::Context<Vael>& cx)
{
    if (!along_->page()) {
        return;
    }
    reading::ReadingPage const page{along_->page()->project_id, along_->page()->page_id};
    std::vector<std::string> fixed;
    for (auto const& comment : fixable_comments()) {
        // Each fix reads the page afresh, so a fix that changed a paragraph leaves later ones on
        // it with the "changed" sentence.
        if (auto message = along_->put_fix_in(comment.paragraph, comment.quote, *comment.fix, cx)) {
            margin_->card_message(comment.id, std::move(*message));
        } else {
            fixed.push_back(comment.id);
        }
    }
    // Only fixes that went in are removed. With a and b on the card, a fixed and b refused, a
    // leaves and the card stays open on b with its message.
    for (auto& id : fixed) {
        remove_comment(page, std::move(id), cx);
    }
    cx.notify();
}

void Vael::remove_opened_comments(vorn::Context<Vael>& cx)
{
    if (!along_->page()) {
        return;
    }
    reading::ReadingPage const page{along_->page()->project_id, along_->page()->page_id};
    // The loop runs over its own list, so remove_comment() may shrink the listing and close the
    // card while it goes on.
    for (auto& comment : opened_comments()) {
        remove_comment(page, std::move(comment.id), cx);
    }
}

void Vael::toggle_card(std::vector<std::string> ids, vorn::Context<Vael>& cx)
{
    margin_->toggle_card(std::move(ids));
    cx.notify();
}

}  // namespace workspace::vael
