// The branch the focus was in as an update removed it, still read by clients.

#include "vorn_linux/a11y/atspi_focus_left.h"

#include <algorithm>

namespace vorn_linux::atspi {

namespace {

// The children `parent` has once `update` is applied to `before`.
std::vector<std::uint64_t> const* children_after(vorn::A11yTree const& before, vorn::A11yTreeUpdate const& update,
                                                 std::uint64_t parent)
{
    auto const sent = std::ranges::find(update.nodes, parent, [](auto const& entry) { return entry.first; });
    if (sent != update.nodes.end()) {
        return &sent->second.children;
    }
    vorn::A11yNode const* node = before.node(parent);
    return node ? &node->children : nullptr;
}

}  // namespace

std::optional<FocusLeft> FocusLeft::of(vorn::A11yTree const& before, vorn::A11yTreeUpdate const& update,
                                       std::span<std::uint64_t const> line)
{
    if (line.size() < 2 || (update.root && *update.root != before.root())) {
        return std::nullopt;
    }
    // From the root down, the first node of the line its parent no longer holds: it goes, and
    // everything of the line below it with it.
    std::optional<std::size_t> top;
    for (std::size_t i = line.size() - 1; i-- > 0;) {
        std::vector<std::uint64_t> const* children = children_after(before, update, line[i + 1]);
        if (!children || std::ranges::find(*children, line[i]) == children->end()) {
            top = i;
            break;
        }
    }
    if (!top) {
        return std::nullopt;
    }
    FocusLeft left;
    std::uint64_t const branch = line[*top];
    std::vector<std::uint64_t> const& siblings = before.node(line[*top + 1])->children;
    std::vector<Kept> pending{{branch, {}, line[*top + 1],
                               static_cast<std::size_t>(std::ranges::find(siblings, branch) - siblings.begin())}};
    // A tree holds each node once; the bound only stops a malformed one that holds a node twice.
    while (!pending.empty() && left.kept_.size() <= before.size()) {
        Kept kept = std::move(pending.back());
        pending.pop_back();
        vorn::A11yNode const* node = before.node(kept.id);
        if (!node) {
            continue;
        }
        kept.node = *node;
        for (std::size_t i = 0; i < node->children.size(); ++i) {
            pending.push_back({node->children[i], {}, kept.id, i});
        }
        left.kept_.push_back(std::move(kept));
    }
    std::ranges::sort(left.kept_, {}, &Kept::id);
    if (!left.find(line[0])) {
        return std::nullopt;
    }
    return left;
}

FocusLeft::Kept const* FocusLeft::find(std::uint64_t id) const
{
    auto const found = std::ranges::lower_bound(kept_, id, {}, &Kept::id);
    return found == kept_.end() || found->id != id ? nullptr : &*found;
}

vorn::A11yNode const* FocusLeft::node(std::uint64_t id) const
{
    Kept const* kept = find(id);
    return kept ? &kept->node : nullptr;
}

std::optional<std::uint64_t> FocusLeft::parent_of(std::uint64_t id) const
{
    Kept const* kept = find(id);
    return kept ? std::optional(kept->parent) : std::nullopt;
}

std::optional<std::size_t> FocusLeft::index_in_parent(std::uint64_t id) const
{
    Kept const* kept = find(id);
    return kept ? std::optional(kept->index) : std::nullopt;
}

}  // namespace vorn_linux::atspi
