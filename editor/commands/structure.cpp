// Retyping a textblock and wrapping a block in a list item.

#include "editor/commands/structure.h"

namespace editor::commands::structure {

using document::Node;
using document::NodeKind;

// Rebuilds a textblock's children to suit its new kind and hands them to Node::element, whose
// refusal reaches the caller as InvalidContent. Text going into a code block is flattened to one
// node, text coming out of one is split at its line feeds, and between other kinds the children go
// over as they are, marks included. Wrapping in a list item takes the same checked way.
std::expected<Node, document::InvalidContent> retyped(Node const& textblock, NodeKind kind)
{
    bool const from_code = textblock->is(NodeKind::Type::CodeBlock);
    std::vector<Node> children;
    // Tested before from_code, so a code block retyped as a code block comes through here too.
    if (kind.is(NodeKind::Type::CodeBlock)) {
        std::string text;
        for (Node const& child : textblock->children()) {
            text += child->is_text() ? child->text() : std::string("\n");
        }
        // An empty textblock becomes a code block without children, not one holding an empty text
        // node.
        if (!text.empty()) {
            children.push_back(Node::text_node(text));
        }
    } else if (from_code) {
        std::string code;
        for (Node const& child : textblock->children()) {
            if (child->is_text()) {
                code += child->text();
            }
        }
        std::size_t start = 0;
        bool first = true;
        // One round per line: "a\n\nb" gives a, break, break, b. A line feed at the end leaves a
        // break as the last child, as the empty piece after it adds no text.
        while (true) {
            std::size_t const feed = code.find('\n', start);
            std::string_view const piece =
                std::string_view(code).substr(start, feed == std::string::npos ? std::string::npos : feed - start);
            if (!first) {
                children.push_back(Node::element_node(NodeKind::hard_break(), {}));
            }
            if (!piece.empty()) {
                children.push_back(Node::text_node(piece));
            }
            first = false;
            if (feed == std::string::npos) {
                break;
            }
            start = feed + 1;
        }
    } else {
        children = textblock->children().to_vector();
    }
    return Node::element(std::move(kind), std::move(children));
}

std::expected<Node, document::InvalidContent> list_item(Node const& node)
{
    return Node::element(NodeKind::list_item(), {node});
}

}  // namespace editor::commands::structure
