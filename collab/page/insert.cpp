// Inserting a document's nodes into the shared page as XML elements and text runs.

#include "collab/page/shared_page.h"
#include "util/utf8.h"

namespace collab::page {
namespace {

XmlElement insert_element(Transaction& transaction, XmlFragment parent, std::uint64_t index, Any const& node)
{
    Any const* type = member(node, "type");
    std::string tag = type && type->string() ? *type->string() : std::string("paragraph");
    XmlElement element = parent.insert_element(transaction, clamp_index(index), std::move(tag));
    if (Any const* attrs = member(node, "attrs"); attrs && attrs->map()) {
        for (auto const& [key, value] : *attrs->map()) {
            // A null attribute is the same as none; storing it would only make noise for peers.
            if (!value.is_null()) {
                element.set_attribute(transaction, key, value);
            }
        }
    }
    Any const* content = member(node, "content");
    insert_groups(transaction, element, 0, grouped(content ? *content : Any::null()));
    return element;
}

}  // namespace

void insert_nodes(Transaction& transaction, XmlFragment fragment, std::uint64_t index, std::vector<Any> const& nodes)
{
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        insert_element(transaction, fragment, index + i, nodes[i]);
    }
}

void insert_groups(Transaction& transaction, XmlFragment parent, std::uint64_t index, std::vector<Group> const& groups)
{
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (auto const* node = std::get_if<NodeGroup>(&groups[i])) {
            insert_element(transaction, parent, index + i, node->node);
        } else {
            Text text = parent.insert_text(transaction, clamp_index(index + i));
            insert_runs(transaction, text, std::get<Runs>(groups[i]));
        }
    }
}

void insert_runs(Transaction& transaction, Text text, Runs const& runs)
{
    std::uint64_t offset = 0;
    for (Run const& run : runs) {
        // Exactly the run's formats, never those of the text before it.
        text.insert(transaction, clamp_index(offset), run.text, attributes_of(run.marks));
        offset += util::utf8::utf16_length(run.text);
    }
}

}  // namespace collab::page
