#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

// The writer's notes, asked of a notes application through a host command that prints one line of
// JSON for each question. This desktop has no notes application that answers scripts, so the
// bridge is given no host and answers that this computer has no Notes; the tests give it one.
namespace computer::notes {

struct Found {
    std::string id;
    std::string title;
    std::string folder;
    std::chrono::system_clock::time_point modified;
    std::string opening;
    std::uint64_t length = 0;
    std::optional<std::string> text;
    bool operator==(Found const&) const = default;
};

struct FoundNotes {
    std::vector<Found> notes;
    bool operator==(FoundNotes const&) const = default;
};
struct Note {
    std::string title;
    std::string text;
    bool operator==(Note const&) const = default;
};
struct Body {
    std::string title;
    std::string html;
    bool operator==(Body const&) const = default;
};
struct Locked {
    bool operator==(Locked const&) const = default;
};
struct Allowed {
    bool operator==(Allowed const&) const = default;
};
struct Failed {
    std::int32_t number = 0;
    std::string message;
    bool operator==(Failed const&) const = default;
};

using Answer = std::variant<FoundNotes, Note, Body, Locked, Allowed, Failed>;

// The host's answer: one JSON object, white space after it and nothing else. A kind it does not
// know, a missing field, a field of another type or one given twice makes it unreadable (the
// reason); fields beyond the kind's are passed over.
[[nodiscard]] std::expected<Answer, std::string> read_answer(std::string_view text);
// A readable dump of an answer, for an answer of a case the question did not expect.
std::string dump(Answer const& answer);

class NotesError {
public:
    enum Case : std::uint8_t { Unsupported, NotPermitted, TimedOut, Locked, NoSuchNote, CouldNotAsk, NoAnswer };

    static NotesError of(Case which) { return NotesError(which, {}, {}); }
    static NotesError could_not_ask(std::error_code error) { return NotesError(CouldNotAsk, {}, error); }
    static NotesError no_answer(std::string cause) { return NotesError(NoAnswer, std::move(cause), {}); }

    Case which() const { return case_; }
    std::string text() const;
    bool operator==(NotesError const&) const = default;

private:
    NotesError(Case which, std::string cause, std::error_code error)
        : case_(which), cause_(std::move(cause)), error_(error)
    {
    }
    Case case_;
    std::string cause_;
    std::error_code error_;
};

// The program that answers for the notes application, with the arguments that come before each
// question's own.
struct Host {
    std::filesystem::path program;
    std::vector<std::string> arguments;
};

// How long a question may take: shorter once the notes application is known to answer.
struct Patience {
    std::chrono::nanoseconds known_allowed = std::chrono::seconds(20);
    std::chrono::nanoseconds unknown = std::chrono::seconds(60);
};

// Asks one question ("find" with the query and the count of whole texts, "read" or "body" with an
// id). Without a host: `Unsupported`. Blocks for as long as the host takes, within its limit.
[[nodiscard]] std::expected<Answer, NotesError> ask(std::optional<Host> const& host, std::vector<std::string> const& question,
                                                    bool known_allowed, Patience patience = {});

}  // namespace computer::notes
