// Reading a document snapshot's paragraphs, characters and scene breaks for the caret analysis.

#include <array>

#include <unicode/uchar.h>

#include "assist/caret/analysis.h"
#include "assist/caret/analysis/text.h"
#include "assist/caret/analysis/units.h"
#include "document/text.h"
#include "util/utf8.h"

namespace assist::caret::analysis {

using document::NodeKind;
using document::Position;

pattern::Pattern const& scene_break()
{
    static pattern::Pattern const compiled(u"\\*\\*\\*|---|~~~~|####|\\n\\p{White_Space}*\\n\\p{White_Space}*\\n",
                                           "the scene-break pattern is valid");
    return compiled;
}

std::string_view wire_name(CharClass value)
{
    static constexpr std::array<std::string_view, 8> names{"start", "end", "word", "space", "punct", "quote", "linebreak", "other"};
    return names[static_cast<std::size_t>(value)];
}

std::string_view wire_name(PositionType value)
{
    static constexpr std::array<std::string_view, 15> names{
        "empty-document", "scene-break",     "page-end",       "inside-dialogue", "after-dialogue",
        "before-dialogue", "after-dialogue-paragraph", "empty-paragraph", "paragraph-start", "paragraph-end",
        "dialogue-paragraph-end", "sentence-start", "sentence-end", "sentence-middle", "paragraph-middle"};
    return names[static_cast<std::size_t>(value)];
}

std::string text_content(document::Node const& node)
{
    if (node->is_text()) {
        return std::string(node->text());
    }
    if (node->is(NodeKind::Type::HardBreak)) {
        return "\n";
    }
    std::string out;
    for (document::Node const& child : node->children()) {
        out += text_content(child);
    }
    return out;
}

CharClass classify(std::string_view character, CharClass fallback)
{
    if (character.empty()) {
        return fallback;
    }
    char32_t const c = units::first_char(character);
    if (c == U' ') {
        return CharClass::Space;
    }
    if (c == U'\n') {
        return CharClass::LineBreak;
    }
    if (util::utf8::is_white_space(c)) {
        return CharClass::Space;
    }
    if (units::letter_or_digit(c)) {
        return CharClass::Word;
    }
    if (std::u32string_view(U"!(),-.:;?[]{}").find(c) != std::u32string_view::npos) {
        return CharClass::Punct;
    }
    if (std::u32string_view(U"\"'\u2018\u2019\u201C\u201D").find(c) != std::u32string_view::npos) {
        return CharClass::Quote;
    }
    return CharClass::Other;
}

namespace {

bool inside_character(std::expected<std::string, document::PositionError> const& read, Position at)
{
    return !read && read.error().kind == document::PositionError::Kind::InsideCharacter && read.error().first == at;
}

}  // namespace

std::string Reader::read(Position from, Position to) const
{
    auto got = document::text::text_between(root_, from, to, "\n", "\n");
    if (inside_character(got, to) && to < content_size()) {
        got = document::text::text_between(root_, from, to + 1, "\n", "\n");
    } else if (inside_character(got, from) && from > 0) {
        got = document::text::text_between(root_, from - 1, to, "\n", "\n");
    }
    return got ? std::move(*got) : std::string();
}

std::string Reader::text(Position position) const { return read(0, std::min(position, content_size())); }

std::string Reader::char_at(std::optional<Position> position) const
{
    std::size_t const size = content_size();
    if (!position || *position >= size) {
        return {};
    }
    Position from = *position;
    Position to = std::min(from + 1, size);
    auto got = document::text::text_between(root_, from, to, "", "");
    if (inside_character(got, from) && from > 0) {
        from -= 1;
        got = document::text::text_between(root_, from, to, "", "");
    }
    if (inside_character(got, to)) {
        to = std::min(to + 1, size);
        got = document::text::text_between(root_, from, to, "", "");
    }
    // A hard break reads as a line feed; beside it, as beside a block's edge, stands no character.
    if (!got || *got == "\n") {
        return {};
    }
    return std::move(*got);
}

std::optional<std::string> Reader::paragraph(Position position) const
{
    auto const resolved = document::position::resolve(root_, position);
    if (!resolved) {
        return std::nullopt;
    }
    for (std::size_t depth = resolved->depth(); depth >= 1; --depth) {
        if (resolved->node(depth)->is(NodeKind::Type::Paragraph)) {
            return text_content(resolved->node(depth));
        }
    }
    return std::nullopt;
}

namespace {

bool holds_writing(document::Node const& node)
{
    if (node->is_text()) {
        return !units::blank(node->text());
    }
    for (document::Node const& child : node->children()) {
        if (holds_writing(child)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool Reader::is_empty() const { return !holds_writing(root_); }

bool Reader::near_scene_break(Position position) const
{
    std::size_t const size = content_size();
    Position from = position >= 100 ? position - 100 : 0;
    Position to = std::min(position + 100, size);
    if (from >= to) {
        return false;
    }
    auto got = document::text::text_between(root_, from, to, "\n", "\n");
    for (int tries = 0; tries < 2 && !got; ++tries) {
        if (inside_character(got, from)) {
            from = position >= 101 ? position - 101 : 0;
        } else if (inside_character(got, to)) {
            to = std::min(to + 1, size);
        } else {
            break;
        }
        got = document::text::text_between(root_, from, to, "\n", "\n");
    }
    return got && scene_break().found(pattern::unicode(*got));
}

std::optional<BoundaryContext> Reader::boundary_context(Position position) const
{
    auto const resolved = document::position::resolve(root_, position);
    if (!resolved) {
        return std::nullopt;
    }
    document::Node const& parent = resolved->parent();
    bool const in_paragraph = parent->is(NodeKind::Type::Paragraph);
    std::string const paragraph = in_paragraph ? text_content(parent) : std::string();
    std::size_t const offset = resolved->parent_offset();
    std::size_t const split = units::byte_at(paragraph, offset);
    std::string_view const before = std::string_view(paragraph).substr(0, split);
    std::string_view const after = std::string_view(paragraph).substr(split);

    BoundaryContext context;
    context.char_before = position == 0 ? std::string() : char_at(position - 1);
    context.char_after = char_at(position);
    context.left_class = classify(context.char_before, CharClass::Start);
    context.right_class = classify(context.char_after, CharClass::End);
    std::string_view const written = units::trim_end(before);
    context.after_sentence_punctuation = !written.empty() && text::is_sentence_mark(units::last_char(written));
    if (context.after_sentence_punctuation) {
        char32_t const next = units::first_char(units::trim(after));
        context.before_sentence_start = (next >= U'A' && next <= U'Z') || (next >= U'0' && next <= U'9') || next == U'"' ||
                                        next == U'\'' || next == U'(' || next == U'\u201C' || next == U'\u2018';
    }
    context.sentence_boundary = context.after_sentence_punctuation || context.before_sentence_start;
    context.paragraph_boundary = in_paragraph && (offset == 0 || offset == parent->content_size());
    context.inside_word = context.left_class == CharClass::Word && context.right_class == CharClass::Word;
    context.between_words = (context.left_class == CharClass::Space && context.right_class == CharClass::Word) ||
                            (context.left_class == CharClass::Word && context.right_class == CharClass::Space);
    return context;
}

PreviousContext Reader::previous_context(Position position) const
{
    struct Kept {
        std::string text;
        std::size_t words;
    };
    std::vector<Kept> kept;
    std::size_t total = 0;
    std::size_t first = 0;
    auto const visit = [&](auto const& self, document::Node const& node, Position content_start) -> void {
        Position start = content_start;
        for (document::Node const& child : node->children()) {
            if (start >= position) {
                return;
            }
            if (child->is(NodeKind::Type::Paragraph)) {
                std::string const text(units::trim(text_content(child)));
                std::size_t const words = units::words(text).size();
                if (words > 0) {
                    kept.push_back({text, words});
                    total += words;
                    while (kept.size() - first > 3 || total > 1000) {
                        total -= kept[first].words;
                        ++first;
                    }
                }
            } else if (!child->is_leaf() && !child->is_textblock() && child->content_size() > 0) {
                self(self, child, start + 1);
            }
            start += child->size();
        }
    };
    visit(visit, root_, 0);
    PreviousContext context;
    for (std::size_t i = first; i < kept.size(); ++i) {
        if (!context.context_text.empty() || i > first) {
            context.context_text += "\n\n";
        }
        context.context_text += kept[i].text;
        context.paragraphs.push_back(std::move(kept[i].text));
    }
    context.paragraph_count = context.paragraphs.size();
    context.word_count = total;
    return context;
}

}  // namespace assist::caret::analysis
