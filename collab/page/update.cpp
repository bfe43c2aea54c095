#include <algorithm>

#include "collab/page/shared_page.h"
#include "util/utf8.h"

// The difference is taken by common prefix and common suffix at each level (an element's
// attributes and child groups, a text's characters), so that only the changed middle is deleted
// and inserted, and a change of marks alone is applied as formatting: remote cursors and others'
// edits on the unchanged parts survive.
namespace collab::page {
namespace {

bool equal_groups(Group const& a, Group const& b)
{
    if (a.index() != b.index()) {
        return false;
    }
    if (auto const* node = std::get_if<NodeGroup>(&a)) {
        return node->node == std::get<NodeGroup>(b).node;
    }
    Runs const& runs_a = std::get<Runs>(a);
    Runs const& runs_b = std::get<Runs>(b);
    return std::ranges::equal(runs_a, runs_b, [](Run const& x, Run const& y) { return x.text == y.text && x.marks == y.marks; });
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

yjs::AnyMap const& attrs_of(Any const& node)
{
    static yjs::AnyMap const none;
    Any const* attrs = member(node, "attrs");
    return attrs && attrs->map() ? *attrs->map() : none;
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

std::vector<Group> groups_of(Any const& node)
{
    Any const* content = member(node, "content");
    return grouped(content ? *content : Any::null());
}

bool in_step(std::vector<yjs::XmlNode> const& children, std::vector<Group> const& groups)
{
    if (children.size() != groups.size()) {
        return false;
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        bool const wants_element = std::holds_alternative<NodeGroup>(groups[i]);
        if (wants_element ? !std::holds_alternative<XmlElement>(children[i]) : !std::holds_alternative<Text>(children[i])) {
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

void update_element(Transaction& transaction, XmlElement element, Any const& old_node, Any const& new_node)
{
    update_attributes(transaction, element, attrs_of(old_node), attrs_of(new_node));

    auto const old_groups = groups_of(old_node);
    auto const new_groups = groups_of(new_node);
    auto const children = element.children();
    if (!in_step(children, old_groups)) {
        element.remove(transaction, 0, clamp_index(children.size()));
        insert_groups(transaction, element, 0, new_groups);
        return;
    }

    auto const [prefix, suffix] = common_ends(old_groups, new_groups, equal_groups);
    std::size_t const removed = old_groups.size() - prefix - suffix;
    std::size_t const added = new_groups.size() - prefix - suffix;
    std::size_t const pairs = std::min(removed, added);
    for (std::size_t k = 0; k < pairs; ++k) {
        Group const& before = old_groups[prefix + k];
        Group const& after = new_groups[prefix + k];
        yjs::XmlNode const& child = children[prefix + k];
        auto const* text = std::get_if<Text>(&child);
        auto const* child_element = std::get_if<XmlElement>(&child);
        if (text && std::holds_alternative<Runs>(before) && std::holds_alternative<Runs>(after)) {
            update_text(transaction, *text, std::get<Runs>(before), std::get<Runs>(after));
        } else if (child_element && std::holds_alternative<NodeGroup>(before) && std::holds_alternative<NodeGroup>(after) &&
                   same_type(std::get<NodeGroup>(before).node, std::get<NodeGroup>(after).node)) {
            update_element(transaction, *child_element, std::get<NodeGroup>(before).node, std::get<NodeGroup>(after).node);
        } else {
            element.remove(transaction, clamp_index(prefix + k), 1);
            insert_groups(transaction, element, prefix + k, {after});
        }
    }
    if (removed > pairs) {
        element.remove(transaction, clamp_index(prefix + pairs), clamp_index(removed - pairs));
    }
    if (added > pairs) {
        std::vector<Group> rest(new_groups.begin() + static_cast<std::ptrdiff_t>(prefix + pairs),
                                new_groups.begin() + static_cast<std::ptrdiff_t>(prefix + added));
        insert_groups(transaction, element, prefix + pairs, rest);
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
