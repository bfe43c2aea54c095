#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>

#include "api/ids.h"
#include "util/json_record.h"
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

// A request as it goes out, with the protocol version before it.
template <typename T>
struct Versioned {
    T request;
    std::uint32_t version = protocol;
};

}  // namespace realtime::vael::reading

// The requests' tables: written only (the answers have their own records). An action is told by
// its "action" key, written first, with its own keys after it.
namespace util::json {

namespace vael_reading = realtime::vael::reading;

// Also the kinds of the comments the answers carry.
template <>
struct Names<vael_reading::CommentKind> {
    static constexpr std::array<std::string_view, 2> list{"note", "reaction"};
};

template <typename T>
struct Schema<vael_reading::Versioned<T>> {
    using R = vael_reading::Versioned<T>;
    static constexpr std::string_view name = "Versioned";
    static constexpr auto fields = std::tuple{required("vael_protocol_version", &R::version), required("request", &R::request)};
};

template <>
struct Schema<vael_reading::ReadingPage> {
    static constexpr std::string_view name = "ReadingPage";
    static constexpr auto fields =
        std::tuple{required("project_id", &vael_reading::ReadingPage::project_id), required("page_id", &vael_reading::ReadingPage::page_id)};
};

template <>
struct Schema<vael_reading::ReadRequest> {
    static constexpr std::string_view name = "ReadRequest";
    static constexpr auto fields = std::tuple{flattened(&vael_reading::ReadRequest::page), required("text", &vael_reading::ReadRequest::text)};
};

template <>
struct Schema<vael_reading::RecapRequest> {
    static constexpr std::string_view name = "RecapRequest";
    static constexpr auto fields = std::tuple{flattened(&vael_reading::RecapRequest::page), required("tail", &vael_reading::RecapRequest::tail)};
};

template <>
struct Schema<vael_reading::NoticeRequest> {
    using R = vael_reading::NoticeRequest;
    static constexpr std::string_view name = "NoticeRequest";
    static constexpr auto fields = std::tuple{flattened(&R::page), required("paragraph", &R::paragraph),
                                              required("before", &R::before), sparse("watch_voice", &R::watch_voice)};
};

template <>
struct Schema<vael_reading::NoteDraft> {
    using R = vael_reading::NoteDraft;
    static constexpr std::string_view name = "NoteDraft";
    static constexpr auto fields = std::tuple{required("kind", &R::kind), required("paragraph", &R::paragraph),
                                              required("quote", &R::quote), required("content", &R::content),
                                              optional("fix", &R::fix)};
};

template <>
struct Schema<vael_reading::ListComments> {
    static constexpr std::string_view name = "ListComments";
    static constexpr auto fields = std::tuple{constant("action", "list")};
};

template <>
struct Schema<vael_reading::AddComment> {
    static constexpr std::string_view name = "AddComment";
    static constexpr auto fields = std::tuple{constant("action", "add"), required("note", &vael_reading::AddComment::note)};
};

template <>
struct Schema<vael_reading::DeleteComment> {
    static constexpr std::string_view name = "DeleteComment";
    static constexpr auto fields =
        std::tuple{constant("action", "delete"), required("comment_id", &vael_reading::DeleteComment::comment_id)};
};

template <>
struct Schema<vael_reading::CommentsRequest> {
    static constexpr std::string_view name = "CommentsRequest";
    static constexpr auto fields = std::tuple{flattened(&vael_reading::CommentsRequest::action), flattened(&vael_reading::CommentsRequest::page)};
};

template <>
struct Schema<vael_reading::ListNotes> {
    static constexpr std::string_view name = "ListNotes";
    static constexpr auto fields = std::tuple{constant("action", "list")};
};

template <>
struct Schema<vael_reading::ForgetNote> {
    static constexpr std::string_view name = "ForgetNote";
    static constexpr auto fields = std::tuple{constant("action", "forget"), required("note_id", &vael_reading::ForgetNote::note_id)};
};

template <>
struct Schema<vael_reading::ClearNotes> {
    static constexpr std::string_view name = "ClearNotes";
    static constexpr auto fields = std::tuple{constant("action", "clear"), optional("project_id", &vael_reading::ClearNotes::project_id)};
};

template <>
struct Schema<vael_reading::MemoryRequest> {
    static constexpr std::string_view name = "MemoryRequest";
    static constexpr auto fields = std::tuple{flattened(&vael_reading::MemoryRequest::action)};
};

}  // namespace util::json
