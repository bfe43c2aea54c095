// The reference-counted nodes of a page's tree and the blocks they live in.

#include "document/node.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "document/utf16.h"
#include "util/utf8.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORLITH_NODE_POISONING
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ORLITH_NODE_POISONING)
#include <sanitizer/asan_interface.h>
#define ORLITH_POISON(at, bytes) ASAN_POISON_MEMORY_REGION(at, bytes)
#define ORLITH_UNPOISON(at, bytes) ASAN_UNPOISON_MEMORY_REGION(at, bytes)
#endif
#ifndef ORLITH_POISON
#define ORLITH_POISON(at, bytes) ((void)(at), (void)(bytes))
#define ORLITH_UNPOISON(at, bytes) ((void)(at), (void)(bytes))
#endif

namespace document {

Node& Node::operator=(Node const& other) noexcept
{
    // The count goes up before the old one goes down, so assigning a handle to itself never lets
    // the count reach zero.
    other.retain();
    release();
    data_ = other.data_;
    return *this;
}

Node& Node::operator=(Node&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = other.data_;
        other.data_ = nullptr;
    }
    return *this;
}

void Node::retain() const noexcept
{
    if (data_ != nullptr) {
        // Relaxed is enough: the caller already holds a count, so the node cannot go away
        // meanwhile and this step orders nothing.
        data_->refs_.fetch_add(1, std::memory_order_relaxed);
    }
}

void Node::release() noexcept
{
    // fetch_sub gives the count before the step, so 1 means the last holder left. Acquire and
    // release make the other holders' writes visible before the node is destroyed.
    if (data_ != nullptr && data_->refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        NodeData::destroy(data_);
    }
    data_ = nullptr;
}

namespace {

// The blocks of the innermost `NodeBlocks` alive on this thread.
thread_local NodeBlocks* current_blocks = nullptr;

}  // namespace

// A block's count of its living nodes starts far above any count of nodes it can hold, so that it
// cannot reach zero while nodes are still being placed in it; the block's last placement takes
// the excess off.
struct NodeBlocks::Block {
    static constexpr std::size_t unfinished = std::size_t{1} << 40;

    explicit Block(std::size_t size) : bytes(size) {}

    std::atomic<std::size_t> living{unfinished};
    std::size_t const bytes;
    std::size_t placed = 0;
    std::size_t used = 0;

    static Block* make(std::size_t bytes) { return ::new (::operator new(bytes)) Block(bytes); }
    char* start() { return reinterpret_cast<char*>(this); }
    static void free(Block* block) noexcept
    {
        // The block may still hold poisoned room, of freed nodes or never handed out, so the
        // poison is lifted before the memory goes back to the heap.
        ORLITH_UNPOISON(block, block->bytes);
        block->~Block();
        ::operator delete(static_cast<void*>(block));
    }
    // `count` of its nodes went.
    void release(std::size_t count) noexcept
    {
        // Equality with `count` means no node is left, which cannot happen while the excess is
        // still in the number.
        if (living.fetch_sub(count, std::memory_order_acq_rel) == count) {
            free(this);
        }
    }
};

// The nodes of one block freed one after another, released from it at once: a page's nodes were
// placed in reading order and are freed in much the same order, so one atomic step stands for a
// run of them rather than each. The block stays until the run is released, at the latest when
// the run ends.
struct NodeBlocks::Run {
    Block* block = nullptr;
    std::size_t count = 0;

    Run() = default;
    Run(Run const&) = delete;
    Run& operator=(Run const&) = delete;
    ~Run() { release(); }

    void add(Block* of) noexcept
    {
        // A node of another block ends the run. The old block may be freed right here, so its
        // memory must not be touched afterwards.
        if (of != block) {
            release();
            block = of;
        }
        ++count;
    }
    void release() noexcept
    {
        if (block != nullptr) {
            block->release(count);
        }
        block = nullptr;
        count = 0;
    }
};

// Frees a node whose last holder went, and every descendant that only it held, without recursing:
// a tree read from outside may nest deeper than the stack would allow.
void NodeData::destroy(NodeData* data) noexcept
{
    if (data->children_.empty()) {
        free(data);
        return;
    }
    NodeBlocks::Run run;
    std::vector<NodeData*> pending{data};
    auto const drop = [&pending](NodeData const* held) {
        // Only a node whose last count goes joins the list, so a subtree shared with another tree
        // stays whole.
        if (held->refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            pending.push_back(const_cast<NodeData*>(held));
        }
    };
    while (!pending.empty()) {
        NodeData* const current = pending.back();
        pending.pop_back();
        Fragment& children = current->children_;
        if (children.owned_ != Fragment::none) {
            // Only the replaced child is held here; the others are the lender's.
            drop(std::exchange(children.items_[children.owned_].data_, nullptr));
            // The lender goes through the same list, so a chain of lenders is freed without
            // recursion too. The null keeps ~Fragment from releasing it again.
            drop(std::exchange(children.lender_, nullptr));
        } else {
            for (std::size_t i = 0; i < children.count_; ++i) {
                // Each child's count is a load from memory no earlier step has touched, and a page
                // is mostly freed long after it was read: asked for sixteen children ahead, a page
                // of thousands of paragraphs is not freed a miss at a time.
                if (i + 16 < children.count_) {
                    __builtin_prefetch(children.items_[i + 16].data_, 1);
                }
                // The handle is emptied, so ~Fragment later finds nothing to release and does not
                // recurse into the child.
                drop(std::exchange(children.items_[i].data_, nullptr));
            }
        }
        free(current, run);
    }
}

// From here on, nodes allocated on this thread are placed in these blocks, until the object ends
// and the outer one takes over again. Such objects must therefore end in reverse order, on the
// thread that made them. `expected` is kept between 4 KiB and 64 KiB: 1000 becomes 4096.
NodeBlocks::NodeBlocks(std::size_t expected)
    : outer_(current_blocks), block_bytes_(std::clamp<std::size_t>(expected, 4 << 10, 64 << 10))
{
    current_blocks = this;
}

NodeBlocks::~NodeBlocks()
{
    // Nodes may outlive this object: finish() only ends the placing, and the last node freed takes
    // the block with it.
    finish();
    current_blocks = outer_;
}

void NodeBlocks::finish()
{
    if (block_ == nullptr) {
        return;
    }
    // Leaves the true count of living nodes. With 3 placed and 1 already freed, living is 2^40 -
    // 1, and taking off 2^40 - 3 leaves 2. If all 3 went, living equals the excess and the block
    // is freed here, as no later release would do it.
    std::size_t const excess = Block::unfinished - block_->placed;
    if (block_->living.fetch_sub(excess, std::memory_order_acq_rel) == excess) {
        Block::free(block_);
    }
    block_ = nullptr;
}

// Hands out the next room of the current block and reports that block through `block`. Null means
// the caller must allocate by itself, with `block` left as it was.
void* NodeBlocks::place(std::size_t bytes, Block*& block)
{
    constexpr std::size_t align = alignof(NodeData);
    // Rounded up so that the next node starts aligned: with an alignment of 8, 61 bytes take 64.
    bytes = (bytes + align - 1) / align * align;
    constexpr std::size_t first = (sizeof(Block) + align - 1) / align * align;
    // A node larger than a block's room for a few of them keeps an allocation of its own.
    if (bytes > (block_bytes_ - first) / 4) {
        return nullptr;
    }
    // A node takes at most a quarter of the room, so a fresh block always fits it and less than a
    // quarter of the old one is left unused.
    if (block_ == nullptr || block_->used + bytes > block_->bytes) {
        finish();
        block_ = Block::make(block_bytes_);
        block_->used = first;
        ORLITH_POISON(block_->start() + first, block_->bytes - first);
    }
    char* const at = block_->start() + block_->used;
    block_->used += bytes;
    ++block_->placed;
    block = block_;
    ORLITH_UNPOISON(at, bytes);
    return at;
}

// Reserves the text's bytes in the same piece of memory, right behind the node. block_ records
// where that memory came from, null for the heap, and free() chooses by it how to give it back.
NodeData* NodeData::allocate(NodeKind kind, MarkSet marks, std::size_t text_bytes)
{
    std::size_t const bytes = sizeof(NodeData) + text_bytes;
    NodeBlocks::Block* block = nullptr;
    void* memory = current_blocks != nullptr ? current_blocks->place(bytes, block) : nullptr;
    if (memory == nullptr) {
        memory = ::operator new(bytes);
    }
    auto* const data = ::new (memory) NodeData(std::move(kind), std::move(marks));
    data->block_ = block;
    return data;
}

void NodeData::free(NodeData* data) noexcept
{
    NodeBlocks::Run run;
    free(data, run);
}

void NodeData::free(NodeData* data, NodeBlocks::Run& run) noexcept
{
    // Both values are read before the destructor ends the node's life.
    NodeBlocks::Block* const block = data->block_;
    std::size_t const bytes = sizeof(NodeData) + data->text_.size();
    data->~NodeData();
    if (block == nullptr) {
        ::operator delete(static_cast<void*>(data));
        return;
    }
    // Poisoned, so that a node used after it went is caught in a block as it is on the heap.
    ORLITH_POISON(data, bytes);
    run.add(block);
}

Fragment::Fragment(std::vector<Node> nodes) : Fragment(taking(nodes)) {}

// Moves the handles out of `nodes` and leaves its storage to the caller. An empty span keeps
// items_ null, which the destructor takes as nothing to free.
Fragment Fragment::taking(std::span<Node> nodes)
{
    Fragment out;
    out.count_ = nodes.size();
    if (out.count_ == 0) {
        return out;
    }
    out.items_ = std::allocator<Node>().allocate(out.count_);
    std::uninitialized_move(nodes.begin(), nodes.end(), out.items_);
    for (std::size_t i = 0; i < out.count_; ++i) {
        out.total_size_ += out.items_[i]->size();
    }
    out.index_ends();
    return out;
}

// A copy of a borrowing fragment borrows nothing: lender_, owned_ and generation_ are not taken
// over and each handle is copied as its own. The copy can therefore outlive the lender.
Fragment::Fragment(Fragment const& other) : count_(other.count_), total_size_(other.total_size_), ends_(other.ends_)
{
    if (count_ == 0) {
        return;
    }
    items_ = std::allocator<Node>().allocate(count_);
    std::uninitialized_copy(other.begin(), other.end(), items_);
}

Fragment::Fragment(Fragment&& other) noexcept
    : items_(std::exchange(other.items_, nullptr)),
      count_(std::exchange(other.count_, 0)),
      total_size_(std::exchange(other.total_size_, 0)),
      ends_(std::move(other.ends_)),
      lender_(std::exchange(other.lender_, nullptr)),
      owned_(std::exchange(other.owned_, none)),
      generation_(std::exchange(other.generation_, 0))
{
}

// `other` is taken by value, so after the swap it carries the old content away when it ends.
Fragment& Fragment::operator=(Fragment other) noexcept
{
    std::swap(items_, other.items_);
    std::swap(count_, other.count_);
    std::swap(total_size_, other.total_size_);
    std::swap(ends_, other.ends_);
    std::swap(lender_, other.lender_);
    std::swap(owned_, other.owned_);
    std::swap(generation_, other.generation_);
    return *this;
}

Fragment::~Fragment()
{
    if (items_ == nullptr) {
        return;
    }
    if (owned_ != none) {
        // The borrowed handles hold no count: only the replaced child and the lender are released.
        std::destroy_at(items_ + owned_);
        // Null when NodeData::destroy has already put the lender on its list.
        if (lender_ != nullptr) {
            // Takes over the count that replacing() added, and gives it back when it goes out of
            // scope.
            Node const lender(const_cast<NodeData*>(lender_));
        }
    } else {
        std::destroy_n(items_, count_);
    }
    std::allocator<Node>().deallocate(items_, count_);
}

// Builds the child list of `holder` with one child exchanged. A long list borrows the other
// handles and keeps the holder alive through one count, so it needs one atomic step instead of one
// per child. Otherwise each handle is copied.
Fragment Fragment::replacing(NodeData const& holder, std::size_t index, Node child)
{
    Fragment const& from = holder.children_;
    Fragment out;
    out.count_ = from.count_;
    out.total_size_ = from.total_size_ - from.items_[index]->size() + child->size();
    if (!from.ends_.empty()) {
        out.ends_ = from.ends_;
        std::size_t const grown = child->size();
        std::size_t const shrunk = from.items_[index]->size();
        for (std::size_t i = index; i < out.ends_.size(); ++i) {
            // Ends before `index` stay. With sizes 5, 7, 4 the ends are 5, 12, 16; a child of 10
            // in place of the 7 gives 5, 15, 19.
            out.ends_[i] = out.ends_[i] + grown - shrunk;
        }
    }
    out.items_ = std::allocator<Node>().allocate(out.count_);
    // A lender may itself borrow, so a chain of edits keeps the earlier child lists in memory. At
    // max_generations the handles are copied instead, and the chain ends.
    if (from.count_ >= indexed_from && from.generation_ < max_generations) {
        for (std::size_t i = 0; i < out.count_; ++i) {
            ::new (static_cast<void*>(out.items_ + i)) Node(from.items_[i].data_);
        }
        // The slot held a borrowed handle without a count, so it is overwritten and not released.
        // Emptying `child` passes its count on to the slot.
        out.items_[index].data_ = std::exchange(child.data_, nullptr);
        holder.refs_.fetch_add(1, std::memory_order_relaxed);
        out.lender_ = &holder;
        out.owned_ = index;
        out.generation_ = static_cast<std::uint8_t>(from.generation_ + 1);
    } else {
        std::uninitialized_copy(from.begin(), from.end(), out.items_);
        out.items_[index] = std::move(child);
    }
    return out;
}

void Fragment::index_ends()
{
    ends_.clear();
    if (count_ < indexed_from) {
        return;
    }
    ends_.reserve(count_);
    std::size_t end = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        end += items_[i]->size();
        ends_.push_back(end);
    }
}

// Finds the child that `offset` falls in and where that child starts. An offset on a border
// belongs to the child after it; one past the end gives the child count and the total size. With
// sizes 5, 7, 4: 8 gives {1, 5}, 12 gives {2, 12} and 20 gives {3, 16}, whether or not the ends
// are indexed.
std::pair<std::size_t, std::size_t> Fragment::find(std::size_t offset) const
{
    if (offset == 0) {
        return {0, 0};
    }
    if (ends_.empty()) {
        std::size_t index = 0;
        std::size_t start = 0;
        while (index < count_ && start < offset) {
            std::size_t const end = start + items_[index]->size();
            if (end > offset) {
                break;
            }
            start = end;
            ++index;
        }
        return {index, start};
    }
    // Every child spans at least one position, so the ends rise strictly.
    auto const at = std::lower_bound(ends_.begin(), ends_.end(), offset);
    auto const index = static_cast<std::size_t>(at - ends_.begin());
    if (at == ends_.end()) {
        return {index, total_size_};
    }
    if (*at == offset) {
        return {index + 1, offset};
    }
    return {index, index == 0 ? 0 : ends_[index - 1]};
}

bool Fragment::operator==(Fragment const& other) const
{
    return total_size_ == other.total_size_ && std::equal(begin(), end(), other.begin(), other.end());
}

bool Node::operator==(Node const& other) const
{
    // Shared nodes are equal without a walk through them. Past this point both handles must hold a
    // node.
    if (data_ == other.data_) {
        return true;
    }
    NodeData const& a = *data_;
    NodeData const& b = *other.data_;
    return a.size_ == b.size_ && a.kind_ == b.kind_ && a.marks_ == b.marks_ && a.text_ == b.text_ &&
           a.children_ == b.children_;
}

namespace {

// The height of a node over a child of height `tallest`. Unchecked trees may nest deeper than the
// count holds; it stays at its largest rather than wrapping to a height the schema would accept.
std::uint16_t taller(std::uint16_t tallest)
{
    return tallest == UINT16_MAX ? tallest : static_cast<std::uint16_t>(tallest + 1);
}

}  // namespace

// The text is copied behind the node and text_ views it there, so `text` may be a part of another
// node's text. `size` is the length in UTF-16 units and must match the bytes: "é" is 2 bytes but 1
// unit.
Node NodeData::make_text(std::string_view text, std::size_t size, MarkSet marks)
{
    NodeData* const data = allocate(NodeKind::text(), std::move(marks), text.size());
    char* const bytes = reinterpret_cast<char*>(data + 1);
    std::copy(text.begin(), text.end(), bytes);
    data->size_ = size;
    data->text_ = std::string_view(bytes, text.size());
    return Node(data);
}

Node NodeData::make_text(std::string_view text, MarkSet marks)
{
    return make_text(text, util::utf8::utf16_length(text), std::move(marks));
}

Node NodeData::make_element(NodeKind kind, Fragment children, MarkSet marks)
{
    NodeData* const data = allocate(std::move(kind), std::move(marks));
    std::uint16_t tallest = 0;
    for (Node const& child : children) {
        tallest = std::max(tallest, child->height_);
    }
    data->height_ = taller(tallest);
    // The two borders of an element count one position each: a paragraph around "abc" has size 5,
    // an empty one 2, a leaf 1. Must come before the move below, which empties `children`.
    data->size_ = data->kind_.is_leaf() ? 1 : children.total_size() + 2;
    data->children_ = std::move(children);
    return Node(data);
}

std::optional<Node> Node::text(std::string_view text, MarkSet marks)
{
    // Empty text gives no node here, while text_node() makes one, which push_merging_text() would
    // drop.
    if (text.empty()) {
        return std::nullopt;
    }
    return NodeData::make_text(util::utf8::lossy(text), std::move(marks));
}

Node Node::text_node(std::string_view text, MarkSet marks)
{
    return NodeData::make_text(util::utf8::lossy(text), std::move(marks));
}

Node Node::checked_text_node(std::string_view text, MarkSet marks)
{
    return NodeData::make_text(text, std::move(marks));
}

// The caller answers for valid UTF-8 and for the size, on which offsets and the parents' sizes are
// built.
Node Node::checked_text_node(std::string_view text, std::size_t utf16_size, MarkSet marks)
{
    return NodeData::make_text(text, utf16_size, std::move(marks));
}

Node Node::with_text(Node const& node, std::string text)
{
    if (!util::utf8::is_valid(text)) {
        text = util::utf8::lossy(text);
    }
    return NodeData::make_text(text, node->marks_);
}

namespace {

// Whether `child` may stand at `index` in a node of `type` (how many children there must be aside).
bool child_fits(NodeKind::Type type, std::size_t index, NodeData const& child, bool open)
{
    using T = NodeKind::Type;
    // The parent is one level higher than its tallest child, so a child already at the limit would
    // put it over.
    if (child.height() >= max_node_depth) {
        return false;
    }
    // Marked children pass only here: for the other parents the next test refuses them, marked
    // text in a code block included.
    if (type == T::Paragraph || type == T::Heading) {
        return child.is_inline();
    }
    if (!child.marks().empty()) {
        return false;
    }
    switch (type) {
    case T::Doc:
    case T::Blockquote:
        return child.is_block();
    case T::BulletList:
    case T::OrderedList:
        return child.is(T::ListItem);
    case T::ListItem:
        // A list item starts with a paragraph and may go on with any block; `open` lifts the rule
        // for the first child.
        return index == 0 && !open ? child.is(T::Paragraph) : child.is_block();
    case T::CodeBlock:
        return child.is_text();
    default:
        return false;
    }
}

}  // namespace

bool content_fits(NodeKind const& kind, std::span<Node const> children, bool open)
{
    using T = NodeKind::Type;
    T const type = kind.type();
    if (type == T::Text) {
        return false;
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!child_fits(type, i, *children[i], open)) {
            return false;
        }
    }
    switch (type) {
    case T::Doc:
    case T::Blockquote:
    case T::BulletList:
    case T::OrderedList:
    case T::ListItem:
        // `open` also lets a container stand empty. Paragraphs, headings and code blocks may be
        // empty anyway.
        return open || !children.empty();
    default:
        return true;
    }
}

std::expected<Node, InvalidContent> Node::element(NodeKind kind, std::vector<Node> children, MarkSet marks)
{
    if (!content_fits(kind, children)) {
        return std::unexpected(InvalidContent{kind.type()});
    }
    return NodeData::make_element(std::move(kind), Fragment(std::move(children)), std::move(marks));
}

// Skips content_fits(), so the caller answers for the children, as with element_from() and
// scaffold().
Node Node::element_node(NodeKind kind, std::vector<Node> children, MarkSet marks)
{
    return NodeData::make_element(std::move(kind), Fragment(std::move(children)), std::move(marks));
}

Node Node::element_from(NodeKind kind, std::span<Node> children, MarkSet marks)
{
    return NodeData::make_element(std::move(kind), Fragment::taking(children), std::move(marks));
}

std::expected<Node, InvalidContent> Node::with_content(Node const& node, std::vector<Node> children)
{
    return element(node->kind_, std::move(children), node->marks_);
}

std::expected<Node, InvalidContent> Node::with_child(Node const& node, std::size_t index, Node child)
{
    NodeData const& parent = *node;
    NodeKind::Type const type = parent.type();
    // Only the new child is checked: the others stay in place and their number does not change, so
    // content that was valid remains valid.
    if (type == NodeKind::Type::Text || index >= parent.child_count() || !child_fits(type, index, *child, false)) {
        return std::unexpected(InvalidContent{type});
    }
    std::uint16_t const old_height = parent.child(index)->height();
    std::uint16_t const new_height = child->height();
    NodeData* const data = NodeData::allocate(parent.kind_, parent.marks_);
    data->children_ = Fragment::replacing(parent, index, std::move(child));
    // The height stays unless the new child is taller, or the old one may have been the tallest.
    if (new_height >= old_height) {
        // Children of heights 2 and 4 make a parent of 5. A 3 for the 2 gives max(5, 4) = 5; a 2
        // for the 4 takes the other branch, which looks at all children and gives 3.
        data->height_ = std::max(parent.height_, taller(new_height));
    } else {
        std::uint16_t tallest = 0;
        for (Node const& each : data->children_) {
            tallest = std::max(tallest, each->height());
        }
        data->height_ = taller(tallest);
    }
    data->size_ = data->children_.total_size() + 2;
    return Node(data);
}

Node Node::scaffold(Node const& node, std::vector<Node> children)
{
    return NodeData::make_element(node->kind_, Fragment(std::move(children)), node->marks_);
}

Node Node::with_marks(Node const& node, MarkSet marks)
{
    if (node->is_text()) {
        return NodeData::make_text(node->text_, std::move(marks));
    }
    // Copies the list of children, not the children themselves, which both nodes then share.
    return NodeData::make_element(node->kind_, node->children_, std::move(marks));
}

Node Node::empty_paragraph() { return NodeData::make_element(NodeKind::paragraph(), Fragment(), MarkSet()); }

// Offsets count from the start of the content: UTF-16 units in a text, positions after the opening
// border in an element. A text gives nothing when an offset has no byte position or the end comes
// before the start. The full range returns the same shared node.
std::optional<Node> Node::cut(std::size_t from, std::size_t to) const
{
    NodeData const& data = *data_;
    if (data.is_text()) {
        auto const start = utf16::to_utf8(data.text_, from);
        auto const end = utf16::to_utf8(data.text_, to);
        if (!start || !end || *end < *start) {
            return std::nullopt;
        }
        if (from == 0 && to == data.size_) {
            return *this;
        }
        return NodeData::make_text(data.text_.substr(*start, *end - *start), data.marks_);
    }
    if (from == 0 && to == data.content_size()) {
        return *this;
    }
    auto children = cut_children(data.children_, from, to);
    if (!children) {
        return std::nullopt;
    }
    // The result is not checked against the schema: a cut may leave a list item without its first
    // paragraph.
    return NodeData::make_element(data.kind_, Fragment(std::move(*children)), data.marks_);
}

// Shares the children wholly inside the range and cuts those at its edges through Node::cut, which
// comes back here one level down. Two paragraphs "abc" and "def" have size 5 each; from 2 to 7,
// the first is cut at 1 to 3, "bc", and the second at 0 to 1, "d".
std::optional<std::vector<Node>> cut_children(Fragment const& children, std::size_t from, std::size_t to)
{
    std::vector<Node> result;
    std::size_t start = 0;
    for (Node const& child : children) {
        if (start >= to) {
            break;
        }
        std::size_t const end = start + child->size();
        if (end > from) {
            if (from <= start && end <= to) {
                result.push_back(child);
            } else {
                std::optional<Node> part;
                if (child->is_text()) {
                    part = child.cut(from > start ? from - start : 0, std::min(child->size(), to - start));
                } else {
                    // Takes one off for the opening border. The comparisons come first because the
                    // offsets are unsigned and would wrap below zero. When `to` lies just past
                    // that border, the part is empty but still kept.
                    std::size_t const inner_from = from > start + 1 ? from - start - 1 : 0;
                    std::size_t const inner_to = std::min(child->content_size(), to > start + 1 ? to - start - 1 : 0);
                    part = child.cut(inner_from, inner_to);
                }
                if (!part) {
                    return std::nullopt;
                }
                result.push_back(std::move(*part));
            }
        }
        start = end;
    }
    return result;
}

void push_merging_text(std::vector<Node>& list, Node node)
{
    if (node->is_text() && node->text().empty()) {
        return;
    }
    // Neighbouring texts with equal marks become one node, so a list built only through here holds
    // no such pair. Their UTF-16 sizes simply add up, which saves counting the joined text.
    if (node->is_text() && !list.empty() && list.back()->is_text() && list.back()->marks() == node->marks()) {
        std::string joined(list.back()->text());
        joined += node->text();
        list.back() = NodeData::make_text(joined, list.back()->size() + node->size(), node->marks());
        return;
    }
    list.push_back(std::move(node));
}

}  // namespace document
