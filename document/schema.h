#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "document/display.h"

// The eleven node kinds, their attributes and the content rules between them.
namespace document {

enum class TextAlign : std::uint8_t { Left, Center, Right, Justify };

std::string_view text_align_name(TextAlign align);
std::optional<TextAlign> parse_text_align(std::string_view text);

// The largest ordered-list start that a stored page carries exactly (a JSON number is read as a
// double): 2^53 - 1. Starts beyond it are clamped so that every list can be saved and read back.
inline constexpr std::int64_t max_list_start = 9'007'199'254'740'991;

// How many nodes deep a tree may nest, the root included. The stored form nests two JSON levels per
// node level, and its reader refuses 128; this bound keeps every tree the model builds readable,
// also inside a slice or a page payload.
inline constexpr std::uint16_t max_node_depth = 60;

class NodeKind {
public:
    // In this order; the order is the kind's index.
    enum class Type : std::uint8_t {
        Doc,
        Paragraph,
        Heading,
        Blockquote,
        BulletList,
        OrderedList,
        ListItem,
        CodeBlock,
        HorizontalRule,
        HardBreak,
        Text,
    };

    static NodeKind doc() { return NodeKind(Type::Doc); }
    static NodeKind paragraph(TextAlign align = TextAlign::Left);
    static NodeKind heading(TextAlign align, std::uint8_t level);
    static NodeKind blockquote() { return NodeKind(Type::Blockquote); }
    static NodeKind bullet_list() { return NodeKind(Type::BulletList); }
    // The start is clamped to plus or minus `max_list_start`.
    static NodeKind ordered_list(std::int64_t start, std::optional<std::string> list_type = std::nullopt);
    static NodeKind list_item() { return NodeKind(Type::ListItem); }
    static NodeKind code_block(std::optional<std::string> language = std::nullopt);
    static NodeKind horizontal_rule() { return NodeKind(Type::HorizontalRule); }
    static NodeKind hard_break() { return NodeKind(Type::HardBreak); }
    static NodeKind text() { return NodeKind(Type::Text); }

    Type type() const { return type_; }
    bool is(Type type) const { return type_ == type; }
    // The stored name: the "type" of the JSON form and the name errors print.
    std::string_view name() const { return type_name(type_); }
    static std::string_view type_name(Type type);

    // Paragraphs and headings.
    TextAlign align() const { return align_; }
    // Headings.
    std::uint8_t level() const { return level_; }
    // Ordered lists.
    std::int64_t start() const { return start_; }
    std::optional<std::string> const& list_type() const { return label_; }
    // Code blocks.
    std::optional<std::string> const& language() const { return label_; }

    // Paragraph, heading, blockquote, the two lists, code block and horizontal rule.
    bool is_block() const
    {
        return in(type_, {Type::Paragraph, Type::Heading, Type::Blockquote, Type::BulletList, Type::OrderedList,
                          Type::CodeBlock, Type::HorizontalRule});
    }
    // Text and hard break.
    bool is_inline() const { return type_ == Type::Text || type_ == Type::HardBreak; }
    // Paragraph, heading and code block: kinds whose content is inline.
    bool is_textblock() const { return in(type_, {Type::Paragraph, Type::Heading, Type::CodeBlock}); }
    // Horizontal rule, hard break and text: kinds without a child list.
    bool is_leaf() const { return in(type_, {Type::HorizontalRule, Type::HardBreak, Type::Text}); }
    // Paragraph and heading: the only kinds whose children may carry marks.
    bool allows_marks() const { return type_ == Type::Paragraph || type_ == Type::Heading; }

    // Whether the content of a node of kind `a` could be joined with that of a node of kind `b`.
    static bool compatible_content(NodeKind const& a, NodeKind const& b);

    bool operator==(NodeKind const&) const = default;

private:
    explicit NodeKind(Type type) : type_(type) {}

    // Set tests over the kinds, asked for every child a change touches, so kept inline.
    static constexpr bool in(Type type, std::initializer_list<Type> set)
    {
        unsigned mask = 0;
        for (Type t : set) {
            mask |= 1u << static_cast<unsigned>(t);
        }
        return (mask >> static_cast<unsigned>(type) & 1u) != 0;
    }

    Type type_;
    TextAlign align_ = TextAlign::Left;
    std::uint8_t level_ = 0;
    std::int64_t start_ = 0;
    // The list type of an ordered list or the language of a code block (never both).
    std::optional<std::string> label_;
};

// The schema's refusal: the kind whose content was refused.
struct InvalidContent {
    NodeKind::Type kind;

    std::string message() const;
    bool operator==(InvalidContent const&) const = default;
};

}  // namespace document

template <>
struct fmt::formatter<document::InvalidContent> : document::MessageFormatter<document::InvalidContent> {};
