// Closing a container the Markdown reader opened.

#include "editor/markdown/close.h"

#include "util/log.h"

namespace editor::markdown {

using document::Node;
using document::NodeKind;

// Turns an opened container into a node, first adding the paragraph that its kind must start with
// and then letting Node::element accept or refuse the children.
std::optional<Node> close(Open open)
{
    bool const item_needs_paragraph = open.kind.is(NodeKind::Type::ListItem) &&
                                      (open.children.empty() || !open.children.front()->is(NodeKind::Type::Paragraph));
    bool const quote_needs_paragraph = open.kind.is(NodeKind::Type::Blockquote) && open.children.empty();
    if (item_needs_paragraph || quote_needs_paragraph) {
        open.children.insert(open.children.begin(), Node::empty_paragraph());
    }
    // A refusal is logged at debug level and becomes nullopt, which Reader::push_block drops, so
    // the rest of the paste goes on.
    auto node = Node::element(open.kind, std::move(open.children));
    if (!node) {
        util::log::debug("editor::markdown", "pasted Markdown made {}", node.error().message());
        return std::nullopt;
    }
    return std::move(*node);
}

}  // namespace editor::markdown
