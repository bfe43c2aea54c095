// Asking the notes application through its host command.

#include "computer/notes.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "computer/error.h"
#include "computer/process.h"
#include "util/json.h"
#include "util/json_record.h"
#include "util/log.h"
#include "util/overloaded.h"

namespace computer::notes {

namespace {

// Puts a question to a host program and turns what it prints into a typed answer or an error. The
// process is run by ask, whose output read_answer parses as JSON; the codec of Answer then reads
// the object twice, first as Tagged for its "kind", then through the schema of the case that kind
// names. A process that fails, output that can't be read, a reported failure and a locked note all
// become a NotesError, so ask never returns Failed or Locked as an answer.
struct Tagged {
    std::string kind;
};

}  // namespace

}  // namespace computer::notes

namespace util::json {

namespace notes = computer::notes;

// Milliseconds since 1970 that the clock can hold.
struct Modified {
    [[nodiscard]] static Got<std::chrono::system_clock::time_point> read(Node const& node, Source const& source)
    {
        auto const milliseconds = Codec<std::uint64_t>::read(node, source);
        if (!milliseconds) {
            return std::unexpected(milliseconds.error());
        }
        // The clock counts in a signed number of its own, often finer units, so a large count of
        // milliseconds would overflow when converted. The cast rounds the largest duration down: a
        // 64-bit clock of nanoseconds gives 9223372036854 milliseconds, and that value still fits
        // when turned back.
        auto constexpr limit = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::duration::max()).count();
        if (*milliseconds > static_cast<std::uint64_t>(limit)) {
            return std::unexpected(wrong_value(node, "milliseconds the clock can hold"));
        }
        return std::chrono::system_clock::time_point(std::chrono::milliseconds(*milliseconds));
    }
};

// A text when given; null is of the wrong type, as any other value that is no text.
struct GivenText {
    [[nodiscard]] static Got<std::optional<std::string>> read(Node const& node, Source const& source)
    {
        auto text = Codec<std::string>::read(node, source);
        if (!text) {
            return std::unexpected(std::move(text.error()));
        }
        return std::optional<std::string>(std::move(*text));
    }
};

template <>
struct Schema<notes::Found> {
    using R = notes::Found;
    static constexpr std::string_view name = "Found";
    // The whole text is the one field that may be left out; the optional then stays empty, which
    // keeps "not given" apart from a text that is given but empty.
    static constexpr auto fields =
        std::tuple{required("id", &R::id),           required("title", &R::title),   required("folder", &R::folder),
                   required<Modified>("modified", &R::modified), required("opening", &R::opening),
                   required("length", &R::length),   defaulted<GivenText>("text", &R::text)};
};

template <>
struct Codec<notes::Found> : ObjectOnly<notes::Found> {};

template <>
struct Schema<notes::Tagged> {
    static constexpr std::string_view name = "Answer";
    static constexpr auto fields = std::tuple{required("kind", &notes::Tagged::kind)};
};

template <>
struct Schema<notes::FoundNotes> {
    static constexpr std::string_view name = "FoundNotes";
    static constexpr auto fields = std::tuple{required("notes", &notes::FoundNotes::notes)};
};

template <>
struct Schema<notes::Note> {
    static constexpr std::string_view name = "Note";
    static constexpr auto fields = std::tuple{required("title", &notes::Note::title), required("text", &notes::Note::text)};
};

template <>
struct Schema<notes::Body> {
    static constexpr std::string_view name = "Body";
    static constexpr auto fields = std::tuple{required("title", &notes::Body::title), required("html", &notes::Body::html)};
};

template <>
struct Schema<notes::Locked> {
    static constexpr std::string_view name = "Locked";
    // The kind alone says everything here, so no field is asked for beside it.
    static constexpr auto fields = std::tuple{};
};

template <>
struct Schema<notes::Allowed> {
    static constexpr std::string_view name = "Allowed";
    static constexpr auto fields = std::tuple{};
};

template <>
struct Schema<notes::Failed> {
    static constexpr std::string_view name = "Failed";
    static constexpr auto fields = std::tuple{required("number", &notes::Failed::number), required("message", &notes::Failed::message)};
};

// An object told apart by its "kind", the case's fields beside it; other fields are passed over.
template <>
struct Codec<notes::Answer> {
    [[nodiscard]] static Got<notes::Answer> read(Node const& node, Source const& source)
    {
        // Checked before any record is read, so that the error speaks of the answer as a whole and
        // not of one of its cases.
        if (node.type != Node::Type::Object) {
            return std::unexpected(wrong_type(node, "internally tagged enum Answer"));
        }
        auto const tagged = read_record<notes::Tagged>(node, source);
        if (!tagged) {
            return std::unexpected(tagged.error());
        }
        // The order must be that of the alternatives in Answer, since a kind's position here is
        // used as the variant's index: "body" stands at 2 and is read as Body. A new case needs
        // its name at the same place as its type.
        static constexpr std::array<std::string_view, 6> kinds{"found", "note", "body", "locked", "allowed", "failed"};
        auto const kind = std::ranges::find(kinds, tagged->kind);
        if (kind == kinds.end()) {
            // The member is there to be found, because reading Tagged has already required it; the
            // end of its value is where the error is placed.
            auto const given = std::ranges::find(node.members, std::string_view("kind"), &Member::key);
            return std::unexpected(unknown_variant(tagged->kind, kinds, given->value.end));
        }
        return case_of(static_cast<std::size_t>(kind - kinds.begin()), node, source, std::make_index_sequence<kinds.size()>{});
    }

private:
    // The case at `index` of the answer, read from the same object.
    template <std::size_t... I>
    [[nodiscard]] static Got<notes::Answer> case_of(std::size_t index, Node const& node, Source const& source, std::index_sequence<I...>)
    {
        // Only a starting value: the index comes from the list of kinds, so exactly one case below
        // matches and replaces it with its record or its fault.
        Got<notes::Answer> answer = std::unexpected(Fault{});
        // Takes the case's number as a type, since the variant's alternative must be known when
        // compiling while the index is known only when running. The fold below passes over every
        // number but calls this for the one equal to the index: for 2, only Body is read.
        auto one = [&]<std::size_t N>(std::integral_constant<std::size_t, N>) {
            auto read = read_record<std::variant_alternative_t<N, notes::Answer>>(node, source);
            answer = read ? Got<notes::Answer>(notes::Answer(std::in_place_index<N>, std::move(*read))) : std::unexpected(std::move(read.error()));
        };
        ((index == I ? (one(std::integral_constant<std::size_t, I>{}), 0) : 0), ...);
        return answer;
    }
};

}  // namespace util::json

namespace computer::notes {

std::expected<Answer, std::string> read_answer(std::string_view text)
{
    // Text that is no JSON fails here, and JSON that is no answer fails at the codec below; both
    // reasons are worded with the text they refer to.
    auto document = util::json::parse(text);
    if (!document) {
        return std::unexpected(util::json::message(document.error(), text));
    }
    util::json::Source const source{util::json::Mode::text, text};
    auto answer = util::json::Codec<Answer>::read(document->root(), source);
    if (!answer) {
        return std::unexpected(util::json::placed(answer.error(), text));
    }
    return std::move(*answer);
}

std::string dump(Answer const& answer)
{
    // Each alternative needs its own function here, or the visit does not compile. Titles and
    // counts are given, but not the notes' texts or the HTML.
    return std::visit(util::Overloaded{
                          [](FoundNotes const& found) { return fmt::format("found {} notes", found.notes.size()); },
                          [](Note const& note) { return fmt::format("the note \"{}\"", note.title); },
                          [](Body const& body) { return fmt::format("the body of \"{}\"", body.title); },
                          [](Locked const&) { return std::string("locked"); },
                          [](Allowed const&) { return std::string("allowed"); },
                          [](Failed const& failed) { return fmt::format("failed {}: {}", failed.number, failed.message); },
                      },
                      answer);
}

std::string NotesError::text() const
{
    // Only the last two cases carry a detail: could_not_ask fills error_ and no_answer fills
    // cause_, while an error made by of has both empty.
    switch (case_) {
    case Unsupported: return "this computer has no Notes";
    case NotPermitted: return "this computer hasn't let Orlith read Notes";
    case TimedOut: return "Notes didn't answer in time";
    case Locked: return "the note is locked";
    case NoSuchNote: return "there's no such note";
    case CouldNotAsk: return fmt::format("Notes couldn't be asked: {}", system_text(error_));
    case NoAnswer: return fmt::format("Notes didn't answer: {}", cause_);
    }
    return {};
}

std::expected<Answer, NotesError> ask(std::optional<Host> const& host, std::vector<std::string> const& question,
                                      bool known_allowed, Patience patience)
{
    if (!host) {
        return std::unexpected(NotesError::of(NotesError::Unsupported));
    }
    Command command{.program = host->program, .arguments = host->arguments};
    // The host's own arguments stay in front, and the question's words follow in their order.
    command.arguments.insert(command.arguments.end(), question.begin(), question.end());
    // With the default patience this waits 20 seconds when the application is known to answer,
    // else 60.
    auto finished = output(command, known_allowed ? patience.known_allowed : patience.unknown);
    if (!finished) {
        // Comparing with the errc value goes by equivalence, so a timeout counts whether its code
        // is of the generic or the system category.
        if (finished.error() == std::errc::timed_out) {
            return std::unexpected(NotesError::of(NotesError::TimedOut));
        }
        return std::unexpected(NotesError::could_not_ask(finished.error()));
    }
    // The exit status is judged before the output is read: what a failed host printed is not taken
    // for an answer, even if it would parse.
    if (!finished->status.success()) {
        return std::unexpected(NotesError::no_answer(complaint(*finished)));
    }
    auto answer = read_answer(finished->output);
    if (!answer) {
        return std::unexpected(NotesError::no_answer(fmt::format("an answer Orlith can't read: {}", answer.error())));
    }
    if (auto const* failed = std::get_if<Failed>(&*answer)) {
        // Only the question's first word is logged, not the query or id after it; an empty
        // question is tested for because front() needs an element.
        util::log::info("computer::notes", "Notes refused Orlith's {} with {}: {}", question.empty() ? "" : question.front(),
                        failed->number, failed->message);
        // This number and the one below have errors of their own, whatever message comes with
        // them; any other number keeps the message as the cause.
        if (failed->number == -1743) {
            return std::unexpected(NotesError::of(NotesError::NotPermitted));
        }
        if (failed->number == -1728) {
            return std::unexpected(NotesError::of(NotesError::NoSuchNote));
        }
        return std::unexpected(NotesError::no_answer(failed->message));
    }
    if (std::holds_alternative<Locked>(*answer)) {
        return std::unexpected(NotesError::of(NotesError::Locked));
    }
    // What remains is FoundNotes, Note, Body or Allowed. Whether it suits the question is not
    // checked here, so the caller has to look at which case it got.
    return std::move(*answer);
}

}  // namespace computer::notes
