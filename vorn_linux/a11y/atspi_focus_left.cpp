// The nodes a focus left as an update removed them, still read by clients.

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
    for (std::size_t i = 0; i <= *top; ++i) {
        vorn::A11yNode const* node = before.node(line[i]);
        if (!node) {
            return std::nullopt;
        }
        Kept kept{line[i], *node, line[i + 1], 0};
        kept.node.children.clear();
        if (i > 0) {
            kept.node.children.push_back(line[i - 1]);
        }
        if (i == *top) {
            std::vector<std::uint64_t> const& siblings = before.node(line[i + 1])->children;
            kept.index = static_cast<std::size_t>(std::ranges::find(siblings, line[i]) - siblings.begin());
        }
        left.kept_.push_back(std::move(kept));
    }
    return left;
}

FocusLeft::Kept const* FocusLeft::find(std::uint64_t id) const
{
    auto const found = std::ranges::find(kept_, id, &Kept::id);
    return found == kept_.end() ? nullptr : &*found;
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
