// Random documents for the property tests.

#include "document/tests/random_documents.h"

#include <array>

namespace document::testing {

// Builds random documents from the top down: blocks() fills a level by calling block(), which
// calls blocks() again for quotes and list items and inline_content() for paragraphs and headings,
// which in turn uses text() and marks(). Every choice draws from the one engine in rng_, so
// adding, removing or reordering a draw changes everything generated after it. A seed need not
// give the same documents under another standard library. step() draws edits for a document it is
// given.
std::string RandomDocuments::text()
{
    static constexpr std::array<std::string_view, 12> pieces{"a", "b", "cat", " ", "😀", "😃", "é", "\u00A0",
                                                             "the ", "\n", "🙂x", "&<>\""};
    std::string out;
    // One to five pieces, so the result is never empty and can be used directly as a text node.
    std::size_t const n = 1 + below(5);
    for (std::size_t i = 0; i < n; ++i) {
        out += pieces[below(pieces.size())];
    }
    return out;
}

MarkSet RandomDocuments::marks()
{
    MarkSet set;
    // At most two marks are drawn, so plain text stays common and neighbouring texts often have
    // equal marks.
    std::size_t const n = below(3);
    for (std::size_t i = 0; i < n; ++i) {
        switch (below(6)) {
        case 0:
            set = set.with(Mark::bold());
            break;
        case 1:
            set = set.with(Mark::italic());
            break;
        case 2:
            set = set.with(Mark::link(chance(0.5) ? Link::create("https://example.com/" + std::to_string(below(3)))
                                                  : Link{"#x", std::nullopt, std::nullopt, "c"}));
            break;
        case 3:
            set = set.with(Mark::text_style({static_cast<FontSize>(below(7)), std::nullopt}));
            break;
        case 4:
            set = set.with(Mark::code());
            break;
        default:
            set = set.with(Mark::highlight());
        }
    }
    return set;
}

std::vector<Node> RandomDocuments::inline_content()
{
    std::vector<Node> children;
    std::size_t const n = below(4);
    for (std::size_t i = 0; i < n; ++i) {
        if (chance(0.15)) {
            // A plain push_back could leave two neighbouring texts with equal marks as separate
            // nodes.
            push_merging_text(children, Node::element_node(NodeKind::hard_break(), {}, marks()));
        } else {
            push_merging_text(children, Node::text_node(text(), marks()));
        }
    }
    return children;
}

Node RandomDocuments::block(int depth)
{
    // This bound ends the recursion: from depth 3 on, only picks 0 to 3 remain, which are
    // paragraphs, headings and code blocks and never call blocks().
    std::size_t const pick = depth > 2 ? below(4) : below(8);
    switch (pick) {
    case 0:
    case 1:
        return Node::element(NodeKind::paragraph(static_cast<TextAlign>(below(4))), inline_content()).value();
    case 2:
        return Node::element(NodeKind::heading(static_cast<TextAlign>(below(4)), static_cast<std::uint8_t>(1 + below(6))),
                             inline_content())
            .value();
    case 3: {
        // Code gets at most one text, and without marks. In three cases of ten the block is left
        // empty.
        std::vector<Node> texts;
        if (chance(0.7)) {
            texts.push_back(Node::text_node(text()));
        }
        return Node::element(NodeKind::code_block(chance(0.5) ? std::optional<std::string>("c") : std::nullopt), texts)
            .value();
    }
    case 4:
        return Node::element(NodeKind::horizontal_rule(), {}).value();
    case 5:
        return Node::element(NodeKind::blockquote(), blocks(depth + 1)).value();
    default: {
        std::vector<Node> items;
        std::size_t const n = 1 + below(3);
        for (std::size_t i = 0; i < n; ++i) {
            // An item opens with a paragraph, and other blocks may only follow it.
            std::vector<Node> content{Node::element(NodeKind::paragraph(), inline_content()).value()};
            if (chance(0.3)) {
                for (Node& more : blocks(depth + 1)) {
                    content.push_back(std::move(more));
                }
            }
            items.push_back(Node::element(NodeKind::list_item(), content).value());
        }
        // The cast comes before the subtraction because below() is unsigned. The start number runs
        // from -2 to 2, so zero and negative starts are covered.
        NodeKind kind = pick == 6 ? NodeKind::bullet_list()
                                  : NodeKind::ordered_list(static_cast<std::int64_t>(below(5)) - 2,
                                                           chance(0.5) ? std::optional<std::string>("a") : std::nullopt);
        return Node::element(std::move(kind), items).value();
    }
    }
}

std::vector<Node> RandomDocuments::blocks(int depth)
{
    std::vector<Node> out;
    // One to five blocks at the top and one or two inside a container, never none.
    std::size_t const n = 1 + below(depth == 0 ? 5 : 2);
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(block(depth));
    }
    return out;
}

Document RandomDocuments::document() { return Document(Node::element(NodeKind::doc(), blocks(0)).value()); }

Document RandomDocuments::document(std::size_t count)
{
    std::vector<Node> out;
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(block(0));
    }
    return Document(Node::element(NodeKind::doc(), std::move(out)).value());
}

std::optional<Step> RandomDocuments::step(Document const& d)
{
    std::size_t const size = d.content_size();
    Position a = below(size + 1);
    Position b = below(size + 1);
    if (a > b) {
        std::swap(a, b);
    }
    switch (below(4)) {
    case 0:
        // The new variable is already in scope in its own initializer, so this-> is needed to
        // reach the method text().
        if (auto text = Node::text(this->text(), marks())) {
            return Step::replace(a, a, Slice({*text}, 0, 0));
        }
        return std::nullopt;
    case 1: {
        auto slice = replace::slice(d, a, b);
        if (!slice) {
            return std::nullopt;
        }
        Position const at = below(size + 1);
        // The end stays inside the document: with size 10 and at 7, below(4) adds 0 to 3. The
        // slice may still not fit here, so callers must expect apply to refuse the step.
        return Step::replace(at, at + (chance(0.5) ? 0 : below(size + 1 - at)), *slice);
    }
    case 2: {
        auto step = Step::delete_range(d, a, b);
        return step ? std::optional<Step>(*step) : std::nullopt;
    }
    default: {
        // marks() can draw bold but not underline, so on a freshly generated document both the
        // removal and the addition have something to change.
        auto step = chance(0.5) ? Step::add_mark(d, a, b, Mark::underline()) : Step::remove_mark(d, a, b, Mark::bold());
        return step ? std::optional<Step>(*step) : std::nullopt;
    }
    }
}

}  // namespace document::testing
