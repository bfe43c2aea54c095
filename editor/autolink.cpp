// Turning finished addresses into links as the writer types.

#include "editor/autolink.h"

#include <string>
#include <vector>

#include "document/mark.h"
#include "document/text.h"
#include "document/utf16.h"
#include "editor/commands/block_range.h"
#include "editor/input_rules.h"
#include "links/links.h"
#include "util/utf8.h"

namespace editor::autolink {

namespace {

using document::Position;
using document::ReplaceError;

bool is_address(links::Span const& span) { return span.kind == links::Kind::Url || span.kind == links::Kind::Email; }

// The address spans of a word that is one address, or one address in round or square brackets.
std::vector<links::Span> addresses(std::vector<links::Span> const& spans)
{
    if (spans.size() == 1 && is_address(spans[0])) {
        return spans;
    }
    // A bracketed address arrives as three spans, so "(" + address + ")" yields just the middle
    // one. The brackets must match: "(" closed by "]" yields nothing, and neither does a word with
    // any further span.
    if (spans.size() == 3 && is_address(spans[1]) && spans[0].text.size() == 1 && spans[2].text.size() == 1) {
        char const open = spans[0].text[0];
        char const close = spans[2].text[0];
        if ((open == '(' && close == ')') || (open == '[' && close == ']')) {
            return {spans[1]};
        }
    }
    return {};
}

// The last word of `text` between link separators, and its byte offset.
std::optional<std::pair<std::string, std::size_t>> last_word(std::string const& text)
{
    // Each separator closes the word before it, and a later word replaces an earlier one. For "see
    // a.com " the result is "a.com" at byte 4: the separator at byte 9 closes it, and nothing
    // follows to replace it. Text that is empty or all separators gives no word.
    std::optional<std::pair<std::string, std::size_t>> word;
    std::size_t i = 0;
    std::size_t start = 0;
    while (i < text.size()) {
        std::size_t const at = i;
        char32_t const c = document::utf16::decode(text, i);
        if (document::is_link_whitespace(c)) {
            if (at > start) {
                word.emplace(text.substr(start, at - start), start);
            }
            start = i;
        }
    }
    if (text.size() > start) {
        word.emplace(text.substr(start), start);
    }
    return word;
}

// Whether an inline node of the textblock that overlaps from..to (content offsets) is code or
// already a link.
bool covered(document::Node const& textblock, std::size_t from, std::size_t to)
{
    std::size_t offset = 0;
    for (document::Node const& child : textblock->children()) {
        std::size_t const end = offset + child->size();
        // Both ranges are half-open, so a link that ends exactly where the new address starts does
        // not cover it.
        if (offset < to && end > from &&
            (child->marks().find(document::MarkKind::Code) || child->marks().find(document::MarkKind::Link))) {
            return true;
        }
        offset = end;
    }
    return false;
}

// Links the last word of the first block the range touches. A range within one block counts only
// if its text ends in a separator; a range over several blocks means the first was split, so its
// whole content is searched. Finding nothing to link is success, not an error.
[[nodiscard]] std::expected<void, ReplaceError> link_range(document::Transaction& working, document::Range range)
{
    std::vector<commands::block_range::Touched> touched;
    document::Node const& root = working.doc().root();
    commands::block_range::collect_touched(root, 0, range.from, range.to, touched);
    if (touched.empty()) {
        return {};
    }
    commands::block_range::Touched const block = touched.front();
    std::size_t const content = block.node->content_size();
    std::size_t end = content;
    if (touched.size() == 1) {
        auto changed = document::text::text_between(root, range.from, range.to, " ", " ");
        if (!changed) {
            return std::unexpected(ReplaceError::of(changed.error()));
        }
        if (changed->empty()) {
            return {};
        }
        std::size_t i = 0;
        char32_t last = 0;
        while (i < changed->size()) {
            last = document::utf16::decode(*changed, i);
        }
        // The loop leaves the final code point in `last`. Without a separator there the word may
        // still be growing, so it is left alone.
        if (!document::is_link_whitespace(last)) {
            return {};
        }
        // Turns the range's end into an offset in the block's content, which starts one past the
        // block. With the block at 10 and the range ending at 17 the offset is 6. The comparison
        // comes first because the unsigned subtraction would wrap.
        end = std::min(content, range.to > block.pos + 1 ? range.to - block.pos - 1 : 0);
    }
    if (block.node->is(document::NodeKind::Type::CodeBlock)) {
        return {};
    }
    std::string const text = input_rules::textblock_text(block.node, 0, end, U' ');
    auto const word = last_word(text);
    if (!word) {
        return {};
    }
    // Positions count UTF-16 units while the word's offset counts bytes. After "é " the byte
    // offset is 3 but the unit offset is 2.
    auto const units = document::utf16::from_utf8(text, word->second);
    if (!units) {
        return {};
    }
    Position const word_at = block.pos + 1 + *units;
    std::vector<links::Span> const spans = links::tokenize(word->first);
    for (links::Span const& span : addresses(spans)) {
        if (!document::is_allowed_link_uri(span.text)) {
            continue;
        }
        Position const from = word_at + span.start;
        Position const to = word_at + span.end;
        if (auto resolved = document::position::resolve(working.doc(), from); !resolved) {
            return std::unexpected(ReplaceError::of(resolved.error()));
        }
        // Adding a mark changes no sizes, so `block.node`, read before the step, still gives the
        // right offsets. Code and existing links stay as they are.
        if (covered(block.node, from - block.pos - 1, to - block.pos - 1)) {
            continue;
        }
        auto step = document::Step::add_mark(working.doc(), from, to, document::Mark::link(document::Link::create(span.href())));
        if (!step) {
            return std::unexpected(ReplaceError::of(step.error()));
        }
        if (auto applied = working.step(std::move(*step)); !applied) {
            return std::unexpected(applied.error());
        }
    }
    return {};
}

}  // namespace

std::expected<bool, ReplaceError> complete(document::Transaction& working)
{
    // Comparing step counts leaves out the ranges that were examined but gave no link.
    std::size_t const before = working.steps().size();
    for (document::Range const& range : working.changed_ranges()) {
        if (auto linked = link_range(working, range); !linked) {
            return std::unexpected(linked.error());
        }
    }
    return working.steps().size() > before;
}

}  // namespace editor::autolink
