// The frame's tab order and the next and previous focus stops in it.

#include "vorn/input/tab_stop.h"

#include <algorithm>

#include "util/fatal.h"

namespace vorn {

// Keeps a frame's focus handles in tab order and finds the stop after or before the focused one.
// Inserts and group calls append to one log, whose index gives each node its paint order and leads
// back to its handle. Sorting waits until traversal reads the order; next and prev then step from
// the focused node over handles that are not tab stops, and wrap at the ends. The comparison puts
// path [1] before [1, 0] and that before [2], and turns to the log index only for equal paths.
bool operator<(TabStopNode const& a, TabStopNode const& b)
{
    if (std::lexicographical_compare(a.index_path.begin(), a.index_path.end(), b.index_path.begin(),
                                     b.index_path.end())) {
        return true;
    }
    if (std::lexicographical_compare(b.index_path.begin(), b.index_path.end(), a.index_path.begin(),
                                     a.index_path.end())) {
        return false;
    }
    return a.log_index < b.log_index;
}

void TabStopMap::insert(FocusHandle const& handle)
{
    // The log entry must go in before the node is made, as the node's log index is that of the
    // last entry. A handle with tab index 5 inside an open group 2 gets the path [2, 5].
    log_.push_back(AddHandle{handle});
    TabStopNode node{open_groups_, log_.size() - 1, handle.tab_stop()};
    node.index_path.push_back(handle.tab_index());
    // Every node has a log index of its own, so no two are equal and the order is total.
    if (sorted_ && !sequence_.empty() && node < sequence_.back()) {
        // Comparing with the last node is enough, since a sorted sequence stays sorted while each
        // new node follows its end. Once false, the flag stays so until ordered() sorts.
        sorted_ = false;
    }
    sequence_.push_back(std::move(node));
}

std::vector<TabStopNode> const& TabStopMap::ordered() const
{
    if (!sorted_) {
        std::sort(sequence_.begin(), sequence_.end());
        sorted_ = true;
    }
    return sequence_;
}

TabStopNode const* TabStopMap::node_of(FocusId focused) const
{
    // The last record of the handle is the one traversal starts from, as a handle recorded
    // twice in a frame takes its place from its later paint.
    for (std::size_t i = log_.size(); i-- > 0;) {
        auto const* add = std::get_if<AddHandle>(&log_[i]);
        if (add == nullptr || add->handle.id() != focused) {
            continue;
        }
        auto const& nodes = ordered();
        // Sorting moves nodes away from their log positions, so the node is searched for by log
        // index. The returned pointer leads into the sequence and holds only until the next
        // insert.
        auto const found = std::ranges::find(nodes, i, &TabStopNode::log_index);
        return found == nodes.end() ? nullptr : &*found;
    }
    return nullptr;
}

void TabStopMap::begin_group(std::int64_t tab_index)
{
    log_.push_back(OpenGroup{tab_index});
    open_groups_.push_back(tab_index);
}

void TabStopMap::end_group()
{
    log_.push_back(CloseGroup{});
    // An end without an open group is logged but leaves the path alone.
    if (!open_groups_.empty()) {
        open_groups_.pop_back();
    }
}

// Going through the normal calls gives the handles new log indices and nests them under the groups
// open here. The span must not lie in this map's own log, which grows during the loop and may
// move.
void TabStopMap::replay(std::span<Operation const> operations)
{
    for (Operation const& operation : operations) {
        if (auto const* add = std::get_if<AddHandle>(&operation)) {
            insert(add->handle);
        } else if (auto const* open = std::get_if<OpenGroup>(&operation)) {
            begin_group(open->tab_index);
        } else {
            end_group();
        }
    }
}

std::optional<TabStopNode> TabStopMap::next_inner(TabStopNode const& node) const
{
    auto const& nodes = ordered();
    // For a node of this map the search lands on the node itself, so the loop starts one past it
    // and never returns its argument.
    auto it = std::lower_bound(nodes.begin(), nodes.end(), node);
    if (it == nodes.end()) {
        return std::nullopt;
    }
    for (++it; it != nodes.end(); ++it) {
        if (it->tab_stop) {
            return *it;
        }
    }
    return std::nullopt;
}

std::optional<TabStopNode> TabStopMap::prev_inner(TabStopNode const& node) const
{
    auto const& nodes = ordered();
    auto it = std::lower_bound(nodes.begin(), nodes.end(), node);
    while (it != nodes.begin()) {
        --it;
        if (it->tab_stop) {
            return *it;
        }
    }
    return std::nullopt;
}

std::optional<FocusHandle> TabStopMap::handle_at(TabStopNode const& node) const
{
    // An index past the end means the node was not made by this log, and the program stops.
    if (node.log_index >= log_.size()) {
        util::fatal("tab stop node outside the log");
    }
    if (auto const* add = std::get_if<AddHandle>(&log_[node.log_index])) {
        return add->handle;
    }
    return std::nullopt;
}

std::optional<FocusHandle> TabStopMap::next(std::optional<FocusId> focused) const
{
    if (focused) {
        if (auto const* node = node_of(*focused)) {
            if (auto found = next_inner(*node)) {
                return handle_at(*found);
            }
        }
    }
    // Reached when nothing is focused, the focused id is not in this frame, or no stop follows it.
    // The first node is tested separately because next_inner skips its argument. A sole tab stop
    // that has focus therefore gets itself back.
    auto const& nodes = ordered();
    if (nodes.empty()) {
        return std::nullopt;
    }
    TabStopNode const& first = nodes.front();
    auto found = first.tab_stop ? std::optional(first) : next_inner(first);
    return found ? handle_at(*found) : std::nullopt;
}

std::optional<FocusHandle> TabStopMap::prev(std::optional<FocusId> focused) const
{
    if (focused) {
        if (auto const* node = node_of(*focused)) {
            if (auto found = prev_inner(*node)) {
                return handle_at(*found);
            }
        }
    }
    auto const& nodes = ordered();
    if (nodes.empty()) {
        return std::nullopt;
    }
    // The mirror of next: without an earlier stop, the search starts again from the end of the
    // order.
    TabStopNode const& last = nodes.back();
    auto found = last.tab_stop ? std::optional(last) : prev_inner(last);
    return found ? handle_at(*found) : std::nullopt;
}

}  // namespace vorn
