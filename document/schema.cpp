// The node kinds, their attributes and their content rules.

#include "document/schema.h"

#include <algorithm>
#include <array>

namespace document {

namespace {

// Gives each alignment and node kind its stored name, sorts kinds by content rule and builds kinds
// that carry attributes. Both name tables are indexed by enum value, so their order must follow
// TextAlign and NodeKind::Type in the header. The factories set just the fields their kind uses
// and leave the rest at their defaults, because the defaulted equality compares every field.
constexpr std::array<std::string_view, 4> align_names{"left", "center", "right", "justify"};
constexpr std::array<std::string_view, 11> type_names{
    "doc",      "paragraph", "heading",   "blockquote",     "bulletList", "orderedList",
    "listItem", "codeBlock", "horizontalRule", "hardBreak", "text"};

// The six content rules. Two kinds are compatible when their rules are equal or some kind is
// accepted by both (the list-item rule counted by its first child, a paragraph).
enum class Rule { Blocks, Inline, ListItems, ListItemContent, Text, Nothing };

Rule rule_of(NodeKind::Type type)
{
    using T = NodeKind::Type;
    switch (type) {
    case T::Doc:
    case T::Blockquote:
        return Rule::Blocks;
    case T::Paragraph:
    case T::Heading:
        return Rule::Inline;
    case T::BulletList:
    case T::OrderedList:
        return Rule::ListItems;
    case T::ListItem:
        return Rule::ListItemContent;
    case T::CodeBlock:
        return Rule::Text;
    // Horizontal rule, hard break and text land here. A new kind that holds children needs its own
    // case, or it would count as having no content.
    default:
        return Rule::Nothing;
    }
}

}  // namespace

std::string_view text_align_name(TextAlign align) { return align_names[static_cast<std::size_t>(align)]; }

std::optional<TextAlign> parse_text_align(std::string_view text)
{
    // The index found is the enum value: "right" matches at index 2, which is TextAlign::Right.
    // The comparison is exact, so "Right" gives nullopt.
    for (std::size_t i = 0; i < align_names.size(); ++i) {
        if (align_names[i] == text) {
            return static_cast<TextAlign>(i);
        }
    }
    return std::nullopt;
}

NodeKind NodeKind::paragraph(TextAlign align)
{
    NodeKind kind(Type::Paragraph);
    kind.align_ = align;
    return kind;
}

NodeKind NodeKind::heading(TextAlign align, std::uint8_t level)
{
    NodeKind kind(Type::Heading);
    kind.align_ = align;
    kind.level_ = level;
    return kind;
}

NodeKind NodeKind::ordered_list(std::int64_t start, std::optional<std::string> list_type)
{
    NodeKind kind(Type::OrderedList);
    // Starts of 2^53 and 2^53 + 5 are both stored as 2^53 - 1, so two lists that differ only in
    // these starts compare equal.
    kind.start_ = std::clamp(start, -max_list_start, max_list_start);
    kind.label_ = std::move(list_type);
    return kind;
}

NodeKind NodeKind::code_block(std::optional<std::string> language)
{
    NodeKind kind(Type::CodeBlock);
    kind.label_ = std::move(language);
    return kind;
}

std::string_view NodeKind::type_name(Type type) { return type_names[static_cast<std::size_t>(type)]; }

bool NodeKind::compatible_content(NodeKind const& a, NodeKind const& b)
{
    Rule const ra = rule_of(a.type_);
    Rule const rb = rule_of(b.type_);
    if (ra == rb) {
        return true;
    }
    auto const pair = [&](Rule x, Rule y) { return (ra == x && rb == y) || (ra == y && rb == x); };
    // A paragraph (Inline) and a code block (Text) are compatible; a blockquote (Blocks) and a
    // bullet list (ListItems) are not.
    return pair(Rule::Blocks, Rule::ListItemContent) || pair(Rule::Inline, Rule::Text);
}

std::string InvalidContent::message() const
{
    return fmt::format("invalid content for {}", NodeKind::type_name(kind));
}

}  // namespace document
