#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "document/display.h"
#include "document/node.h"

namespace document {

// The path from the root to a node: "doc" and ".content[i]" per level, as in doc.content[0].content[1].
struct NodePath {
    std::vector<std::size_t> indexes;

    NodePath child(std::size_t index) const;
    std::string text() const;
    bool operator==(NodePath const&) const = default;
};

// What is wrong with one node of a stored document.
struct Problem {
    enum class Kind {
        UnknownNodeType,
        UnknownMarkType,
        UnreadableAttributes,
        UnsupportedAttributeValue,
        AttributesNotAllowed,
        TextNodeWithoutText,
        TextOnElement,
        ContentInTextNode,
        InvalidContent,
        InvalidMarks,
    };

    Kind kind;
    // The stored type, or the name of the node or mark kind concerned ("slice" for a slice whose
    // open depths do not fit its content).
    std::string name;
    // The attribute key of an unsupported value ("textAlign", "level", "href", ...).
    std::string attribute;

    std::string message() const;
    bool operator==(Problem const&) const = default;
};

// Why reading a stored document or slice failed. Nothing is ever half read.
struct DocumentError {
    enum class Kind { InvalidJson, NoDocumentRoot, ProblemAtNode };

    Kind kind;
    // InvalidJson: the JSON reader's own account (not part of the text shown).
    std::string json_error;
    Problem problem{Problem::Kind::InvalidContent};
    NodePath path;

    std::string message() const;
    bool operator==(DocumentError const&) const = default;
};

namespace json::read {

// Reads a document text (no page payload wrapper): a root node object, a bare array of blocks, or
// a JSON string of HTML. Collaborative rooms are read with it.
[[nodiscard]] std::expected<Node, DocumentError> parse(std::string_view text);

}  // namespace json::read

}  // namespace document

template <>
struct fmt::formatter<document::DocumentError> : document::MessageFormatter<document::DocumentError> {};
template <>
struct fmt::formatter<document::Problem> : document::MessageFormatter<document::Problem> {};
