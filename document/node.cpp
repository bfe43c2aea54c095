#include "document/node.h"

#include <algorithm>

#include "document/utf16.h"

namespace document {

Node& Node::operator=(Node const& other) noexcept
{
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
        data_->refs_.fetch_add(1, std::memory_order_relaxed);
    }
}

void Node::release() noexcept
{
    if (data_ != nullptr && data_->refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        NodeData::destroy(data_);
    }
    data_ = nullptr;
}

// Frees a node whose last holder went, and every descendant that only it held, without recursing:
// a tree read from outside may nest deeper than the stack would allow.
void NodeData::destroy(NodeData* data) noexcept
{
    if (data->children_.nodes_.empty()) {
        delete data;
        return;
    }
    std::vector<NodeData*> pending{data};
    while (!pending.empty()) {
        NodeData* const current = pending.back();
        pending.pop_back();
        for (Node& child : current->children_.nodes_) {
            NodeData* const held = child.data_;
            child.data_ = nullptr;
            if (held->refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                pending.push_back(held);
            }
        }
        delete current;
    }
}

Fragment::Fragment(std::vector<Node> nodes) : nodes_(std::move(nodes))
{
    for (Node const& node : nodes_) {
        total_size_ += node->size();
    }
}

bool Fragment::operator==(Fragment const& other) const
{
    return total_size_ == other.total_size_ && nodes_ == other.nodes_;
}

bool Node::operator==(Node const& other) const
{
    if (data_ == other.data_) {
        return true;
    }
    NodeData const& a = *data_;
    NodeData const& b = *other.data_;
    return a.size_ == b.size_ && a.kind_ == b.kind_ && a.marks_ == b.marks_ && a.text_ == b.text_ &&
           a.children_ == b.children_;
}

Node NodeData::make_text(std::string text, MarkSet marks)
{
    auto* data = new NodeData(NodeKind::text(), std::move(marks));
    data->size_ = utf16::len(text);
    data->text_ = std::move(text);
    return Node(data);
}

Node NodeData::make_element(NodeKind kind, Fragment children, MarkSet marks)
{
    auto* data = new NodeData(std::move(kind), std::move(marks));
    std::uint16_t tallest = 0;
    for (Node const& child : children) {
        tallest = std::max(tallest, child->height_);
    }
    data->height_ = static_cast<std::uint16_t>(tallest + 1);
    data->size_ = data->kind_.is_leaf() ? 1 : children.total_size() + 2;
    data->children_ = std::move(children);
    return Node(data);
}

std::optional<Node> Node::text(std::string_view text, MarkSet marks)
{
    if (text.empty()) {
        return std::nullopt;
    }
    return NodeData::make_text(utf16::sanitize(text), std::move(marks));
}

Node Node::text_node(std::string_view text, MarkSet marks)
{
    return NodeData::make_text(utf16::sanitize(text), std::move(marks));
}

Node Node::with_text(Node const& node, std::string text)
{
    if (!utf16::is_valid_utf8(text)) {
        text = utf16::sanitize(text);
    }
    return NodeData::make_text(std::move(text), node->marks_);
}

bool content_fits(NodeKind const& kind, std::vector<Node> const& children, bool open)
{
    using T = NodeKind::Type;
    T const type = kind.type();
    if (type == T::Text) {
        return false;
    }
    std::uint16_t tallest = 0;
    for (Node const& child : children) {
        tallest = std::max(tallest, child->height());
    }
    if (tallest >= max_node_depth) {
        return false;
    }
    auto const all = [&](auto&& test) { return std::all_of(children.begin(), children.end(), test); };
    if (type == T::Paragraph || type == T::Heading) {
        return all([](Node const& c) { return c->is_inline(); });
    }
    if (!all([](Node const& c) { return c->marks().empty(); })) {
        return false;
    }
    switch (type) {
    case T::Doc:
    case T::Blockquote:
        return (open || !children.empty()) && all([](Node const& c) { return c->is_block(); });
    case T::BulletList:
    case T::OrderedList:
        return (open || !children.empty()) && all([](Node const& c) { return c->is(T::ListItem); });
    case T::ListItem:
        if (open) {
            return all([](Node const& c) { return c->is_block(); });
        }
        return !children.empty() && children.front()->is(T::Paragraph) &&
               std::all_of(children.begin() + 1, children.end(), [](Node const& c) { return c->is_block(); });
    case T::CodeBlock:
        return all([](Node const& c) { return c->is_text(); });
    default:
        return children.empty();
    }
}

std::expected<Node, InvalidContent> Node::element(NodeKind kind, std::vector<Node> children, MarkSet marks)
{
    if (!content_fits(kind, children)) {
        return std::unexpected(InvalidContent{kind.type()});
    }
    return NodeData::make_element(std::move(kind), Fragment(std::move(children)), std::move(marks));
}

Node Node::element_node(NodeKind kind, std::vector<Node> children, MarkSet marks)
{
    return NodeData::make_element(std::move(kind), Fragment(std::move(children)), std::move(marks));
}

std::expected<Node, InvalidContent> Node::with_content(Node const& node, std::vector<Node> children)
{
    return element(node->kind_, std::move(children), node->marks_);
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
    return NodeData::make_element(node->kind_, node->children_, std::move(marks));
}

Node Node::empty_paragraph() { return NodeData::make_element(NodeKind::paragraph(), Fragment(), MarkSet()); }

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
    return NodeData::make_element(data.kind_, Fragment(std::move(*children)), data.marks_);
}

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
    if (node->is_text() && !list.empty() && list.back()->is_text() && list.back()->marks() == node->marks()) {
        list.back() = NodeData::make_text(list.back()->text() + node->text(), node->marks());
        return;
    }
    list.push_back(std::move(node));
}

}  // namespace document
