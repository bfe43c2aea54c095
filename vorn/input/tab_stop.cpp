#include "vorn/input/tab_stop.h"

#include <algorithm>

#include "util/fatal.h"

namespace vorn {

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
    log_.push_back(AddHandle{handle});
    TabStopNode node{open_groups_, log_.size() - 1, handle.tab_stop()};
    node.index_path.push_back(handle.tab_index());
    node_by_focus_.insert_or_assign(handle.id(), node);
    sequence_.erase(node);
    sequence_.insert(std::move(node));
}

void TabStopMap::begin_group(std::int64_t tab_index)
{
    log_.push_back(OpenGroup{tab_index});
    open_groups_.push_back(tab_index);
}

void TabStopMap::end_group()
{
    log_.push_back(CloseGroup{});
    if (!open_groups_.empty()) {
        open_groups_.pop_back();
    }
}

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
    auto it = sequence_.lower_bound(node);
    if (it == sequence_.end()) {
        return std::nullopt;
    }
    for (++it; it != sequence_.end(); ++it) {
        if (it->tab_stop) {
            return *it;
        }
    }
    return std::nullopt;
}

std::optional<TabStopNode> TabStopMap::prev_inner(TabStopNode const& node) const
{
    auto it = sequence_.lower_bound(node);
    while (it != sequence_.begin()) {
        --it;
        if (it->tab_stop) {
            return *it;
        }
    }
    return std::nullopt;
}

std::optional<FocusHandle> TabStopMap::handle_at(TabStopNode const& node) const
{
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
        if (auto it = node_by_focus_.find(*focused); it != node_by_focus_.end()) {
            if (auto found = next_inner(it->second)) {
                return handle_at(*found);
            }
        }
    }
    if (sequence_.empty()) {
        return std::nullopt;
    }
    TabStopNode const& first = *sequence_.begin();
    auto found = first.tab_stop ? std::optional(first) : next_inner(first);
    return found ? handle_at(*found) : std::nullopt;
}

std::optional<FocusHandle> TabStopMap::prev(std::optional<FocusId> focused) const
{
    if (focused) {
        if (auto it = node_by_focus_.find(*focused); it != node_by_focus_.end()) {
            if (auto found = prev_inner(it->second)) {
                return handle_at(*found);
            }
        }
    }
    if (sequence_.empty()) {
        return std::nullopt;
    }
    TabStopNode const& last = *sequence_.rbegin();
    auto found = last.tab_stop ? std::optional(last) : prev_inner(last);
    return found ? handle_at(*found) : std::nullopt;
}

}  // namespace vorn
