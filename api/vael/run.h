/*
 * Holds the value records exchanged about a run, with the tables and the codec that carry them to
 * and from JSON. An Action travels inside an Event under its id, and the Receipt that answers it
 * repeats that id and wraps an ActionResult. Helper functions build the parts of a result that
 * quote files and notes, cutting text by characters or UTF-16 units rather than bytes, so a long
 * text can be read on from where the last window ended. Field tables describe the records, while
 * Event needs its own codec because its kind decides the type its payload is read as.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "api/ids.h"
#include "util/json_record.h"
#include "api/vael/command.h"
#include "api/vael/context.h"
#include "api/vael/ids.h"
#include "api/vael/vocabulary.h"
#include "util/date_time.h"
#include "util/shared_string.h"

// A companion run as the service reports it: the run, its conversation and messages, its numbered
// events, the actions it asks for and the receipts and results that answer them.
namespace api::vael::run {

struct Conversation {
    ConversationId id;
    std::string title;
    bool archived = false;
    std::uint64_t revision = 0;
    util::DateTime created_at;
    util::DateTime updated_at;
    // Equality covers the revision and both times too, so two copies with the same title and id
    // still differ once one of them has been updated.
    bool operator==(Conversation const&) const = default;
};

struct Run {
    RunId id;
    ConversationId conversation_id;
    RunState state = RunState::queued;
    std::uint64_t revision = 0;
    // Kept apart from state: none means no code was given, which an empty string would not say.
    std::optional<std::string> error_code;
    util::DateTime created_at;
    util::DateTime updated_at;
    std::optional<context::Guidance> guidance;
    bool operator==(Run const&) const = default;
};

struct Message {
    // The message's own number. An event that carries a message has a second one, Event::sequence,
    // in the outer object, and the two are read independently.
    std::uint64_t sequence = 0;
    std::string id;
    RunId run_id;
    Role role = Role::user;
    std::string content;
    util::DateTime created_at;
    bool operator==(Message const&) const = default;
};

// The id ties the action to its answer: a Receipt carries the same value in action_id and no copy
// of the command, so whoever handles a receipt needs the action at hand to know what was asked.
struct Action {
    ActionId id;
    RunId run_id;
    std::uint32_t step = 0;
    command::Command command;
    Executor executor = Executor::client;
    ActionState state = ActionState::proposed;
    util::DateTime created_at;
    bool operator==(Action const&) const = default;
};

struct TextMatch {
    std::uint32_t index = 0;
    std::string excerpt;
    bool operator==(TextMatch const&) const = default;
};

struct AppearanceSettings {
    command::EditorFont font = command::EditorFont::system;
    // Both measures are strings, not numbers, and take the form font_size_name and
    // line_height_name give: step 2 is "16" for the size and "1.6" for the line height.
    std::string font_size;
    std::string line_height;
    bool minimal = false;
    bool operator==(AppearanceSettings const&) const = default;
};

// Both sides are whole settings, not a list of changes, so what changed is found by comparing them
// member by member.
struct AppearanceShown {
    AppearanceSettings before;
    AppearanceSettings after;
    bool operator==(AppearanceShown const&) const = default;
};

struct FoundFile {
    std::string path;  // shown form: "~/..." below the home folder
    std::string kind;
    util::DateTime modified_at;
    // found_file puts 0 here for a document kept as a folder whatever size it was given, so 0 does
    // not prove that a file is empty.
    std::uint64_t size = 0;
    bool operator==(FoundFile const&) const = default;
};

// One window of a file's text. The offset and length count characters of the whole text, so
// neither can be used as a byte index into `text`, and length is not the size of the window.
struct FileText {
    std::string path;
    std::string text;
    // Where the window really starts: file_window lowers an offset past the end to the length.
    // Asking for 80,000 in a text of 70,000 characters gives offset 70,000 and an empty text.
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    bool operator==(FileText const&) const = default;
};

struct FoundNote {
    std::string id;
    std::string title;
    std::string folder;
    util::DateTime modified_at;
    // Empty both for an empty note and for one whose text could not be had; length is 0 in both
    // cases as well.
    std::string opening;
    // None when the text was not asked for or could not be had. An empty note whose text was asked
    // for holds an empty string instead, which tells it from an unreadable one. The text is cut at
    // note_text_characters while length still counts the whole note, so a larger length shows that
    // something was left off.
    std::optional<std::string> text;
    std::uint64_t length = 0;
    bool operator==(FoundNote const&) const = default;
};

struct NoteText {
    std::string id;
    std::string title;
    std::string text;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    bool operator==(NoteText const&) const = default;
};

struct ToolResult {
    std::string text;
    std::optional<std::string> screenshot;  // "data:image/jpeg;base64,..."
    bool operator==(ToolResult const&) const = default;
};

// One flat record serves the results of all commands, so a command fills the members that concern
// it and leaves the others at their defaults. The default stage is "none", so an action that did
// change something must set it.
struct ActionResult {
    Stage stage = Stage::none;
    std::string summary;
    std::optional<context::Context> context;
    std::optional<api::projects::ProjectId> project_id;
    std::optional<api::pages::PageId> page_id;
    // A string, unlike preference_revision and project_voice_revision below, which are numbers.
    std::optional<std::string> revision;
    std::optional<std::string> error_code;
    // A plain list, as are the other lists here: empty can mean that nothing was found or that the
    // command does not search, and the record alone cannot tell which.
    std::vector<TextMatch> matches;
    // Optional so that a replacement that touched nothing, 0, stays apart from a command that
    // replaces no text, none.
    std::optional<std::uint32_t> replaced;
    std::optional<std::string> chat_session_id;
    std::optional<std::string> export_id;
    std::optional<Renamed> renamed;
    std::vector<std::string> card_ids;
    std::vector<std::string> scene_ids;
    std::optional<std::uint64_t> preference_revision;
    std::optional<std::string> profile_field;
    std::optional<std::uint64_t> project_voice_revision;
    std::optional<std::string> memory_id;
    std::vector<std::string> import_ids;
    std::optional<std::string> relation_id;
    std::optional<AppearanceShown> appearance;
    std::vector<FoundFile> files;
    std::optional<FileText> file;
    std::vector<FoundNote> notes;
    std::optional<NoteText> note;
    std::optional<ToolResult> tool;

    // The result of an action that changed nothing: stage "none", the summary and, when given, the
    // reason code.
    static ActionResult nothing(std::string_view summary, std::optional<std::string_view> error_code = std::nullopt);
    // The same from a UI string (a request error's message for the writer), with no code.
    static ActionResult nothing_from(util::SharedString summary);

    bool operator==(ActionResult const&) const = default;
};

struct Receipt {
    ActionId action_id;
    // Starts as succeeded, so code that builds a receipt for a failed action has to set this
    // itself.
    Outcome outcome = Outcome::succeeded;
    ActionResult result;
    bool operator==(Receipt const&) const = default;
};

// Inside util::json the bare name Source means the text being read, so code there must write
// vr::Source for this record.
struct Source {
    std::string id;
    std::string title;
    std::string url;
    std::string excerpt;
    bool operator==(Source const&) const = default;
};

struct Artifact {
    std::string id;
    RunId run_id;
    std::string title;
    ArtifactKind kind = ArtifactKind::research;
    std::string content;
    std::vector<Source> sources;
    util::DateTime created_at;
    bool operator==(Artifact const&) const = default;
};

struct StateChange {
    RunState state = RunState::queued;
    std::optional<std::string> error_code;
    std::optional<ActivityKind> activity;
    std::optional<std::string> detail;
    bool operator==(StateChange const&) const = default;
};

// Where drafted text goes in a page.
struct DariVuzar {
    api::pages::PageId page_id;
    std::uint32_t part = 0;
    std::optional<std::string> find;
    std::optional<std::uint32_t> at;
    std::optional<command::Placement> placement;
    std::optional<std::string> anchor;
    // Nothing is typed: the passage `find` (with `at`) becomes the draft's current place.
    bool focus = false;
    bool operator==(DariVuzar const&) const = default;
};

struct TextDelta {
    std::uint32_t step = 0;
    std::string text;
    std::optional<DariVuzar> page;  // none: the text continues the companion's answer
    bool operator==(TextDelta const&) const = default;
};

// The six kinds, at their index.
using EventBody = std::variant<Message, Action, Receipt, Artifact, StateChange, TextDelta>;

// One event of a run's stream; on the wire its body's "kind" and "payload" stand beside
// "sequence" and "run_id" in the one object.
struct Event {
    std::uint64_t sequence = 0;
    RunId run_id;
    // The alternative held is the only record of the event's kind: writing looks up the kind's
    // name by body.index(), and reading goes from name to index. The order of EventBody and of
    // event_kinds in run.cpp must therefore match; index 4 is StateChange and "state". A new kind
    // has to be added to both at the same place.
    EventBody body;
    bool operator==(Event const&) const = default;
};

// What goes into the results of the computer-use commands.

inline constexpr std::uint64_t window_characters = 32000;
// Counted in characters, so a title of 500 four-byte characters is kept whole at 2,000 bytes.
inline constexpr std::size_t note_title_characters = 500;
inline constexpr std::size_t note_folder_characters = 200;
// UTF-16 units, where a character of four UTF-8 bytes counts as two: 150 such characters fill the
// opening. With 299 units taken, a two-unit character no longer fits and the opening ends at 299.
inline constexpr std::size_t note_opening_units = 300;
inline constexpr std::size_t note_text_characters = 10000;

// Characters are Unicode scalar values.
std::uint64_t character_count(std::string_view text);
// The first `count` characters of a text, or all of it.
std::string_view first_characters(std::string_view text, std::uint64_t count);

// The window of a text from `offset` (past the end: the end): at most 32,000 characters.
FileText file_window(std::string shown_path, std::string_view whole, std::uint64_t offset);
// The title is cut to its own limit and does not count toward the window. To read on, pass the
// window's offset plus the character count of its text: a note of 70,000 characters is read at 0,
// 32,000 and 64,000, the last window holding 6,000.
NoteText note_window(std::string id, std::string_view title, std::string_view whole, std::uint64_t offset);
// Whether the window reaches the end of the text.
bool reaches_end(FileText const& window);
// Adds the characters in the window to its offset and compares with the length, so it holds only
// while the window's text is left as note_window made it. For 32,001 characters the window at 0
// gives false and the one at 32,000 gives true.
bool reaches_end(NoteText const& window);

// A found note; `whole` is none when Notes cannot give its text (locked, still arriving), and the
// text is sent along only when `with_text` (the first notes a search asked for).
FoundNote found_note(std::string id, std::string_view title, std::string_view folder, util::DateTime modified_at,
                     std::optional<std::string_view> whole, bool with_text);
// A found file; a document kept as a folder reports size 0.
FoundFile found_file(std::string shown_path, std::string kind,
                     util::DateTime modified_at, std::uint64_t size, bool folder_document);

// The names of the editor's text size steps (0 to 6) and line height steps (0 to 3).
std::string_view font_size_name(std::size_t step);
// A step past the last takes the last name, so 7 gives "1.8". The view points to static text and
// stays valid.
std::string_view line_height_name(std::size_t step);

}  // namespace api::vael::run

namespace util::json {

// Each entry ties a name on the wire to a member. The names are written out, so renaming a member
// leaves the JSON as it was, while a member added to the struct must also be listed here to be
// carried, though operator== compares it at once.
template <>
struct Schema<vr::Conversation> {
    static constexpr std::string_view name = "Conversation";
    static constexpr auto fields = std::tuple{
        required("id", &vr::Conversation::id), required("title", &vr::Conversation::title),
        required("archived", &vr::Conversation::archived), required("revision", &vr::Conversation::revision),
        required("created_at", &vr::Conversation::created_at), required("updated_at", &vr::Conversation::updated_at)};
};
template <>
struct Schema<vr::Run> {
    static constexpr std::string_view name = "Run";
    static constexpr auto fields = std::tuple{
        required("id", &vr::Run::id), required("conversation_id", &vr::Run::conversation_id),
        required("state", &vr::Run::state), required("revision", &vr::Run::revision),
        optional("error_code", &vr::Run::error_code), required("created_at", &vr::Run::created_at),
        required("updated_at", &vr::Run::updated_at), optional("guidance", &vr::Run::guidance)};
};
template <>
struct Schema<vr::Message> {
    static constexpr std::string_view name = "Message";
    static constexpr auto fields = std::tuple{
        required("sequence", &vr::Message::sequence), required("id", &vr::Message::id),
        required("run_id", &vr::Message::run_id), required("role", &vr::Message::role),
        required("content", &vr::Message::content), required("created_at", &vr::Message::created_at)};
};
template <>
struct Schema<vr::Action> {
    static constexpr std::string_view name = "Action";
    static constexpr auto fields = std::tuple{
        required("id", &vr::Action::id), required("run_id", &vr::Action::run_id), required("step", &vr::Action::step),
        required("command", &vr::Action::command), required("executor", &vr::Action::executor),
        required("state", &vr::Action::state), required("created_at", &vr::Action::created_at)};
};
template <>
struct Schema<vr::TextMatch> {
    static constexpr std::string_view name = "TextMatch";
    static constexpr auto fields =
        std::tuple{required("index", &vr::TextMatch::index), required("excerpt", &vr::TextMatch::excerpt)};
};
template <>
struct Schema<vr::AppearanceSettings> {
    static constexpr std::string_view name = "AppearanceSettings";
    static constexpr auto fields = std::tuple{
        required("font", &vr::AppearanceSettings::font), required("font_size", &vr::AppearanceSettings::font_size),
        required("line_height", &vr::AppearanceSettings::line_height),
        required("minimal", &vr::AppearanceSettings::minimal)};
};
template <>
struct Schema<vr::AppearanceShown> {
    static constexpr std::string_view name = "AppearanceShown";
    static constexpr auto fields =
        std::tuple{required("before", &vr::AppearanceShown::before), required("after", &vr::AppearanceShown::after)};
};
template <>
struct Schema<vr::FoundFile> {
    static constexpr std::string_view name = "FoundFile";
    static constexpr auto fields = std::tuple{
        required("path", &vr::FoundFile::path), required("kind", &vr::FoundFile::kind),
        required("modified_at", &vr::FoundFile::modified_at), required("size", &vr::FoundFile::size)};
};
template <>
struct Schema<vr::FileText> {
    static constexpr std::string_view name = "FileText";
    static constexpr auto fields = std::tuple{
        required("path", &vr::FileText::path), required("text", &vr::FileText::text),
        required<Usize>("offset", &vr::FileText::offset), required<Usize>("length", &vr::FileText::length)};
};
template <>
struct Schema<vr::FoundNote> {
    static constexpr std::string_view name = "FoundNote";
    static constexpr auto fields = std::tuple{
        required("id", &vr::FoundNote::id), required("title", &vr::FoundNote::title),
        required("folder", &vr::FoundNote::folder), required("modified_at", &vr::FoundNote::modified_at),
        required("opening", &vr::FoundNote::opening), defaulted("text", &vr::FoundNote::text),
        defaulted<Usize>("length", &vr::FoundNote::length)};
};
template <>
struct Schema<vr::NoteText> {
    static constexpr std::string_view name = "NoteText";
    static constexpr auto fields = std::tuple{
        required("id", &vr::NoteText::id), required("title", &vr::NoteText::title),
        required("text", &vr::NoteText::text), required<Usize>("offset", &vr::NoteText::offset),
        required<Usize>("length", &vr::NoteText::length)};
};
template <>
struct Schema<vr::ToolResult> {
    static constexpr std::string_view name = "ToolResult";
    static constexpr auto fields =
        std::tuple{required("text", &vr::ToolResult::text), defaulted("screenshot", &vr::ToolResult::screenshot)};
};
// Only stage and summary are required, which is what ActionResult::nothing fills when it is given
// no code.
template <>
struct Schema<vr::ActionResult> {
    static constexpr std::string_view name = "ActionResult";
    using R = vr::ActionResult;
    static constexpr auto fields = std::tuple{
        required("stage", &R::stage), required("summary", &R::summary), defaulted("context", &R::context),
        defaulted("project_id", &R::project_id), defaulted("page_id", &R::page_id),
        defaulted("revision", &R::revision), defaulted("error_code", &R::error_code), defaulted("matches", &R::matches),
        defaulted("replaced", &R::replaced), defaulted("chat_session_id", &R::chat_session_id),
        defaulted("export_id", &R::export_id), defaulted("renamed", &R::renamed), defaulted("card_ids", &R::card_ids),
        defaulted("scene_ids", &R::scene_ids), defaulted("preference_revision", &R::preference_revision),
        defaulted("profile_field", &R::profile_field),
        defaulted("project_voice_revision", &R::project_voice_revision), defaulted("memory_id", &R::memory_id),
        defaulted("import_ids", &R::import_ids), defaulted("relation_id", &R::relation_id),
        defaulted("appearance", &R::appearance), defaulted("files", &R::files), defaulted("file", &R::file),
        defaulted("notes", &R::notes), defaulted("note", &R::note), defaulted("tool", &R::tool)};
};
template <>
struct Schema<vr::Receipt> {
    static constexpr std::string_view name = "Receipt";
    static constexpr auto fields = std::tuple{required("action_id", &vr::Receipt::action_id),
                                              required("outcome", &vr::Receipt::outcome),
                                              required("result", &vr::Receipt::result)};
};
template <>
struct Schema<vr::Source> {
    static constexpr std::string_view name = "Source";
    static constexpr auto fields =
        std::tuple{required("id", &vr::Source::id), required("title", &vr::Source::title),
                   required("url", &vr::Source::url), required("excerpt", &vr::Source::excerpt)};
};
template <>
struct Schema<vr::Artifact> {
    static constexpr std::string_view name = "Artifact";
    static constexpr auto fields = std::tuple{
        required("id", &vr::Artifact::id), required("run_id", &vr::Artifact::run_id),
        required("title", &vr::Artifact::title), required("kind", &vr::Artifact::kind),
        required("content", &vr::Artifact::content), required("sources", &vr::Artifact::sources),
        required("created_at", &vr::Artifact::created_at)};
};
template <>
struct Schema<vr::StateChange> {
    static constexpr std::string_view name = "StateChange";
    static constexpr auto fields = std::tuple{
        required("state", &vr::StateChange::state), optional("error_code", &vr::StateChange::error_code),
        optional("activity", &vr::StateChange::activity), optional("detail", &vr::StateChange::detail)};
};
template <>
struct Schema<vr::DariVuzar> {
    static constexpr std::string_view name = "DariVuzar";
    static constexpr auto fields = std::tuple{
        required("page_id", &vr::DariVuzar::page_id), required("part", &vr::DariVuzar::part),
        optional("find", &vr::DariVuzar::find), optional("at", &vr::DariVuzar::at),
        optional("placement", &vr::DariVuzar::placement), optional("anchor", &vr::DariVuzar::anchor),
        defaulted("focus", &vr::DariVuzar::focus)};
};
template <>
struct Schema<vr::TextDelta> {
    static constexpr std::string_view name = "TextDelta";
    static constexpr auto fields = std::tuple{required("step", &vr::TextDelta::step),
                                              required("text", &vr::TextDelta::text),
                                              optional("page", &vr::TextDelta::page)};
};

// An object only. "sequence" and "run_id" are read as they come; "kind" and "payload" are set
// aside and read, from the parsed value (or from their place in the text), once the object has
// ended.
template <>
struct Codec<vr::Event> {
    // The nodes of "kind" and "payload" are held by pointer until all members have been seen, then
    // taken in the order they came, so the payload may stand before its kind. A repeated
    // "sequence" or "run_id" fails at once, a repeated "kind" or "payload" only at the end; other
    // keys are ignored.
    [[nodiscard]] static Got<vr::Event> read(Node const& node, Source const& source);
    [[nodiscard]] static Got<vr::Event> read(Cursor& cursor, Source const& source);
    // Fills `event` in place; none means success, with the cursor just after the object. A payload
    // that follows its kind is read where it stands. If that fails, it is skipped and read again
    // at the end, so in an object with a bad payload and then a second "sequence" the repeated
    // field is reported. After a fault the body may already have been replaced, so the event must
    // not be used.
    [[nodiscard]] static std::optional<Fault> read(Cursor& cursor, Source const& source, vr::Event& event);
    // Puts "kind" ahead of "payload", the order that lets the cursor reader take the payload in
    // one pass. The body is written by reference, not copied.
    static void write(Writer& writer, vr::Event const& event);
};

}  // namespace util::json
