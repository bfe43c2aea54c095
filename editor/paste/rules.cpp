// Marking the inline Markdown left as literal characters after a paste.

#include "editor/paste/rules.h"

#include <optional>

#include "document/node.h"
#include "document/step.h"
#include "document/utf16.h"
#include "editor/commands/block_range.h"
#include "editor/input_rules.h"
#include "links/links.h"
#include "util/try.h"

namespace editor::paste::rules {

using document::Mark;
using document::Position;
using document::ReplaceError;

// U+FFFC, the filler `apply` asks `textblock_text` for, is not in this set, so in `delimited` a
// delimiter right after that filler cannot open a match.
bool is_paste_whitespace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

Characters Characters::of(std::string_view text)
{
    // `offsets` starts with 0 and gains one entry per character, so `offsets[size()]` is valid and
    // gives the text's whole length; a match ending at the last character relies on that.
    // Characters above U+FFFF take two units: an "a", an emoji and a "b" give offsets 0, 1, 3, 4.
    Characters out;
    out.offsets.push_back(0);
    // The loop has no increment of its own: `decode` moves `i` past the bytes it reads.
    for (std::size_t i = 0; i < text.size();) {
        char32_t const c = document::utf16::decode(text, i);
        out.chars.push_back(c);
        out.offsets.push_back(out.offsets.back() + (c > 0xFFFF ? 2 : 1));
    }
    return out;
}

bool Characters::spaced_delimiter(std::size_t index, std::u32string_view delimiter) const
{
    // At least one whitespace character is required, so a delimiter standing directly at `index`
    // gives false, as does an index at or past the end.
    if (index >= chars.size() || !is_paste_whitespace(chars[index])) {
        return false;
    }
    std::size_t i = index;
    while (i < chars.size() && is_paste_whitespace(chars[i])) {
        ++i;
    }
    // The length test comes first, so the view is not built past the end of `chars`.
    return i + delimiter.size() <= chars.size() &&
           std::u32string_view(chars.data() + i, delimiter.size()) == delimiter;
}

// The order matters because `apply` runs each rule on the text the earlier ones left. `***` goes
// first and removes its delimiters before the shorter rules look. `*` may run before `**`: on
// `**b**` it finds an empty content between the first two asterisks and refuses, leaving the text
// for the later rule. The second field is `refused_over_code`; the triple delimiters and links go
// ahead over inline code.
std::vector<PasteRule> const& table()
{
    static std::vector<PasteRule> const rules{
        {RuleKind::InlineCode, true, U"", {Mark::code()}},
        {RuleKind::Delimited, false, U"***", {Mark::bold(), Mark::italic()}},
        {RuleKind::Delimited, false, U"___", {Mark::bold(), Mark::italic()}},
        {RuleKind::Delimited, true, U"==", {Mark::highlight()}},
        {RuleKind::Delimited, true, U"~~", {Mark::strike()}},
        {RuleKind::Delimited, true, U"*", {Mark::italic()}},
        {RuleKind::Delimited, true, U"_", {Mark::italic()}},
        {RuleKind::Links, false, U"", {}},
        {RuleKind::Delimited, true, U"**", {Mark::bold()}},
        {RuleKind::Delimited, true, U"__", {Mark::bold()}},
    };
    return rules;
}

namespace {

// A match in character indexes, converted to UTF-16 offsets at the end.
struct CharMatch {
    // `start` may lie one character before `opening`: it then names the character in front of the
    // delimiter, which the match takes in but which stays in the text.
    std::size_t start;
    std::size_t opening;
    std::size_t content;
    std::size_t content_end;
    // The indexes keep start <= opening < content < content_end < end, so the unsigned
    // subtractions in `to_found` cannot wrap.
    std::size_t end;
};

// For ` *hi*` with its leading space the indexes 0, 1, 2, 4, 5 become start 0, end 5, opening 1,
// content 2 and content length 2. Here `opening` and `content` turn relative to `start`, while
// `start` and `end` stay relative to the text.
Found to_found(Characters const& cs, CharMatch const& m, std::vector<Mark> const& marks)
{
    auto at = [&](std::size_t i) { return static_cast<std::uint64_t>(cs.offsets[i]); };
    return Found{marks,
                 at(m.start),
                 at(m.end),
                 at(m.opening) - at(m.start),
                 at(m.content) - at(m.start),
                 at(m.content_end) - at(m.content)};
}

// The search begins one past `after`, so a caller passes the opening backtick's own index without
// finding it again.
std::optional<std::size_t> next_backtick(Characters const& cs, std::size_t after)
{
    for (std::size_t j = after + 1; j < cs.size(); ++j) {
        if (cs.chars[j] == U'`') {
            return j;
        }
    }
    return std::nullopt;
}

std::vector<Found> inline_code(Characters const& cs, std::vector<Mark> const& marks)
{
    std::vector<Found> out;
    std::size_t const n = cs.size();
    // A closing backtick followed by another backtick does not count, which keeps double and
    // triple fences out.
    auto closes = [&](std::size_t j) { return j + 1 >= n || cs.chars[j + 1] != U'`'; };
    for (std::size_t i = 0; i < n;) {
        // At the start of the text no character can precede the opening backtick, so this case is
        // separate. The closing index must exceed 1, which refuses the empty pair.
        if (i == 0 && cs.chars[0] == U'`' && n > 1) {
            auto j = next_backtick(cs, 0);
            if (j && *j > 1 && closes(*j)) {
                out.push_back(to_found(cs, {0, 0, 1, *j, *j + 1}, marks));
                i = *j + 1;
                continue;
            }
        }
        // Elsewhere the opening backtick needs a character before it that is not a backtick, and
        // that character becomes the match's `start`. Only the nearest backtick after the opening
        // is tried as the closing one; if it does not fit, the scan moves on by one character.
        if (cs.chars[i] != U'`' && i + 1 < n && cs.chars[i + 1] == U'`' && i + 2 < n) {
            auto j = next_backtick(cs, i + 1);
            if (j && *j > i + 2 && closes(*j)) {
                out.push_back(to_found(cs, {i, i + 1, i + 2, *j, *j + 1}, marks));
                i = *j + 1;
                continue;
            }
        }
        ++i;
    }
    return out;
}

std::vector<Found> delimited(Characters const& cs, std::u32string_view delimiter, std::vector<Mark> const& marks)
{
    std::vector<Found> out;
    std::size_t const n = cs.size();
    std::size_t const d = delimiter.size();
    auto delimiter_at = [&](std::size_t o) {
        return o + d <= n && std::u32string_view(cs.chars.data() + o, d) == delimiter;
    };
    // `i` is where the match starts and `o` where its opening delimiter starts; they differ by one
    // when whitespace precedes the delimiter. Nothing is matched when the opening delimiter
    // reaches the end of the text or is followed by whitespace and the same delimiter.
    auto try_open = [&](std::size_t i, std::size_t o) -> std::optional<CharMatch> {
        if (!delimiter_at(o) || o + d >= n || cs.spaced_delimiter(o + d, delimiter)) {
            return std::nullopt;
        }
        std::size_t k = o + d;
        // The content ends at the first character equal to the delimiter's first one, so it cannot
        // hold that character at all. In `**a*b**` the scan stops at the lone asterisk, which is
        // not a full `**`, and the opening is refused.
        while (k < n && cs.chars[k] != delimiter.front()) {
            ++k;
        }
        // The closing delimiter is also refused when whitespace and another such delimiter follow
        // it. In `*a* *b*` the first pair fails on this test, and the space before the second then
        // opens a match around `b`.
        if (k == n || k == o + d || !delimiter_at(k) || cs.spaced_delimiter(k + d, delimiter)) {
            return std::nullopt;
        }
        return CharMatch{i, o, o + d, k, k + d};
    };
    for (std::size_t i = 0; i < n;) {
        std::optional<CharMatch> match;
        // A delimiter opens at the very start of the text or right after whitespace, so `a*b*` has
        // no match. Resuming at `match->end` keeps matches from overlapping.
        if (i == 0) {
            match = try_open(0, 0);
        }
        if (!match && is_paste_whitespace(cs.chars[i])) {
            match = try_open(i, i + 1);
        }
        if (match) {
            out.push_back(to_found(cs, *match, marks));
            i = match->end;
        } else {
            ++i;
        }
    }
    return out;
}

}  // namespace

std::vector<Found> find(std::string_view text)
{
    std::vector<Found> out;
    for (links::Span const& span : links::tokenize(text)) {
        if (span.kind != links::Kind::Url && span.kind != links::Kind::Email) {
            continue;
        }
        // The address as written is checked, while the mark stores `href()`.
        if (!document::is_allowed_link_uri(span.text)) {
            continue;
        }
        // With `opening` and `content` both 0 and the content as long as the whole span,
        // `apply_match` finds no delimiters to delete and just adds the mark.
        out.push_back(Found{{Mark::link(document::Link::create(span.href()))},
                            span.start,
                            span.end,
                            0,
                            0,
                            span.end - span.start});
    }
    return out;
}

std::vector<Found> matches(PasteRule const& rule, std::string_view text)
{
    switch (rule.kind) {
    case RuleKind::InlineCode: return inline_code(Characters::of(text), rule.marks);
    case RuleKind::Delimited: return delimited(Characters::of(text), rule.delimiter, rule.marks);
    case RuleKind::Links: return find(text);
    }
    return {};
}

namespace {

// `Abandoned` makes `apply` drop the whole copy the rule worked on, with the matches already made
// in it.
enum class Applied { Done, Abandoned };

// Whether inline code already lies between the content start and the match's end.
bool overlaps_code(document::Document const& doc, Position start, Position content_start, Position end)
{
    // `start` serves to find the textblock whose children are walked; the range tested begins at
    // `content_start`.
    auto resolved = document::position::resolve(doc, start);
    if (!resolved) {
        return false;
    }
    Position child_start = resolved->start(resolved->depth());
    for (document::Node const& child : resolved->parent()->children()) {
        Position const child_end = child_start + child->size();
        // Both ranges are half-open, so code that ends exactly at `content_start` or begins
        // exactly at `end` does not count.
        if (child_end > content_start && child_start < end && child->marks().find(document::MarkKind::Code)) {
            return true;
        }
        child_start = child_end;
    }
    return false;
}

[[nodiscard]] std::expected<Applied, ReplaceError> apply_match(document::Transaction& copy, std::size_t first_step,
                                                 Position origin, Found const& match, bool refused_over_code)
{
    // The match was measured before this rule changed anything, so its ends are carried through
    // the steps the rule has added since `first_step`. Steps before that are already part of the
    // text the match was found in.
    Position start = origin + match.start;
    Position end = origin + match.end;
    for (std::size_t i = first_step; i < copy.steps().size(); ++i) {
        start = copy.steps()[i].map(start, true);
        end = copy.steps()[i].map(end, true);
    }
    Position const content_start = start + match.content;
    Position const content_end = content_start + match.content_len;
    if (refused_over_code && overlaps_code(copy.doc(), start, content_start, end)) {
        return Applied::Abandoned;
    }
    auto step = [&](std::expected<document::Step, ReplaceError> made) -> std::expected<void, ReplaceError> {
        ORLITH_TRY(made);
        return copy.step(std::move(*made));
    };
    // The closing delimiter is deleted before the opening one, so the positions in front of it
    // stay valid. With `*hi*` at position 1, 4 to 5 goes first, then 1 to 2, and the content lies
    // at 1 to 3. That is why the marks below start at `open` and not at `content_start`.
    if (content_end < end) {
        if (auto done = step(document::Step::delete_range(copy.doc(), content_end, end)); !done) {
            return std::unexpected(done.error());
        }
    }
    Position const open = start + match.opening;
    if (open < content_start) {
        if (auto done = step(document::Step::delete_range(copy.doc(), open, content_start)); !done) {
            return std::unexpected(done.error());
        }
    }
    for (Mark const& mark : match.marks) {
        auto marked = document::Step::add_mark(copy.doc(), open, open + match.content_len, mark);
        if (!marked) {
            return std::unexpected(ReplaceError::of(marked.error()));
        }
        if (auto done = copy.step(std::move(*marked)); !done) {
            return std::unexpected(done.error());
        }
    }
    return Applied::Done;
}

}  // namespace

std::expected<void, ReplaceError> apply(commands::Edit& edit, Position from)
{
    // The original head is kept because the caret is computed from it at the end, through all the
    // steps the rules add.
    Position const head = edit.head;
    std::size_t const steps_before = edit.transaction.steps().size();
    Position end = head;
    std::optional<Mark> last_mark;
    bool applied_any = false;

    for (PasteRule const& rule : table()) {
        // A rule works on a copy and replaces the edit's transaction only when it finishes, so an
        // abandoned rule leaves no trace and the next one starts from the last accepted state.
        document::Transaction copy = edit.transaction;
        std::size_t const first_step = copy.steps().size();
        std::vector<commands::block_range::Touched> touched;
        // `from` needs no mapping between rules: deletions happen at or after it. The range is
        // widened by one position on the left, and the tests against 0 keep the subtraction from
        // going below it.
        commands::block_range::collect_touched(copy.doc().root(), 0, from > 0 ? from - 1 : 0, end > 0 ? end - 1 : 0,
                                               touched);
        std::optional<Mark> rule_mark = last_mark;
        bool rule_applied = false;
        bool abandoned = false;
        for (auto const& block : touched) {
            if (abandoned) {
                break;
            }
            if (block.node->is(document::NodeKind::Type::CodeBlock)) {
                continue;
            }
            // The block's content starts one position after the block itself. With base 11,
            // content size 20, `from` 15 and `end` 25, the searched stretch is 4 to 14, so text
            // that was there before the paste is not searched.
            Position const base = block.pos + 1;
            std::size_t const size = block.node->content_size();
            std::size_t const clip_start = from > base ? std::min(from - base, size) : 0;
            std::size_t const clip_end = end > base ? std::min(end - base, size) : 0;
            if (clip_end <= clip_start) {
                continue;
            }
            std::string const text = input_rules::textblock_text(block.node, clip_start, clip_end, U'\uFFFC');
            for (Found const& match : matches(rule, text)) {
                // Offsets in `match` count from the clipped text, hence the origin `base +
                // clip_start`. The blocks were collected before the rule's first step, and
                // `apply_match` does the mapping from there.
                auto done = apply_match(copy, first_step, base + clip_start, match, rule.refused_over_code);
                ORLITH_TRY(done);
                if (*done == Applied::Abandoned) {
                    abandoned = true;
                    break;
                }
                rule_applied = true;
                if (!match.marks.empty()) {
                    rule_mark = match.marks.back();
                }
            }
        }
        if (abandoned || !rule_applied) {
            continue;
        }
        // Deleted delimiters shorten the pasted range, so `end` must follow them or the next rule
        // would search text beyond the paste.
        for (std::size_t i = first_step; i < copy.steps().size(); ++i) {
            end = copy.steps()[i].map(end, true);
        }
        edit.transaction = std::move(copy);
        last_mark = rule_mark;
        applied_any = true;
    }

    // With no rule applied, the edit keeps its own selection and stored marks.
    if (!applied_any) {
        return {};
    }
    Position caret = head;
    for (std::size_t i = steps_before; i < edit.transaction.steps().size(); ++i) {
        caret = edit.transaction.steps()[i].map(caret, true);
    }
    auto resolved = document::position::resolve(edit.transaction.doc(), caret);
    if (!resolved) {
        return std::unexpected(ReplaceError::of(resolved.error()));
    }
    document::MarkSet const marks = resolved->marks();
    edit.anchor = edit.head = caret;
    edit.stored_marks.reset();
    // When the caret's marks include the kind applied last, the stored marks leave it out, so text
    // typed after a pasted `**word**` does not go on in bold.
    if (last_mark && marks.find(last_mark->kind())) {
        edit.stored_marks = marks.without(last_mark->kind());
    }
    return {};
}

}  // namespace editor::paste::rules
