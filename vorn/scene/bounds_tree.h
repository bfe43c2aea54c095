#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "vorn/geometry/geometry.h"

namespace vorn {

// Hands out draw orders: each inserted rectangle gets one more than the highest order among the
// rectangles already inserted this frame that it overlaps, or 1 when it overlaps none. A bounding
// volume hierarchy in which every node knows the highest order beneath it, so the overlap query
// can skip whole subtrees. It only grows during a frame and is cleared between frames.
template <typename U>
class BoundsTree {
public:
    static constexpr std::size_t max_children = 12;

    std::uint32_t insert(Bounds<U> const& b)
    {
        std::uint32_t order = highest_overlapping_order(b) + 1;
        std::uint32_t n = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back(Node::leaf(b, order));
        link(n, b, order);
        if (!max_leaf_ || nodes_[*max_leaf_].max_order < order) {
            max_leaf_ = n;
        }
        return order;
    }

    // Forgets every rectangle; the node list and scratch lists keep their storage.
    void clear()
    {
        root_.reset();
        max_leaf_.reset();
        nodes_.clear();
        insert_path_.clear();
        search_stack_.clear();
    }

    std::size_t node_count() const { return nodes_.size(); }

    // Strict overlap: rectangles that only share an edge do not overlap.
    static bool overlaps(Bounds<U> const& a, Bounds<U> const& b)
    {
        return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
               a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
    }

private:
    struct Node {
        Bounds<U> bounds;
        std::uint32_t max_order = 0;
        bool is_leaf = true;
        std::uint8_t child_count = 0;
        std::array<std::uint32_t, max_children> children{};

        static Node leaf(Bounds<U> const& b, std::uint32_t order) { return Node{b, order, true, 0, {}}; }
    };

    static U half_perimeter(Bounds<U> const& b) { return b.size.width + b.size.height; }

    std::uint32_t highest_overlapping_order(Bounds<U> const& b)
    {
        if (!root_) {
            return 0;
        }
        if (max_leaf_ && overlaps(b, nodes_[*max_leaf_].bounds)) {
            return nodes_[*max_leaf_].max_order;
        }
        std::uint32_t m = 0;
        search_stack_.clear();
        search_stack_.push_back(*root_);
        while (!search_stack_.empty()) {
            Node const& node = nodes_[search_stack_.back()];
            search_stack_.pop_back();
            if (node.max_order <= m || !overlaps(node.bounds, b)) {
                continue;
            }
            if (node.is_leaf) {
                m = std::max(m, node.max_order);
                continue;
            }
            for (std::uint8_t i = 0; i < node.child_count; ++i) {
                if (nodes_[node.children[i]].max_order > m) {
                    search_stack_.push_back(node.children[i]);
                }
            }
        }
        return m;
    }

    // A new internal node over two nodes; the one with the higher order takes the last slot.
    std::uint32_t pair(std::uint32_t existing, std::uint32_t fresh, std::uint32_t order)
    {
        Node const& e = nodes_[existing];
        Node node;
        node.is_leaf = false;
        node.child_count = 2;
        node.children[0] = order > e.max_order ? existing : fresh;
        node.children[1] = order > e.max_order ? fresh : existing;
        node.bounds = e.bounds.union_with(nodes_[fresh].bounds);
        node.max_order = std::max(order, e.max_order);
        nodes_.push_back(node);
        return static_cast<std::uint32_t>(nodes_.size() - 1);
    }

    void link(std::uint32_t n, Bounds<U> const& b, std::uint32_t order)
    {
        if (!root_) {
            root_ = n;
            return;
        }
        if (nodes_[*root_].is_leaf) {
            root_ = pair(*root_, n, order);
            return;
        }
        insert_path_.clear();
        std::uint32_t t = *root_;
        std::uint8_t slot = 0;
        while (true) {
            insert_path_.push_back(t);
            Node const& node = nodes_[t];
            std::optional<U> best;
            for (std::uint8_t i = 0; i < node.child_count; ++i) {
                U cost = half_perimeter(nodes_[node.children[i]].bounds.union_with(b));
                if (!best || cost < *best) {
                    best = cost;
                    slot = i;
                }
            }
            std::uint32_t chosen = node.children[slot];
            if (nodes_[chosen].is_leaf) {
                break;
            }
            t = chosen;
        }

        std::uint32_t c = nodes_[t].children[slot];
        if (nodes_[t].child_count == max_children) {
            std::uint32_t inner = pair(c, n, order);
            Node& parent = nodes_[t];
            parent.children[slot] = inner;
            if (nodes_[inner].max_order > parent.max_order) {
                std::swap(parent.children[slot], parent.children[max_children - 1]);
            }
        } else {
            Node& parent = nodes_[t];
            parent.children[parent.child_count++] = n;
            if (!(order > parent.max_order)) {
                std::swap(parent.children[parent.child_count - 1], parent.children[parent.child_count - 2]);
            }
        }

        // Grow every node on the way back up, keeping the child that reaches the highest order in
        // the last slot so the search visits it first.
        std::uint32_t came_from = t;
        for (std::size_t i = insert_path_.size(); i-- > 0;) {
            std::uint32_t index = insert_path_[i];
            Node& node = nodes_[index];
            node.bounds = node.bounds.union_with(b);
            bool raised = node.max_order < order;
            if (raised) {
                node.max_order = order;
            }
            if (index != t && raised) {
                auto last = node.children.begin() + node.child_count - 1;
                auto it = std::find(node.children.begin(), last, came_from);
                if (it != last) {
                    std::iter_swap(it, last);
                }
            }
            came_from = index;
        }
    }

    std::optional<std::uint32_t> root_;
    std::optional<std::uint32_t> max_leaf_;
    std::vector<Node> nodes_;
    std::vector<std::uint32_t> insert_path_;
    std::vector<std::uint32_t> search_stack_;
};

}  // namespace vorn
