// Reading the shared page's XML elements and texts back into a document's nodes.

#include "collab/page/shared_page.h"

#include <algorithm>

#include "document/nesting.h"
#include "util/log.h"

namespace collab::page {
namespace {

// Whether a stored value has a JSON form: undefined, bytes and big integers have none.
bool has_json_form(Any const& value)
{
    return std::visit(
        [](auto const& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Any::Undefined> || std::is_same_v<T, Any::BigInt> ||
                          std::is_same_v<T, yjs::Bytes>) {
                return false;
            } else if constexpr (std::is_same_v<T, Any::Array>) {
                return std::ranges::all_of(*v, has_json_form);
            } else if constexpr (std::is_same_v<T, Any::Map>) {
                return std::ranges::all_of(*v, [](auto const& entry) { return has_json_form(entry.second); });
            } else {
                return true;
            }
        },
        value.value());
}

Any mark_of(std::string const& name, Any const& value)
{
    yjs::AnyMap mark{{"type", name}};
    if (has_json_form(value) && value.map() && !value.map()->empty()) {
        mark.emplace_back("attrs", value);
    }
    return Any(std::move(mark));
}

// Reads shared content whose nodes stand `depth` levels below the root. A quote or list with no room
// at its depth gives its content to its parent in its place (a list its items' content), as the HTML
// reader does, so that a page nested deeper than a page may be still opens with all its text.
struct Reading {
    bool flattened = false;

    void append_children(std::vector<Any>& content, XmlFragment parent, std::size_t depth)
    {
        for (auto const& child : parent.children()) {
            if (auto const* element = std::get_if<XmlElement>(&child)) {
                append_element(content, *element, depth);
            } else if (auto const* text = std::get_if<Text>(&child)) {
                auto nodes = read_text(*text);
                content.insert(content.end(), std::make_move_iterator(nodes.begin()),
                               std::make_move_iterator(nodes.end()));
            }
        }
    }

    void append_element(std::vector<Any>& content, XmlElement element, std::size_t depth)
    {
        using Type = document::NodeKind::Type;
        auto const container = document::nesting::container_named(element.tag());
        if (!container || document::nesting::fits(*container, depth)) {
            content.push_back(node(element, depth));
            return;
        }
        flattened = true;
        if (container != Type::BulletList && container != Type::OrderedList) {
            append_children(content, element, depth);
            return;
        }
        for (auto const& child : element.children()) {
            auto const* item = std::get_if<XmlElement>(&child);
            if (item != nullptr && document::nesting::container_named(item->tag()) == Type::ListItem) {
                append_children(content, *item, depth);
            }
        }
    }

    Any node(XmlElement element, std::size_t depth)
    {
        yjs::AnyMap node{{"type", element.tag()}};
        yjs::AnyMap attrs;
        for (auto& [key, value] : element.attributes()) {
            if (has_json_form(value)) {
                attrs.emplace_back(key, std::move(value));
            }
        }
        if (!attrs.empty()) {
            node.emplace_back("attrs", Any(std::move(attrs)));
        }
        std::vector<Any> content;
        append_children(content, element, depth + 1);
        if (!content.empty()) {
            node.emplace_back("content", Any(yjs::AnyArray(std::move(content))));
        }
        return Any(std::move(node));
    }
};

}  // namespace

Any read_element(XmlElement element) { return Reading().node(element, 1); }

std::vector<Any> read_text(Text text)
{
    std::vector<Any> nodes;
    for (auto& op : text.delta()) {
        auto* string = std::get_if<std::string>(&op.insert);
        if (!string) {
            continue;  // embeds have no place in a page's text
        }
        yjs::AnyMap node{{"type", "text"}, {"text", std::move(*string)}};
        if (!op.attributes.empty()) {
            yjs::AnyArray marks;
            for (auto const& [name, value] : op.attributes) {
                marks.push_back(mark_of(name, value));
            }
            node.emplace_back("marks", Any(std::move(marks)));
        }
        nodes.emplace_back(std::move(node));
    }
    return nodes;
}

std::vector<Any> read_fragment(XmlFragment fragment)
{
    std::vector<Any> content;
    Reading reading;
    reading.append_children(content, fragment, 1);
    if (reading.flattened) {
        util::log::warn("collab::page", "the shared page nests deeper than a page may; its deepest quotes and lists "
                                        "were read into the containers around them");
    }
    return content;
}

}  // namespace collab::page
