// Reading and checking the companion reading service's answers.

#include "realtime/vael/reading/answers.h"

#include "api/json/writer.h"
#include "realtime/frame_reading.h"
#include "util/log.h"
#include "util/utf8.h"

namespace realtime::vael::reading {
namespace {

// A page number of a story note: none (null), or a whole number from 1.
struct PageNumber {
    // The optional codec does the reading, and only a 0 is turned down afterwards. An empty
    // optional never equals 0u, so null passes through: null gives none, 3 gives 3, 0 gives an
    // error.
    [[nodiscard]] static api::json::Got<std::optional<std::uint32_t>> read(api::json::Node const& node, api::json::Source const& source)
    {
        auto number = api::json::Codec<std::optional<std::uint32_t>>::read(node, source);
        if (number && *number == 0u) {
            return std::unexpected(api::json::wrong_value(node, "a nonzero u32"));
        }
        return number;
    }
    static void write(api::json::Writer& writer, std::optional<std::uint32_t> const& value) { writer.optional_number(value); }
};

}  // namespace
}  // namespace realtime::vael::reading

namespace util::json {

namespace rvr = ::realtime::vael::reading;

template <>
struct Names<rvr::NoticeKind> {
    // The order must follow NoticeKind's enumerators, because wire_name() indexes this list by the
    // enum's value: DroppedThread is 6, and list[6] is "dropped_thread".
    static constexpr std::array<std::string_view, 8> list{"continuity", "contradiction", "presence", "timeline",
                                                          "point_of_view", "tense", "dropped_thread", "voice"};
};
template <>
struct Names<rvr::StoryNoteKind> {
    // Kept in StoryNoteKind's order, Fact then Thread.
    static constexpr std::array<std::string_view, 2> list{"fact", "thread"};
};

template <>
struct Schema<rvr::Notice> {
    static constexpr std::string_view name = "Notice";
    static constexpr auto fields =
        std::tuple{required<Word<rvr::NoticeKind>>("kind", &rvr::Notice::kind), required("quote", &rvr::Notice::quote),
                   required("note", &rvr::Notice::note), optional("fix", &rvr::Notice::fix)};
};
template <>
struct Schema<rvr::NoticeAnswer> {
    static constexpr std::string_view name = "NoticeAnswer";
    // An answer with neither a notice nor a remark is a valid one; reading() turns it into
    // NothingToSay.
    static constexpr auto fields =
        std::tuple{optional("notice", &rvr::NoticeAnswer::notice), defaulted("striking", &rvr::NoticeAnswer::striking)};
};
template <>
struct Schema<rvr::RecapAnswer> {
    static constexpr std::string_view name = "RecapAnswer";
    static constexpr auto fields = std::tuple{defaulted("recap", &rvr::RecapAnswer::recap)};
};
template <>
struct Schema<rvr::Comment> {
    using C = rvr::Comment;
    static constexpr std::string_view name = "Comment";
    // The kind's words come from Names<CommentKind> beside the requests, so a new kind has to be
    // added there.
    static constexpr auto fields =
        std::tuple{required("id", &C::id), required<Word<rvr::CommentKind>>("kind", &C::kind),
                   required("paragraph", &C::paragraph), required("quote", &C::quote), required("content", &C::content),
                   optional("fix", &C::fix)};
};
template <>
struct Schema<rvr::CommentsAnswer> {
    static constexpr std::string_view name = "CommentsAnswer";
    static constexpr auto fields = std::tuple{defaulted("comments", &rvr::CommentsAnswer::comments)};
};
template <>
struct Schema<rvr::StoryNote> {
    using N = rvr::StoryNote;
    static constexpr std::string_view name = "StoryNote";
    // The page number goes through PageNumber rather than the plain number codec, which is what
    // keeps StoryNote's promise that a given number is positive.
    static constexpr auto fields = std::tuple{
        required("id", &N::id),
        required("project_id", &N::project_id),
        required("project_title", &N::project_title),
        required<Word<rvr::StoryNoteKind>>("kind", &N::kind),
        required("content", &N::content),
        defaulted("page_title", &N::page_title),
        optional<rvr::PageNumber>("page_number", &N::page_number),
        required("updated_at", &N::updated_at),
    };
};
template <>
struct Schema<rvr::MemoryAnswer> {
    static constexpr std::string_view name = "MemoryAnswer";
    static constexpr auto fields = std::tuple{defaulted("story_notes", &rvr::MemoryAnswer::story_notes)};
};

}  // namespace util::json

namespace realtime::vael::reading {

std::string_view wire_name(NoticeKind kind) { return api::json::Names<NoticeKind>::list[static_cast<std::size_t>(kind)]; }

namespace {

constexpr std::string_view target = "realtime::vael::reading";
constexpr frame_reading::Reporter reporter{target, "Vael's reading could not be read: "};

// Text made only of white space counts as blank, not just the empty string.
bool is_blank(std::string_view text) { return util::utf8::trim_white_space(text).empty(); }

// For answers that were well formed but failed a check on their content. The reason goes to the
// log only; the caller gets the same Unreadable kind whatever the reason was.
RealtimeError refused(std::string_view why)
{
    util::log::warn(target, "{}", why);
    return RealtimeError(RealtimeError::Kind::Unreadable);
}

// Folds an empty fix into no fix, so callers need to test only whether one is there. Only zero
// length counts: a fix of " " is kept as it is.
std::optional<std::string> unless_empty(std::optional<std::string> fix)
{
    return fix && fix->empty() ? std::nullopt : std::move(fix);
}

}  // namespace

// Reads the text in two steps: the envelope for the frame's type, then the whole text again as T.
// Because the body lives in this file, T must be one of the types instantiated below.
template <typename T>
std::expected<T, RealtimeError> answer(std::string_view text)
{
    auto envelope = link::read_envelope(text);
    if (!envelope) {
        return std::unexpected(reporter.unreadable(envelope.error().message));
    }
    auto const& type = envelope->type;
    // Tested before T is read, so a type such as "recap_error" is reported as the service's error
    // and never tried as an answer.
    if (type.size() > 5 && type.ends_with("_error")) {
        return std::unexpected(reporter.service_error(text));
    }
    // Has to be `if constexpr`: Removed has no Schema, and this keeps read_whole from being
    // instantiated for it.
    if constexpr (std::is_same_v<T, Removed>) {
        // The envelope has read the whole object; its keys say nothing.
        return Removed{};
    } else {
        return frame_reading::read_whole<T>(text, reporter);
    }
}

// These pair with the `extern template` lines in the header. A new answer type needs a line in
// both places, or callers elsewhere will not link.
template std::expected<NoticeAnswer, RealtimeError> answer<NoticeAnswer>(std::string_view);
template std::expected<RecapAnswer, RealtimeError> answer<RecapAnswer>(std::string_view);
template std::expected<CommentsAnswer, RealtimeError> answer<CommentsAnswer>(std::string_view);
template std::expected<MemoryAnswer, RealtimeError> answer<MemoryAnswer>(std::string_view);
template std::expected<Removed, RealtimeError> answer<Removed>(std::string_view);

// A notice takes precedence: when one is present, `striking` is not looked at. Without one, a
// remark of "  Lovely.  " gives Striking{"Lovely."}, and a blank remark gives NothingToSay, which
// is a success and not an error.
std::expected<ParagraphReading, RealtimeError> reading(NoticeAnswer answer)
{
    if (!answer.notice) {
        auto const remark = util::utf8::trim_white_space(answer.striking);
        if (remark.empty()) {
            return NothingToSay{};
        }
        return Striking{std::string(remark)};
    }
    auto& notice = *answer.notice;
    // Only the quote is waived for a dropped thread; the note is required of every kind. A
    // DroppedThread with an empty quote and a note passes, while a Tense with a quote of " " is
    // refused.
    bool const quoted = notice.kind == NoticeKind::DroppedThread || !is_blank(notice.quote);
    if (!quoted || is_blank(notice.note)) {
        return std::unexpected(refused("Vael's notice said nothing of the paragraph"));
    }
    notice.fix = unless_empty(std::move(notice.fix));
    // `notice` is a reference into the parameter, so without the move the whole notice would be
    // copied.
    return std::move(notice);
}

// One blank comment refuses the whole list, including those already gone through. An empty list
// succeeds, and the quote and paragraph are not checked here.
std::expected<std::vector<Comment>, RealtimeError> comments(CommentsAnswer answer)
{
    for (auto& comment : answer.comments) {
        if (is_blank(comment.content)) {
            return std::unexpected(refused("Vael left a comment that says nothing"));
        }
        comment.fix = unless_empty(std::move(comment.fix));
    }
    return std::move(answer.comments);
}

// White space is trimmed only for the test; unlike a striking remark, the recap keeps what
// surrounds it.
std::expected<std::string, RealtimeError> recap(RecapAnswer answer)
{
    if (is_blank(answer.recap)) {
        return std::unexpected(refused("Vael's recap was empty"));
    }
    return std::move(answer.recap);
}

}  // namespace realtime::vael::reading
