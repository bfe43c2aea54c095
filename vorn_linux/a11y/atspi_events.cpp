// The AT-SPI events an update of a window's tree announces.

#include "vorn_linux/a11y/atspi_events.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "util/utf8.h"
#include "vorn_linux/a11y/atspi_text.h"
#include "vorn_linux/a11y/atspi_vocabulary.h"

namespace vorn_linux::atspi {

namespace {

using Kind = Event::Kind;

std::int32_t clamp_int(std::size_t n)
{
    return static_cast<std::int32_t>(std::min<std::size_t>(n, std::numeric_limits<std::int32_t>::max()));
}

void state_change(std::vector<Event>& events, std::uint64_t id, char const* state, bool on)
{
    events.push_back({id, Kind::StateChanged, state, on ? 1 : 0, 0, {}});
}

void children_events(std::vector<Event>& events, std::uint64_t id, std::vector<std::uint64_t> const& before,
                     std::vector<std::uint64_t> const& after)
{
    std::unordered_set<std::uint64_t> const kept(after.begin(), after.end());
    std::unordered_set<std::uint64_t> const had(before.begin(), before.end());
    // Removals from the last index down, so each index is right when the client applies it.
    for (std::size_t i = before.size(); i-- > 0;) {
        if (!kept.contains(before[i])) {
            events.push_back({id, Kind::ChildrenChanged, "remove", clamp_int(i), 0, before[i]});
        }
    }
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (!had.contains(after[i])) {
            events.push_back({id, Kind::ChildrenChanged, "add", clamp_int(i), 0, after[i]});
        }
    }
}

void text_events(std::vector<Event>& events, std::uint64_t id, vorn::A11yNode const& before,
                 vorn::A11yNode const& after)
{
    if (!has_text(before) && !has_text(after)) {
        return;
    }
    // Text the nodes share (the same paragraphs from frame to frame) or equal short texts changed
    // nothing; otherwise only the changed run travels, however long the text around it.
    bool const unchanged = before.text || after.text ? before.text == after.text
                                                     : plain_text_of(before) == plain_text_of(after);
    if (!unchanged) {
        if (auto change = vorn::text_change(*text_of(before), *text_of(after))) {
            if (!change->deleted.empty()) {
                std::size_t const count = NodeText(change->deleted).char_count();
                events.push_back({id, Kind::TextChanged, "delete", clamp_int(change->start), clamp_int(count),
                                  std::move(change->deleted)});
            }
            if (!change->inserted.empty()) {
                std::size_t const count = NodeText(change->inserted).char_count();
                events.push_back({id, Kind::TextChanged, "insert", clamp_int(change->start), clamp_int(count),
                                  std::move(change->inserted)});
            }
        }
    }
    auto const caret = [](vorn::A11yNode const& node) {
        return node.text_selection ? std::optional(node.text_selection->focus) : std::nullopt;
    };
    if (caret(after) && caret(after) != caret(before)) {
        events.push_back({id, Kind::TextCaretMoved, "", clamp_int(*caret(after)), 0, {}});
    }
    auto const selected = [](vorn::A11yNode const& node) {
        return node.text_selection && node.text_selection->anchor != node.text_selection->focus;
    };
    if ((selected(before) || selected(after)) && before.text_selection != after.text_selection) {
        events.push_back({id, Kind::TextSelectionChanged, "", 0, 0, {}});
    }
}

void node_events(std::vector<Event>& events, std::uint64_t id, vorn::A11yNode const& before,
                 vorn::A11yNode const& after)
{
    if (before.label != after.label) {
        events.push_back({id, Kind::PropertyChange, "accessible-name", 0, 0, util::utf8::lossy(after.label)});
    }
    if (before.description != after.description) {
        events.push_back({id, Kind::PropertyChange, "accessible-description", 0, 0,
                          util::utf8::lossy(after.description.value_or(util::SharedString()))});
    }
    if (before.disabled != after.disabled) {
        state_change(events, id, "enabled", !after.disabled);
        state_change(events, id, "sensitive", !after.disabled);
    }
    if (before.numeric_value != after.numeric_value && after.numeric_value) {
        events.push_back({id, Kind::PropertyChange, "accessible-value", 0, 0, *after.numeric_value});
    }
    if (before.toggled != after.toggled) {
        state_change(events, id, "checked", after.toggled == vorn::A11yToggled::True);
        // A toggle button's state is its pressed one too, the one readers follow for its kind.
        if (after.role == vorn::A11yRole::Button) {
            state_change(events, id, "pressed", after.toggled == vorn::A11yToggled::True);
        }
    }
    if (before.expanded != after.expanded) {
        // Both halves: a client that keeps the states it was told (libatspi's cache, which Orca
        // reads) would otherwise go on finding the node collapsed once it is open.
        state_change(events, id, "expanded", after.expanded.value_or(false));
        state_change(events, id, "collapsed", after.expanded.has_value() && !*after.expanded);
    }
    if (before.selected != after.selected) {
        state_change(events, id, "selected", after.selected.value_or(false));
    }
    text_events(events, id, before, after);
    if (before.children != after.children) {
        children_events(events, id, before.children, after.children);
    }
}

// A live region that shows with a text, or whose text changes to another, is shown anew as a
// notification: readers outside web content speak a notification as it shows, wherever the focus
// is, and ignore a live region's attributes.
bool shows_anew(vorn::A11yNode const* before, vorn::A11yNode const& after)
{
    if (!after.live || plain_text_of(after).empty()) {
        return false;
    }
    return before == nullptr || !before->live || plain_text_of(*before) != plain_text_of(after);
}

}  // namespace

std::vector<Event> tree_events(vorn::A11yTree const& before, vorn::A11yTreeUpdate const& update)
{
    std::vector<Event> events;
    std::vector<std::uint64_t> shown;
    for (auto const& [id, node] : update.nodes) {
        vorn::A11yNode const* old = before.node(id);
        if (old) {
            node_events(events, id, *old, node);
        }
        if (shows_anew(old, node)) {
            shown.push_back(id);
        }
    }
    // After the children-changed that bring a new one in, so that a reader finds it in the tree.
    for (std::uint64_t id : shown) {
        state_change(events, id, "showing", true);
    }
    if (update.focus != before.focus()) {
        if (before.node(before.focus())) {
            state_change(events, before.focus(), "focused", false);
        }
        state_change(events, update.focus, "focused", true);
        events.push_back({update.focus, Kind::Focus, "", 0, 0, {}});
    }
    return events;
}

bool keep_changes(vorn::A11yTree const& tree, vorn::A11yTreeUpdate& update)
{
    std::erase_if(update.nodes, [&](auto const& entry) {
        vorn::A11yNode const* kept = tree.node(entry.first);
        return kept && *kept == entry.second;
    });
    return !update.nodes.empty() || (update.root && *update.root != tree.root()) || update.focus != tree.focus();
}

bool reshapes(vorn::A11yTree const& tree, vorn::A11yTreeUpdate const& update)
{
    if (update.root && *update.root != tree.root()) {
        return true;
    }
    return std::ranges::any_of(update.nodes, [&](auto const& entry) {
        vorn::A11yNode const* kept = tree.node(entry.first);
        return !kept || kept->children != entry.second.children;
    });
}

}  // namespace vorn_linux::atspi
