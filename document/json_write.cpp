// Writing a document, its nodes and slices as stored JSON.

#include <algorithm>

#include "document/document.h"
#include "document/json.h"

namespace document::json {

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

}  // namespace document::json

namespace document {

std::string Document::to_json() const
{
    json::Writer writer;
    json::write_node(writer, root_);
    return writer.take();
}

std::string Document::to_pretty_json() const
{
    json::Writer writer(true);
    json::write_node(writer, root_);
    return writer.take();
}

std::string Slice::to_json() const
{
    json::Writer w;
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
    return w.take();
}

}  // namespace document
