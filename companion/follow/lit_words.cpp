// The words the figure points at while the companion reacts to a passage: the noticed quote, else
// the struck one, or the reaction a reading walk is at, where they stand on the followed page now.

#include "editor/editor.h"
#include "util/utf8.h"
#include "companion/follow/reading_along.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace {

struct Passage {
    std::string_view quote;
    std::string_view paragraph;
};

std::optional<Passage> reacted_to(std::optional<follow::NoticeView> const& notice, follow::Struck const* struck)
{
    if (notice) {
        if (auto const* noticed = std::get_if<follow::Noticed>(&*notice)) {
            return Passage{noticed->notice.quote, noticed->paragraph};
        }
        return std::nullopt;
    }
    if (struck) {
        return Passage{struck->striking, struck->paragraph};
    }
    return std::nullopt;
}

using Lit = std::pair<std::vector<vorn::Bounds<vorn::Pixels>>, vorn::Bounds<vorn::Pixels>>;

vorn::Bounds<vorn::Pixels> union_of(std::vector<vorn::Bounds<vorn::Pixels>> const& rects)
{
    vorn::Bounds<vorn::Pixels> bounds = rects.front();
    for (auto const& rect : rects) {
        bounds = bounds.union_with(rect);
    }
    return bounds;
}

}  // namespace

std::optional<Lit> Vael::pointed_words(editor::Editor const& editor) const
{
    Shown const shown = shows();
    if (shown == Shown::ReadingWalk) {
        return walked_words(editor);
    }
    if (shown != Shown::NoticeShown && shown != Shown::Purr) {
        return std::nullopt;
    }
    auto lit = lit_words(editor);
    // A purr points at the struck words alone, not their whole paragraph.
    if (lit && shown == Shown::Purr) {
        lit->second = union_of(lit->first);
    }
    return lit;
}

std::optional<Lit> Vael::lit_words(editor::Editor const& editor) const
{
    auto const passage = reacted_to(along_->notice(), along_->struck());
    if (!passage || !along_->page() || along_->page()->blocks.empty()) {
        return std::nullopt;
    }
    std::string_view const paragraph = util::utf8::trim_white_space(passage->paragraph);
    std::optional<follow::page::QuotedPassage> found;
    for (auto const& block : along_->page()->blocks) {
        if (util::utf8::trim_white_space(block.text) != paragraph) {
            continue;
        }
        if ((found = follow::page::quoted_in(block, passage->quote))) {
            break;
        }
    }
    if (!found) {
        return std::nullopt;
    }
    std::vector<vorn::Bounds<vorn::Pixels>> rects;
    for (auto const& range : found->ranges) {
        auto laid = editor.text_rects(range.from, range.to);
        // A passage past what is laid out lights only what came before it.
        if (laid.empty()) {
            break;
        }
        rects.insert(rects.end(), laid.begin(), laid.end());
    }
    auto const whole = editor.text_rects(found->block.from, found->block.to);
    if (whole.empty() || rects.empty()) {
        return std::nullopt;
    }
    return std::pair{std::move(rects), union_of(whole)};
}

}  // namespace workspace::vael
