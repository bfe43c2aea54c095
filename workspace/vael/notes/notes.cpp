// The companion's commands on the writer's notes.

#include "workspace/vael/notes/notes.h"

#include <fmt/format.h>

#include "util/log.h"
#include "workspace/vael/actions/executors.h"
#include "workspace/vael/computer/background_row.h"
#include "workspace/vael/computer/reads_files.h"

namespace workspace::vael::notes {

namespace {

namespace run = api::vael::run;
namespace bridge = ::computer::notes;
using actions::Carried;

// Turns requests to find, read or import notes into questions for the notes host, and its replies
// into results or refusals. Every request first checks reads_files, then asks with patience, the
// yes or no kept from earlier questions. expected_answer unwraps the reply and keeps the new yes
// or no through keep_allowed, so one question affects how the next is asked. install binds finding
// and reading to background rows without a host.
constexpr std::string_view target = "workspace::vael::notes";
constexpr std::string_view allowed_key = "desktop:vael-notes-allowed";

std::unique_ptr<actions::Refused> reading_off()
{
    return actions::refused("The writer turned Files and notes off in Settings › Vael › Computer use.", "reading_off");
}

util::DateTime utc(std::chrono::system_clock::time_point when)
{
    // Floor, not truncation, keeps the nanoseconds from going negative for times before 1970: 1.25
    // s before the epoch becomes second -2 plus 750,000,000 ns.
    auto const seconds = std::chrono::floor<std::chrono::seconds>(when);
    return util::DateTime{.seconds = std::chrono::sys_seconds(seconds.time_since_epoch()),
                          .nanosecond = static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(when - seconds).count()),
                          .offset = std::chrono::seconds(0)};
}

// The answer of the case a question expects, or the refusal.
template <typename Case>
[[nodiscard]] std::expected<Case, std::unique_ptr<actions::Refused>> expected_answer(local::LocalStore const& local,
                                                                        std::expected<bridge::Answer, bridge::NotesError> asked)
{
    if (!asked) {
        // Of the errors, only a missing permission overwrites the kept answer. A timeout, a locked
        // note or a computer without Notes says nothing about consent, so the earlier value stays.
        if (asked.error().which() == bridge::NotesError::NotPermitted) {
            keep_allowed(local, false);
        }
        return std::unexpected(failed(asked.error()));
    }
    // A reply can be well formed yet of another kind, such as a list of notes for a read. It
    // becomes a no_answer error, refused as read_failed, and leaves the kept answer alone.
    auto* answer = std::get_if<Case>(&*asked);
    if (answer == nullptr) {
        return std::unexpected(failed(bridge::NotesError::no_answer(fmt::format("Notes answered {}", bridge::dump(*asked)))));
    }
    // A reply of the expected kind means Notes could be read, even when it lists no notes.
    keep_allowed(local, true);
    return std::move(*answer);
}

}  // namespace

bool patience(local::LocalStore const& local)
{
    auto const kept = local.setting(allowed_key);
    if (!kept) {
        util::log::warn(target, "whether this computer let Orlith read Notes could not be read on this computer: {}",
                        kept.error().message());
        return false;
    }
    // Only a stored "yes" counts; a setting never written is an empty optional and compares
    // unequal.
    return *kept == std::optional<std::string>("yes");
}

void keep_allowed(local::LocalStore const& local, bool allowed)
{
    // A failed write is only logged, so the caller still gets the answer or refusal it already
    // has.
    if (auto kept = local.keep_setting(std::string(allowed_key), allowed ? "yes" : "no"); !kept) {
        util::log::warn(target, "whether this computer lets Orlith read Notes could not be kept on this computer: {}",
                        kept.error().message());
    }
}

std::unique_ptr<actions::Refused> failed(bridge::NotesError const& error)
{
    switch (error.which()) {
    case bridge::NotesError::Unsupported: return actions::refused("This computer has no Notes to read.", "unsupported");
    case bridge::NotesError::NotPermitted:
        return actions::refused("This computer hasn't let Orlith read Notes; the writer lets Orlith ask its notes host in Settings › Vael › Computer use.",
                                "permission_needed");
    case bridge::NotesError::TimedOut: return actions::refused("Notes didn't answer in time.", "not_answering");
    case bridge::NotesError::Locked: return actions::refused("The note is locked with a password.", "note_locked");
    case bridge::NotesError::NoSuchNote: return actions::refused("There's no such note in Notes.", "note_not_found");
    // These two have no fixed sentence of their own: they leave the switch and are refused with
    // the error's own text.
    case bridge::NotesError::CouldNotAsk:
    case bridge::NotesError::NoAnswer: break;
    }
    return actions::refused(fmt::format("Vael couldn't read Notes: {}.", error.text()), "read_failed");
}

std::string bounded(std::string_view text, std::size_t count)
{
    return std::string(run::first_characters(text, count));
}

Carried find_notes(local::LocalStore const& local, api::vael::command::FindNotes const& asked,
                   std::optional<bridge::Host> const& host)
{
    // Checked before the host is asked, so with reading off no question goes out and the kept
    // answer doesn't change.
    if (!computer::reads_files(local)) {
        return std::unexpected(reading_off());
    }
    auto found = expected_answer<bridge::FoundNotes>(
        local, bridge::ask(host, {"find", asked.query, std::to_string(asked.read)}, patience(local)));
    if (!found) {
        return std::unexpected(std::move(found.error()));
    }
    run::ActionResult result;
    auto const count = found->notes.size();
    // An empty query leaves out the quoted words, which would otherwise show as an empty pair of
    // quotation marks.
    result.summary = count == 1   ? std::string("Found one note.")
                     : count == 0 ? (asked.query.empty() ? std::string("Found no notes.")
                                                         : fmt::format("Found no notes for \u201C{}\u201D.", asked.query))
                                  : fmt::format("Found {} notes.", count);
    for (auto const& note : found->notes) {
        auto found_note = run::found_note(note.id, note.title, note.folder, utc(note.modified), std::nullopt, false);
        found_note.opening = bounded(note.opening, run::note_opening_units);
        if (note.text) {
            found_note.text = bounded(*note.text, run::note_text_characters);
        }
        // The length stays as the host gave it while the text is cut, so a reader can tell that
        // more remains: 20000 beside a text of 10000 characters.
        found_note.length = note.length;
        result.notes.push_back(std::move(found_note));
    }
    return result;
}

Carried read_note(local::LocalStore const& local, api::vael::command::ReadNote const& asked,
                  std::optional<bridge::Host> const& host)
{
    if (!computer::reads_files(local)) {
        return std::unexpected(reading_off());
    }
    auto note = expected_answer<bridge::Note>(local, bridge::ask(host, {"read", asked.id}, patience(local)));
    if (!note) {
        return std::unexpected(std::move(note.error()));
    }
    auto window = run::note_window(asked.id, note->title, note->text, asked.offset);
    // The end is counted from the note's start, not the window's. In a note of 50000 characters, a
    // window of 32000 from offset 0 ends at 32000, so the summary says how far it got; the next,
    // from 32000, holds 18000 and ends at 50000, so the summary names no position.
    auto const end = window.offset + run::character_count(window.text);
    run::ActionResult result;
    result.summary = end < window.length
                         ? fmt::format("Read \u201C{}\u201D to character {} of {}.", window.title, end, window.length)
                         : fmt::format("Read \u201C{}\u201D.", window.title);
    // Moved only after the summary has read the window's title and length.
    result.note = std::move(window);
    return result;
}

std::expected<bridge::Body, std::unique_ptr<actions::Refused>> body(local::LocalStore const& local, std::string const& id,
                                                                    std::optional<bridge::Host> const& host)
{
    if (!computer::reads_files(local)) {
        return std::unexpected(reading_off());
    }
    // The return type is the same as expected_answer's, so body and refusal both pass through as
    // they are.
    return expected_answer<bridge::Body>(local, bridge::ask(host, {"body", id}, patience(local)));
}

void install(actions::Executors& rows)
{
    using api::vael::command::Kind;
    rows.install(Kind::find_notes, computer::background_row<api::vael::command::FindNotes>(
                                       [](local::LocalStore const& local, api::vael::command::FindNotes const& asked) {
                                           return find_notes(local, asked, std::nullopt);
                                       }));
    rows.install(Kind::read_note, computer::background_row<api::vael::command::ReadNote>(
                                      [](local::LocalStore const& local, api::vael::command::ReadNote const& asked) {
                                          return read_note(local, asked, std::nullopt);
                                      }));
}

}  // namespace workspace::vael::notes
