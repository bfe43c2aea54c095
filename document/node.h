#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/mark.h"
#include "document/schema.h"

// The nodes of a page's tree: immutable values shared by reference count, so that any number of
// documents, steps, slices and histories hold the same node and a change rebuilds only the path
// from the root to what changed.
namespace document {

class NodeData;
class Fragment;

// A shared handle to an immutable node. Copying it copies the pointer.
class Node {
public:
    Node(Node const& other) noexcept : data_(other.data_) { retain(); }
    Node(Node&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
    Node& operator=(Node const& other) noexcept;
    Node& operator=(Node&& other) noexcept;
    ~Node() { release(); }

    NodeData const& operator*() const { return *data_; }
    NodeData const* operator->() const { return data_; }
    NodeData const* get() const { return data_; }

    // A text node holding `text` (ill-formed UTF-8 becomes U+FFFD); absent when `text` is empty.
    // Every reader makes text this way, so a document read from storage holds no empty text.
    static std::optional<Node> text(std::string_view text, MarkSet marks = {});
    // The same without the emptiness test, for callers that know the text is not empty.
    static Node text_node(std::string_view text, MarkSet marks = {});
    // The same for text known to be well-formed UTF-8: a reader that checked the whole page first
    // need not check each of its thousands of texts again.
    static Node checked_text_node(std::string_view text, MarkSet marks = {});
    // The same where the reader also knows the text's length in UTF-16 code units.
    static Node checked_text_node(std::string_view text, std::size_t utf16_size, MarkSet marks);
    // A text node holding `text` with `node`'s marks.
    static Node with_text(Node const& node, std::string text);
    // The element of `kind` holding `children`, checked against the content rule of `kind`.
    [[nodiscard]] static std::expected<Node, InvalidContent> element(NodeKind kind, std::vector<Node> children, MarkSet marks = {});
    // The element without the check, where the content is known to be valid.
    static Node element_node(NodeKind kind, std::vector<Node> children, MarkSet marks = {});
    // The same with the children moved out of `children`: for a reader that builds each list in a
    // buffer it keeps from one node to the next, so that the node's list is its one allocation.
    static Node element_from(NodeKind kind, std::span<Node> children, MarkSet marks = {});
    // An element of `node`'s kind and marks holding `children`, checked.
    [[nodiscard]] static std::expected<Node, InvalidContent> with_content(Node const& node, std::vector<Node> children);
    // `node` with its child at `index` replaced by `child`, checked. Only the new child is checked
    // and the sizes are adjusted, not summed again: typing into a long page rebuilds each ancestor
    // this way.
    [[nodiscard]] static std::expected<Node, InvalidContent> with_child(Node const& node, std::size_t index, Node child);
    // The same copy unchecked: for re-marked inline content and for the ancestors a replacement
    // wraps a slice in.
    static Node scaffold(Node const& node, std::vector<Node> children);
    // The same node with another mark set (children and text shared or copied as they are).
    static Node with_marks(Node const& node, MarkSet marks);
    // A left-aligned paragraph without children or marks (size 2).
    static Node empty_paragraph();

    // The part of this node's content between two offsets into it, as a node of the same kind,
    // attributes and marks; the node itself when the range covers all of it. Absent when an offset
    // lies outside the content or inside a character, or when `to` is before `from`.
    std::optional<Node> cut(std::size_t from, std::size_t to) const;

    // Whether both handles share one node.
    bool same(Node const& other) const { return data_ == other.data_; }
    // The same shared node, or equal kinds, contents, marks and sizes.
    bool operator==(Node const& other) const;

private:
    friend class NodeData;
    friend class Fragment;
    // Adopts `data` without taking a count.
    explicit Node(NodeData* data) noexcept : data_(data) {}
    void retain() const noexcept;
    void release() noexcept;

    NodeData* data_;
};

// An immutable list of child nodes with the sum of their sizes, stored contiguously.
//
// A long list copied with one child replaced (typing into one paragraph of a long page) borrows
// its other children from the list it was copied from instead of taking a count on each: it holds
// that list's node, and a count only on the child it replaced. Borrowing is bounded to a few
// generations, after which a copy holds its children itself again, so old versions are not kept
// alive without end.
class Fragment {
public:
    Fragment() = default;
    explicit Fragment(std::vector<Node> nodes);
    // A copy holds its children itself.
    Fragment(Fragment const& other);
    Fragment(Fragment&& other) noexcept;
    Fragment& operator=(Fragment other) noexcept;
    ~Fragment();

    std::size_t count() const { return count_; }
    bool empty() const { return count_ == 0; }
    Node const& operator[](std::size_t i) const { return items_[i]; }
    Node const& front() const { return items_[0]; }
    Node const& back() const { return items_[count_ - 1]; }
    Node const* begin() const { return items_; }
    Node const* end() const { return items_ + count_; }
    // The sum of the children's sizes: the content size of the node that holds them.
    std::size_t total_size() const { return total_size_; }
    // A copy of the children as a list to build on.
    std::vector<Node> to_vector() const { return std::vector<Node>(begin(), end()); }

    // The index of the child at or after `offset` (an offset into the list, at most its total
    // size) and the offset where that child starts; the offset itself when it lies between two
    // children, the child count at the end.
    std::pair<std::size_t, std::size_t> find(std::size_t offset) const;

    bool operator==(Fragment const& other) const;

private:
    friend class NodeData;
    friend class Node;
    // Lists at least this long keep the end offset of every child, so that finding a position in
    // a page of thousands of paragraphs is a binary search rather than a walk, and borrow their
    // children when copied with one replaced.
    static constexpr std::size_t indexed_from = 64;
    // How many borrowing copies may follow one another before a copy holds its children again.
    static constexpr std::uint8_t max_generations = 16;
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    // A list of exactly these children, moved out of them.
    static Fragment taking(std::span<Node> nodes);
    // The children of `holder` with the one at `index` replaced by `child`.
    static Fragment replacing(NodeData const& holder, std::size_t index, Node child);
    void index_ends();

    Node* items_ = nullptr;
    std::size_t count_ = 0;
    std::size_t total_size_ = 0;
    std::vector<std::size_t> ends_;
    // The node whose list this one borrows from, with a count taken on it, and the index of the
    // one child held here; `none` when this list holds all its children.
    NodeData const* lender_ = nullptr;
    std::size_t owned_ = none;
    std::uint8_t generation_ = 0;
};

// While one lives, the nodes made on its thread are placed side by side in blocks rather than
// allocated one by one: for a reader making a page's thousands of nodes at once. A block is freed
// when the last of its nodes goes, so a page that is edited keeps at most the blocks it was read
// into. Blocks are sized for `expected` bytes of nodes, within bounds, so that a short page
// does not hold a large block.
class NodeBlocks {
public:
    explicit NodeBlocks(std::size_t expected);
    NodeBlocks(NodeBlocks const&) = delete;
    NodeBlocks& operator=(NodeBlocks const&) = delete;
    ~NodeBlocks();

private:
    friend class NodeData;
    struct Block;
    struct Run;
    // The memory for a node of `bytes`, or null when it is not to go in a block.
    void* place(std::size_t bytes, Block*& block);
    void finish();

    NodeBlocks* outer_;
    std::size_t block_bytes_;
    Block* block_ = nullptr;
};

// The payload of a node. Text nodes hold their string; every other kind holds a child list.
class NodeData {
public:
    NodeKind const& kind() const { return kind_; }
    NodeKind::Type type() const { return kind_.type(); }
    bool is(NodeKind::Type type) const { return kind_.type() == type; }
    MarkSet const& marks() const { return marks_; }
    // The positions the node spans in its parent.
    std::size_t size() const { return size_; }
    // 0 for text and leaves, else the size without the two boundaries.
    std::size_t content_size() const { return kind_.is_leaf() ? 0 : size_ - 2; }
    // How many levels the subtree spans (1 for a leaf).
    std::uint16_t height() const { return height_; }

    bool is_text() const { return kind_.type() == NodeKind::Type::Text; }
    bool is_leaf() const { return kind_.is_leaf(); }
    bool is_inline() const { return kind_.is_inline(); }
    bool is_block() const { return kind_.is_block(); }
    bool is_textblock() const { return kind_.is_textblock(); }

    // The string of a text node (empty for elements), held in the node's own allocation.
    std::string_view text() const { return text_; }
    Fragment const& children() const { return children_; }
    std::size_t child_count() const { return children_.count(); }
    Node const& child(std::size_t i) const { return children_[i]; }

private:
    friend class Node;
    friend class Fragment;
    friend void push_merging_text(std::vector<Node>& list, Node node);
    NodeData(NodeKind kind, MarkSet marks) : kind_(std::move(kind)), marks_(std::move(marks)) {}

    // `size` is the text's length in UTF-16 code units.
    static Node make_text(std::string_view text, std::size_t size, MarkSet marks);
    static Node make_text(std::string_view text, MarkSet marks);
    static Node make_element(NodeKind kind, Fragment children, MarkSet marks);
    // Every node is made by `allocate` and freed by `free`: a text node's bytes follow its data in
    // the same allocation, so a page of thousands of texts takes one allocation for each, not two.
    static NodeData* allocate(NodeKind kind, MarkSet marks, std::size_t text_bytes = 0);
    static void free(NodeData* data) noexcept;
    // The same where the node's block is released a run of nodes at a time, by `run`.
    static void free(NodeData* data, NodeBlocks::Run& run) noexcept;
    static void destroy(NodeData* data) noexcept;

    mutable std::atomic<std::uint32_t> refs_{1};
    std::uint16_t height_ = 1;
    std::size_t size_ = 0;
    // The block the node was placed in, or null when it has an allocation of its own.
    NodeBlocks::Block* block_ = nullptr;
    NodeKind kind_;
    MarkSet marks_;
    std::string_view text_;
    Fragment children_;
};

// The children (or parts of children) of `children` between two offsets into that list; absent
// when a cut falls outside a child or inside a character.
std::optional<std::vector<Node>> cut_children(Fragment const& children, std::size_t from, std::size_t to);

// Appends `node` to a child list under construction, joining it to the last element when both are
// text with equal marks. An empty text adds nothing: no document holds one.
void push_merging_text(std::vector<Node>& list, Node node);

// The content check of `Node::element`: whether `children` may stand in a node of `kind`. A node
// cut open by a slice (`open`) may hold only part of its content: it may be empty, and a list
// item may start with any block.
bool content_fits(NodeKind const& kind, std::span<Node const> children, bool open = false);

}  // namespace document
