// The kind of place the caret is in, and whether a continuation there would break into the writing.

#include "assist/caret/analysis.h"
#include "assist/caret/analysis/dialogue.h"
#include "assist/caret/analysis/text.h"
#include "assist/caret/analysis/units.h"
#include "util/utf8.h"

namespace assist::caret::analysis {

using document::NodeKind;
using document::Position;

namespace {

// The byte offsets of the dialogue quotes in `text`.
std::vector<std::size_t> quotes_in(std::string_view text)
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < text.size();) {
        auto const decoded = util::utf8::decode_lossy(text, i);
        if (dialogue::is_quote(decoded.c)) {
            found.push_back(i);
        }
        i += decoded.len;
    }
    return found;
}

// The kind decided by the quotes around the caret in its paragraph, if they decide it.
std::optional<PositionType> by_quotes(std::string_view paragraph, std::size_t offset)
{
    std::size_t const split = units::byte_at(paragraph, offset);
    std::string_view const before = paragraph.substr(0, split);
    std::string_view const after = paragraph.substr(split);
    auto const quotes_before = quotes_in(before);
    auto const quotes_after = quotes_in(after);
    if (quotes_before.size() % 2 == 1 && !quotes_after.empty()) {
        return PositionType::InsideDialogue;
    }
    if (!quotes_before.empty() && quotes_before.size() % 2 == 0) {
        std::size_t const last = quotes_before.back();
        std::size_t const quote_length = util::utf8::decode_lossy(before, last).len;
        std::string_view const tail = units::trim(before.substr(last + quote_length));
        std::size_t const length = units::length(tail);
        if (length < 10 || (length <= 80 && dialogue::attribution().found(pattern::unicode(tail)))) {
            return PositionType::AfterDialogue;
        }
    }
    if (quotes_before.empty() && !quotes_after.empty() && units::length(after.substr(0, quotes_after.front())) < 10) {
        return PositionType::BeforeDialogue;
    }
    return std::nullopt;
}

PositionType kind_at(Reader const& reader, document::ResolvedPosition const& resolved, Position position,
                     std::string const& paragraph)
{
    if (reader.is_empty()) {
        return PositionType::EmptyDocument;
    }
    if (reader.near_scene_break(position)) {
        return PositionType::SceneBreak;
    }
    std::size_t const offset = resolved.parent_offset();
    if (!paragraph.empty()) {
        if (auto const kind = by_quotes(paragraph, offset)) {
            return *kind;
        }
    }
    document::Node const& parent = resolved.parent();
    if (parent->is(NodeKind::Type::Paragraph)) {
        if (parent->content_size() == 0) {
            return dialogue::previous_paragraph_is_dialogue(reader.text(position)) ? PositionType::AfterDialogueParagraph
                                                                                   : PositionType::EmptyParagraph;
        }
        if (offset == 0) {
            return PositionType::ParagraphStart;
        }
        if (offset == parent->content_size()) {
            return dialogue::has_dialogue(text_content(parent)) ? PositionType::DialogueParagraphEnd : PositionType::ParagraphEnd;
        }
    }
    if (text::current_sentence(paragraph, offset).empty()) {
        std::size_t const size = reader.content_size();
        return (size > position ? size - position : 0) < 200 ? PositionType::PageEnd : PositionType::ParagraphMiddle;
    }
    if (text::offset_in_sentence(paragraph, offset) == 0) {
        return PositionType::SentenceStart;
    }
    auto const context = reader.boundary_context(position);
    return context && context->after_sentence_punctuation ? PositionType::SentenceEnd : PositionType::SentenceMiddle;
}

// Whether a caret whose sentence runs on past a comma, a colon or a dash is still mid-thought.
bool open_clause(std::string_view paragraph, std::size_t offset)
{
    std::size_t const split = units::byte_at(paragraph, offset);
    std::string_view const before = units::trim_end(paragraph.substr(0, split));
    if (before.empty()) {
        return false;
    }
    char32_t const last = units::last_char(before);
    if (std::u32string_view(U":;\u2013\u2014,-").find(last) == std::u32string_view::npos) {
        return false;
    }
    std::string_view const rest = paragraph.substr(split);
    for (std::size_t i = 0; i < rest.size();) {
        auto const decoded = util::utf8::decode_lossy(rest, i);
        if (units::letter_or_digit(decoded.c)) {
            return true;
        }
        i += decoded.len;
    }
    return false;
}

}  // namespace

std::optional<Place> place(Reader const& reader, Position position)
{
    auto const resolved = document::position::resolve(reader.root(), position);
    if (!resolved) {
        return std::nullopt;
    }
    std::string paragraph = reader.paragraph(position).value_or(std::string());
    PositionType const kind = kind_at(reader, *resolved, position, paragraph);
    auto context = reader.boundary_context(position);
    if (!context) {
        return std::nullopt;
    }
    return Place{std::move(paragraph), std::move(*context), resolved->parent_offset(), kind};
}

bool interrupts(Reader const& reader, Position position)
{
    // Asked after every key: the kind of place, which reads the page around the caret for a scene
    // break, is read last and only for a caret after a clause's mark, the one case it decides.
    auto const resolved = document::position::resolve(reader.root(), position);
    if (!resolved) {
        return false;
    }
    auto const context = reader.boundary_context(position);
    if (!context) {
        return false;
    }
    if (context->inside_word) {
        return true;
    }
    std::string const paragraph = reader.paragraph(position).value_or(std::string());
    if (!open_clause(paragraph, resolved->parent_offset())) {
        return false;
    }
    PositionType const kind = kind_at(reader, *resolved, position, paragraph);
    return kind == PositionType::InsideDialogue || kind == PositionType::SentenceMiddle;
}

}  // namespace assist::caret::analysis
