// Keeping a producer's nodes within the depth the schema allows.

#include "document/nesting.h"

namespace document::nesting {

namespace {

// The fewest levels a node of `type` spans when it carries text.
std::size_t least_height(NodeKind::Type type)
{
    using T = NodeKind::Type;
    switch (type) {
    case T::Text:
    case T::HardBreak:
    case T::HorizontalRule: return 1;
    case T::Paragraph:
    case T::Heading:
    case T::CodeBlock: return 2;
    case T::Doc:
    case T::Blockquote:
    case T::ListItem: return 3;
    case T::BulletList:
    case T::OrderedList: return 4;
    }
    return 4;
}

}  // namespace

bool fits(NodeKind::Type type, std::size_t depth) { return depth + least_height(type) <= max_node_depth; }

std::optional<NodeKind::Type> container_named(std::string_view stored_name)
{
    using T = NodeKind::Type;
    for (T const type : {T::Blockquote, T::BulletList, T::OrderedList, T::ListItem}) {
        if (NodeKind::type_name(type) == stored_name) {
            return type;
        }
    }
    return std::nullopt;
}

}  // namespace document::nesting
