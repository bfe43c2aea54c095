/*
 * Holds one command as a kind and a variant argument, and describes how both are carried in JSON.
 * The kind's number doubles as the index of the argument's alternative, and the tag, key and name
 * tables in the source file are indexed by the same number. Reading finds the tag first, then
 * reads the record at that index through its `Schema`; writing goes the other way. The `Names`
 * lists give the texts of the enums in declaration order, so an enum and its list must be changed
 * together.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "api/ids.h"
#include "util/json_record.h"

// The companion's commands and their argument records, as the service sends them inside actions.
// The application only reads them; the writers serve the stand-in, so that what it sends is what
// the reader takes.
namespace api::vael::command {

using api::pages::PageId;
using api::projects::ProjectId;

// Where written text goes on a page.
enum class Placement : std::uint8_t { end, cursor, before, after, paragraph_end };

// How the application names a placement when it reports a finished write to the writer.
std::string_view phrase(Placement placement);

// The type does not tie `anchor` to `placement`: `before`, `after` and `paragraph_end` speak of a
// paragraph, yet the anchor can be empty with any of them, so code that acts on the record has to
// deal with that.
struct WriteText {
    PageId page_id;
    Placement placement = Placement::end;
    std::optional<std::string> anchor;
    std::string text;
    bool operator==(WriteText const&) const = default;
};

// An absent `at` differs from an `at` of 0, unlike `FormatText::positions`, where 0 itself stands
// for no position.
struct TextEdit {
    std::string find;
    std::string replacement;
    std::optional<std::uint32_t> at;
    bool operator==(TextEdit const&) const = default;
};

// The type sets no lower bound on `edits`; an empty list can be held and is a value of its own.
struct EditText {
    PageId page_id;
    std::vector<TextEdit> edits;
    bool operator==(EditText const&) const = default;
};

struct UndoEdit {
    PageId page_id;
    std::string undoes;
    bool operator==(UndoEdit const&) const = default;
};

// The revision is a plain string here, whereas `ReplaceText` holds an optional one and so can tell
// a missing revision from an empty one.
struct ClearPage {
    PageId page_id;
    std::string revision;
    bool operator==(ClearPage const&) const = default;
};

enum class TextMatching : std::uint8_t { literal, whole_word };

// Which matches of a replacement are replaced: the one match, the first, all, or the n-th (from 1).
struct Occurrence {
    // Equality compares `number` too, so it has to stay 0 for the first three cases; `try_from`
    // sets it so. Two values of `first` with different numbers would count as different.
    enum class Case : std::uint8_t { unique, first, all, numbered };
    Case kind = Case::unique;
    std::uint32_t number = 0;  // numbered only, never 0

    // "unique", "first", "all" or a decimal number from 1 (one leading "+" allowed); the error is
    // the text the reader reports, such as `occurrence "2nd": invalid digit found in string`.
    [[nodiscard]] static std::expected<Occurrence, std::string> try_from(std::string_view text);
    // Gives a text that `try_from` reads back to the same value. The spelling may change: "+3" and
    // "003" both come back as "3".
    std::string text() const;
    bool operator==(Occurrence const&) const = default;
};

// `find` and `match` say what counts as a match, and `occurrence` then says which of the matches
// are meant.
struct ReplaceText {
    PageId page_id;
    std::string find;
    std::string replacement;
    TextMatching match = TextMatching::literal;
    Occurrence occurrence;
    std::optional<std::string> revision;
    bool operator==(ReplaceText const&) const = default;
};

// `all` is an enumerator like the others, so a list of marks can hold it beside single marks; code
// that walks `add` or `remove` must give it its own meaning.
enum class TextMark : std::uint8_t { bold, italic, underline, strikethrough, highlight, all };
enum class TextBlock : std::uint8_t { paragraph, heading_1, heading_2, heading_3, quote, bullet_list, numbered_list };
enum class TextAlignment : std::uint8_t { left, center, right, justify };

// Marks, block and alignment are independent parts. An empty `block` or `align` differs from
// `paragraph` or `left`, which are values in their own right, and nothing in the type stops a mark
// from standing in both `add` and `remove`.
struct FormatText {
    PageId page_id;
    std::vector<std::string> passages;
    // Entry i is where passage i begins as a document start position; 0, or no entry, means the
    // passage is found by its text alone. Entries past the last passage mean nothing.
    std::vector<std::uint32_t> positions;
    // An empty list names no marks; the schema marks both lists as defaulted, so they need no
    // optional around them.
    std::vector<TextMark> add;
    std::vector<TextMark> remove;
    std::optional<TextBlock> block;
    std::optional<TextAlignment> align;

    // The start position of passage `index`, when one is given.
    std::optional<std::uint32_t> position_of(std::size_t index) const;
    bool operator==(FormatText const&) const = default;
};

enum class EditorOperation : std::uint8_t { select, insert, replace, rewrite, caret, page_draft, checks, undo };

// One flat record serves all the operations. `from`, `to` and `text` are present even for an
// operation that has no use for them, so their values mean something only together with
// `operation`.
struct EditorCommand {
    EditorOperation operation = EditorOperation::select;
    PageId page_id;
    std::string revision;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::string text;
    bool operator==(EditorCommand const&) const = default;
};

enum class EditorFont : std::uint8_t { system, helvetica, inter, serif, mono };
// An identifier cannot begin with a digit, hence the letter: `s12` is "12" in the `Names` list.
// `larger` and `smaller` are relative to a size this record does not hold.
enum class FontSizeChange : std::uint8_t { s12, s14, s16, s18, s20, s24, s28, larger, smaller };
// The digits are the height without its point: `h12` is "1.2" and `h18` is "1.8".
enum class LineHeightChange : std::uint8_t { h12, h14, h16, h18, looser, tighter };

// Each field is optional on its own, so a record may change one setting or none. `minimal` has
// three states: absent, false and true. Testing the optional as a condition asks whether it was
// given, not whether it is true.
struct AppearanceChange {
    std::optional<EditorFont> font;
    std::optional<FontSizeChange> font_size;
    std::optional<LineHeightChange> line_height;
    std::optional<bool> minimal;
    bool operator==(AppearanceChange const&) const = default;
};

enum class Destination : std::uint8_t { library, project, canvas, outline, settings, back };

// Only the destination is sure to be there. The type does not link it to the ids, so `project`
// without a `project_id` can be held.
struct Navigation {
    Destination destination = Destination::library;
    std::optional<ProjectId> project_id;
    std::optional<PageId> page_id;
    std::optional<std::string> section;
    std::optional<std::string> from;
    bool operator==(Navigation const&) const = default;
};

// The argument of `Kind::highlight`, separate from `TextMark::highlight`, which is a mark on text.
struct Highlight {
    std::string target_id;
    std::string instruction;
    bool operator==(Highlight const&) const = default;
};

enum class JourneyAction : std::uint8_t { start, show, pause, resume };
enum class Teaching : std::uint8_t { guide, demonstrate };
enum class Milestone : std::uint8_t { welcome, project, write, rewrite, caret, page_draft, settings, research, finish };

// The argument of the last argued kind, 25. A new argued kind goes behind it in both `Kind` and
// `Argument`.
struct JourneyStep {
    JourneyAction action = JourneyAction::start;
    Teaching mode = Teaching::guide;
    Milestone milestone = Milestone::welcome;
    bool operator==(JourneyStep const&) const = default;
};

enum class ExportFormat : std::uint8_t { pdf, docx, md, txt };
enum class ExportScope : std::uint8_t { all, current_page };

// `page_id` is not tied to `scope`: `current_page` can come without a page, and `all` can come
// with one.
struct ExportDocument {
    ProjectId project_id;
    ExportFormat format = ExportFormat::pdf;
    ExportScope scope = ExportScope::all;
    std::optional<PageId> page_id;
    bool operator==(ExportDocument const&) const = default;
};

struct ImportDocument {
    ProjectId project_id;
    bool operator==(ImportDocument const&) const = default;
};

// Carries the project beside the page, and the schema marks both as required.
struct PageDeletion {
    ProjectId project_id;
    PageId page_id;
    bool operator==(PageDeletion const&) const = default;
};

// The title travels with the id and is required by the schema, though the type does not check that
// the two belong together.
struct ProjectDeletion {
    ProjectId project_id;
    std::string title;
    bool operator==(ProjectDeletion const&) const = default;
};

// `guidance` is required but may be an empty string; there is no separate state for guidance not
// given.
struct OutlineGeneration {
    ProjectId project_id;
    PageId page_id;
    std::string guidance;
    bool operator==(OutlineGeneration const&) const = default;
};

// The argument of `create_chat`, under the key "chat"; record, tag and key have three different
// names here.
struct NewChat {
    ProjectId project_id;
    std::string title;
    bool operator==(NewChat const&) const = default;
};

struct Research {
    ProjectId project_id;
    std::string prompt;
    bool operator==(Research const&) const = default;
};

// A path of the writer's computer: "~" alone is the home folder, "~/" (any slashes after the
// tilde) a place inside it, anything else a path as it stands.
struct ImportFile {
    std::string path;
    // Empty when no project is named. Of the two fields only `path` is required by the schema.
    std::optional<ProjectId> project_id;
    bool operator==(ImportFile const&) const = default;
};

struct ImportNote {
    std::string id;
    std::optional<ProjectId> project_id;
    bool operator==(ImportNote const&) const = default;
};

struct FindFiles {
    std::string query;
    bool operator==(FindFiles const&) const = default;
};

// The unit matters for text beyond ASCII: in "né!" the "!" is at offset 2, though its byte index
// in UTF-8 is 3. The offset cannot be used to index a `std::string` directly.
struct ReadFile {
    std::string path;
    std::uint64_t offset = 0;  // in characters (Unicode scalar values)
    bool operator==(ReadFile const&) const = default;
};

struct FindNotes {
    std::string query;
    // May be left out, as the schema marks it defaulted, and is then 0; the offsets of `ReadFile`
    // and `ReadNote` are marked required.
    std::uint64_t read = 0;
    bool operator==(FindNotes const&) const = default;
};

struct ReadNote {
    std::string id;
    std::uint64_t offset = 0;
    bool operator==(ReadNote const&) const = default;
};

// The arguments need a second parse by whoever runs the tool. An object such as {"a":1} arrives as
// the string "{\"a\":1}", and reading the command checks the outer string, not the object inside
// it.
struct UseComputer {
    std::string tool;
    std::string arguments;  // JSON text of an object, carried inside a string
    bool operator==(UseComputer const&) const = default;
};

// The command's kind; its position is the variant's index.
enum class Kind : std::uint8_t {
    // Kinds with an argument must stay together right after `observe`, since `argued_kinds` is a
    // single limit. A new one goes before `update_preference`, with entries at the same position
    // in `Argument`, `tags`, `argument_keys` and `variant_names`. That shifts the later numbers,
    // which buffered sources may use as tags.
    observe, navigate, highlight, write_text, edit_text, undo_edit, clear_page, format_text, replace_text, editor,
    export_document, import_document, delete_page, delete_project, set_appearance, generate_outline, find_files,
    read_file, find_notes, read_note, use_computer, import_file, import_note, create_chat, research_chat, journey,
    update_preference, set_writing_voice, set_project_voice, set_profile_name, create_cards, rename_project,
    rename_page, move_page, edit_scene, move_scene, delete_scene, restore_scene, edit_card, create_scenes,
    link_cards, remember, forget, create_project, create_page, delete_card, restore_card, move_card,
    unlink_cards, duplicate_page, duplicate_project,
};

// Kept by hand: one more than the last enumerator, as `duplicate_project` is 50. `read_tag` uses
// it as the bound for both names and indices, so it must grow with the enum.
inline constexpr std::size_t kind_count = 51;

// The argument of kinds 1 to 25, at the kind's own index; none for the others.
using Argument = std::variant<std::monostate, Navigation, Highlight, WriteText, EditText, UndoEdit, ClearPage,
                              FormatText, ReplaceText, EditorCommand, ExportDocument, ImportDocument, PageDeletion,
                              ProjectDeletion, AppearanceChange, OutlineGeneration, FindFiles, ReadFile, FindNotes,
                              ReadNote, UseComputer, ImportFile, ImportNote, NewChat, Research, JourneyStep>;

// 26, with the empty slot of `observe` counted in; a test against it has to leave out `observe`
// separately.
inline constexpr std::size_t argued_kinds = std::variant_size_v<Argument>;  // kinds below this carry one

// The kind and the argument's index must agree: equal for kinds 1 to 25, and index 0 for `observe`
// and the kinds from 26 on. The fields are public, so code that sets them directly has to keep
// this itself; `of` does it by construction. A default command is `observe` with no argument.
struct Command {
    Kind kind = Kind::observe;
    Argument argument;

    // A command of a kind that carries no argument (observe, and update_preference onwards).
    static Command bare(Kind kind);
    // The command that carries this argument.
    template <typename A>
    static Command of(A argument)
    {
        // The kind is taken from the variant after the assignment, so the two cannot differ: a
        // `Navigation` lands at index 1, which is `navigate`. A type that does not convert to an
        // alternative fails to compile.
        Command command;
        command.argument = std::move(argument);
        command.kind = static_cast<Kind>(command.argument.index());
        return command;
    }

    // Compares the kind, then the argument by alternative and content, through the equality of the
    // records.
    bool operator==(Command const&) const = default;
};

// The "kind" tag of each kind, in index order.
std::string_view tag(Kind kind);

}  // namespace api::vael::command

namespace util::json {

namespace vc = api::vael::command;

// Entry i is the text of enumerator i, here and in the lists below. Reordering the enum without
// its list would give values the wrong names and still compile.
template <>
struct Names<vc::Placement> {
    static constexpr std::array<std::string_view, 5> list{"end", "cursor", "before", "after", "paragraph_end"};
};
template <>
struct Names<vc::TextMatching> {
    static constexpr std::array<std::string_view, 2> list{"literal", "whole_word"};
};
template <>
struct Names<vc::TextMark> {
    static constexpr std::array<std::string_view, 6> list{"bold", "italic", "underline", "strikethrough", "highlight", "all"};
};
template <>
struct Names<vc::TextBlock> {
    static constexpr std::array<std::string_view, 7> list{"paragraph", "heading_1", "heading_2", "heading_3",
                                                          "quote", "bullet_list", "numbered_list"};
};
template <>
struct Names<vc::TextAlignment> {
    static constexpr std::array<std::string_view, 4> list{"left", "center", "right", "justify"};
};
template <>
struct Names<vc::EditorOperation> {
    static constexpr std::array<std::string_view, 8> list{"select", "insert", "replace", "rewrite",
                                                          "caret", "page_draft", "checks", "undo"};
};
template <>
struct Names<vc::EditorFont> {
    static constexpr std::array<std::string_view, 5> list{"system", "helvetica", "inter", "serif", "mono"};
};
// The sizes are texts, not numbers: "12" pairs with `s12`, whose numeric value is 0.
template <>
struct Names<vc::FontSizeChange> {
    static constexpr std::array<std::string_view, 9> list{"12", "14", "16", "18", "20", "24", "28", "larger", "smaller"};
};
// Position links the two spellings: "1.6" is entry 2, as `h16` is enumerator 2.
template <>
struct Names<vc::LineHeightChange> {
    static constexpr std::array<std::string_view, 6> list{"1.2", "1.4", "1.6", "1.8", "looser", "tighter"};
};
template <>
struct Names<vc::Destination> {
    static constexpr std::array<std::string_view, 6> list{"library", "project", "canvas", "outline", "settings", "back"};
};
template <>
struct Names<vc::JourneyAction> {
    static constexpr std::array<std::string_view, 4> list{"start", "show", "pause", "resume"};
};
template <>
struct Names<vc::Teaching> {
    static constexpr std::array<std::string_view, 2> list{"guide", "demonstrate"};
};
template <>
struct Names<vc::Milestone> {
    static constexpr std::array<std::string_view, 9> list{"welcome", "project", "write", "rewrite", "caret",
                                                          "page_draft", "settings", "research", "finish"};
};
template <>
struct Names<vc::ExportFormat> {
    static constexpr std::array<std::string_view, 4> list{"pdf", "docx", "md", "txt"};
};
// `all` comes first in list and enum, which also makes it the value 0.
template <>
struct Names<vc::ExportScope> {
    static constexpr std::array<std::string_view, 2> list{"all", "current_page"};
};

// A JSON string read through `Occurrence::try_from`.
template <>
struct Codec<vc::Occurrence> {
    // Fails if the node is not read as a string or if the string is no valid occurrence, so a
    // number must come in quotes: "2", not 2.
    [[nodiscard]] static Got<vc::Occurrence> read(Node const& node, Source const& source);
    static void write(Writer& writer, vc::Occurrence const& occurrence) { writer.string(occurrence.text()); }
};

// `placement` is required although the struct gives it a default; that default serves records
// built in code.
template <>
struct Schema<vc::WriteText> {
    static constexpr std::string_view name = "WriteText";
    static constexpr auto fields = std::tuple{
        required("page_id", &vc::WriteText::page_id), required("placement", &vc::WriteText::placement),
        optional("anchor", &vc::WriteText::anchor), required("text", &vc::WriteText::text)};
};
template <>
struct Schema<vc::TextEdit> {
    static constexpr std::string_view name = "TextEdit";
    static constexpr auto fields = std::tuple{required("find", &vc::TextEdit::find),
                                              required("replacement", &vc::TextEdit::replacement),
                                              optional("at", &vc::TextEdit::at)};
};
// Each entry of `edits` is a record of its own, described by the `TextEdit` schema above.
template <>
struct Schema<vc::EditText> {
    static constexpr std::string_view name = "EditText";
    static constexpr auto fields =
        std::tuple{required("page_id", &vc::EditText::page_id), required("edits", &vc::EditText::edits)};
};
template <>
struct Schema<vc::UndoEdit> {
    static constexpr std::string_view name = "UndoEdit";
    static constexpr auto fields =
        std::tuple{required("page_id", &vc::UndoEdit::page_id), required("undoes", &vc::UndoEdit::undoes)};
};
template <>
struct Schema<vc::ClearPage> {
    static constexpr std::string_view name = "ClearPage";
    static constexpr auto fields =
        std::tuple{required("page_id", &vc::ClearPage::page_id), required("revision", &vc::ClearPage::revision)};
};
// `occurrence` goes through its own codec, so a text such as "0" is refused while the record is
// read and code that receives the record need not check the number again.
template <>
struct Schema<vc::ReplaceText> {
    static constexpr std::string_view name = "ReplaceText";
    static constexpr auto fields = std::tuple{
        required("page_id", &vc::ReplaceText::page_id), required("find", &vc::ReplaceText::find),
        required("replacement", &vc::ReplaceText::replacement), required("match", &vc::ReplaceText::match),
        required("occurrence", &vc::ReplaceText::occurrence), optional("revision", &vc::ReplaceText::revision)};
};
// Only the page and the passages are required. The three lists are defaulted, being plain vectors
// that start empty, while `block` and `align` are optional members.
template <>
struct Schema<vc::FormatText> {
    static constexpr std::string_view name = "FormatText";
    static constexpr auto fields = std::tuple{
        required("page_id", &vc::FormatText::page_id), required("passages", &vc::FormatText::passages),
        defaulted("positions", &vc::FormatText::positions), defaulted("add", &vc::FormatText::add),
        defaulted("remove", &vc::FormatText::remove), optional("block", &vc::FormatText::block),
        optional("align", &vc::FormatText::align)};
};
// All six fields are required whatever the operation, so a sender must fill in `from`, `to` and
// `text` even where they carry nothing.
template <>
struct Schema<vc::EditorCommand> {
    static constexpr std::string_view name = "EditorCommand";
    static constexpr auto fields = std::tuple{
        required("operation", &vc::EditorCommand::operation), required("page_id", &vc::EditorCommand::page_id),
        required("revision", &vc::EditorCommand::revision), required("from", &vc::EditorCommand::from),
        required("to", &vc::EditorCommand::to), required("text", &vc::EditorCommand::text)};
};
// With no required field, a record that changes nothing is still valid.
template <>
struct Schema<vc::AppearanceChange> {
    static constexpr std::string_view name = "AppearanceChange";
    static constexpr auto fields = std::tuple{
        optional("font", &vc::AppearanceChange::font), optional("font_size", &vc::AppearanceChange::font_size),
        optional("line_height", &vc::AppearanceChange::line_height),
        optional("minimal", &vc::AppearanceChange::minimal)};
};
template <>
struct Schema<vc::Navigation> {
    static constexpr std::string_view name = "Navigation";
    static constexpr auto fields = std::tuple{
        required("destination", &vc::Navigation::destination), optional("project_id", &vc::Navigation::project_id),
        optional("page_id", &vc::Navigation::page_id), optional("section", &vc::Navigation::section),
        optional("from", &vc::Navigation::from)};
};
template <>
struct Schema<vc::Highlight> {
    static constexpr std::string_view name = "Highlight";
    static constexpr auto fields = std::tuple{required("target_id", &vc::Highlight::target_id),
                                              required("instruction", &vc::Highlight::instruction)};
};
template <>
struct Schema<vc::JourneyStep> {
    static constexpr std::string_view name = "JourneyStep";
    static constexpr auto fields = std::tuple{required("action", &vc::JourneyStep::action),
                                              required("mode", &vc::JourneyStep::mode),
                                              required("milestone", &vc::JourneyStep::milestone)};
};
// The schema lists `scope` and `page_id` separately and does not check one against the other.
template <>
struct Schema<vc::ExportDocument> {
    static constexpr std::string_view name = "ExportDocument";
    static constexpr auto fields = std::tuple{
        required("project_id", &vc::ExportDocument::project_id), required("format", &vc::ExportDocument::format),
        required("scope", &vc::ExportDocument::scope), optional("page_id", &vc::ExportDocument::page_id)};
};
template <>
struct Schema<vc::ImportDocument> {
    static constexpr std::string_view name = "ImportDocument";
    static constexpr auto fields = std::tuple{required("project_id", &vc::ImportDocument::project_id)};
};
template <>
struct Schema<vc::PageDeletion> {
    static constexpr std::string_view name = "PageDeletion";
    static constexpr auto fields = std::tuple{required("project_id", &vc::PageDeletion::project_id),
                                              required("page_id", &vc::PageDeletion::page_id)};
};
template <>
struct Schema<vc::ProjectDeletion> {
    static constexpr std::string_view name = "ProjectDeletion";
    static constexpr auto fields = std::tuple{required("project_id", &vc::ProjectDeletion::project_id),
                                              required("title", &vc::ProjectDeletion::title)};
};
template <>
struct Schema<vc::OutlineGeneration> {
    static constexpr std::string_view name = "OutlineGeneration";
    static constexpr auto fields = std::tuple{required("project_id", &vc::OutlineGeneration::project_id),
                                              required("page_id", &vc::OutlineGeneration::page_id),
                                              required("guidance", &vc::OutlineGeneration::guidance)};
};
template <>
struct Schema<vc::NewChat> {
    static constexpr std::string_view name = "NewChat";
    static constexpr auto fields =
        std::tuple{required("project_id", &vc::NewChat::project_id), required("title", &vc::NewChat::title)};
};
template <>
struct Schema<vc::Research> {
    static constexpr std::string_view name = "Research";
    static constexpr auto fields =
        std::tuple{required("project_id", &vc::Research::project_id), required("prompt", &vc::Research::prompt)};
};
// The optional project of the two imports may be left off the end of the array form.
template <>
struct Schema<vc::ImportFile> {
    static constexpr std::string_view name = "ImportFile";
    static constexpr auto fields =
        std::tuple{required("path", &vc::ImportFile::path), defaulted("project_id", &vc::ImportFile::project_id)};
};
// `project_id` must remain the last field, since only a field at the end can be left off the array
// form.
template <>
struct Schema<vc::ImportNote> {
    static constexpr std::string_view name = "ImportNote";
    static constexpr auto fields =
        std::tuple{required("id", &vc::ImportNote::id), defaulted("project_id", &vc::ImportNote::project_id)};
};
template <>
struct Schema<vc::FindFiles> {
    static constexpr std::string_view name = "FindFiles";
    static constexpr auto fields = std::tuple{required("query", &vc::FindFiles::query)};
};
// `Usize` is named because the member is a plain `std::uint64_t`, whose type alone does not ask
// for it.
template <>
struct Schema<vc::ReadFile> {
    static constexpr std::string_view name = "ReadFile";
    static constexpr auto fields =
        std::tuple{required("path", &vc::ReadFile::path), required<Usize>("offset", &vc::ReadFile::offset)};
};
// `read` has the same `Usize` form as the offsets but is defaulted, and it stands last so that it
// can be left off.
template <>
struct Schema<vc::FindNotes> {
    static constexpr std::string_view name = "FindNotes";
    static constexpr auto fields =
        std::tuple{required("query", &vc::FindNotes::query), defaulted<Usize>("read", &vc::FindNotes::read)};
};
template <>
struct Schema<vc::ReadNote> {
    static constexpr std::string_view name = "ReadNote";
    static constexpr auto fields =
        std::tuple{required("id", &vc::ReadNote::id), required<Usize>("offset", &vc::ReadNote::offset)};
};
// `arguments` is described as an ordinary string, so its JSON text passes through without being
// parsed.
template <>
struct Schema<vc::UseComputer> {
    static constexpr std::string_view name = "UseComputer";
    static constexpr auto fields =
        std::tuple{required("tool", &vc::UseComputer::tool), required("arguments", &vc::UseComputer::arguments)};
};

// The command: tagged by "kind" (an object with the argument under the kind's key, in any order,
// or an array of the tag and the argument). The argument is read from the parsed value whatever
// the mode; only the tag is read from the text when the mode is text.
template <>
struct Codec<vc::Command> {
    // Any node other than an object or an array is refused as the wrong type. The returned command
    // has its argument filled exactly when its kind carries one.
    [[nodiscard]] static Got<vc::Command> read(Node const& node, Source const& source);
    // Writes the object form alone, though `read` takes the array form too. For the result to be
    // readable, the command's kind and argument must match.
    static void write(Writer& writer, vc::Command const& command);
};

}  // namespace util::json
