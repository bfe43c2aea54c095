#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "realtime/error.h"
#include "realtime/vael/reading/requests.h"
#include "util/date_time.h"

// The answers of the companion's reading service, and the checks that turn them into what the
// callers use.
namespace realtime::vael::reading {

enum class NoticeKind : std::uint8_t {
    Continuity, Contradiction, Presence, Timeline, PointOfView, Tense, DroppedThread, Voice,
};
enum class StoryNoteKind : std::uint8_t { Fact, Thread };

// The kind's name on the wire ("continuity", "dropped_thread").
std::string_view wire_name(NoticeKind kind);

struct Notice {
    NoticeKind kind = NoticeKind::Continuity;
    std::string quote;
    std::string note;
    std::optional<std::string> fix;
    bool operator==(Notice const&) const = default;
};

struct NoticeAnswer {
    std::optional<Notice> notice;
    std::string striking;
};

struct RecapAnswer {
    std::string recap;
};

struct Comment {
    std::string id;
    CommentKind kind = CommentKind::Note;
    std::string paragraph;
    std::string quote;
    std::string content;
    std::optional<std::string> fix;
    bool operator==(Comment const&) const = default;
};

struct CommentsAnswer {
    std::vector<Comment> comments;
};

// A note the companion learned from the writing.
struct StoryNote {
    std::string id;
    std::string project_id;
    std::string project_title;
    StoryNoteKind kind = StoryNoteKind::Fact;
    std::string content;
    std::string page_title;
    std::optional<std::uint32_t> page_number;  // positive when given
    util::DateTime updated_at;
};

struct MemoryAnswer {
    std::vector<StoryNote> story_notes;
};

// The answer to a removal: any object.
struct Removed {};

// Reads one answer frame as T: a type ending in "_error" is the service's error; anything that
// cannot be read is logged and gives the unreadable-frame error.
template <typename T>
[[nodiscard]] std::expected<T, RealtimeError> answer(std::string_view text);

extern template std::expected<NoticeAnswer, RealtimeError> answer<NoticeAnswer>(std::string_view);
extern template std::expected<RecapAnswer, RealtimeError> answer<RecapAnswer>(std::string_view);
extern template std::expected<CommentsAnswer, RealtimeError> answer<CommentsAnswer>(std::string_view);
extern template std::expected<MemoryAnswer, RealtimeError> answer<MemoryAnswer>(std::string_view);
extern template std::expected<Removed, RealtimeError> answer<Removed>(std::string_view);

// What a paragraph's reading comes to.
struct NothingToSay {
    bool operator==(NothingToSay const&) const = default;
};
struct Striking {
    std::string remark;  // trimmed
    bool operator==(Striking const&) const = default;
};
using ParagraphReading = std::variant<Notice, Striking, NothingToSay>;

// A notice must quote its paragraph (unless it is about a dropped thread) and say something.
[[nodiscard]] std::expected<ParagraphReading, RealtimeError> reading(NoticeAnswer answer);
// Every comment must say something, or none is taken.
[[nodiscard]] std::expected<std::vector<Comment>, RealtimeError> comments(CommentsAnswer answer);
// A blank recap is refused; another is given unchanged.
[[nodiscard]] std::expected<std::string, RealtimeError> recap(RecapAnswer answer);

}  // namespace realtime::vael::reading
