// The paragraph around a selection, for prompts.

#include "assist/prompts/paragraph_around.h"

#include "assist/plain_text.h"
#include "document/position.h"
#include "document/text.h"
#include "util/log.h"
#include "util/utf8.h"

namespace assist::prompts {

std::optional<std::string> paragraph_around(document::Document const& document, document::Position start,
                                            document::Position end)
{
    auto const from = document::position::resolve(document.root(), start);
    auto const to = from ? document::position::resolve(document.root(), end) : from;
    if (!from || !to) {
        util::log::error("assist::prompts", "the selection is outside the page: {}", (from ? to : from).error().message());
        return std::nullopt;
    }
    // Both ends lie in one node when they are as deep and their innermost nodes begin at one place.
    std::size_t const depth = from->depth();
    if (depth != to->depth() || from->start(depth) != to->start(depth)) {
        return std::nullopt;
    }
    document::Position const content = from->start(depth);
    auto const text = document::text::text_between(document, content, content + from->parent()->content_size(),
                                                   block_separator, leaf_text);
    if (!text) {
        util::log::error("assist::prompts", "a block's text could not be read: {}", text.error().message());
        return std::nullopt;
    }
    return std::string(util::utf8::trim_white_space(*text));
}

}  // namespace assist::prompts
