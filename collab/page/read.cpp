#include "collab/page/shared_page.h"

#include <algorithm>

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

void append_children(std::vector<Any>& content, XmlFragment parent)
{
    for (auto const& child : parent.children()) {
        if (auto const* element = std::get_if<XmlElement>(&child)) {
            content.push_back(read_element(*element));
        } else if (auto const* text = std::get_if<Text>(&child)) {
            auto nodes = read_text(*text);
            content.insert(content.end(), std::make_move_iterator(nodes.begin()), std::make_move_iterator(nodes.end()));
        }
    }
}

}  // namespace

Any read_element(XmlElement element)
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
    append_children(content, element);
    if (!content.empty()) {
        node.emplace_back("content", Any(yjs::AnyArray(std::move(content))));
    }
    return Any(std::move(node));
}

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
    append_children(content, fragment);
    return content;
}

}  // namespace collab::page
