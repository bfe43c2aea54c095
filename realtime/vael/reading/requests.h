#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "api/ids.h"
#include "api/json/writer.h"
#include "realtime/vael/outgoing.h"

// The requests of the companion's reading service: each one exchange of a request frame and one
// answer frame.
namespace realtime::vael::reading {

enum class CommentKind : std::uint8_t { Note, Reaction };

struct ReadingPage {
    api::projects::ProjectId project_id;
    api::pages::PageId page_id;
};

// Read the whole page and leave margin comments.
struct ReadRequest {
    ReadingPage page;
    std::string text;
};

// Where the writer left off, from the end of the page.
struct RecapRequest {
    ReadingPage page;
    std::string tail;
};

// A finished paragraph, for a notice or a remark.
struct NoticeRequest {
    ReadingPage page;
    std::string paragraph;
    std::string before;
    bool watch_voice = false;  // written only when set
};

// A notice kept in the margin as a comment.
struct NoteDraft {
    CommentKind kind = CommentKind::Note;
    std::string paragraph;
    std::string quote;
    std::string content;
    std::optional<std::string> fix;
};

struct ListComments {};
struct AddComment {
    NoteDraft note;
};
struct DeleteComment {
    std::string comment_id;
};
struct CommentsRequest {
    std::variant<ListComments, AddComment, DeleteComment> action;
    ReadingPage page;
};

struct ListNotes {};
struct ForgetNote {
    std::string note_id;
};
// The story notes of one project, or of every project.
struct ClearNotes {
    std::optional<api::projects::ProjectId> project_id;
};
struct MemoryRequest {
    std::variant<ListNotes, ForgetNote, ClearNotes> action;
};

// A request as it goes out, with the protocol version beside it.
template <typename T>
struct Versioned {
    T request;
};

void write_members(api::json::Writer& writer, ReadRequest const& request);
void write_members(api::json::Writer& writer, RecapRequest const& request);
void write_members(api::json::Writer& writer, NoticeRequest const& request);
void write_members(api::json::Writer& writer, CommentsRequest const& request);
void write_members(api::json::Writer& writer, MemoryRequest const& request);

template <typename T>
void write_fields(api::json::Writer& writer, Versioned<T> const& versioned)
{
    writer.key("vael_protocol_version").number(protocol);
    writer.key("request").begin_object();
    write_members(writer, versioned.request);
    writer.end_object();
}

}  // namespace realtime::vael::reading
