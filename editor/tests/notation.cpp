// The compact notation of documents with a selection.

#include "editor/tests/notation.h"

#include <charconv>
#include <vector>

#include <fmt/format.h>

#include "document/node.h"
#include "document/utf16.h"
#include "util/fatal.h"
#include "util/utf8.h"

namespace editor::notation {

using document::Mark;
using document::MarkSet;
using document::Node;
using document::NodeKind;
using document::Position;

namespace {

// A tag split into its parts, the step between the text and a NodeKind or Mark. "h2 center" gives
// the name h2 and an attribute center without a value; "/p" gives the name p with closing set.
// Attributes keep their written order.
struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;  // a bare word has an empty value
    bool closing = false;
};

// Takes the text between "<" and ">", without the brackets. Words end at a space, so an
// attribute's value can't contain one.
Tag read_tag(std::string_view inside)
{
    Tag tag;
    if (!inside.empty() && inside.front() == '/') {
        tag.closing = true;
        inside.remove_prefix(1);
    }
    std::size_t i = 0;
    // Returns the next word and skips the spaces after it. This leaves i at the start of a word or
    // at the end, so the loop below never reads an empty last word.
    auto word = [&] {
        std::size_t const start = i;
        while (i < inside.size() && inside[i] != ' ') {
            ++i;
        }
        std::string_view const w = inside.substr(start, i - start);
        while (i < inside.size() && inside[i] == ' ') {
            ++i;
        }
        return w;
    };
    tag.name = std::string(word());
    while (i < inside.size()) {
        std::string_view const w = word();
        // Splits at the first "=" only, so a value may contain more of them: "href=x?a=b" gives
        // the value "x?a=b".
        std::size_t const equals = w.find('=');
        if (equals == std::string_view::npos) {
            tag.attributes.emplace_back(std::string(w), "");
        } else {
            tag.attributes.emplace_back(std::string(w.substr(0, equals)), std::string(w.substr(equals + 1)));
        }
    }
    return tag;
}

// Gives empty text both for a missing attribute and for a bare word, and callers treat the two
// alike. The result points into the tag, which must outlive it.
std::string_view attribute(Tag const& tag, std::string_view name)
{
    for (auto const& [key, value] : tag.attributes) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

document::TextAlign align_of(Tag const& tag)
{
    for (auto const& [key, value] : tag.attributes) {
        // Alignment counts only as a bare word: "center" sets it, "center=1" does not. Without
        // such a word the block is aligned left.
        if (auto align = document::parse_text_align(key); align && value.empty()) {
            return *align;
        }
    }
    return document::TextAlign::Left;
}

// Gives no value for a name that is no block, which the parser reports as an unknown tag. It also
// runs for closing tags, where only the name matters.
std::optional<NodeKind> block_kind(Tag const& tag)
{
    std::string_view const name = tag.name;
    if (name == "p") return NodeKind::paragraph(align_of(tag));
    // The size is checked first so that name[1] exists, and only the digits 1 to 6 make a heading.
    if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
        return NodeKind::heading(align_of(tag), static_cast<std::uint8_t>(name[1] - '0'));
    }
    if (name == "blockquote") return NodeKind::blockquote();
    if (name == "ul") return NodeKind::bullet_list();
    if (name == "ol") {
        std::string_view const start = attribute(tag, "start");
        // Stays 1 when no start is given, and also when the start is not a number, as from_chars
        // then leaves the value untouched.
        std::int64_t value = 1;
        if (!start.empty()) {
            std::from_chars(start.data(), start.data() + start.size(), value);
        }
        return NodeKind::ordered_list(value);
    }
    if (name == "li") return NodeKind::list_item();
    if (name == "pre") return NodeKind::code_block();
    return std::nullopt;
}

// The parser asks this before block_kind, and no value means "try the blocks". For a closing tag
// such as </a> the result only tells that the tag is a mark; its attributes are not used.
std::optional<Mark> mark_of(Tag const& tag)
{
    std::string_view const name = tag.name;
    if (name == "b") return Mark::bold();
    if (name == "i") return Mark::italic();
    if (name == "s") return Mark::strike();
    if (name == "u") return Mark::underline();
    if (name == "mark") return Mark::highlight();
    if (name == "code") return Mark::code();
    if (name == "a") {
        document::Link link;
        link.href = std::string(attribute(tag, "href"));
        // Target and rel stay unset when absent, so that printing leaves them out. The href is set
        // in any case, if need be to empty text.
        if (auto target = attribute(tag, "target"); !target.empty()) link.target = std::string(target);
        if (auto rel = attribute(tag, "rel"); !rel.empty()) link.rel = std::string(rel);
        return Mark::link(std::move(link));
    }
    if (name == "ts") {
        document::TextStyle style;
        style.font_size = document::parse_font_size(attribute(tag, "size"));
        style.font_class = document::parse_font_class(attribute(tag, "font"));
        return Mark::text_style(style);
    }
    return std::nullopt;
}

// An element whose closing tag has not been read yet, with the children gathered so far. The node
// itself can be built only once they are complete.
struct Open {
    NodeKind kind;
    std::vector<Node> children;
};

// Reads the notation in one pass and counts positions the way the document does: 1 for each
// opening or closing block tag, 1 for br and hr, UTF-16 units for text, and nothing for marks and
// selection markers. In "<p>ab|c</p>" the caret is at 3. The text is only viewed, so it must
// outlive the parser, and run() is meant for one call.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    Page run()
    {
        stack_.push_back(Open{NodeKind::doc(), {}});
        std::string pending;
        // Turns the collected text into a node with the marks open at this moment, so it has to
        // run before a tag changes the marks or the stack. A marker flushes too: "ab|c" arrives as
        // "ab" and "c", which is why the pieces go through push_merging_text.
        auto flush = [&] {
            if (!pending.empty()) {
                document::push_merging_text(stack_.back().children, Node::text_node(pending, marks()));
                pending.clear();
            }
        };
        for (std::size_t i = 0; i < text_.size();) {
            char const c = text_[i];
            if (c == '<') {
                flush();
                std::size_t const close = text_.find('>', i);
                if (close == std::string_view::npos) {
                    util::fatal(fmt::format("unclosed tag in \"{}\"", text_));
                }
                tag(read_tag(text_.substr(i + 1, close - i - 1)));
                i = close + 1;
            } else if (c == '|' || c == '[' || c == ']') {
                flush();
                // "|" passes both tests and sets both ends; "[" sets only the anchor and "]" only
                // the head. The head may come first, which gives a backward selection.
                if (c != ']') anchor_ = pos_;
                if (c != '[') head_ = pos_;
                ++i;
            } else {
                // Steps by whole characters, because bytes and positions differ: an emoji of four
                // bytes moves i by 4 but pos_ by 2.
                std::size_t const bytes = util::utf8::char_bytes(static_cast<unsigned char>(c));
                pending.append(text_.substr(i, bytes));
                pos_ += document::utf16::char_units(static_cast<unsigned char>(c));
                i += bytes;
            }
        }
        flush();
        // Only the document's own entry may be left. Anything above it is an element without its
        // closing tag.
        if (stack_.size() != 1) {
            util::fatal(fmt::format("unclosed element in \"{}\"", text_));
        }
        auto root = Node::element(NodeKind::doc(), std::move(stack_.back().children));
        if (!root) {
            util::fatal(fmt::format("the page \"{}\" breaks the schema: {}", text_, root.error().message()));
        }
        // Without markers both ends are 0. With only "[" the head takes the anchor's position,
        // while with only "]" the anchor stays at 0.
        return Page{document::Document(*root), anchor_.value_or(0), head_.value_or(anchor_.value_or(0))};
    }

private:
    MarkSet marks() const
    {
        MarkSet set;
        for (Mark const& mark : marks_) {
            set = set.with(mark);
        }
        return set;
    }

    // Leaves come first, then marks, then blocks; a name that is none of these stops the program.
    void tag(Tag const& tag)
    {
        if (tag.name == "br" || tag.name == "hr") {
            NodeKind const kind = tag.name == "br" ? NodeKind::hard_break() : NodeKind::horizontal_rule();
            // A line break is inline and takes the open marks; a rule is a block and gets none.
            stack_.back().children.push_back(Node::element_node(kind, {}, tag.name == "br" ? marks() : MarkSet{}));
            pos_ += 1;
            return;
        }
        if (auto mark = mark_of(tag)) {
            if (tag.closing) {
                // Removes the mark opened last without comparing names, so marks must be closed in
                // the reverse order of their opening.
                marks_.pop_back();
            } else {
                marks_.push_back(*mark);
            }
            return;
        }
        auto kind = block_kind(tag);
        if (!kind) {
            util::fatal(fmt::format("unknown tag <{}> in \"{}\"", tag.name, text_));
        }
        if (!tag.closing) {
            stack_.push_back(Open{*kind, {}});
            pos_ += 1;
            return;
        }
        // The kind comes from the opening tag, since only that one carries the alignment or the
        // start. The entry must be popped before the node is added, so that back() is the parent.
        Open open = std::move(stack_.back());
        stack_.pop_back();
        auto node = Node::element(open.kind, std::move(open.children));
        if (!node) {
            util::fatal(fmt::format("<{}> breaks the schema in \"{}\"", tag.name, text_));
        }
        stack_.back().children.push_back(std::move(*node));
        // The closing tag counts as well, so an element is 2 larger than its content: "<p>ab</p>"
        // takes 4 positions.
        pos_ += 1;
    }

    std::string_view text_;
    std::vector<Open> stack_;
    // The open marks in order of opening, the innermost last.
    std::vector<Mark> marks_;
    Position pos_ = 0;
    std::optional<Position> anchor_;
    std::optional<Position> head_;
};

// The text of the opening tag, the reverse of block_kind. Left alignment and a start of 1 are left
// out because they are the parser's defaults, so a page prints in the form the cases are written
// in.
std::string block_name(NodeKind const& kind)
{
    auto with_align = [&](std::string name) {
        if (kind.align() != document::TextAlign::Left) {
            name += fmt::format(" {}", document::text_align_name(kind.align()));
        }
        return name;
    };
    switch (kind.type()) {
    case NodeKind::Type::Paragraph: return with_align("p");
    case NodeKind::Type::Heading: return with_align(fmt::format("h{}", kind.level()));
    case NodeKind::Type::Blockquote: return "blockquote";
    case NodeKind::Type::BulletList: return "ul";
    case NodeKind::Type::OrderedList: return kind.start() == 1 ? "ol" : fmt::format("ol start={}", kind.start());
    case NodeKind::Type::ListItem: return "li";
    case NodeKind::Type::CodeBlock: return "pre";
    default: return std::string(kind.name());
    }
}

std::string mark_open(Mark const& mark)
{
    switch (mark.kind()) {
    case document::MarkKind::Bold: return "<b>";
    case document::MarkKind::Italic: return "<i>";
    case document::MarkKind::Strike: return "<s>";
    case document::MarkKind::Underline: return "<u>";
    case document::MarkKind::Highlight: return "<mark>";
    case document::MarkKind::Code: return "<code>";
    case document::MarkKind::Link: {
        document::Link const& link = *mark.as_link();
        // A link without an href still prints the attribute, as "<a href=>".
        std::string out = fmt::format("<a href={}", link.href.value_or(""));
        if (link.target) out += fmt::format(" target={}", *link.target);
        if (link.rel) out += fmt::format(" rel={}", *link.rel);
        return out + ">";
    }
    case document::MarkKind::TextStyle: {
        document::TextStyle const& style = *mark.as_text_style();
        std::string out = "<ts";
        if (style.font_size) out += fmt::format(" size={}", document::font_size_text(*style.font_size));
        if (style.font_class) out += fmt::format(" font={}", document::font_class_text(*style.font_class));
        return out + ">";
    }
    }
    return {};
}

std::string mark_close(Mark const& mark)
{
    // Takes the name from the opening tag, up to the first space or ">": "<a href=x>" gives
    // "</a>".
    std::string const open = mark_open(mark);
    std::size_t const end = open.find_first_of(" >");
    return "</" + open.substr(1, end - 1) + ">";
}

// Walks the document with the same count of positions as the parser and writes a marker wherever
// an end of the selection matches. An end that is not given is never written. The output gathers
// over the whole walk, so each print uses a printer of its own.
class Printer {
public:
    Printer(std::optional<Position> anchor, std::optional<Position> head) : anchor_(anchor), head_(head) {}

    void markers(Position pos)
    {
        bool const at_anchor = anchor_ && *anchor_ == pos;
        bool const at_head = head_ && *head_ == pos;
        if (at_anchor && at_head) {
            out_ += '|';
        } else if (at_anchor) {
            out_ += '[';
        } else if (at_head) {
            out_ += ']';
        }
    }

    void content(Node const& node, Position start)
    {
        Position pos = start;
        for (Node const& child : node->children()) {
            // A marker goes before each child and once more after the last, so an empty paragraph
            // can show its caret too.
            markers(pos);
            // The parameter hides the method of the same name, hence this->.
            this->node(child, pos);
            pos += child->size();
        }
        markers(pos);
    }

    void node(Node const& node, Position pos)
    {
        if (node->is_text()) {
            for (Mark const& mark : node->marks()) out_ += mark_open(mark);
            std::string_view const text = node->text();
            Position at = pos;
            for (std::size_t i = 0; i < text.size();) {
                // The caller has already written the marker for the text's first position, and it
                // writes the one after the last. Only positions strictly inside are handled here;
                // otherwise a caret at the start would print twice.
                if (at != pos) {
                    markers(at);
                }
                std::size_t const bytes = util::utf8::char_bytes(static_cast<unsigned char>(text[i]));
                out_.append(text.substr(i, bytes));
                // Moves by whole characters, so a position between the halves of a surrogate pair
                // is never met and prints no marker.
                at += document::utf16::char_units(static_cast<unsigned char>(text[i]));
                i += bytes;
            }
            // Closes in the reverse order of opening, as the parser requires.
            for (auto it = node->marks().end(); it != node->marks().begin();) out_ += mark_close(*--it);
            return;
        }
        if (node->is(NodeKind::Type::HardBreak) || node->is(NodeKind::Type::HorizontalRule)) {
            for (Mark const& mark : node->marks()) out_ += mark_open(mark);
            out_ += node->is(NodeKind::Type::HardBreak) ? "<br>" : "<hr>";
            for (auto it = node->marks().end(); it != node->marks().begin();) out_ += mark_close(*--it);
            return;
        }
        std::string const name = block_name(node->kind());
        out_ += "<" + name + ">";
        // The opening tag takes one position, so the content starts at pos + 1.
        content(node, pos + 1);
        // The closing tag has the bare name: "h2 center" is cut at the space to "h2".
        out_ += "</" + name.substr(0, name.find(' ')) + ">";
    }

    std::string take() { return std::move(out_); }

private:
    std::optional<Position> anchor_;
    std::optional<Position> head_;
    std::string out_;
};

}  // namespace

Page parse(std::string_view notation) { return Parser(notation).run(); }

document::Document doc(std::string_view notation) { return parse(notation).doc; }

std::string print(document::Document const& doc, std::optional<Position> anchor, std::optional<Position> head)
{
    // An anchor alone means a caret, so the head is put at the same place.
    if (anchor && !head) head = anchor;
    Printer printer(anchor, head);
    // The document itself has no tags, so its content starts at 0.
    printer.content(doc.root(), 0);
    return printer.take();
}

std::string print(Node const& node)
{
    Printer printer(std::nullopt, std::nullopt);
    // Prints the node with its own tag, unlike the version for documents, and without markers.
    printer.node(node, 0);
    return printer.take();
}

}  // namespace editor::notation
