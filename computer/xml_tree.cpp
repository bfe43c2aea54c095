// Reading XML files into a flat tree through expat.

#include "computer/xml_tree.h"

#include <expat.h>

namespace computer::xml {

namespace {

constexpr std::string_view doctype_refusal = "the file declares a document type, which is not read";

// Collects the tree while expat calls the static functions below, which get the Builder back
// through the user data pointer. `open` is the innermost element not yet closed, or `none` outside
// the root.
struct Builder {
    XML_Parser parser = nullptr;
    Tree tree;
    std::uint32_t open = none;
    bool doctype_refused = false;

    // Appends the node as the last child of the open element. With root 0 and child 1 in place,
    // adding node 2 sets the next of 1 to 2 and the last_child of 0 to 2. The links are set before
    // push_back, which may move the nodes and leave `parent` dangling.
    std::uint32_t add(Node node)
    {
        auto const index = static_cast<std::uint32_t>(tree.nodes.size());
        node.parent = open;
        if (open != none) {
            auto& parent = tree.nodes[open];
            if (parent.last_child == none) {
                parent.first_child = index;
            } else {
                tree.nodes[parent.last_child].next = index;
            }
            parent.last_child = index;
        }
        tree.nodes.push_back(std::move(node));
        return index;
    }

    static void start(void* data, XML_Char const* name, XML_Char const** attributes)
    {
        auto& self = *static_cast<Builder*>(data);
        Node node;
        node.name = name;
        // Expat passes names and values in turn, ending with a null pointer.
        for (auto** at = attributes; *at != nullptr; at += 2) {
            node.attributes.emplace_back(at[0], at[1]);
        }
        self.open = self.add(std::move(node));
    }

    static void end(void* data, XML_Char const*)
    {
        auto& self = *static_cast<Builder*>(data);
        // The root's parent is `none`, so closing it leaves nothing open.
        self.open = self.tree.nodes[self.open].parent;
    }

    static void characters(void* data, XML_Char const* text, int length)
    {
        auto& self = *static_cast<Builder*>(data);
        if (self.open == none) {
            return;
        }
        auto& parent = self.tree.nodes[self.open];
        // Expat hands text over in pieces; one run of text is one node.
        if (parent.last_child != none && !self.tree.nodes[parent.last_child].element()) {
            self.tree.nodes[parent.last_child].text.append(text, static_cast<std::size_t>(length));
            return;
        }
        Node node;
        node.text.assign(text, static_cast<std::size_t>(length));
        // `open` stays as it is: text has no end callback that would set it back.
        self.add(std::move(node));
    }

    static void doctype(void* data, XML_Char const*, XML_Char const*, XML_Char const*, int)
    {
        auto& self = *static_cast<Builder*>(data);
        self.doctype_refused = true;
        // Called before the declarations inside the document type are read, so no entity gets
        // defined. XML_FALSE makes the stop final.
        XML_StopParser(self.parser, XML_FALSE);
    }
};

}  // namespace

std::string const* Node::attribute(std::string_view key) const
{
    for (auto const& [name, value] : attributes) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

// Walks without a stack: first child, else next sibling, else the next sibling of the nearest
// ancestor that has one. Reaching `top` ends the climb, so its own siblings are never visited.
// `index` must lie within `top`, or the climb would run past the root.
std::uint32_t Tree::following(std::uint32_t index, std::uint32_t top) const
{
    if (nodes[index].first_child != none) {
        return nodes[index].first_child;
    }
    while (index != top) {
        if (nodes[index].next != none) {
            return nodes[index].next;
        }
        index = nodes[index].parent;
    }
    return none;
}

std::uint32_t Tree::child(std::uint32_t parent, std::string_view name) const
{
    // Looks at direct children only. Text nodes have an empty name, so a real element name never
    // matches one.
    for (auto at = nodes[parent].first_child; at != none; at = nodes[at].next) {
        if (nodes[at].name == name) {
            return at;
        }
    }
    return none;
}

std::expected<Tree, std::string> parse(std::string_view text, Doctype doctype)
{
    Builder builder;
    // Naming the encoding here overrides whatever the file's own declaration says.
    builder.parser = XML_ParserCreate("UTF-8");
    if (builder.parser == nullptr) {
        return std::unexpected("out of memory");
    }
    XML_SetUserData(builder.parser, &builder);
    XML_SetElementHandler(builder.parser, Builder::start, Builder::end);
    XML_SetCharacterDataHandler(builder.parser, Builder::characters);
    if (doctype == Doctype::Refused) {
        XML_SetStartDoctypeDeclHandler(builder.parser, Builder::doctype);
    }
    // No external entity handler and no parameter entities: nothing outside the file is read.
    XML_SetParamEntityParsing(builder.parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // The text is passed whole and marked as final, so an element left unclosed is an error.
    auto const status = XML_Parse(builder.parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
    std::string error;
    // Tested first because stopping the parser also makes the status an error, and expat's message
    // would only say that parsing was aborted.
    if (builder.doctype_refused) {
        error = doctype_refusal;
    } else if (status != XML_STATUS_OK) {
        error = std::string(XML_ErrorString(XML_GetErrorCode(builder.parser))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(builder.parser));
    }
    // Freed only now, since the message and line number above come from the parser; both outcomes
    // pass through here.
    XML_ParserFree(builder.parser);
    if (!error.empty()) {
        return std::unexpected(std::move(error));
    }
    return std::move(builder.tree);
}

}  // namespace computer::xml
