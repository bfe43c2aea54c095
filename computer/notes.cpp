// Asking the notes application through its host command.

#include "computer/notes.h"

#include <algorithm>

#include <fmt/format.h>

#include "computer/error.h"
#include "computer/process.h"
#include "util/json.h"
#include "util/log.h"
#include "util/overloaded.h"

namespace computer::notes {

namespace {

namespace json = util::json;
using Type = json::Value::Type;

// The fields of one object, each at most once.
class Fields {
public:
    [[nodiscard]] static std::expected<Fields, std::string> of(json::Value const& object)
    {
        if (!object.is(Type::Object)) {
            return std::unexpected("an object was due");
        }
        for (std::size_t i = 0; i < object.members.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (object.members[j].key == object.members[i].key) {
                    return std::unexpected(fmt::format("the field \"{}\" is given twice", object.members[i].key));
                }
            }
        }
        return Fields(object);
    }

    [[nodiscard]] std::expected<json::Value const*, std::string> field(std::string_view key, Type type) const
    {
        for (auto const& member : object_->members) {
            if (member.key == key) {
                if (!member.value.is(type)) {
                    return std::unexpected(fmt::format("the field \"{}\" has the wrong type", key));
                }
                return &member.value;
            }
        }
        return std::unexpected(fmt::format("the field \"{}\" is missing", key));
    }
    bool has(std::string_view key) const
    {
        return std::ranges::any_of(object_->members, [&](json::Member const& m) { return m.key == key; });
    }
    [[nodiscard]] std::expected<std::string, std::string> text(std::string_view key) const
    {
        auto value = field(key, Type::String);
        if (!value) {
            return std::unexpected(value.error());
        }
        return std::string((*value)->text);
    }
    [[nodiscard]] std::expected<std::uint64_t, std::string> whole(std::string_view key) const
    {
        auto value = field(key, Type::Number);
        if (!value) {
            return std::unexpected(value.error());
        }
        auto number = (*value)->as_unsigned();
        if (!number || !(*value)->is_integer_token()) {
            return std::unexpected(fmt::format("the field \"{}\" is no whole number", key));
        }
        return *number;
    }

private:
    explicit Fields(json::Value const& object) : object_(&object) {}
    json::Value const* object_;
};

#define NOTES_TRY(name, expression)               \
    auto name = (expression);                     \
    if (!name) {                                  \
        return std::unexpected(std::move(name).error()); \
    }

[[nodiscard]] std::expected<Found, std::string> found_of(json::Value const& value)
{
    NOTES_TRY(fields, Fields::of(value));
    NOTES_TRY(id, fields->text("id"));
    NOTES_TRY(title, fields->text("title"));
    NOTES_TRY(folder, fields->text("folder"));
    NOTES_TRY(modified, fields->whole("modified"));
    NOTES_TRY(opening, fields->text("opening"));
    NOTES_TRY(length, fields->whole("length"));
    std::optional<std::string> text;
    if (fields->has("text")) {
        NOTES_TRY(whole, fields->text("text"));
        text = std::move(*whole);
    }
    if (*modified > static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::duration::max()).count())) {
        return std::unexpected("the field \"modified\" is past the clock's range");
    }
    return Found{.id = std::move(*id),
                 .title = std::move(*title),
                 .folder = std::move(*folder),
                 .modified = std::chrono::system_clock::time_point(std::chrono::milliseconds(*modified)),
                 .opening = std::move(*opening),
                 .length = *length,
                 .text = std::move(text)};
}

[[nodiscard]] std::expected<Answer, std::string> answer_of(json::Value const& value)
{
    NOTES_TRY(fields, Fields::of(value));
    NOTES_TRY(kind, fields->text("kind"));
    if (*kind == "found") {
        NOTES_TRY(list, fields->field("notes", Type::Array));
        FoundNotes found;
        for (auto const& item : (*list)->items) {
            NOTES_TRY(note, found_of(item));
            found.notes.push_back(std::move(*note));
        }
        return found;
    }
    if (*kind == "note") {
        NOTES_TRY(title, fields->text("title"));
        NOTES_TRY(text, fields->text("text"));
        return Note{std::move(*title), std::move(*text)};
    }
    if (*kind == "body") {
        NOTES_TRY(title, fields->text("title"));
        NOTES_TRY(html, fields->text("html"));
        return Body{std::move(*title), std::move(*html)};
    }
    if (*kind == "locked") {
        return Locked{};
    }
    if (*kind == "allowed") {
        return Allowed{};
    }
    if (*kind == "failed") {
        NOTES_TRY(number, fields->field("number", Type::Number));
        auto const signed_number = (*number)->as_signed();
        if (!signed_number || !(*number)->is_integer_token() || *signed_number < INT32_MIN || *signed_number > INT32_MAX) {
            return std::unexpected("the field \"number\" is no 32-bit whole number");
        }
        NOTES_TRY(message, fields->text("message"));
        return Failed{static_cast<std::int32_t>(*signed_number), std::move(*message)};
    }
    return std::unexpected(fmt::format("the kind \"{}\" is unknown", *kind));
}

#undef NOTES_TRY

}  // namespace

std::expected<Answer, std::string> read_answer(std::string_view text)
{
    auto document = json::parse(text);
    if (!document) {
        return std::unexpected(json::message(document.error(), text));
    }
    return answer_of(document->root());
}

std::string dump(Answer const& answer)
{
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
    command.arguments.insert(command.arguments.end(), question.begin(), question.end());
    auto finished = output(command, known_allowed ? patience.known_allowed : patience.unknown);
    if (!finished) {
        if (finished.error() == std::errc::timed_out) {
            return std::unexpected(NotesError::of(NotesError::TimedOut));
        }
        return std::unexpected(NotesError::could_not_ask(finished.error()));
    }
    if (!finished->status.success()) {
        return std::unexpected(NotesError::no_answer(complaint(*finished)));
    }
    auto answer = read_answer(finished->output);
    if (!answer) {
        return std::unexpected(NotesError::no_answer(fmt::format("an answer Orlith can't read: {}", answer.error())));
    }
    if (auto const* failed = std::get_if<Failed>(&*answer)) {
        util::log::info("computer::notes", "Notes refused Orlith's {} with {}: {}", question.empty() ? "" : question.front(),
                        failed->number, failed->message);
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
    return std::move(*answer);
}

}  // namespace computer::notes
