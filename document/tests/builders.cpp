// The small constructors tests write documents with.

#include "document/tests/builders.h"

#include <fmt/format.h>

namespace document::testing {

// Recurses depth first and writes a node's marks after its children, so an element without
// children prints as its bare name, with no empty parentheses.
std::string show(Node const& node)
{
    std::string out;
    if (node->is_text()) {
        // Text goes out unescaped: a text made of ab and a double quote prints as "ab"".
        out = fmt::format("\"{}\"", node->text());
    } else {
        out = std::string(node->kind().name());
        if (node->child_count() > 0) {
            out += "(";
            for (std::size_t i = 0; i < node->child_count(); ++i) {
                out += (i > 0 ? ", " : "") + show(node->child(i));
            }
            out += ")";
        }
    }
    if (!node->marks().empty()) {
        out += "[";
        for (std::size_t i = 0; i < node->marks().size(); ++i) {
            out += (i > 0 ? "," : "") + std::string(node->marks()[i].name());
        }
        out += "]";
    }
    return out;
}

}  // namespace document::testing
