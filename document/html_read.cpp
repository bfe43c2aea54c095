// Reading HTML into a document: its blocks, lists, headings and marks.

#include <algorithm>
#include <array>

#include "document/html.h"
#include "document/nesting.h"
#include "document/utf16.h"
#include "util/utf8.h"
#include "util/whole_number.h"

namespace document::html {

namespace {

using tree::Element;
using tree::Item;

bool one_of(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool is_container(std::string_view name)
{
    return one_of(name, {"div", "tr", "td", "th", "html", "body", "main", "aside", "table", "tbody", "thead", "header",
                         "footer", "figure", "section", "article"});
}

bool is_heading(std::string_view name)
{
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

bool is_block_tag(std::string_view name)
{
    return is_heading(name) || one_of(name, {"p", "ul", "ol", "li", "hr", "pre", "blockquote"});
}

std::string_view trim_ascii(std::string_view text)
{
    auto const space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto const low = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return low(x) == low(y);
           });
}

TextAlign alignment(Element const& element)
{
    std::string const* style = element.attr("style");
    if (style == nullptr) {
        return TextAlign::Left;
    }
    std::string_view rest = *style;
    while (true) {
        std::size_t const semi = rest.find(';');
        std::string_view const piece = rest.substr(0, semi);
        std::size_t const colon = piece.find(':');
        if (colon != std::string_view::npos && equals_ignoring_case(trim_ascii(piece.substr(0, colon)), "text-align")) {
            if (auto align = parse_text_align(trim_ascii(piece.substr(colon + 1)))) {
                return *align;
            }
        }
        if (semi == std::string_view::npos) {
            return TextAlign::Left;
        }
        rest.remove_prefix(semi + 1);
    }
}

// An ordered list's "start": a decimal 64-bit integer with an optional sign and nothing around it.
std::int64_t list_start(Element const& element)
{
    std::string const* start = element.attr("start");
    if (start == nullptr) {
        return 1;
    }
    std::string_view digits = *start;
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        if (digits.starts_with('-')) {
            return 1;
        }
    }
    return util::whole_number<std::int64_t>(digits).value_or(1);
}

// The block the schema accepts, or an empty paragraph in its place.
Node checked(NodeKind kind, std::vector<Node> children)
{
    auto node = Node::element(std::move(kind), std::move(children));
    return node ? std::move(*node) : Node::empty_paragraph();
}

std::vector<Node> inline_content(Element const& element)
{
    std::vector<Node> nodes;
    for (Item const& child : element.children) {
        read_inline(child, MarkSet(), nodes);
    }
    return trim_inline(std::move(nodes));
}

// A quote or list with no room at `depth` gives its blocks to `out` in its place; a list's items are
// unwrapped with it.
void unwrap(Element const& element, std::vector<Node>& out, std::size_t depth)
{
    if (element.name != "ul" && element.name != "ol") {
        read_blocks(element.children, out, depth);
        return;
    }
    for (Item const& child : element.children) {
        if (!child.is_text() && child.element->name == "li") {
            read_blocks(child.element->children, out, depth);
        }
    }
}

// The kind of the container a block tag makes ("li" outside a list makes a list).
std::optional<NodeKind::Type> container_of(std::string_view name)
{
    if (name == "ul" || name == "li") {
        return NodeKind::Type::BulletList;
    }
    if (name == "ol") {
        return NodeKind::Type::OrderedList;
    }
    if (name == "blockquote") {
        return NodeKind::Type::Blockquote;
    }
    return std::nullopt;
}

void read_block(Element const& element, std::vector<Node>& out, std::size_t depth)
{
    std::string_view const name = element.name;
    if (auto const container = container_of(name); container && !nesting::fits(*container, depth)) {
        unwrap(element, out, depth);
        return;
    }
    if (name == "p") {
        out.push_back(checked(NodeKind::paragraph(alignment(element)), inline_content(element)));
    } else if (is_heading(name)) {
        auto const level = static_cast<std::uint8_t>(name[1] - '0');
        out.push_back(checked(NodeKind::heading(alignment(element), level), inline_content(element)));
    } else if (name == "ul" || name == "ol") {
        std::vector<Node> items;
        for (Item const& child : element.children) {
            if (!child.is_text() && child.element->name == "li") {
                items.push_back(read_list_item(*child.element, depth + 1));
            }
        }
        if (items.empty()) {
            return;
        }
        NodeKind kind = name == "ul" ? NodeKind::bullet_list() : NodeKind::ordered_list(list_start(element));
        out.push_back(checked(std::move(kind), std::move(items)));
    } else if (name == "li") {
        out.push_back(checked(NodeKind::bullet_list(), {read_list_item(element, depth + 1)}));
    } else if (name == "hr") {
        out.push_back(checked(NodeKind::horizontal_rule(), {}));
    } else if (name == "pre") {
        std::string text;
        tree::collect_text(element.children, text);
        if (text.ends_with('\n')) {
            text.pop_back();
        }
        std::vector<Node> children;
        if (auto node = Node::text(text)) {
            children.push_back(std::move(*node));
        }
        out.push_back(checked(NodeKind::code_block(), std::move(children)));
    } else if (name == "blockquote") {
        std::vector<Node> blocks;
        read_blocks(element.children, blocks, depth + 1);
        if (blocks.empty()) {
            blocks.push_back(Node::empty_paragraph());
        }
        out.push_back(checked(NodeKind::blockquote(), std::move(blocks)));
    }
}

std::optional<Mark> mark_of(Element const& element)
{
    std::string_view const name = element.name;
    if (name == "b" || name == "strong") {
        return Mark::bold();
    }
    if (name == "i" || name == "em") {
        return Mark::italic();
    }
    if (name == "s" || name == "del" || name == "strike") {
        return Mark::strike();
    }
    if (name == "u") {
        return Mark::underline();
    }
    if (name == "code") {
        return Mark::code();
    }
    if (name == "mark") {
        return Mark::highlight();
    }
    if (name == "a") {
        std::string const* href = element.attr("href");
        if (href != nullptr && is_allowed_link_uri(*href)) {
            return Mark::link(Link::create(*href));
        }
    }
    return std::nullopt;
}

std::string collapse_whitespace(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool in_space = false;
    for (char c : text) {
        if (c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ') {
            if (!in_space) {
                out.push_back(' ');
            }
            in_space = true;
        } else {
            out.push_back(c);
            in_space = false;
        }
    }
    return out;
}

std::string_view trim_unicode_start(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t next = i;
        if (!util::utf8::is_white_space(utf16::decode(text, next))) {
            break;
        }
        i = next;
    }
    return text.substr(i);
}

std::string_view trim_unicode_end(std::string_view text)
{
    std::size_t end = text.size();
    while (end > 0) {
        std::size_t start = end - 1;
        while (start > 0 && !util::utf8::is_boundary(static_cast<unsigned char>(text[start]))) {
            --start;
        }
        std::size_t at = start;
        if (!util::utf8::is_white_space(utf16::decode(text, at))) {
            break;
        }
        end = start;
    }
    return text.substr(0, end);
}

}  // namespace

bool is_skipped(std::string_view name)
{
    return one_of(name, {"img", "head", "meta", "link", "title", "style", "script", "template"});
}

void close_paragraph(std::vector<Node>& pending, std::vector<Node>& out)
{
    std::vector<Node> content = trim_inline(std::move(pending));
    pending.clear();
    if (!content.empty()) {
        out.push_back(checked(NodeKind::paragraph(), std::move(content)));
    }
}

void read_blocks(std::vector<Item> const& items, std::vector<Node>& out, std::size_t depth)
{
    std::vector<Node> pending;
    for (Item const& item : items) {
        if (item.is_text()) {
            read_inline(item, MarkSet(), pending);
            continue;
        }
        Element const& element = *item.element;
        if (is_container(element.name)) {
            close_paragraph(pending, out);
            read_blocks(element.children, out, depth);
        } else if (is_block_tag(element.name)) {
            close_paragraph(pending, out);
            read_block(element, out, depth);
        } else if (!is_skipped(element.name)) {
            read_inline(item, MarkSet(), pending);
        }
    }
    close_paragraph(pending, out);
}

void read_inline(Item const& item, MarkSet const& marks, std::vector<Node>& out)
{
    if (item.is_text()) {
        if (auto text = Node::text(collapse_whitespace(item.text), marks)) {
            out.push_back(std::move(*text));
        }
        return;
    }
    Element const& element = *item.element;
    if (element.name == "br") {
        out.push_back(Node::element_node(NodeKind::hard_break(), {}, marks));
        return;
    }
    if (is_skipped(element.name)) {
        return;
    }
    auto const mark = mark_of(element);
    MarkSet const inner = mark ? marks.with(*mark) : marks;
    for (Item const& child : element.children) {
        read_inline(child, inner, out);
    }
}

std::vector<Node> trim_inline(std::vector<Node> nodes)
{
    std::vector<Node> result;
    result.reserve(nodes.size());
    for (Node& node : nodes) {
        if (!node->is_text()) {
            result.push_back(std::move(node));
            continue;
        }
        bool const leading = result.empty() || (result.back()->is_text() && result.back()->text().ends_with(' '));
        if (!leading) {
            result.push_back(std::move(node));
            continue;
        }
        std::string_view const trimmed = trim_unicode_start(node->text());
        if (trimmed.size() == node->text().size()) {
            result.push_back(std::move(node));
        } else if (!trimmed.empty()) {
            result.push_back(Node::with_text(node, std::string(trimmed)));
        }
    }
    if (!result.empty() && result.back()->is_text()) {
        std::string_view const trimmed = trim_unicode_end(result.back()->text());
        if (trimmed.empty()) {
            result.pop_back();
        } else if (trimmed.size() != result.back()->text().size()) {
            result.back() = Node::with_text(result.back(), std::string(trimmed));
        }
    }
    // Texts of equal marks that were apart in the markup (split by an unknown tag) are joined, as
    // the stored form's reader joins them: a document read from HTML is then the one it saves as.
    std::vector<Node> joined;
    joined.reserve(result.size());
    for (Node& node : result) {
        push_merging_text(joined, std::move(node));
    }
    return joined;
}

Node read_list_item(Element const& li, std::size_t depth)
{
    std::vector<Node> blocks;
    read_blocks(li.children, blocks, depth + 1);
    if (blocks.empty() || !blocks.front()->is(NodeKind::Type::Paragraph)) {
        blocks.insert(blocks.begin(), Node::empty_paragraph());
    }
    auto item = Node::element(NodeKind::list_item(), std::move(blocks));
    return item ? std::move(*item) : Node::element_node(NodeKind::list_item(), {Node::empty_paragraph()});
}

std::vector<Node> read(std::string_view html)
{
    tree::Element const root = tree::build(html);
    std::vector<Node> blocks;
    read_blocks(root.children, blocks, 1);
    return blocks;
}

}  // namespace document::html
