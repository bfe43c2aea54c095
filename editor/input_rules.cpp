// The Markdown shortcuts typed into the page.

#include "editor/input_rules.h"

#include <algorithm>
#include <array>
#include <variant>

#include <unicode/uchar.h>

#include "document/utf16.h"
#include "editor/commands/structure.h"
#include "util/utf8.h"
#include "util/whole_number.h"

namespace editor::input_rules {

using document::Mark;
using document::Node;
using document::NodeKind;
using document::Position;
using document::ReplaceError;
using Type = NodeKind::Type;

namespace {

// Turns Markdown typed before the caret into an edit. The textblock's text up to the caret is
// matched first as a block shortcut, then against the delimiters in turn, and the first match is
// built into a transaction that deletes the typed markers before it changes the structure or adds
// marks. Matching works on UTF-8 bytes while the edits work on document positions in UTF-16 units,
// so lengths are converted between the two. Nothing is applied here: the caller gets the edit,
// nothing, or a refusal.
bool is_white(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE) != 0; }

char32_t last_char(std::string_view text, std::size_t end)
{
    std::size_t start = end;
    do {
        --start;
    } while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80);
    std::size_t i = start;
    return document::utf16::decode(text, i);
}

bool has_solid(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        if (!is_white(document::utf16::decode(text, i))) {
            return true;
        }
    }
    return false;
}

// The row number ties this table to `marks_of` and to the code row singled out in `rule_at`, so a
// reordering has to change all three. The delimiters are ASCII, which lets their byte size serve
// as a length in positions.
constexpr std::array<std::string_view, 9> delimiters{"***", "___", "**", "__", "~~", "==", "*", "_", "`"};

std::vector<Mark> marks_of(std::size_t row)
{
    switch (row) {
    case 0:
    case 1:
        return {Mark::bold(), Mark::italic()};
    case 2:
    case 3:
        return {Mark::bold()};
    case 4:
        return {Mark::strike()};
    case 5:
        return {Mark::highlight()};
    case 6:
    case 7:
        return {Mark::italic()};
    default:
        return {Mark::code()};
    }
}

// What a block shortcut does to its textblock.
struct Retype {
    NodeKind kind;
};
// Puts the textblock inside a quote or list of this kind, or at the end of a fitting one just
// before it.
struct Wrap {
    NodeKind kind;
};
struct SceneBreak {};
using BlockRule = std::variant<Retype, Wrap, SceneBreak>;

// `text` runs from the textblock's start to the caret and has to be the shortcut as a whole, so "a
// # " gives nothing.
std::optional<BlockRule> block_rule(std::string_view text)
{
    // The forms ending in a hyphen fire on that hyphen; the underscore and star forms wait for a
    // space, as their three characters are also an opening delimiter.
    if (text == "---" || text == "\u2014-" || text == "___ " || text == "*** ") {
        return SceneBreak{};
    }
    if (text.empty()) {
        return std::nullopt;
    }
    char32_t const last = last_char(text, text.size());
    // Where the last character starts: the shortcut is what comes before it.
    std::size_t lead = text.size() - 1;
    while (lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) {
        --lead;
    }
    if (!is_white(last) || lead == 0) {
        return std::nullopt;
    }
    std::string_view const prefix = text.substr(0, lead);
    // Tested on the untrimmed prefix, which is not empty here: "## " gives level 2, while " ## "
    // and seven signs give no heading.
    if (std::ranges::all_of(prefix, [](char c) { return c == '#'; })) {
        if (prefix.size() <= 6) {
            return Retype{NodeKind::heading(document::TextAlign::Left, static_cast<std::uint8_t>(prefix.size()))};
        }
        return std::nullopt;
    }
    // White space before the marker is skipped for bullets and quotes; the numbered and fenced
    // forms below go by the untrimmed prefix, so " - " starts a list and " 1. " does not.
    std::size_t trim = 0;
    while (trim < prefix.size()) {
        std::size_t i = trim;
        if (!is_white(document::utf16::decode(prefix, i))) {
            break;
        }
        trim = i;
    }
    std::string_view const bare = prefix.substr(trim);
    if (bare.size() == 1) {
        if (bare == "*" || bare == "+" || bare == "-") {
            return Wrap{NodeKind::bullet_list()};
        }
        if (bare == ">") {
            return Wrap{NodeKind::blockquote()};
        }
    }
    // The size test keeps a lone "." out, whose empty run of digits would pass `all_of`. "3. "
    // gives an ordered list starting at 3.
    if (prefix.size() > 1 && prefix.back() == '.') {
        std::string_view const digits = prefix.substr(0, prefix.size() - 1);
        if (std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
            auto const start = util::whole_number<std::int64_t>(digits);
            if (!start) {
                return std::nullopt;
            }
            return Wrap{NodeKind::ordered_list(*start)};
        }
    } else if (prefix == ".") {
        return std::nullopt;
    }
    // What follows the fence is the language: "```c++ " gives a code block in "c++", "``` " one
    // without a language, and a character outside the set below gives no block.
    if (prefix.size() >= 3 && (prefix.starts_with("```") || prefix.starts_with("~~~"))) {
        std::string_view const language = prefix.substr(3);
        bool const fits = std::ranges::all_of(language, [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   std::string_view("_+#.-").contains(c);
        });
        if (!fits) {
            return std::nullopt;
        }
        return Retype{NodeKind::code_block(language.empty() ? std::nullopt : std::optional(std::string(language)))};
    }
    return std::nullopt;
}

// Takes a step that may have failed to build, so building and applying share one error path.
// Callers build it from `t.doc()`, the document as the earlier steps left it.
[[nodiscard]] std::expected<void, ReplaceError> step(document::Transaction& t, std::expected<document::Step, ReplaceError> s)
{
    if (!s) {
        return std::unexpected(s.error());
    }
    return t.step(std::move(*s));
}

[[nodiscard]] commands::MaybeEdit apply_block_rule(document::Document const& doc, BlockRule const& rule, Position q, Position m)
{
    document::Transaction t(doc);
    if (m > q) {
        // The shortcut goes first, so the textblock read below no longer contains it; `q` stays
        // valid because the deletion starts there.
        if (auto done = step(t, document::Step::delete_range(t.doc(), q, m)); !done) {
            return commands::refused(done.error());
        }
    }
    auto at = document::position::resolve(t.doc(), q);
    if (!at) {
        return commands::refused(ReplaceError::of(at.error()));
    }
    std::size_t const depth = at->depth();
    Node const textblock = at->parent();
    Position const before = at->before(depth);
    Position const after = at->after(depth);
    Position caret = q;
    auto replace = [&](Position from, Position to, std::vector<Node> nodes) {
        return t.step(document::Step::replace(from, to, document::Slice(std::move(nodes), 0, 0)));
    };
    std::expected<void, ReplaceError> done;
    if (auto const* retype = std::get_if<Retype>(&rule)) {
        auto node = commands::structure::retyped(textblock, retype->kind);
        if (!node) {
            return commands::refused(ReplaceError::of(node.error()));
        }
        done = replace(before, before + (*node)->size(), {*node});
    } else if (auto const* wrap = std::get_if<Wrap>(&rule)) {
        bool const quote = wrap->kind.type() == Type::Blockquote;
        std::optional<Node> item = textblock;
        if (!quote) {
            auto listed = commands::structure::list_item(textblock);
            if (!listed) {
                return commands::refused(ReplaceError::of(listed.error()));
            }
            item = *listed;
        }
        Node const& parent = at->node(depth - 1);
        std::size_t const index = at->index(depth - 1);
        std::optional<Node> sibling = index > 0 ? std::optional(parent->children()[index - 1]) : std::nullopt;
        bool joins = false;
        if (sibling) {
            Type const type = wrap->kind.type();
            // An ordered list is continued only by its next number: after a list starting at 1
            // with 3 items, "4. " joins it and "7. " starts a list of its own.
            joins = (*sibling)->kind().type() == type &&
                    (type != Type::OrderedList ||
                     wrap->kind.start() == (*sibling)->kind().start() +
                                               static_cast<std::int64_t>((*sibling)->children().count()));
        }
        if (joins) {
            // The textblock is removed before its copy goes in at the sibling's inner end. That
            // spot lies before the removed range, so its position still holds; inserting first
            // would shift `before` and `after`.
            done = t.step(document::Step::replace(before, after, document::Slice{}));
            if (done) {
                done = replace(before - 1, before - 1, {*item});
            }
            // Relative to its old place the textblock moves back by one across the sibling's
            // closing boundary; a list item's opening boundary adds that one again.
            caret = quote ? q - 1 : q;
        } else {
            auto wrapper = Node::element(wrap->kind, {*item});
            if (!wrapper) {
                return commands::refused(ReplaceError::of(wrapper.error()));
            }
            done = replace(before, after, {*wrapper});
            // A quote puts one opening boundary before the text, a list two: its own and the
            // item's.
            caret = quote ? q + 1 : q + 2;
        }
    } else {
        auto rule_node = Node::element(NodeKind::horizontal_rule(), {});
        if (!rule_node) {
            return commands::refused(ReplaceError::of(rule_node.error()));
        }
        done = replace(before, before, {*rule_node});
        // The rule goes in front of the textblock and takes one position, so the caret stays at
        // the start of the same block.
        caret = q + 1;
    }
    if (!done) {
        return commands::refused(done.error());
    }
    return std::optional(commands::Edit{std::move(t), std::nullopt, caret, caret, commands::HistoryKind::Standalone});
}

// `m` is just behind the closing delimiter. For "**bold**" starting at position 1, `m` is 9, `w` 2
// and `l` 4: 7 to 9 is deleted, then 1 to 3, and 1 to 5 gets the mark.
[[nodiscard]] commands::MaybeEdit apply_mark_rule(document::Document const& doc, std::size_t row, std::string_view inner, Position m)
{
    Position const w = delimiters[row].size();
    Position const l = util::utf8::utf16_length(inner);
    document::Transaction t(doc);
    // The closing delimiter goes first because it lies behind the opening one, whose positions
    // then still hold.
    if (auto done = step(t, document::Step::delete_range(t.doc(), m - w, m)); !done) {
        return commands::refused(done.error());
    }
    if (auto done = step(t, document::Step::delete_range(t.doc(), m - 2 * w - l, m - w - l)); !done) {
        return commands::refused(done.error());
    }
    std::vector<Mark> const marks = marks_of(row);
    for (Mark const& mark : marks) {
        auto added = document::Step::add_mark(t.doc(), m - 2 * w - l, m - 2 * w, mark);
        if (!added) {
            return commands::refused(ReplaceError::of(added.error()));
        }
        if (auto done = t.step(std::move(*added)); !done) {
            return commands::refused(done.error());
        }
    }
    auto at = document::position::resolve(t.doc(), m - 2 * w);
    if (!at) {
        return commands::refused(ReplaceError::of(at.error()));
    }
    // The marks at the caret without those the rule added, so other marks there are kept: after a
    // bold rule inside italic text the set still holds italic.
    document::MarkSet stored = at->marks();
    for (Mark const& mark : marks) {
        stored = stored.without(mark.kind());
    }
    return std::optional(
        commands::Edit{std::move(t), std::move(stored), m - 2 * w, m - 2 * w, commands::HistoryKind::Standalone});
}

}  // namespace

std::string textblock_text(document::Node const& textblock, std::size_t start, std::size_t end, char32_t placeholder)
{
    std::string out;
    std::size_t offset = 0;
    for (document::Node const& child : textblock->children()) {
        std::size_t const size = child->size();
        // The part of this child inside the asked range, in content offsets. With "ab", an image
        // of size 1 and "cd", offsets 1 to 4 give "b", the placeholder and "c".
        std::size_t const from = std::max(start, offset);
        std::size_t const to = std::min(end, offset + size);
        if (from < to) {
            if (child->is_text()) {
                std::string_view const text = child->text();
                auto first = document::utf16::to_utf8(text, from - offset);
                auto last = document::utf16::to_utf8(text, to - offset);
                if (first && last) {
                    out.append(text, *first, *last - *first);
                }
            } else {
                util::utf8::append(out, placeholder);
            }
        }
        offset += size;
    }
    return out;
}

std::optional<std::string_view> delimited(std::string_view text, std::string_view delimiter,
                                          std::function<bool(char32_t)> const& before)
{
    if (!text.ends_with(delimiter) || text.size() < delimiter.size()) {
        return std::nullopt;
    }
    std::size_t const close = text.size() - delimiter.size();
    // The nearest opening delimiter counts: in "a **b**" `close` is 5, `open` is 2 and the inner
    // text is "b".
    std::size_t const open = text.substr(0, close).rfind(delimiter);
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view const inner = text.substr(open + delimiter.size(), close - open - delimiter.size());
    // The delimiter's own character may not occur inside, which keeps "***x***" from matching "**"
    // with "x*" as its inner text.
    if (inner.empty() || inner.contains(delimiter.front())) {
        return std::nullopt;
    }
    // The test for 0 comes first since `last_char` needs a character to step back to. The view
    // returned points into `text` and lives no longer than it.
    if (open == 0 || before(last_char(text, open))) {
        return inner;
    }
    return std::nullopt;
}

commands::MaybeEdit rule_at(document::Document const& doc, Position m)
{
    auto at = document::position::resolve(doc, m);
    if (!at || at->parent()->is(Type::CodeBlock) || !at->parent()->is_textblock()) {
        return std::optional<commands::Edit>{};
    }
    Node const textblock = at->parent();
    auto const& children = textblock->children();
    if (children.count() > 0) {
        std::size_t index = at->index(at->depth());
        if (!at->inside_text()) {
            // Between two nodes the index names the one after the caret; the one before it decides
            // whether the caret counts as in code.
            index = index > 0 ? index - 1 : 0;
        }
        if (children[std::min(index, children.count() - 1)]->marks().find(document::MarkKind::Code)) {
            return std::optional<commands::Edit>{};
        }
    }
    Position const q = at->start(at->depth());
    // Offset 0 is position `q`, so `m - q` reaches the caret. The placeholder is not white space:
    // an image alone between delimiters can be marked, but one right before an opening "**"
    // prevents the match.
    std::string const text = textblock_text(textblock, 0, m - q, U'\uFFFC');
    // A block shortcut that matches ends the search even when it is refused.
    if (auto rule = block_rule(text)) {
        return apply_block_rule(doc, *rule, q, m);
    }
    for (std::size_t row = 0; row < delimiters.size(); ++row) {
        // Backticks are looser than the other rows: "a`b`" matches where "a*b*" does not, and the
        // inner text may be white space alone.
        bool const code = row == 8;
        auto inner = delimited(text, delimiters[row], code ? std::function<bool(char32_t)>([](char32_t c) { return c != U'`'; })
                                                           : std::function<bool(char32_t)>(is_white));
        if (inner && (code || has_solid(*inner))) {
            return apply_mark_rule(doc, row, *inner, m);
        }
    }
    return std::optional<commands::Edit>{};
}

}  // namespace editor::input_rules
