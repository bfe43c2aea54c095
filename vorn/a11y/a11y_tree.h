#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vorn/a11y/a11y_node.h"

namespace vorn {

// What changed in a window's accessibility tree since the last update: the nodes that are new or
// changed, the root when it is a whole tree (or the root changed), and where the focus is.
struct A11yTreeUpdate {
    std::vector<std::pair<std::uint64_t, A11yNode>> nodes;
    std::optional<std::uint64_t> root;
    std::uint64_t focus = 0;
};

struct A11yActionRequest {
    A11yAction action = A11yAction::Focus;
    std::uint64_t target = 0;
    std::optional<std::string> value;

    friend bool operator==(A11yActionRequest const&, A11yActionRequest const&) = default;
};

// What a bridge tells assistive technology after an update.
enum class A11yNotification : std::uint8_t { FocusChanged, ValueChanged, ChildrenChanged };

// The tree as assistive technology sees it: applying an update answers what to announce, and
// nodes no longer reachable from the root are dropped.
class A11yTree {
public:
    // The tree of a whole update; none without a root that is among its nodes.
    static std::optional<A11yTree> from(A11yTreeUpdate update);
    std::vector<A11yNotification> apply(A11yTreeUpdate update);

    A11yNode const* node(std::uint64_t id) const;
    std::uint64_t root() const { return root_; }
    std::uint64_t focus() const { return focus_; }
    std::size_t size() const { return nodes_.size(); }

private:
    void drop_unreachable();

    std::unordered_map<std::uint64_t, A11yNode> nodes_;
    std::uint64_t root_ = 0;
    std::uint64_t focus_ = 0;
};

}  // namespace vorn
