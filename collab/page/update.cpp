#include <algorithm>

#include "collab/page/shared_page.h"
#include "util/utf8.h"

// The difference is taken by common prefix and common suffix at each level (an element's
// attributes and child groups, a text's characters), so that only the changed middle is deleted
// and inserted, and a change of marks alone is applied as formatting: remote cursors and others'
// edits on the unchanged parts survive.
//
// Elements are compared as document nodes, which an edit shares with the version before it except
// along the path to what changed: typing into a long paragraph compares its other lines by
// identity, and only what changed is written as JSON. Whatever is compared beyond identity is
// compared in its JSON form, which is what the shared types store.
namespace collab::page {
namespace {

using document::Node;

// One child group of a node as the document holds it: one child that is not text, or the
// consecutive text nodes between two such children. Empty text is left out, as its JSON form is.
struct Span {
    bool runs;
    std::vector<Node> nodes;
};

std::vector<Span> spans_of(Node const& node)
{
    std::vector<Span> spans;
    for (Node const& child : node->children()) {
        if (!child->is_text()) {
            spans.push_back({false, {child}});
        } else if (!child->text().empty()) {
            if (spans.empty() || !spans.back().runs) {
                spans.push_back({true, {}});
            }
            spans.back().nodes.push_back(child);
        }
    }
    return spans;
}

Run run_of(Node const& text)
{
    Any const json = node_json(text);
    Any const* value = member(json, "text");
    Any const* marks = member(json, "marks");
    return {value && value->string() ? *value->string() : std::string(), marks ? *marks : Any::null()};
}

Runs runs_of(Span const& span)
{
    Runs runs;
    for (Node const& text : span.nodes) {
        runs.push_back(run_of(text));
    }
    return runs;
}

Group group_of(Span const& span)
{
    if (span.runs) {
        return runs_of(span);
    }
    return NodeGroup{node_json(span.nodes.front())};
}

std::vector<Group> groups_of(std::vector<Span> const& spans, std::size_t from, std::size_t to)
{
    std::vector<Group> groups;
    for (std::size_t i = from; i < to; ++i) {
        groups.push_back(group_of(spans[i]));
    }
    return groups;
}

bool equal_runs(Node const& a, Node const& b)
{
    if (a.same(b)) {
        return true;
    }
    if (a->text() != b->text()) {
        return false;
    }
    if (a->marks().empty() && b->marks().empty()) {
        return true;
    }
    Run const x = run_of(a);
    Run const y = run_of(b);
    return x.text == y.text && x.marks == y.marks;
}

bool equal_spans(Span const& a, Span const& b)
{
    if (a.runs != b.runs) {
        return false;
    }
    if (a.runs) {
        return std::ranges::equal(a.nodes, b.nodes, equal_runs);
    }
    return a.nodes.front().same(b.nodes.front()) || node_json(a.nodes.front()) == node_json(b.nodes.front());
}

// The common prefix of two lists, then the common suffix of what follows it.
template <typename T, typename Equal>
std::pair<std::size_t, std::size_t> common_ends(std::vector<T> const& old_items, std::vector<T> const& new_items, Equal equal)
{
    std::size_t prefix = 0;
    while (prefix < old_items.size() && prefix < new_items.size() && equal(old_items[prefix], new_items[prefix])) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < old_items.size() - prefix && suffix < new_items.size() - prefix &&
           equal(old_items[old_items.size() - 1 - suffix], new_items[new_items.size() - 1 - suffix])) {
        ++suffix;
    }
    return {prefix, suffix};
}

// The attributes of an element's JSON form, which follow from its kind alone.
yjs::AnyMap attrs_of(Node const& node)
{
    Any const json = node_json(Node::element_node(node->kind(), {}));
    Any const* attrs = member(json, "attrs");
    return attrs && attrs->map() ? *attrs->map() : yjs::AnyMap{};
}

Any const* find_attr(yjs::AnyMap const& attrs, std::string const& key)
{
    Any const* found = nullptr;
    for (auto const& [k, v] : attrs) {
        if (k == key) {
            found = &v;
        }
    }
    return found;
}

void update_attributes(Transaction& transaction, XmlElement element, yjs::AnyMap const& old_attrs, yjs::AnyMap const& new_attrs)
{
    for (auto const& [key, value] : new_attrs) {
        Any const* before = find_attr(old_attrs, key);
        if (before && *before == value) {
            continue;
        }
        if (value.is_null()) {
            element.remove_attribute(transaction, key);
        } else {
            element.set_attribute(transaction, key, value);
        }
    }
    for (auto const& [key, value] : old_attrs) {
        if (!value.is_null() && !find_attr(new_attrs, key)) {
            element.remove_attribute(transaction, key);
        }
    }
}

bool in_step(std::vector<yjs::XmlNode> const& children, std::vector<Span> const& spans)
{
    if (children.size() != spans.size()) {
        return false;
    }
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (spans[i].runs ? !std::holds_alternative<Text>(children[i]) : !std::holds_alternative<XmlElement>(children[i])) {
            return false;
        }
    }
    return true;
}

std::uint64_t utf16_length_of(std::vector<Character> const& characters, std::size_t from, std::size_t to)
{
    std::uint64_t length = 0;
    for (std::size_t i = from; i < to; ++i) {
        length += characters[i].text.size() == 4 ? 2 : 1;
    }
    return length;
}

}  // namespace

bool same_type(Node const& a, Node const& b) { return a->kind().name() == b->kind().name(); }

void update_element(Transaction& transaction, XmlElement element, Node const& old_node, Node const& new_node)
{
    if (!(old_node->kind() == new_node->kind())) {
        update_attributes(transaction, element, attrs_of(old_node), attrs_of(new_node));
    }

    auto const old_spans = spans_of(old_node);
    auto const new_spans = spans_of(new_node);
    auto const children = element.children();
    if (!in_step(children, old_spans)) {
        element.remove(transaction, 0, clamp_index(children.size()));
        insert_groups(transaction, element, 0, groups_of(new_spans, 0, new_spans.size()));
        return;
    }

    auto const [prefix, suffix] = common_ends(old_spans, new_spans, equal_spans);
    std::size_t const removed = old_spans.size() - prefix - suffix;
    std::size_t const added = new_spans.size() - prefix - suffix;
    std::size_t const pairs = std::min(removed, added);
    for (std::size_t k = 0; k < pairs; ++k) {
        Span const& before = old_spans[prefix + k];
        Span const& after = new_spans[prefix + k];
        yjs::XmlNode const& child = children[prefix + k];
        auto const* text = std::get_if<Text>(&child);
        auto const* child_element = std::get_if<XmlElement>(&child);
        if (text && before.runs && after.runs) {
            update_text(transaction, *text, runs_of(before), runs_of(after));
        } else if (child_element && !before.runs && !after.runs && same_type(before.nodes.front(), after.nodes.front())) {
            update_element(transaction, *child_element, before.nodes.front(), after.nodes.front());
        } else {
            element.remove(transaction, clamp_index(prefix + k), 1);
            insert_groups(transaction, element, prefix + k, {group_of(after)});
        }
    }
    if (removed > pairs) {
        element.remove(transaction, clamp_index(prefix + pairs), clamp_index(removed - pairs));
    }
    if (added > pairs) {
        insert_groups(transaction, element, prefix + pairs, groups_of(new_spans, prefix + pairs, prefix + added));
    }
}

void update_text(Transaction& transaction, Text text, Runs const& old_runs, Runs const& new_runs)
{
    auto const old_chars = characters(old_runs);
    auto const new_chars = characters(new_runs);
    if (utf16_length_of(old_chars, 0, old_chars.size()) != text.length()) {
        // Not in step with what the caller thinks it holds: replace it whole rather than edit the
        // wrong characters.
        text.remove(transaction, 0, clamp_index(text.length()));
        insert_runs(transaction, text, new_runs);
        return;
    }

    auto const equal = [](Character const& a, Character const& b) { return a.text == b.text && *a.marks == *b.marks; };
    auto const [prefix, suffix] = common_ends(old_chars, new_chars, equal);
    std::uint64_t offset = utf16_length_of(old_chars, 0, prefix);
    std::vector<Character> const removed(old_chars.begin() + static_cast<std::ptrdiff_t>(prefix),
                                         old_chars.end() - static_cast<std::ptrdiff_t>(suffix));
    std::vector<Character> const added(new_chars.begin() + static_cast<std::ptrdiff_t>(prefix),
                                       new_chars.end() - static_cast<std::ptrdiff_t>(suffix));

    bool const formatting_only = removed.size() == added.size() &&
        std::ranges::equal(removed, added, [](Character const& a, Character const& b) { return a.text == b.text; });
    if (formatting_only) {
        std::vector<std::string> names;
        for (Character const& character : removed) {
            for (auto const& [name, value] : attributes_of(*character.marks)) {
                if (std::ranges::find(names, name) == names.end()) {
                    names.push_back(name);
                }
            }
        }
        for (Piece const& piece : pieces(added)) {
            yjs::AnyMap attributes = attributes_of(piece.marks);
            for (auto const& name : names) {
                if (std::ranges::find(attributes, name, &std::pair<std::string, Any>::first) == attributes.end()) {
                    attributes.emplace_back(name, Any::null());  // a format no longer wanted
                }
            }
            std::uint64_t const length = util::utf8::utf16_length(piece.text);
            text.format(transaction, clamp_index(offset), clamp_index(length), attributes);
            offset += length;
        }
        return;
    }

    if (!removed.empty()) {
        text.remove(transaction, clamp_index(offset), clamp_index(utf16_length_of(removed, 0, removed.size())));
    }
    for (Piece const& piece : pieces(added)) {
        text.insert(transaction, clamp_index(offset), piece.text, attributes_of(piece.marks));
        offset += util::utf8::utf16_length(piece.text);
    }
}

}  // namespace collab::page
