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
    std::size_t first;  // into `Spans::kept`
    std::size_t count;
};

struct Spans {
    document::Fragment const& children;
    std::vector<std::size_t> kept;  // the indexes of the children that are not empty text
    std::vector<Span> list;

    explicit Spans(Node const& node) : children(node->children())
    {
        kept.reserve(children.count());
        list.reserve(children.count());
        for (std::size_t i = 0; i < children.count(); ++i) {
            Node const& child = children[i];
            if (child->is_text() && child->text().empty()) {
                continue;
            }
            if (!child->is_text() || list.empty() || !list.back().runs) {
                list.push_back({child->is_text(), kept.size(), 0});
            }
            kept.push_back(i);
            ++list.back().count;
        }
    }
    std::size_t size() const { return list.size(); }
    Span const& operator[](std::size_t i) const { return list[i]; }
    // The `i`th child of `span`.
    Node const& node(Span const& span, std::size_t i = 0) const { return children[kept[span.first + i]]; }
};

Run run_of(Node const& text)
{
    // Text without marks is its text alone in its JSON form too, and needs no writing out.
    if (text->marks().empty()) {
        return {std::string(text->text()), Any::null()};
    }
    Any const json = node_json(text);
    Any const* value = member(json, "text");
    Any const* marks = member(json, "marks");
    return {value && value->string() ? *value->string() : std::string(), marks ? *marks : Any::null()};
}

Runs runs_of(Spans const& spans, Span const& span)
{
    Runs runs;
    runs.reserve(span.count);
    for (std::size_t i = 0; i < span.count; ++i) {
        runs.push_back(run_of(spans.node(span, i)));
    }
    return runs;
}

Group group_of(Spans const& spans, Span const& span)
{
    if (span.runs) {
        return runs_of(spans, span);
    }
    return NodeGroup{node_json(spans.node(span))};
}

std::vector<Group> groups_of(Spans const& spans, std::size_t from, std::size_t to)
{
    std::vector<Group> groups;
    for (std::size_t i = from; i < to; ++i) {
        groups.push_back(group_of(spans, spans[i]));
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

// The common prefix of two lists, then the common suffix of what follows it.
template <typename List, typename Equal>
std::pair<std::size_t, std::size_t> common_ends(List const& old_items, List const& new_items, Equal equal)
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

// Whether the element's child at `index` is of the kind `span` says the caller thinks it holds.
bool in_step(XmlElement element, std::size_t index, Span const& span)
{
    auto const child = element.child(index);
    return child && (span.runs ? std::holds_alternative<Text>(*child) : std::holds_alternative<XmlElement>(*child));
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

    Spans const old_spans(old_node);
    Spans const new_spans(new_node);
    auto const equal = [&](Span const& a, Span const& b) {
        if (a.runs != b.runs || a.count != b.count) {
            return false;
        }
        if (!a.runs) {
            Node const& x = old_spans.node(a);
            Node const& y = new_spans.node(b);
            return x.same(y) || node_json(x) == node_json(y);
        }
        for (std::size_t i = 0; i < a.count; ++i) {
            if (!equal_runs(old_spans.node(a, i), new_spans.node(b, i))) {
                return false;
            }
        }
        return true;
    };
    auto const [prefix, suffix] = common_ends(old_spans, new_spans, equal);
    std::size_t const removed = old_spans.size() - prefix - suffix;
    std::size_t const added = new_spans.size() - prefix - suffix;
    std::size_t const pairs = std::min(removed, added);

    // Not in step with what the caller thinks it holds: the element takes the new content whole
    // rather than have the wrong children edited. Only the count and the children this change
    // touches are checked; the others are left as they are either way.
    bool step = element.length() == old_spans.size();
    for (std::size_t k = 0; step && k < removed; ++k) {
        step = in_step(element, prefix + k, old_spans[prefix + k]);
    }
    if (!step) {
        element.remove(transaction, 0, clamp_index(element.length()));
        insert_groups(transaction, element, 0, groups_of(new_spans, 0, new_spans.size()));
        return;
    }

    for (std::size_t k = 0; k < pairs; ++k) {
        Span const& before = old_spans[prefix + k];
        Span const& after = new_spans[prefix + k];
        auto const child = element.child(prefix + k);
        auto const* text = std::get_if<Text>(&*child);
        auto const* child_element = std::get_if<XmlElement>(&*child);
        if (text && before.runs && after.runs) {
            update_text(transaction, *text, runs_of(old_spans, before), runs_of(new_spans, after));
        } else if (child_element && !before.runs && !after.runs && same_type(old_spans.node(before), new_spans.node(after))) {
            update_element(transaction, *child_element, old_spans.node(before), new_spans.node(after));
        } else {
            element.remove(transaction, clamp_index(prefix + k), 1);
            insert_groups(transaction, element, prefix + k, {group_of(new_spans, after)});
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
