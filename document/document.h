#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "document/node.h"
#include "document/position.h"
#include "document/replace.h"

// The rich-text document of a page, shared by the editor, the writing view, collaborative editing,
// the companion and the canvas. A library of pure functions over immutable values.
namespace document {

class Step;

// A page's document: the root node, of kind "doc".
class Document {
public:
    // `root` must be a "doc" node.
    explicit Document(Node root);

    // One empty paragraph (content size 2).
    static Document empty();

    Node const& root() const { return root_; }
    std::size_t content_size() const { return root_->content_size(); }

    // The document after `step`; this one is unchanged.
    [[nodiscard]] std::expected<Document, ReplaceError> apply(Step const& step) const;

    // The one replace step that turns this document into `other`; absent when they are equal.
    std::optional<Step> change_to(Document const& other) const;

    // The stored form: compact, and indented by two spaces.
    std::string to_json() const;
    std::string to_pretty_json() const;

    // Reads the stored content of a page: a document, a page payload wrapping one in "content", a
    // bare array of blocks, or a JSON string of HTML.
    [[nodiscard]] static std::expected<Document, DocumentError> from_page_content(std::string_view text);

    // The text of a range as the platform's text input sees it: one UTF-16 code unit per position
    // (each boundary a line feed, a hard break a line feed, a rule U+FFFC).
    [[nodiscard]] std::expected<std::string, PositionError> input_text(Position from, Position to) const;

    // The document's words separated by single spaces.
    std::string preview_text() const;

    // The range of the one place where `passage` stands between `before` and `after`; absent when
    // there is none or more than one.
    std::optional<Range> find_search_passage(std::string_view passage, std::string_view before,
                                             std::string_view after) const;

    bool operator==(Document const& other) const { return root_ == other.root_; }

private:
    Node root_;
};

namespace position {

[[nodiscard]] inline std::expected<ResolvedPosition, PositionError> resolve(Document const& document, Position pos)
{
    return resolve(document.root(), pos);
}

}  // namespace position

namespace replace {

[[nodiscard]] inline std::expected<Slice, PositionError> slice(Document const& document, Position from, Position to)
{
    return slice(document.root(), from, to);
}

}  // namespace replace

}  // namespace document
