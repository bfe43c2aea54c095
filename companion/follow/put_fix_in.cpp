// A fix the companion offered, put into the paragraph it was about as one change of the page.

#include "api/vael/ids.h"
#include "editor/agent/rewrite.h"
#include "editor/editor.h"
#include "util/log.h"
#include "util/utf8.h"
#include "companion/follow/follow.h"

namespace workspace::vael::follow {

std::optional<util::SharedString> Follow::put_fix_in(std::string_view paragraph, std::string_view quote, std::string_view fix,
                                                     vorn::App& app) const
{
    auto const changed = util::SharedString::from_static("That paragraph has changed since I read it, so I left it as it is.");
    auto editor = page ? page->editor.upgrade() : std::nullopt;
    if (!editor) {
        return changed;
    }
    // The page as it is now: the writer may have typed since the blocks were last collected.
    auto const blocks = page::collect_textblocks(editor->read(app).document().root());
    std::string_view const wanted = util::utf8::trim_white_space(paragraph);
    std::optional<page::QuotedPassage> found;
    for (auto const& block : blocks) {
        if (util::utf8::trim_white_space(block.text) == wanted && (found = page::quoted_in(block, quote))) {
            break;
        }
    }
    if (!found) {
        return changed;
    }
    std::vector<editor::agent::PassageEdit> edits;
    for (auto const& range : found->ranges) {
        edits.push_back({range.from, std::string(quote), std::string(fix)});
    }
    auto done = editor->update(app, [&](editor::Editor& e, vorn::Context<editor::Editor>& c) {
        return e.rewrite_passages(api::vael::fresh_uuid(), edits, c);
    });
    if (!done) {
        util::log::warn(log_target, "Vael's fix could not go into the paragraph: {}", done.error().message());
        return util::SharedString::from_static("Vael couldn't change that paragraph.");
    }
    return std::nullopt;
}

}  // namespace workspace::vael::follow
