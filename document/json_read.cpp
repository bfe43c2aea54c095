#include "document/json_read.h"

#include <cmath>
#include <optional>

#include "document/document.h"
#include "document/html.h"
#include "document/slice.h"
#include "util/fatal.h"
#include "util/json.h"
#include "util/try.h"
#include "util/utf8.h"

namespace document {

NodePath NodePath::child(std::size_t index) const
{
    NodePath path = *this;
    path.indexes.push_back(index);
    return path;
}

std::string NodePath::text() const
{
    std::string out = "doc";
    for (std::size_t index : indexes) {
        out += fmt::format(".content[{}]", index);
    }
    return out;
}

std::string Problem::message() const
{
    switch (kind) {
    case Kind::UnknownNodeType:
        return fmt::format("unknown node type `{}`", name);
    case Kind::UnknownMarkType:
        return fmt::format("unknown mark type `{}`", name);
    case Kind::UnreadableAttributes:
        return fmt::format("unreadable attributes on {}", name);
    case Kind::UnsupportedAttributeValue:
        return fmt::format("unsupported {} on {}", attribute, name);
    case Kind::AttributesNotAllowed:
        return fmt::format("{} has no attributes", name);
    case Kind::TextNodeWithoutText:
        return "text node without text";
    case Kind::TextOnElement:
        return fmt::format("{} cannot hold text", name);
    case Kind::ContentInTextNode:
        return "text cannot hold content";
    case Kind::InvalidContent:
        return fmt::format("invalid content for {}", name);
    case Kind::InvalidMarks:
        return "invalid combination of marks";
    }
    return {};
}

std::string DocumentError::message() const
{
    switch (kind) {
    case Kind::InvalidJson:
        return "the stored document is not valid JSON";
    case Kind::NoDocumentRoot:
        return "the stored document has no document root";
    case Kind::ProblemAtNode:
        return fmt::format("{}: {}", path.text(), problem.message());
    }
    return {};
}

namespace json::read {

namespace {

using util::json::Value;
using Type = Value::Type;

// The deepest tree the schema allows must read back from its stored form: each level of nodes
// nests the node's object and its "content" array, the deepest text nests its marks and their
// attributes below that, and a page payload wraps the whole once more.
static_assert(2 * max_node_depth + 3 <= util::json::Options{}.max_depth);

DocumentError invalid_json(std::string why) { return {DocumentError::Kind::InvalidJson, std::move(why)}; }

// The reader's account of a text that is not JSON, in this reader's words.
DocumentError syntax_error(util::json::Error const& error)
{
    using Kind = util::json::Error::Kind;
    std::size_t offset = error.offset;
    std::string_view what;
    switch (error.kind) {
    case Kind::EndOfInput:
    case Kind::ShortHexEscape: what = "unexpected end of input"; break;
    case Kind::ExpectedValue: what = "expected value"; break;
    case Kind::MinusWithoutDigits:
        // Where the number began.
        what = "expected value";
        --offset;
        break;
    case Kind::ExpectedDigit: what = "expected a digit"; break;
    case Kind::NumberOutOfRange: what = "number out of range"; break;
    case Kind::ExpectedKey: what = "expected a key"; break;
    case Kind::ExpectedColon: what = "expected ':'"; break;
    case Kind::ExpectedCommaOrBrace: what = "expected ',' or '}'"; break;
    case Kind::ExpectedCommaOrBracket: what = "expected ',' or ']'"; break;
    case Kind::UnterminatedString:
    case Kind::UnterminatedEscape: what = "unterminated string"; break;
    case Kind::ControlCharacter: what = "control character in string"; break;
    case Kind::InvalidEscape:
    case Kind::InvalidHexDigit: what = "invalid escape"; break;
    case Kind::LoneTrailingSurrogate: what = "lone trailing surrogate"; break;
    case Kind::MissingLowSurrogate:
    case Kind::InvalidLowSurrogate: what = "lone leading surrogate"; break;
    case Kind::InvalidUtf8: what = "the text is not well-formed UTF-8"; break;
    case Kind::TrailingText: what = "trailing characters"; break;
    case Kind::TooDeep: what = "recursion limit exceeded"; break;
    }
    return invalid_json(fmt::format("{} at offset {}", what, offset));
}

// The whole text as one JSON value. The text is checked as UTF-8 at once, which is cheaper than
// string by string.
[[nodiscard]] std::expected<util::json::Document, DocumentError> parse_json(std::string_view text)
{
    if (!util::utf8::is_valid(text)) {
        return std::unexpected(invalid_json("the text is not well-formed UTF-8"));
    }
    util::json::Options options;
    options.check_string_utf8 = false;
    auto document = util::json::parse(text, options);
    if (!document) {
        return std::unexpected(syntax_error(document.error()));
    }
    return std::move(*document);
}

DocumentError no_root() { return {DocumentError::Kind::NoDocumentRoot}; }

// The problem-at-a-node error for the node at `path`.
DocumentError invalid(Problem problem, NodePath const& path)
{
    return {DocumentError::Kind::ProblemAtNode, {}, std::move(problem), path};
}

Problem problem(Problem::Kind kind, std::string_view name = {}, std::string_view attribute = {})
{
    return {kind, std::string(name), std::string(attribute)};
}

// The reader's view of a mark and a node object, after the whole text was checked against these
// shapes. A null optional member counts as absent.
struct StoredMark {
    std::string_view type;
    Value const* attrs = nullptr;
};

struct StoredNode {
    std::string_view type;
    Value const* attrs = nullptr;
    std::optional<std::vector<StoredNode>> content;
    std::optional<std::vector<StoredMark>> marks;
    std::optional<std::string_view> text;
};

using Shape = std::expected<void, std::string>;

std::unexpected<std::string> shape_error(std::string_view what) { return std::unexpected(std::string(what)); }

// The members of a record written as an object with known keys (each at most once), or as an array
// of its fields in order (missing trailing fields absent). Unset entries stay null.
[[nodiscard]] Shape fields_of(Value const& value, std::span<std::string_view const> keys, std::vector<Value const*>& out)
{
    out.assign(keys.size(), nullptr);
    if (value.is(Type::Array)) {
        if (value.items.size() > keys.size()) {
            return shape_error("too many fields");
        }
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            out[i] = &value.items[i];
        }
        return {};
    }
    if (!value.is(Type::Object)) {
        return shape_error("expected an object");
    }
    for (auto const& member : value.members) {
        std::size_t i = 0;
        while (i < keys.size() && keys[i] != member.key) {
            ++i;
        }
        if (i == keys.size()) {
            return shape_error(fmt::format("unknown field `{}`", member.key));
        }
        if (out[i] != nullptr) {
            return shape_error(fmt::format("duplicate field `{}`", member.key));
        }
        out[i] = &member.value;
    }
    return {};
}

bool present(Value const* value) { return value != nullptr && !value->is(Type::Null); }

[[nodiscard]] Shape to_stored_mark(Value const& value, StoredMark& mark)
{
    static constexpr std::string_view keys[] = {"type", "attrs"};
    std::vector<Value const*> fields;
    if (auto shape = fields_of(value, keys, fields); !shape) {
        return shape;
    }
    if (fields[0] == nullptr || !fields[0]->is(Type::String)) {
        return shape_error("a mark needs a string type");
    }
    mark.type = fields[0]->text;
    mark.attrs = present(fields[1]) ? fields[1] : nullptr;
    return {};
}

[[nodiscard]] Shape to_stored_nodes(Value const& value, std::vector<StoredNode>& nodes);

[[nodiscard]] Shape to_stored_node(Value const& value, StoredNode& node)
{
    static constexpr std::string_view keys[] = {"type", "attrs", "content", "marks", "text"};
    std::vector<Value const*> fields;
    if (auto shape = fields_of(value, keys, fields); !shape) {
        return shape;
    }
    if (fields[0] == nullptr || !fields[0]->is(Type::String)) {
        return shape_error("a node needs a string type");
    }
    node.type = fields[0]->text;
    node.attrs = present(fields[1]) ? fields[1] : nullptr;
    if (present(fields[2])) {
        node.content.emplace();
        if (auto shape = to_stored_nodes(*fields[2], *node.content); !shape) {
            return shape;
        }
    }
    if (present(fields[3])) {
        if (!fields[3]->is(Type::Array)) {
            return shape_error("marks must be an array");
        }
        node.marks.emplace(fields[3]->items.size());
        for (std::size_t i = 0; i < fields[3]->items.size(); ++i) {
            if (auto shape = to_stored_mark(fields[3]->items[i], (*node.marks)[i]); !shape) {
                return shape;
            }
        }
    }
    if (present(fields[4])) {
        if (!fields[4]->is(Type::String)) {
            return shape_error("text must be a string");
        }
        node.text = fields[4]->text;
    }
    return {};
}

[[nodiscard]] Shape to_stored_nodes(Value const& value, std::vector<StoredNode>& nodes)
{
    if (!value.is(Type::Array)) {
        return shape_error("content must be an array");
    }
    nodes.resize(value.items.size());
    for (std::size_t i = 0; i < value.items.size(); ++i) {
        if (auto shape = to_stored_node(value.items[i], nodes[i]); !shape) {
            return shape;
        }
    }
    return {};
}

// One field of an attribute record, where absent and null differ.
struct Field {
    enum class State { Absent, Null, Set };
    State state = State::Absent;
    Value const* value = nullptr;

    bool absent() const { return state == State::Absent; }
    bool null() const { return state == State::Null; }
};

// Reads an attribute record whose fields each take one of `types` (or null). Absent "attrs" gives
// a record of absent fields; anything unreadable gives nothing.
std::optional<std::vector<Field>> read_attrs(Value const* attrs, std::span<std::string_view const> keys,
                                             std::span<std::initializer_list<Type> const> types)
{
    std::vector<Field> record(keys.size());
    if (attrs == nullptr) {
        return record;
    }
    std::vector<Value const*> fields;
    if (!fields_of(*attrs, keys, fields)) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Value const* value = fields[i];
        if (value == nullptr) {
            continue;
        }
        if (value->is(Type::Null)) {
            record[i].state = Field::State::Null;
            continue;
        }
        bool typed = false;
        for (Type type : types[i]) {
            typed = typed || value->is(type);
        }
        if (!typed) {
            return std::nullopt;
        }
        record[i] = {Field::State::Set, value};
    }
    return record;
}

constexpr double max_exact = 9'007'199'254'740'991.0;

// A number stands for a whole number when it has no fraction and fits a double exactly.
std::optional<std::int64_t> whole(Value const& value)
{
    double const n = value.number;
    if (std::trunc(n) != n || std::fabs(n) > max_exact) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(n);
}

class Reader {
public:
    // `open_start` and `open_end` say how far the first and last chains below this list are cut
    // open (in a slice); such nodes may hold only part of their content.
    [[nodiscard]] std::expected<std::vector<Node>, DocumentError> read_children(std::vector<StoredNode> const& stored,
                                                                  NodePath const& parent, std::size_t open_start = 0,
                                                                  std::size_t open_end = 0)
    {
        std::vector<Node> nodes;
        nodes.reserve(stored.size());
        for (std::size_t i = 0; i < stored.size(); ++i) {
            std::size_t const start = i == 0 ? open_start : 0;
            std::size_t const end = i + 1 == stored.size() ? open_end : 0;
            auto node = read_node(stored[i], parent.child(i), start, end);
            ORLITH_TRY(node);
            push_merging_text(nodes, std::move(*node));
        }
        return nodes;
    }

    [[nodiscard]] std::expected<Node, DocumentError> read_root(StoredNode const& root)
    {
        NodePath const path;
        if (root.type != "doc") {
            return std::unexpected(no_root());
        }
        if (root.attrs != nullptr) {
            return std::unexpected(invalid(problem(Problem::Kind::AttributesNotAllowed, "doc"), path));
        }
        if (root.text) {
            return std::unexpected(invalid(problem(Problem::Kind::TextOnElement, "doc"), path));
        }
        if (root.marks && !root.marks->empty()) {
            return std::unexpected(invalid(problem(Problem::Kind::InvalidContent, "doc"), path));
        }
        static std::vector<StoredNode> const none;
        return read_root_content(root.content ? &*root.content : nullptr);
    }

    // The content of the root: none when absent, one empty paragraph when empty.
    [[nodiscard]] std::expected<Node, DocumentError> read_root_content(std::vector<StoredNode> const* content)
    {
        std::vector<Node> children;
        if (content != nullptr && content->empty()) {
            children.push_back(Node::empty_paragraph());
        } else if (content != nullptr) {
            auto read = read_children(*content, NodePath());
            ORLITH_TRY(read);
            children = std::move(*read);
        }
        auto root = Node::element(NodeKind::doc(), std::move(children));
        if (!root) {
            return std::unexpected(invalid(problem(Problem::Kind::InvalidContent, "doc"), NodePath()));
        }
        return std::move(*root);
    }

private:
    [[nodiscard]] std::expected<Node, DocumentError> read_node(StoredNode const& stored, NodePath const& path,
                                                 std::size_t open_start, std::size_t open_end)
    {
        MarkSet marks;
        if (stored.marks) {
            auto read = read_marks(*stored.marks, path);
            ORLITH_TRY(read);
            marks = std::move(*read);
        }
        if (stored.type == "text") {
            if (stored.attrs != nullptr) {
                return std::unexpected(invalid(problem(Problem::Kind::AttributesNotAllowed, "text"), path));
            }
            if (stored.content && !stored.content->empty()) {
                return std::unexpected(invalid(problem(Problem::Kind::ContentInTextNode), path));
            }
            auto text = Node::text(stored.text.value_or(std::string_view()), std::move(marks));
            if (!text) {
                return std::unexpected(invalid(problem(Problem::Kind::TextNodeWithoutText), path));
            }
            return std::move(*text);
        }
        auto kind = read_kind(stored, path);
        ORLITH_TRY(kind);
        if (stored.text) {
            return std::unexpected(invalid(problem(Problem::Kind::TextOnElement, kind->name()), path));
        }
        std::vector<Node> children;
        if (stored.content) {
            auto read = read_children(*stored.content, path, open_start > 0 ? open_start - 1 : 0,
                                      open_end > 0 ? open_end - 1 : 0);
            ORLITH_TRY(read);
            children = std::move(*read);
        }
        bool const open = open_start > 0 || open_end > 0;
        if (open) {
            if (!content_fits(*kind, children, true)) {
                return std::unexpected(invalid(problem(Problem::Kind::InvalidContent, kind->name()), path));
            }
            return Node::element_node(std::move(*kind), std::move(children), std::move(marks));
        }
        std::string_view const name = kind->name();
        auto node = Node::element(std::move(*kind), std::move(children), std::move(marks));
        if (!node) {
            return std::unexpected(invalid(problem(Problem::Kind::InvalidContent, name), path));
        }
        return std::move(*node);
    }

    [[nodiscard]] std::expected<NodeKind, DocumentError> read_kind(StoredNode const& stored, NodePath const& path)
    {
        using T = NodeKind::Type;
        std::string_view const type = stored.type;
        auto unsupported = [&](std::string_view attribute) {
            return std::unexpected(invalid(problem(Problem::Kind::UnsupportedAttributeValue, type, attribute), path));
        };
        auto unreadable = [&] {
            return std::unexpected(invalid(problem(Problem::Kind::UnreadableAttributes, type), path));
        };
        if (type == "paragraph" || type == "heading") {
            static constexpr std::string_view keys[] = {"textAlign", "level"};
            static constexpr std::initializer_list<Type> types[] = {{Type::String}, {Type::Number}};
            auto attrs = read_attrs(stored.attrs, keys, types);
            if (!attrs) {
                return unreadable();
            }
            Field const& align = (*attrs)[0];
            Field const& level = (*attrs)[1];
            std::uint8_t heading_level = 1;
            if (type == "paragraph" && !level.absent()) {
                return unsupported("level");
            }
            if (type == "heading" && !level.absent()) {
                auto const n = level.null() ? std::nullopt : whole(*level.value);
                if (!n || *n < 1 || *n > 6) {
                    return unsupported("level");
                }
                heading_level = static_cast<std::uint8_t>(*n);
            }
            TextAlign text_align = TextAlign::Left;
            if (!align.absent()) {
                auto const parsed = align.null() ? std::nullopt : parse_text_align(align.value->text);
                if (!parsed) {
                    return unsupported("textAlign");
                }
                text_align = *parsed;
            }
            return type == "paragraph" ? NodeKind::paragraph(text_align) : NodeKind::heading(text_align, heading_level);
        }
        if (type == "orderedList") {
            static constexpr std::string_view keys[] = {"start", "type"};
            static constexpr std::initializer_list<Type> types[] = {{Type::Number}, {Type::String}};
            auto attrs = read_attrs(stored.attrs, keys, types);
            if (!attrs) {
                return unreadable();
            }
            std::int64_t start = 1;
            if (!(*attrs)[0].absent()) {
                auto const n = (*attrs)[0].null() ? std::nullopt : whole(*(*attrs)[0].value);
                if (!n) {
                    return unsupported("start");
                }
                start = *n;
            }
            std::optional<std::string> list_type;
            if ((*attrs)[1].value != nullptr) {
                list_type = std::string((*attrs)[1].value->text);
            }
            return NodeKind::ordered_list(start, std::move(list_type));
        }
        if (type == "codeBlock") {
            static constexpr std::string_view keys[] = {"language"};
            static constexpr std::initializer_list<Type> types[] = {{Type::String}};
            auto attrs = read_attrs(stored.attrs, keys, types);
            if (!attrs) {
                return unreadable();
            }
            std::optional<std::string> language;
            if ((*attrs)[0].value != nullptr) {
                language = std::string((*attrs)[0].value->text);
            }
            return NodeKind::code_block(std::move(language));
        }
        static constexpr std::pair<std::string_view, T> plain[] = {
            {"blockquote", T::Blockquote},         {"bulletList", T::BulletList}, {"listItem", T::ListItem},
            {"horizontalRule", T::HorizontalRule}, {"hardBreak", T::HardBreak},
        };
        for (auto const& [name, kind_type] : plain) {
            if (type == name) {
                if (stored.attrs != nullptr) {
                    return std::unexpected(invalid(problem(Problem::Kind::AttributesNotAllowed, type), path));
                }
                switch (kind_type) {
                case T::Blockquote:
                    return NodeKind::blockquote();
                case T::BulletList:
                    return NodeKind::bullet_list();
                case T::ListItem:
                    return NodeKind::list_item();
                case T::HorizontalRule:
                    return NodeKind::horizontal_rule();
                default:
                    return NodeKind::hard_break();
                }
            }
        }
        return std::unexpected(invalid(problem(Problem::Kind::UnknownNodeType, type), path));
    }

    [[nodiscard]] std::expected<MarkSet, DocumentError> read_marks(std::vector<StoredMark> const& stored, NodePath const& path)
    {
        std::vector<Mark> marks;
        marks.reserve(stored.size());
        for (StoredMark const& entry : stored) {
            auto mark = read_mark(entry, path);
            ORLITH_TRY(mark);
            marks.push_back(std::move(*mark));
        }
        auto set = MarkSet::from_marks(marks);
        if (!set) {
            return std::unexpected(invalid(problem(Problem::Kind::InvalidMarks), path));
        }
        return std::move(*set);
    }

    [[nodiscard]] std::expected<Mark, DocumentError> read_mark(StoredMark const& stored, NodePath const& path)
    {
        std::string_view const type = stored.type;
        auto unsupported = [&](std::string_view attribute) {
            return std::unexpected(invalid(problem(Problem::Kind::UnsupportedAttributeValue, type, attribute), path));
        };
        auto unreadable = [&] {
            return std::unexpected(invalid(problem(Problem::Kind::UnreadableAttributes, type), path));
        };
        static constexpr std::pair<std::string_view, Mark (*)()> plain[] = {
            {"bold", &Mark::bold},           {"italic", &Mark::italic},     {"strike", &Mark::strike},
            {"underline", &Mark::underline}, {"highlight", &Mark::highlight}, {"code", &Mark::code},
        };
        for (auto const& [name, make] : plain) {
            if (type == name) {
                if (stored.attrs != nullptr) {
                    return std::unexpected(invalid(problem(Problem::Kind::AttributesNotAllowed, type), path));
                }
                return make();
            }
        }
        if (type == "textStyle") {
            static constexpr std::string_view keys[] = {"fontSize", "fontClass"};
            static constexpr std::initializer_list<Type> types[] = {{Type::Number, Type::String}, {Type::String}};
            auto attrs = read_attrs(stored.attrs, keys, types);
            if (!attrs) {
                return unreadable();
            }
            TextStyle style;
            if (Value const* size = (*attrs)[0].value) {
                std::string text;
                if (size->is(Type::Number)) {
                    auto const n = whole(*size);
                    if (!n) {
                        return unsupported("fontSize");
                    }
                    text = fmt::format("{}", *n);
                } else {
                    text = std::string(size->text);
                }
                style.font_size = parse_font_size(text);
                if (!style.font_size) {
                    return unsupported("fontSize");
                }
            }
            if (Value const* font_class = (*attrs)[1].value) {
                style.font_class = parse_font_class(font_class->text);
                if (!style.font_class) {
                    return unsupported("fontClass");
                }
            }
            return Mark::text_style(style);
        }
        if (type == "link") {
            static constexpr std::string_view keys[] = {"href", "target", "rel", "class"};
            static constexpr std::initializer_list<Type> types[] = {
                {Type::String}, {Type::String}, {Type::String}, {Type::String}};
            auto attrs = read_attrs(stored.attrs, keys, types);
            if (!attrs) {
                return unreadable();
            }
            auto text_of = [&](std::size_t i) -> std::optional<std::string> {
                if (Value const* value = (*attrs)[i].value) {
                    return std::string(value->text);
                }
                return std::nullopt;
            };
            Link link{text_of(0), text_of(1), text_of(2), text_of(3)};
            if (link.href && !is_allowed_link_uri(*link.href)) {
                return unsupported("href");
            }
            if ((*attrs)[1].absent()) {
                link.target = "_blank";
            }
            if ((*attrs)[2].absent()) {
                link.rel = "noopener noreferrer";
            }
            return Mark::link(std::move(link));
        }
        return std::unexpected(invalid(problem(Problem::Kind::UnknownMarkType, type), path));
    }
};

Node html_document(std::string_view html)
{
    std::vector<Node> blocks = html::read(html);
    if (blocks.empty()) {
        blocks.push_back(Node::empty_paragraph());
    }
    return Node::element_node(NodeKind::doc(), std::move(blocks));
}

// A document text whose JSON is already parsed.
[[nodiscard]] std::expected<Node, DocumentError> read_document(Value const& value)
{
    Reader reader;
    switch (value.type) {
    case Type::String:
        return html_document(value.text);
    case Type::Array: {
        std::vector<StoredNode> nodes;
        if (auto shape = to_stored_nodes(value, nodes); !shape) {
            return std::unexpected(invalid_json(shape.error()));
        }
        return reader.read_root_content(&nodes);
    }
    case Type::Object: {
        StoredNode root;
        if (auto shape = to_stored_node(value, root); !shape) {
            return std::unexpected(invalid_json(shape.error()));
        }
        return reader.read_root(root);
    }
    default:
        return std::unexpected(no_root());
    }
}

// A page the readers accept must be the page its stored form reads back as; otherwise it opens once
// and is lost at the next save. The schema's depth, the clamped list starts and the checked links
// keep that true; debug builds, where the tests and fuzz targets run, check it for every page read.
[[nodiscard]] std::expected<Node, DocumentError> reads_back(std::expected<Node, DocumentError> read)
{
#ifndef NDEBUG
    if (read) {
        std::string const stored = Document(*read).to_json();
        auto const dom = parse_json(stored);
        if (!dom || read_document(dom->root()) != read) {
            util::fatal("a page the readers accept reads back from its stored form");
        }
    }
#endif
    return read;
}

}  // namespace

std::expected<Node, DocumentError> parse(std::string_view text)
{
    auto dom = parse_json(text);
    ORLITH_TRY(dom);
    return reads_back(read_document(dom->root()));
}

std::expected<Document, DocumentError> from_page_content(std::string_view text)
{
    std::size_t const first = text.find_first_not_of(" \t\n\r");
    if (first == std::string_view::npos || text[first] != '{') {
        auto root = parse(text);
        ORLITH_TRY(root);
        return Document(std::move(*root));
    }
    auto dom = parse_json(text);
    ORLITH_TRY(dom);
    Value const* type = nullptr;
    Value const* content = nullptr;
    for (auto const& member : dom->root().members) {
        Value const** slot = member.key == "type" ? &type : member.key == "content" ? &content : nullptr;
        if (slot == nullptr) {
            continue;
        }
        if (*slot != nullptr) {
            return std::unexpected(invalid_json(fmt::format("duplicate field `{}`", member.key)));
        }
        *slot = &member.value;
    }
    Value const& document = !present(type) && present(content) ? *content : dom->root();
    auto root = reads_back(read_document(document));
    ORLITH_TRY(root);
    return Document(std::move(*root));
}

std::expected<Slice, DocumentError> slice_from_json(std::string_view text)
{
    auto dom = parse_json(text);
    ORLITH_TRY(dom);
    static constexpr std::string_view keys[] = {"content", "openStart", "openEnd"};
    std::vector<Value const*> fields;
    if (auto shape = fields_of(dom->root(), keys, fields); !shape) {
        return std::unexpected(invalid_json(shape.error()));
    }
    std::vector<StoredNode> stored;
    if (fields[0] != nullptr) {
        if (auto shape = to_stored_nodes(*fields[0], stored); !shape) {
            return std::unexpected(invalid_json(shape.error()));
        }
    }
    std::size_t open[2] = {0, 0};
    for (std::size_t i = 0; i < 2; ++i) {
        if (Value const* depth = fields[i + 1]) {
            auto const n = depth->as_unsigned();
            if (!n) {
                return std::unexpected(invalid_json("an open depth must be a non-negative integer"));
            }
            open[i] = static_cast<std::size_t>(*n);
        }
    }
    Reader reader;
    auto content = reader.read_children(stored, NodePath(), open[0], open[1]);
    ORLITH_TRY(content);
    Slice slice(std::move(*content), open[0], open[1]);
    if (!slice.open_depths_fit()) {
        return std::unexpected(invalid(problem(Problem::Kind::InvalidContent, "slice"), NodePath()));
    }
    return slice;
}

}  // namespace json::read

std::expected<Document, DocumentError> Document::from_page_content(std::string_view text)
{
    return json::read::from_page_content(text);
}

std::expected<Slice, DocumentError> Slice::from_json(std::string_view text)
{
    return json::read::slice_from_json(text);
}

}  // namespace document
