/*
 * Writes the members of each reading request as JSON, one write_members overload per request type.
 * No overload opens or closes the request's own object, so the caller must have one open on the
 * writer. Requests about a page share one helper for its two ids, and requests with an action
 * write that first, then the keys belonging to it.
 */
#include "realtime/vael/reading/requests.h"

namespace realtime::vael::reading {

namespace {

// The ids go straight into the object that is open, with no nested "page" object around them.
void write_page(api::json::Writer& writer, ReadingPage const& page)
{
    writer.key("project_id").string(page.project_id);
    writer.key("page_id").string(page.page_id);
}

}  // namespace

void write_members(api::json::Writer& writer, ReadRequest const& request)
{
    write_page(writer, request.page);
    writer.key("text").string(request.text);
}

void write_members(api::json::Writer& writer, RecapRequest const& request)
{
    write_page(writer, request.page);
    writer.key("tail").string(request.tail);
}

void write_members(api::json::Writer& writer, NoticeRequest const& request)
{
    write_page(writer, request.page);
    writer.key("paragraph").string(request.paragraph);
    writer.key("before").string(request.before);
    if (request.watch_voice) {
        writer.key("watch_voice").boolean(true);
    }
}

void write_members(api::json::Writer& writer, CommentsRequest const& request)
{
    // The last branch takes whatever is left, through std::get. A fourth alternative added to the
    // variant without its own branch would throw std::bad_variant_access there.
    if (std::holds_alternative<ListComments>(request.action)) {
        writer.key("action").string("list");
    } else if (auto const* add = std::get_if<AddComment>(&request.action)) {
        writer.key("action").string("add");
        auto const& note = add->note;
        writer.key("note").begin_object();
        // The same words stand in Names<CommentKind>, by which the answers are read, so the two
        // must change together.
        writer.key("kind").string(note.kind == CommentKind::Note ? "note" : "reaction");
        writer.key("paragraph").string(note.paragraph);
        writer.key("quote").string(note.quote);
        writer.key("content").string(note.content);
        // No fix means no key at all, not a null.
        if (note.fix) {
            writer.key("fix").string(*note.fix);
        }
        writer.end_object();
    } else {
        writer.key("action").string("delete");
        writer.key("comment_id").string(std::get<DeleteComment>(request.action).comment_id);
    }
    write_page(writer, request.page);
}

void write_members(api::json::Writer& writer, MemoryRequest const& request)
{
    if (std::holds_alternative<ListNotes>(request.action)) {
        writer.key("action").string("list");
    } else if (auto const* forget = std::get_if<ForgetNote>(&request.action)) {
        writer.key("action").string("forget");
        writer.key("note_id").string(forget->note_id);
    } else {
        writer.key("action").string("clear");
        // Binds to the optional inside the request without copying it. ClearNotes{} writes just
        // "action": "clear", which stands for every project.
        if (auto const& project = std::get<ClearNotes>(request.action).project_id) {
            writer.key("project_id").string(*project);
        }
    }
}

}  // namespace realtime::vael::reading
