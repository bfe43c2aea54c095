// The plain text of a range, for the companion, the editor and previews.

#include "document/text.h"

#include <algorithm>

#include "util/fatal.h"
#include "document/utf16.h"
#include "util/utf8.h"

namespace document::text {

// Turns part of the document tree into a string in three ways: with the caller's separators, with
// line feeds at block boundaries, or as a one-line preview. The two range forms check that the
// ends are in order and resolve them before walking, because the slicing here treats an end inside
// a character as fatal. Both walks keep offsets relative to the current parent and leave the text
// of single nodes to this function.
std::string node_text(Node const& node, std::size_t from, std::size_t to, std::string_view leaf)
{
    switch (node->type()) {
    case NodeKind::Type::Text: {
        std::string_view const s = node->text();
        // A range may run on past this node, so offsets are clamped to its size before they become
        // bytes. For "aé", 1 to 9 is cut to 1 to 2, which is bytes 1 to 3.
        auto const start = utf16::to_utf8(s, std::min(from, node->size()));
        auto const end = utf16::to_utf8(s, std::min(to, node->size()));
        if (!start || !end) {
            util::fatal("resolve checked both ends are on character boundaries");
        }
        if (*end < *start) {
            util::fatal("both offsets are character boundaries in order");
        }
        return std::string(s.substr(*start, *end - *start));
    }
    case NodeKind::Type::HardBreak:
        return "\n";
    case NodeKind::Type::HorizontalRule:
        return std::string(leaf);
    default:
        return {};
    }
}

namespace {

struct Collector {
    std::string_view separator;
    std::string_view leaf;
    std::string out;
    bool first = true;

    void collect(Fragment const& children, std::size_t from, std::size_t to)
    {
        // The children that end before `from` give nothing: a long page's are stepped over by
        // the list's index, and the walk stops at `to`, so a range costs its own blocks.
        auto [index, start] = children.find(std::min(from, children.total_size()));
        for (; index < children.count() && start < to; ++index) {
            Node const& child = children[index];
            std::size_t const end = start + child->size();
            if (end > from) {
                std::size_t const inner_from = from > start ? from - start : 0;
                std::string const piece = node_text(child, inner_from, to - start, leaf);
                // Wrapping blocks add no separator of their own. An empty textblock still counts:
                // "ab", "" and "cd" joined by a line feed give an empty line between the two
                // words.
                if (child->is_textblock() || (child->is(NodeKind::Type::HorizontalRule) && !leaf.empty())) {
                    if (first) {
                        first = false;
                    } else {
                        out += separator;
                    }
                }
                out += piece;
                if (!child->is_leaf() && child->content_size() > 0) {
                    std::size_t const content = child->content_size();
                    // The child's opening boundary takes one position, hence the further one taken
                    // off. For a child at 10 with content 5 long, 12 to 20 becomes 1 to 5.
                    // Comparing first keeps the unsigned subtraction from wrapping.
                    std::size_t const shifted_from = from > start + 1 ? from - start - 1 : 0;
                    std::size_t const shifted_to = std::min(content, to > start + 1 ? to - start - 1 : 0);
                    collect(child->children(), shifted_from, shifted_to);
                }
            }
            start = end;
        }
    }
};

}  // namespace

std::expected<std::string, PositionError> text_between(Node const& root, Position from, Position to,
                                                       std::string_view separator, std::string_view leaf)
{
    if (to < from) {
        return std::unexpected(PositionError::reversed(from, to));
    }
    if (auto r = position::resolve(root, from); !r) {
        return std::unexpected(r.error());
    }
    if (auto r = position::resolve(root, to); !r) {
        return std::unexpected(r.error());
    }
    Collector collector{separator, leaf};
    collector.collect(root->children(), from, to);
    // A member is not moved implicitly on return, so without the move the string would be copied.
    return std::move(collector.out);
}

}  // namespace document::text

namespace document {

namespace {

// A block's opening and closing boundaries each give a line feed, but only when the range covers
// them. A whole paragraph "ab" gives a line feed, "ab" and a line feed; a range starting after its
// "a" gives "b" and the closing one.
void collect_input_text(Fragment const& children, std::size_t from, std::size_t to, std::string& out)
{
    std::size_t start = 0;
    for (Node const& child : children) {
        std::size_t const end = start + child->size();
        if (start < to && end > from) {
            if (child->is_leaf()) {
                out += text::node_text(child, from > start ? from - start : 0, to - start, "\uFFFC");
            } else {
                if (start >= from) {
                    out.push_back('\n');
                }
                std::size_t const shifted_from = from > start + 1 ? from - start - 1 : 0;
                std::size_t const shifted_to = std::min(child->content_size(), to > start + 1 ? to - start - 1 : 0);
                collect_input_text(child->children(), shifted_from, shifted_to, out);
                if (end <= to) {
                    out.push_back('\n');
                }
            }
        }
        start = end;
    }
}

void write_preview(Node const& node, std::string& out)
{
    if (node->is(NodeKind::Type::HardBreak)) {
        out.push_back('\n');
    } else if (node->is_text()) {
        out += node->text();
    } else {
        for (Node const& child : node->children()) {
            write_preview(child, out);
        }
        // Keeps the words of neighbouring blocks apart. Nested blocks pile up several line feeds,
        // which preview_text folds into one space.
        out.push_back('\n');
    }
}

}  // namespace

std::expected<std::string, PositionError> Document::input_text(Position from, Position to) const
{
    if (to < from) {
        return std::unexpected(PositionError::reversed(from, to));
    }
    if (auto r = position::resolve(root_, from); !r) {
        return std::unexpected(r.error());
    }
    if (auto r = position::resolve(root_, to); !r) {
        return std::unexpected(r.error());
    }
    std::string out;
    collect_input_text(root_->children(), from, to, out);
    return out;
}

std::string Document::preview_text() const
{
    std::string written;
    write_preview(root_, written);
    std::string out;
    std::size_t i = 0;
    bool pending_space = false;
    while (i < written.size()) {
        std::size_t const start = i;
        char32_t const c = utf16::decode(written, i);
        if (util::utf8::is_white_space(c)) {
            // White space is only noted here and written before the next visible character, so a
            // run becomes one space and the preview neither starts nor ends with one.
            pending_space = !out.empty();
            continue;
        }
        if (pending_space) {
            out.push_back(' ');
            pending_space = false;
        }
        out.append(written, start, i - start);
    }
    return out;
}

}  // namespace document
