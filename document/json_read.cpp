// Reading a document from its stored JSON, with the path and reason of every problem.

#include "document/json_read.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "document/document.h"
#include "document/html.h"
#include "document/slice.h"
#include "util/fatal.h"
#include "util/json.h"
#include "util/json_reader.h"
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

using util::json::Reader;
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

DocumentError no_root() { return {DocumentError::Kind::NoDocumentRoot}; }

Problem problem(Problem::Kind kind, std::string_view name = {}, std::string_view attribute = {})
{
    return {kind, std::string(name), std::string(attribute)};
}

// Why a text is not of the stored shape (a node without a string type, content that is no array),
// which is said before any problem of a node: the reader's account, under "not valid JSON". Kept
// as views until said: most records are sound, and a page holds thousands.
struct ShapeFault {
    std::string_view what;
    // The key it is about ("unknown field `k`"), which views the text or the reader's strings.
    std::optional<std::string_view> key;

    std::string text() const { return key ? fmt::format("{} `{}`", what, *key) : std::string(what); }
};
using Shape = std::optional<ShapeFault>;

Shape fixed(std::string_view what) { return ShapeFault{what, std::nullopt}; }
Shape naming(std::string_view what, std::string_view key) { return ShapeFault{what, key}; }

// Keeps the first of a record's faults in the order they are judged.
template <typename T>
void keep_first(std::optional<T>& first, std::optional<T> fault)
{
    if (!first && fault) {
        first = std::move(fault);
    }
}

// One field of an attribute record, where absent and null differ.
struct Field {
    enum class State { Absent, Null, Set };
    State state = State::Absent;
    Value value;

    bool absent() const { return state == State::Absent; }
    bool null() const { return state == State::Null; }
    Value const* set() const { return state == State::Set ? &value : nullptr; }
};

// No record here has more fields than a link's attributes.
constexpr std::size_t max_fields = 5;
using Fields = std::array<Field, max_fields>;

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

// A mark as its record gave it; its attributes are read once the type is known, which may come
// after them.
struct StoredMark {
    std::string_view type;
    std::optional<Reader::Place> attrs;
};

// What one node's record gave, its content read as it came.
struct StoredNode {
    Shape fields;
    bool typed = false;
    std::string_view type;
    std::optional<Reader::Place> attrs;
    // The bytes of the attributes and of the marks as given.
    std::string_view attrs_bytes;
    std::string_view marks_bytes;
    int marks_depth = 0;
    // The set of marks taken from those read before, where the same bytes gave it.
    std::optional<std::size_t> known_marks;
    bool has_content = false;
    std::size_t content_items = 0;
    Shape content_shape;
    std::optional<DocumentError> content_problem;
    std::vector<Node> children;
    bool has_marks = false;
    Shape marks_shape;
    // Where the node's marks stand in the reader's list of marks, and how many it gave.
    std::size_t marks_begin = 0;
    std::size_t mark_count = 0;
    std::optional<std::string_view> text;
    // Whether the text is ASCII alone, as the reader saw it: its size is then its length.
    bool text_ascii = false;
    Shape text_shape;
    // A page payload's own fault: its "type" or "content" given twice, said before anything else.
    Shape payload;

    // The first fault of the record's shape, in the order of its fields.
    Shape shape() const
    {
        if (fields) {
            return fields;
        }
        if (!typed) {
            return fixed("a node needs a string type");
        }
        return content_shape ? content_shape : marks_shape ? marks_shape : text_shape;
    }
};

// What a list of nodes gave: the built nodes (text joined as it is everywhere), the first fault
// of each kind, and how many items it had.
struct StoredContent {
    std::vector<Node> nodes;
    Shape shape;
    std::optional<DocumentError> problem;
    std::size_t items = 0;
};

// Reads a stored document straight from the text with the pull reader. Every fault is judged as
// a reader of the whole tree would judge it: any fault of the JSON first, then the first fault of
// the stored shape, then the first problem of a node in reading order (a node's own before its
// children's). So a node's faults are kept until its record ends, and nodes are built only while
// nothing has failed: once something has, the rest is read for its faults alone.
class PageReader {
public:
    explicit PageReader(std::string_view text) : text_(text), reader_(text, options()) {}

    Reader& reader() { return reader_; }
    bool failed() const { return reader_.failed(); }
    DocumentError syntax() const { return syntax_error(reader_.error()); }

    // The records of a list of nodes, at the cursor. `open_start` and `open_end` say how far the
    // first and last chains below the list are cut open (in a slice); such nodes may hold only
    // part of their content.
    [[nodiscard]] bool content(std::size_t open_start, std::size_t open_end, StoredContent& out)
    {
        // Only a slice's last chain needs to know which item is last before it ends.
        std::size_t const last = open_end > 0 ? count_items() : 0;
        if (!reader_.enter()) {
            return false;
        }
        std::size_t i = 0;
        while (reader_.item()) {
            if (building_ && !out.shape && !out.problem && plain_text(out)) {
                ++i;
                continue;
            }
            path_.indexes.push_back(i);
            std::size_t const start = i == 0 ? open_start : 0;
            std::size_t const end = open_end > 0 && i + 1 == last ? open_end : 0;
            if (!child(start, end, out)) {
                return false;
            }
            path_.indexes.pop_back();
            ++i;
        }
        out.items = i;
        return !reader_.failed();
    }

    // The record of a node at the cursor, with its content read.
    [[nodiscard]] bool node(std::size_t open_start, std::size_t open_end, StoredNode& out, bool payload = false)
    {
        std::uint32_t given = 0;
        auto field = [&](std::size_t index) { return node_field(index, open_start, open_end, out); };
        auto repeated = [&](std::string_view key) {
            if (payload && !out.payload && (key == "type" || key == "content")) {
                out.payload = naming("duplicate field", key);
            }
        };
        return fields(node_keys, given, out.fields, field, repeated);
    }

    // The root's checks: it must be a "doc" without attributes, text or marks.
    [[nodiscard]] std::expected<Node, DocumentError> root(StoredNode& root)
    {
        NodePath const path;
        if (root.type != "doc") {
            return std::unexpected(no_root());
        }
        if (root.attrs) {
            return std::unexpected(at(problem(Problem::Kind::AttributesNotAllowed, "doc"), path));
        }
        if (root.text) {
            return std::unexpected(at(problem(Problem::Kind::TextOnElement, "doc"), path));
        }
        if (root.has_marks && root.mark_count > 0) {
            return std::unexpected(at(problem(Problem::Kind::InvalidContent, "doc"), path));
        }
        if (!root.has_content) {
            return root_content(nullptr);
        }
        StoredContent content{std::move(root.children), {}, std::move(root.content_problem), root.content_items};
        return root_content(&content);
    }

    // The content of the root: none when absent, one empty paragraph when empty.
    [[nodiscard]] std::expected<Node, DocumentError> root_content(StoredContent* content)
    {
        std::vector<Node> children;
        if (content != nullptr && content->items == 0) {
            children.push_back(Node::empty_paragraph());
        } else if (content != nullptr) {
            if (content->problem) {
                return std::unexpected(std::move(*content->problem));
            }
            children = std::move(content->nodes);
        }
        auto root = Node::element(NodeKind::doc(), std::move(children));
        if (!root) {
            return std::unexpected(at(problem(Problem::Kind::InvalidContent, "doc"), NodePath()));
        }
        return std::move(*root);
    }

    // The record of a text node at the cursor as pages store it, `{"type":"text","text":"..."}`
    // with `"marks":[...],` before its text where those bytes were read before, built onto `list`
    // where it stands: texts are most of a page's records, and this form has nothing to judge but
    // that its text is not empty. Anything else is left to `child`: false with the cursor back.
    [[nodiscard]] bool plain_text(StoredContent& list)
    {
        static constexpr std::string_view head = R"({"type":"text",)";
        static constexpr std::string_view marks_key = R"("marks":)";
        static constexpr std::string_view text_key = R"("text":")";
        Reader::Place const start = reader_.place();
        // Inside the record, where `child` would read its fields.
        int const depth = start.depth + 1;
        std::size_t at = start.at;
        if (depth > options().max_depth || !stands(at, head)) {
            return false;
        }
        at += head.size();
        KnownMarks const* known = nullptr;
        if (stands(at, marks_key)) {
            at += marks_key.size();
            for (KnownMarks const& marks : known_marks_) {
                std::size_t const end = at + marks.bytes.size();
                if (depth <= marks.depth && end < text_.size() && text_[end] == ',' &&
                    stands(at, marks.bytes)) {
                    known = &marks;
                    at = end + 1;
                    break;
                }
            }
            if (known == nullptr) {
                return false;
            }
        }
        if (!stands(at, text_key)) {
            return false;
        }
        reader_.seek({at + text_key.size() - 1, depth, false});
        std::string_view text;
        if (!reader_.string(text) || text.empty() || reader_.offset() >= text_.size() || text_[reader_.offset()] != '}') {
            reader_.seek(start);
            return false;
        }
        bool const ascii = reader_.ascii();
        reader_.seek({reader_.offset() + 1, start.depth, false});
        MarkSet marks = known != nullptr ? known->set : MarkSet();
        // The whole text was checked as UTF-8 before it was read.
        push_merging_text(list.nodes, ascii ? Node::checked_text_node(text, text.size(), std::move(marks))
                                            : Node::checked_text_node(text, std::move(marks)));
        return true;
    }

    // Reads past the value at the cursor when it is null; whether it was.
    [[nodiscard]] bool null(bool& was)
    {
        Type type{};
        if (!reader_.peek(type)) {
            return false;
        }
        was = type == Type::Null;
        return !was || reader_.skip();
    }

    // The fields of the record at the cursor, an object of known keys (each at most once) or an
    // array of its fields in order: `field(i)` reads the value of each. The first fault of the
    // record's form goes to `fault`, and the values it concerns are skipped. `repeated` hears of
    // a known key given again.
    template <typename Read, typename Repeated>
    [[nodiscard]] bool fields(std::span<std::string_view const> keys, std::uint32_t& given, Shape& fault, Read&& field,
                              Repeated&& repeated)
    {
        Type type{};
        if (!reader_.peek(type)) {
            return false;
        }
        if (type == Type::Array) {
            if (!reader_.enter()) {
                return false;
            }
            std::size_t i = 0;
            for (; reader_.item(); ++i) {
                if (i >= keys.size()) {
                    keep_first(fault, fixed("too many fields"));
                    if (!reader_.skip()) {
                        return false;
                    }
                    continue;
                }
                given |= 1u << i;
                if (!field(i)) {
                    return false;
                }
            }
            return !reader_.failed();
        }
        if (type != Type::Object) {
            keep_first(fault, fixed("expected an object"));
            return reader_.skip();
        }
        if (!reader_.enter()) {
            return false;
        }
        std::string_view key;
        while (reader_.member(key)) {
            std::size_t i = 0;
            while (i < keys.size() && keys[i] != key) {
                ++i;
            }
            if (i == keys.size()) {
                keep_first(fault, naming("unknown field", key));
            } else if ((given & (1u << i)) != 0) {
                repeated(key);
                keep_first(fault, naming("duplicate field", key));
            } else {
                given |= 1u << i;
                if (!field(i)) {
                    return false;
                }
                continue;
            }
            if (!reader_.skip()) {
                return false;
            }
        }
        return !reader_.failed();
    }

    // An attribute record read again from where it stood, its fields each one of `types` (or
    // null). Absent "attrs" gives a record of absent fields; anything unreadable gives nothing.
    std::optional<Fields> attributes(std::optional<Reader::Place> attrs, std::span<std::string_view const> keys,
                                     std::span<std::initializer_list<Type> const> types)
    {
        Fields record;
        if (!attrs) {
            return record;
        }
        Reader::Place const back = reader_.place();
        reader_.seek(*attrs);
        bool readable = true;
        std::uint32_t given = 0;
        Shape fault;
        auto field = [&](std::size_t i) {
            Type type{};
            if (!reader_.peek(type)) {
                return false;
            }
            if (type == Type::Null) {
                record[i].state = Field::State::Null;
                return reader_.skip();
            }
            bool typed = false;
            for (Type allowed : types[i]) {
                typed = typed || type == allowed;
            }
            if (!typed) {
                readable = false;
                return reader_.skip();
            }
            record[i].state = Field::State::Set;
            return reader_.scalar(record[i].value);
        };
        bool const read = fields(keys, given, fault, field, [](std::string_view) {});
        reader_.seek(back);
        if (!read || fault || !readable) {
            return std::nullopt;
        }
        return record;
    }

private:
    static util::json::Options options()
    {
        // The whole text is checked as UTF-8 at once, which is cheaper than string by string.
        util::json::Options options;
        options.check_string_utf8 = false;
        return options;
    }

    static constexpr std::string_view node_keys[] = {"type", "attrs", "content", "marks", "text"};
    static constexpr std::string_view mark_keys[] = {"type", "attrs"};

    DocumentError at(Problem problem, NodePath const& path) const
    {
        return {DocumentError::Kind::ProblemAtNode, {}, std::move(problem), path};
    }
    DocumentError here(Problem problem) const { return at(std::move(problem), path_); }

    std::vector<Node> take_list()
    {
        if (spare_lists_.empty()) {
            std::vector<Node> list;
            // Room for a paragraph's runs of text without growing.
            list.reserve(8);
            return list;
        }
        std::vector<Node> list = std::move(spare_lists_.back());
        spare_lists_.pop_back();
        return list;
    }

    void give_list(std::vector<Node> list)
    {
        if (list.capacity() > 0) {
            list.clear();
            spare_lists_.push_back(std::move(list));
        }
    }

    // How many items the array at the cursor holds; the cursor stays.
    std::size_t count_items()
    {
        Reader::Place const back = reader_.place();
        std::size_t count = 0;
        if (reader_.enter()) {
            while (reader_.item() && reader_.skip()) {
                ++count;
            }
        }
        reader_.seek(back);
        return count;
    }

    [[nodiscard]] bool node_field(std::size_t index, std::size_t open_start, std::size_t open_end, StoredNode& out)
    {
        Type type{};
        if (!reader_.peek(type)) {
            return false;
        }
        if (type == Type::Null) {
            // The type may not be null; every other field counts as absent.
            return reader_.skip();
        }
        switch (index) {
        case 0:
            if (type != Type::String) {
                return reader_.skip();
            }
            out.typed = true;
            return reader_.string(out.type);
        case 1:
            out.attrs = reader_.place();
            for (KnownKind const& known : known_kinds_) {
                if (skip_known(known.attrs, known.depth)) {
                    out.attrs_bytes = known.attrs;
                    return true;
                }
            }
            if (!reader_.skip()) {
                return false;
            }
            out.attrs_bytes = read_since(out.attrs->at);
            return true;
        case 2: {
            if (type != Type::Array) {
                out.has_content = true;
                keep_first(out.content_shape, fixed("content must be an array"));
                return reader_.skip();
            }
            out.has_content = true;
            StoredContent content;
            if (building_) {
                content.nodes = take_list();
            }
            if (!this->content(open_start > 0 ? open_start - 1 : 0, open_end > 0 ? open_end - 1 : 0, content)) {
                return false;
            }
            out.children = std::move(content.nodes);
            out.content_items = content.items;
            keep_first(out.content_shape, std::move(content.shape));
            keep_first(out.content_problem, std::move(content.problem));
            return true;
        }
        case 3:
            out.has_marks = true;
            if (type != Type::Array) {
                keep_first(out.marks_shape, fixed("marks must be an array"));
                return reader_.skip();
            }
            for (std::size_t i = 0; i < known_marks_.size(); ++i) {
                if (skip_known(known_marks_[i].bytes, known_marks_[i].depth)) {
                    out.known_marks = i;
                    out.marks_begin = marks_.size();
                    out.mark_count = known_marks_[i].set.size();
                    return true;
                }
            }
            {
                std::size_t const begin = reader_.offset();
                out.marks_depth = reader_.depth();
                if (!marks(out)) {
                    return false;
                }
                out.marks_bytes = read_since(begin);
                return true;
            }
        default:
            if (type != Type::String) {
                keep_first(out.text_shape, fixed("text must be a string"));
                return reader_.skip();
            }
            out.text.emplace();
            if (!reader_.string(*out.text)) {
                return false;
            }
            out.text_ascii = reader_.ascii();
            return true;
        }
    }

    [[nodiscard]] bool marks(StoredNode& out)
    {
        if (!reader_.enter()) {
            return false;
        }
        out.marks_begin = marks_.size();
        while (reader_.item()) {
            StoredMark mark;
            bool typed = false;
            Shape fault;
            std::uint32_t given = 0;
            auto field = [&](std::size_t index) {
                Type type{};
                if (!reader_.peek(type)) {
                    return false;
                }
                if (index == 0) {
                    if (type != Type::String) {
                        return reader_.skip();
                    }
                    typed = true;
                    return reader_.string(mark.type);
                }
                if (type != Type::Null) {
                    mark.attrs = reader_.place();
                }
                return reader_.skip();
            };
            if (!fields(mark_keys, given, fault, field, [](std::string_view) {})) {
                return false;
            }
            if (!typed) {
                keep_first(fault, fixed("a mark needs a string type"));
            }
            keep_first(out.marks_shape, std::move(fault));
            marks_.push_back(mark);
            ++out.mark_count;
        }
        return !reader_.failed();
    }

    // One node of a list, read, judged and (while nothing has failed) built onto the list.
    [[nodiscard]] bool child(std::size_t open_start, std::size_t open_end, StoredContent& list)
    {
        StoredNode stored;
        if (!node(open_start, open_end, stored)) {
            return false;
        }
        if (Shape shape = stored.shape()) {
            building_ = false;
            keep_first(list.shape, std::move(shape));
            return true;
        }
        if (list.shape || list.problem) {
            // An earlier node of the list has already failed it.
            return true;
        }
        auto built = judge(stored, open_start, open_end);
        give_list(std::move(stored.children));
        // A node's marks are read after those of the nodes around it and judged before them.
        marks_.resize(std::min(marks_.size(), stored.marks_begin));
        if (!built) {
            building_ = false;
            list.problem = std::move(built.error());
            return true;
        }
        if (*built) {
            push_merging_text(list.nodes, std::move(**built));
        }
        return true;
    }

    // A node's own checks, then its children's, in the order a reader of the whole tree makes
    // them; the node itself when nothing has failed anywhere yet.
    [[nodiscard]] std::expected<std::optional<Node>, DocumentError> judge(StoredNode& stored, std::size_t open_start,
                                                                        std::size_t open_end)
    {
        MarkSet marks;
        if (stored.known_marks) {
            marks = known_marks_[*stored.known_marks].set;
        } else if (stored.has_marks) {
            auto read = read_marks(std::span(marks_).subspan(stored.marks_begin, stored.mark_count));
            ORLITH_TRY(read);
            marks = std::move(*read);
            if (known_marks_.size() < max_known) {
                known_marks_.push_back({stored.marks_bytes, stored.marks_depth, marks});
            }
        }
        if (stored.type == "text") {
            if (stored.attrs) {
                return std::unexpected(here(problem(Problem::Kind::AttributesNotAllowed, "text")));
            }
            if (stored.has_content && stored.content_items > 0) {
                return std::unexpected(here(problem(Problem::Kind::ContentInTextNode)));
            }
            std::string_view const text = stored.text.value_or(std::string_view());
            if (text.empty()) {
                return std::unexpected(here(problem(Problem::Kind::TextNodeWithoutText)));
            }
            if (!building_) {
                return std::nullopt;
            }
            // The whole text was checked as UTF-8 before it was read.
            if (stored.text_ascii) {
                return Node::checked_text_node(text, text.size(), std::move(marks));
            }
            return Node::checked_text_node(text, std::move(marks));
        }
        auto kind = kind_of(stored);
        ORLITH_TRY(kind);
        if (stored.text) {
            return std::unexpected(here(problem(Problem::Kind::TextOnElement, kind->name())));
        }
        if (stored.content_problem) {
            return std::unexpected(std::move(*stored.content_problem));
        }
        if (!building_) {
            return std::nullopt;
        }
        bool const open = open_start > 0 || open_end > 0;
        if (open) {
            if (!content_fits(*kind, stored.children, true)) {
                return std::unexpected(here(problem(Problem::Kind::InvalidContent, kind->name())));
            }
            return Node::element_from(std::move(*kind), stored.children, std::move(marks));
        }
        if (!content_fits(*kind, stored.children)) {
            return std::unexpected(here(problem(Problem::Kind::InvalidContent, kind->name())));
        }
        return Node::element_from(std::move(*kind), stored.children, std::move(marks));
    }

    // The kind of the node, from the kinds already read when a node of the same type gave the
    // same attributes.
    [[nodiscard]] std::expected<NodeKind, DocumentError> kind_of(StoredNode const& stored)
    {
        if (stored.attrs) {
            for (KnownKind const& known : known_kinds_) {
                if (known.type == stored.type && known.attrs == stored.attrs_bytes) {
                    return known.kind;
                }
            }
        }
        auto kind = read_kind(stored);
        if (kind && stored.attrs && known_kinds_.size() < max_known) {
            known_kinds_.push_back({stored.type, stored.attrs_bytes, stored.attrs->depth, *kind});
        }
        return kind;
    }

    [[nodiscard]] std::expected<NodeKind, DocumentError> read_kind(StoredNode const& stored)
    {
        using T = NodeKind::Type;
        std::string_view const type = stored.type;
        auto unsupported = [&](std::string_view attribute) {
            return std::unexpected(here(problem(Problem::Kind::UnsupportedAttributeValue, type, attribute)));
        };
        auto unreadable = [&] { return std::unexpected(here(problem(Problem::Kind::UnreadableAttributes, type))); };
        if (type == "paragraph" || type == "heading") {
            static constexpr std::string_view keys[] = {"textAlign", "level"};
            static constexpr std::initializer_list<Type> types[] = {{Type::String}, {Type::Number}};
            auto attrs = attributes(stored.attrs, keys, types);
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
                auto const n = level.null() ? std::nullopt : whole(level.value);
                if (!n || *n < 1 || *n > 6) {
                    return unsupported("level");
                }
                heading_level = static_cast<std::uint8_t>(*n);
            }
            TextAlign text_align = TextAlign::Left;
            if (!align.absent()) {
                auto const parsed = align.null() ? std::nullopt : parse_text_align(align.value.text);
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
            auto attrs = attributes(stored.attrs, keys, types);
            if (!attrs) {
                return unreadable();
            }
            std::int64_t start = 1;
            if (!(*attrs)[0].absent()) {
                auto const n = (*attrs)[0].null() ? std::nullopt : whole((*attrs)[0].value);
                if (!n) {
                    return unsupported("start");
                }
                start = *n;
            }
            std::optional<std::string> list_type;
            if (Value const* value = (*attrs)[1].set()) {
                list_type = std::string(value->text);
            }
            return NodeKind::ordered_list(start, std::move(list_type));
        }
        if (type == "codeBlock") {
            static constexpr std::string_view keys[] = {"language"};
            static constexpr std::initializer_list<Type> types[] = {{Type::String}};
            auto attrs = attributes(stored.attrs, keys, types);
            if (!attrs) {
                return unreadable();
            }
            std::optional<std::string> language;
            if (Value const* value = (*attrs)[0].set()) {
                language = std::string(value->text);
            }
            return NodeKind::code_block(std::move(language));
        }
        static constexpr std::pair<std::string_view, T> plain[] = {
            {"blockquote", T::Blockquote},         {"bulletList", T::BulletList}, {"listItem", T::ListItem},
            {"horizontalRule", T::HorizontalRule}, {"hardBreak", T::HardBreak},
        };
        for (auto const& [name, kind_type] : plain) {
            if (type == name) {
                if (stored.attrs) {
                    return std::unexpected(here(problem(Problem::Kind::AttributesNotAllowed, type)));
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
        return std::unexpected(here(problem(Problem::Kind::UnknownNodeType, type)));
    }

    [[nodiscard]] std::expected<MarkSet, DocumentError> read_marks(std::span<StoredMark const> stored)
    {
        read_marks_.clear();
        for (StoredMark const& entry : stored) {
            auto mark = read_mark(entry);
            ORLITH_TRY(mark);
            read_marks_.push_back(std::move(*mark));
        }
        auto set = MarkSet::from_marks(read_marks_);
        if (!set) {
            return std::unexpected(here(problem(Problem::Kind::InvalidMarks)));
        }
        return std::move(*set);
    }

    [[nodiscard]] std::expected<Mark, DocumentError> read_mark(StoredMark const& stored)
    {
        std::string_view const type = stored.type;
        auto unsupported = [&](std::string_view attribute) {
            return std::unexpected(here(problem(Problem::Kind::UnsupportedAttributeValue, type, attribute)));
        };
        auto unreadable = [&] { return std::unexpected(here(problem(Problem::Kind::UnreadableAttributes, type))); };
        static constexpr std::pair<std::string_view, Mark (*)()> plain[] = {
            {"bold", &Mark::bold},           {"italic", &Mark::italic},     {"strike", &Mark::strike},
            {"underline", &Mark::underline}, {"highlight", &Mark::highlight}, {"code", &Mark::code},
        };
        for (auto const& [name, make] : plain) {
            if (type == name) {
                if (stored.attrs) {
                    return std::unexpected(here(problem(Problem::Kind::AttributesNotAllowed, type)));
                }
                return make();
            }
        }
        if (type == "textStyle") {
            static constexpr std::string_view keys[] = {"fontSize", "fontClass"};
            static constexpr std::initializer_list<Type> types[] = {{Type::Number, Type::String}, {Type::String}};
            auto attrs = attributes(stored.attrs, keys, types);
            if (!attrs) {
                return unreadable();
            }
            TextStyle style;
            if (Value const* size = (*attrs)[0].set()) {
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
            if (Value const* font_class = (*attrs)[1].set()) {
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
            auto attrs = attributes(stored.attrs, keys, types);
            if (!attrs) {
                return unreadable();
            }
            auto text_of = [&](std::size_t i) -> std::optional<std::string> {
                if (Value const* value = (*attrs)[i].set()) {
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
        return std::unexpected(here(problem(Problem::Kind::UnknownMarkType, type)));
    }

    // Whether `bytes` stand in the text at `at`: a comparison the compiler unrolls where `bytes`
    // are a constant, as most are here.
    bool stands(std::size_t at, std::string_view bytes) const
    {
        return bytes.empty() || (at <= text_.size() && text_.size() - at >= bytes.size() &&
               std::memcmp(text_.data() + at, bytes.data(), bytes.size()) == 0);
    }

    // The bytes read since `begin`.
    std::string_view read_since(std::size_t begin) const { return text_.substr(begin, reader_.offset() - begin); }

    // Reads past the value at the cursor when its bytes are `known`, those of a value read whole
    // before with the cursor at most `depth` levels deep: true when it did. The same bytes read
    // the same way, so a page's thousands of equal marks and attributes are read once. Deeper,
    // they might pass the reader's depth limit, and are read as they stand.
    [[nodiscard]] bool skip_known(std::string_view known, int depth)
    {
        std::size_t const at = reader_.offset();
        if (reader_.depth() > depth || !stands(at, known)) {
            return false;
        }
        reader_.seek({at + known.size(), reader_.depth(), false});
        return true;
    }

    std::string_view text_;
    Reader reader_;
    // The sets of marks and the kinds of nodes read so far with the bytes they were read from, to
    // take again where the same bytes come again (so that the texts in bold share one set); a page
    // with more of them takes the first ones.
    static constexpr std::size_t max_known = 16;
    struct KnownMarks {
        std::string_view bytes;
        int depth;
        MarkSet set;
    };
    std::vector<KnownMarks> known_marks_;
    struct KnownKind {
        std::string_view type;
        std::string_view attrs;
        int depth;
        NodeKind kind;
    };
    std::vector<KnownKind> known_kinds_;
    // The marks of the nodes being read, each node's together, and the marks of the one being
    // judged: kept from node to node, so that a page's thousands of marks take no list each.
    std::vector<StoredMark> marks_;
    std::vector<Mark> read_marks_;
    // Lists of children once built, kept for the lists still to be read, so that a node's children
    // gather without a list of their own.
    std::vector<std::vector<Node>> spare_lists_;
    // The node being read.
    NodePath path_;
    // Whether nothing has failed yet, so that what is read is still worth building.
    bool building_ = true;
};

Node html_document(std::string_view html)
{
    std::vector<Node> blocks = html::read(html);
    if (blocks.empty()) {
        blocks.push_back(Node::empty_paragraph());
    }
    return Node::element_node(NodeKind::doc(), std::move(blocks));
}

// The fault of a read that stopped: the JSON's own when it has one (it comes before any other,
// wherever it stands), else the shape's.
std::unexpected<DocumentError> fault(PageReader const& page, Shape shape = {})
{
    if (page.failed() || !shape) {
        return std::unexpected(page.syntax());
    }
    return std::unexpected(invalid_json(shape->text()));
}

// A document value at the cursor: a root node, a bare array of blocks, or a string of HTML. The
// JSON after it is the caller's to read.
[[nodiscard]] std::expected<Node, DocumentError> read_document(PageReader& page, bool payload = false)
{
    Reader& reader = page.reader();
    Type type{};
    if (!reader.peek(type)) {
        return fault(page);
    }
    switch (type) {
    case Type::String: {
        std::string_view html;
        if (!reader.string(html)) {
            return fault(page);
        }
        return html_document(html);
    }
    case Type::Array: {
        StoredContent content;
        if (!page.content(0, 0, content)) {
            return fault(page);
        }
        if (content.shape) {
            return fault(page, std::move(content.shape));
        }
        return page.root_content(&content);
    }
    case Type::Object: {
        StoredNode root;
        if (!page.node(0, 0, root, payload)) {
            return fault(page);
        }
        if (root.payload) {
            return fault(page, std::move(root.payload));
        }
        if (Shape shape = root.shape()) {
            return fault(page, std::move(shape));
        }
        return page.root(root);
    }
    default:
        if (!reader.skip()) {
            return fault(page);
        }
        return std::unexpected(no_root());
    }
}

// The text checked whole as UTF-8, a document read from it, and nothing but white space after.
template <typename Read>
[[nodiscard]] std::expected<Node, DocumentError> read_whole(std::string_view text, Read&& read)
{
    if (!util::utf8::is_valid(text)) {
        return std::unexpected(invalid_json("the text is not well-formed UTF-8"));
    }
    // A page's nodes take about twice its stored bytes.
    NodeBlocks const blocks(2 * text.size());
    PageReader page(text);
    auto node = read(page);
    if (!page.failed() && page.reader().finish()) {
        return node;
    }
    // The JSON's own fault comes before any other, wherever it stands.
    return std::unexpected(page.syntax());
}

// A page payload: its content is the document when the payload has no type, else the payload is
// the document itself. Most pages give their type first, and are read in one pass.
[[nodiscard]] std::expected<Node, DocumentError> read_payload(PageReader& page)
{
    Reader& reader = page.reader();
    Reader::Place const start = reader.place();
    std::string_view key;
    Type first{};
    if (reader.enter() && reader.member(key) && key == "type" && reader.peek(first) && first != Type::Null) {
        reader.seek(start);
        return read_document(page, true);
    }
    if (reader.failed()) {
        return fault(page);
    }
    // Otherwise the payload's keys are read first, to know what the document is.
    reader.seek(start);
    std::optional<Reader::Place> type;
    std::optional<Reader::Place> content;
    Shape repeated;
    if (!reader.enter()) {
        return fault(page);
    }
    while (reader.member(key)) {
        std::optional<Reader::Place>* slot = key == "type" ? &type : key == "content" ? &content : nullptr;
        if (slot != nullptr && *slot) {
            keep_first(repeated, naming("duplicate field", key));
        } else if (slot != nullptr) {
            bool was_null = false;
            *slot = reader.place();
            if (!page.null(was_null)) {
                break;
            }
            if (was_null) {
                continue;
            }
        }
        if (!reader.skip()) {
            break;
        }
    }
    if (reader.failed()) {
        return fault(page);
    }
    Reader::Place const end = reader.place();
    if (repeated) {
        return fault(page, std::move(repeated));
    }
    auto present = [&](std::optional<Reader::Place> const& place) {
        if (!place) {
            return false;
        }
        Type value{};
        Reader::Place const back = reader.place();
        reader.seek(*place);
        bool const typed = reader.peek(value) && value != Type::Null;
        reader.seek(back);
        return typed;
    };
    reader.seek(!present(type) && present(content) ? *content : start);
    auto document = read_document(page);
    if (!page.failed()) {
        reader.seek(end);
    }
    return document;
}

// A page the readers accept must be the page its stored form reads back as; otherwise it opens once
// and is lost at the next save. The schema's depth, the clamped list starts and the checked links
// keep that true; debug builds, where the tests and fuzz targets run, check it for every page read.
[[nodiscard]] std::expected<Node, DocumentError> reads_back(std::expected<Node, DocumentError> read)
{
#ifndef NDEBUG
    if (read) {
        std::string const stored = Document(*read).to_json();
        auto const again = read_whole(stored, [](PageReader& page) { return read_document(page); });
        if (!again || *again != *read) {
            util::fatal("a page the readers accept reads back from its stored form");
        }
    }
#endif
    return read;
}

}  // namespace

std::expected<Node, DocumentError> parse(std::string_view text)
{
    return reads_back(read_whole(text, [](PageReader& page) { return read_document(page); }));
}

std::expected<Document, DocumentError> from_page_content(std::string_view text)
{
    std::size_t const first = text.find_first_not_of(" \t\n\r");
    bool const payload = first != std::string_view::npos && text[first] == '{';
    auto root = reads_back(read_whole(text, [&](PageReader& page) {
        return payload ? read_payload(page) : read_document(page);
    }));
    ORLITH_TRY(root);
    return Document(std::move(*root));
}

std::expected<Slice, DocumentError> slice_from_json(std::string_view text)
{
    static constexpr std::string_view keys[] = {"content", "openStart", "openEnd"};
    if (!util::utf8::is_valid(text)) {
        return std::unexpected(invalid_json("the text is not well-formed UTF-8"));
    }
    PageReader page(text);
    Reader& reader = page.reader();
    // The open depths may follow the content they open, so the record's fields are found first.
    std::optional<Reader::Place> content;
    std::optional<Value> open_values[2];
    std::uint32_t given = 0;
    Shape shape;
    auto field = [&](std::size_t index) {
        if (index == 0) {
            content = reader.place();
            return reader.skip();
        }
        Type type{};
        if (!reader.peek(type)) {
            return false;
        }
        if (type == Type::Array || type == Type::Object) {
            open_values[index - 1].emplace().type = type;
            return reader.skip();
        }
        return reader.scalar(open_values[index - 1].emplace());
    };
    if (!page.fields(keys, given, shape, field, [](std::string_view) {}) || !reader.finish()) {
        return std::unexpected(page.syntax());
    }
    if (shape) {
        return std::unexpected(invalid_json(shape->text()));
    }
    std::size_t open[2] = {0, 0};
    bool open_readable = true;
    for (std::size_t i = 0; i < 2; ++i) {
        if (open_values[i]) {
            auto const n = open_values[i]->as_unsigned();
            open_readable = open_readable && n.has_value();
            open[i] = n ? static_cast<std::size_t>(*n) : 0;
        }
    }
    StoredContent stored;
    if (content) {
        reader.seek(*content);
        Type type{};
        (void)reader.peek(type);
        if (type != Type::Array) {
            return std::unexpected(invalid_json("content must be an array"));
        }
        if (!page.content(open[0], open[1], stored)) {
            return std::unexpected(page.syntax());
        }
        if (stored.shape) {
            return std::unexpected(invalid_json(stored.shape->text()));
        }
    }
    if (!open_readable) {
        return std::unexpected(invalid_json("an open depth must be a non-negative integer"));
    }
    if (stored.problem) {
        return std::unexpected(std::move(*stored.problem));
    }
    Slice slice(std::move(stored.nodes), open[0], open[1]);
    if (!slice.open_depths_fit()) {
        return std::unexpected(
            DocumentError{DocumentError::Kind::ProblemAtNode, {}, problem(Problem::Kind::InvalidContent, "slice"), NodePath()});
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
