// Writing a document, its nodes and slices as stored JSON.

#include <algorithm>
#include <limits>

#include "document/document.h"
#include "document/json.h"
#include "util/json.h"
#include "util/json_indented.h"

namespace document::json {

using util::json::Writer;

namespace {

void write_mark(Writer& w, Mark const& mark)
{
    w.begin_object();
    w.key("type");
    w.string(mark.name());
    if (TextStyle const* style = mark.as_text_style()) {
        w.key("attrs");
        w.begin_object();
        w.key("fontSize");
        if (style->font_size) {
            w.string(font_size_text(*style->font_size));
        } else {
            w.null();
        }
        w.key("fontClass");
        if (style->font_class) {
            w.string(font_class_text(*style->font_class));
        } else {
            w.null();
        }
        w.end_object();
    } else if (Link const* link = mark.as_link()) {
        w.key("attrs");
        w.begin_object();
        w.key("href");
        w.optional_string(link->href);
        w.key("target");
        w.optional_string(link->target);
        w.key("rel");
        w.optional_string(link->rel);
        w.key("class");
        w.optional_string(link->class_name);
        w.end_object();
    }
    w.end_object();
}

// A link whose address the reader refuses is left out, keeping its text: a saved page that can
// never be opened again would lose everything in it.
bool is_storable(Mark const& mark)
{
    Link const* link = mark.as_link();
    return link == nullptr || !link->href || is_allowed_link_uri(*link->href);
}

void write_marks(Writer& w, MarkSet const& marks)
{
    if (std::none_of(marks.begin(), marks.end(), is_storable)) {
        return;
    }
    w.key("marks");
    w.begin_array();
    for (Mark const& mark : marks) {
        if (is_storable(mark)) {
            write_mark(w, mark);
        }
    }
    w.end_array();
}

void write_attrs(Writer& w, NodeKind const& kind)
{
    using T = NodeKind::Type;
    switch (kind.type()) {
    case T::Paragraph:
    case T::Heading:
        w.key("attrs");
        w.begin_object();
        w.key("textAlign");
        w.string(text_align_name(kind.align()));
        if (kind.is(T::Heading)) {
            // The reader knows levels 1 to 6 only; a level outside them is written as the nearest.
            w.key("level");
            w.number(static_cast<std::uint64_t>(std::clamp<int>(kind.level(), 1, 6)));
        }
        w.end_object();
        break;
    case T::OrderedList:
        w.key("attrs");
        w.begin_object();
        w.key("start");
        w.number(static_cast<std::int64_t>(kind.start()));
        w.key("type");
        w.optional_string(kind.list_type());
        w.end_object();
        break;
    case T::CodeBlock:
        w.key("attrs");
        w.begin_object();
        w.key("language");
        w.optional_string(kind.language());
        w.end_object();
        break;
    default:
        break;
    }
}

bool is_empty_text(Node const& node) { return node->is_text() && node->text().empty(); }

}  // namespace

void write_node(Writer& w, Node const& node)
{
    w.begin_object();
    w.key("type");
    w.string(node->kind().name());
    write_attrs(w, node->kind());
    Fragment const& children = node->children();
    if (!std::all_of(children.begin(), children.end(), is_empty_text)) {
        w.key("content");
        w.begin_array();
        for (Node const& child : children) {
            if (!is_empty_text(child)) {
                write_node(w, child);
            }
        }
        w.end_array();
    }
    write_marks(w, node->marks());
    if (node->is_text()) {
        w.key("text");
        w.string(node->text());
    }
    w.end_object();
}

std::string to_json(Node const& node)
{
    // Every text a node holds is UTF-8 already (a node is made so): nothing is ever replaced, and
    // a stored form is always written.
    Writer writer(Writer::BadText::replace);
    write_node(writer, node);
    return std::move(writer).finish().value();
}

}  // namespace document::json

namespace document {

std::string Document::to_json() const { return json::to_json(root_); }

std::string Document::to_pretty_json() const
{
    // The compact text indented: read back without a depth limit, since it is the document's own
    // and every depth the document holds must be written.
    util::json::Options options;
    options.max_depth = std::numeric_limits<int>::max();
    std::string pretty;
    util::json::write_indented(pretty, util::json::parse(to_json(), options).value().root());
    return pretty;
}

std::string Slice::to_json() const
{
    json::Writer w(json::Writer::BadText::replace);
    w.begin_object();
    w.key("content");
    w.begin_array();
    for (Node const& node : content_) {
        json::write_node(w, node);
    }
    w.end_array();
    if (open_start_ != 0) {
        w.key("openStart");
        w.number(static_cast<std::uint64_t>(open_start_));
    }
    if (open_end_ != 0) {
        w.key("openEnd");
        w.number(static_cast<std::uint64_t>(open_end_));
    }
    w.end_object();
    return std::move(w).finish().value();
}

}  // namespace document
