// The companion records' refusals: one table per family, each row with the text of both modes (a
// parsed value, and a reply's text whose error also says where reading stopped).
#include <gtest/gtest.h>

#include <functional>

#include "api/tests/vael_support.h"
#include "api/vael/replies.h"

namespace {

using namespace api::vael;
using api::testing_support::Errors;
using api::testing_support::errors_of;
using api::testing_support::from_text;

// One refusal to check: an input and the one or two messages it must give. The messages hold no
// line and column, because the rows are about wording; places are checked apart, in the assertions
// that use from_text and read_utterance.
struct Row {
    // Hides the record type, so that rows for different records, such as run::Run and Claim, can
    // stand in one list.
    std::function<Errors(std::string_view)> reader;
    std::string json;
    std::string buffered;
    // A row that leaves this out gets an empty string, since omitted trailing members of an
    // aggregate are value-initialized. A row therefore cannot ask for an empty message in this
    // mode.
    std::string text;  // empty: as buffered
};

// Turns a record type into a reader for the tables. T has to be named at the call, as no argument
// reveals it. The lambda captures nothing, so the copies held by the rows share no state.
template <typename T>
std::function<Errors(std::string_view)> as() { return [](std::string_view json) { return errors_of<T>(json); }; }

// Goes through the rows in order and carries on after a mismatch, because EXPECT_EQ records a
// failure without leaving the function. One run thus shows all the rows that disagree.
void check(std::initializer_list<Row> rows)
{
    for (auto const& row : rows) {
        // A mismatch is reported at one of the two comparisons below, whichever row caused it, so
        // the trace adds the row's JSON to tell them apart. It lasts for one pass of the loop body
        // and is gone before the next row.
        SCOPED_TRACE(row.json);
        Errors const got = row.reader(row.json);
        EXPECT_EQ(got.buffered, row.buffered);
        // For {"kind":-1} row.text is empty, so both modes must give the same message. For
        // {"kind":51} it is filled in, and the two modes are held to different messages.
        EXPECT_EQ(got.text, row.text.empty() ? row.buffered : row.text);
    }
}

// The refusal of an unknown editor operation, in full because check compares whole strings.
// Adding, renaming or reordering an operation changes this text. The refused name is one letter
// short of `checks`, which shows that a near match is not accepted.
std::string const eight =
    "unknown variant `check`, expected one of `select`, `insert`, `replace`, `rewrite`, `caret`, `page_draft`, "
    "`checks`, `undo`";

// Refusals of a command and of the arguments nested in it. Wording, quoting and the order of the
// names in a list are all pinned, so a new command changes the long list under `Navigate` and also
// the bound in the {"kind":51} row. That list has 51 names with indexes 0 to 50, which makes 51
// the first index past the end.
TEST(VaelErrors, CommandsAndTheirArguments)
{
    using command::Command;
    // Arguments are read through the outermost type, not by themselves. Their rows therefore also
    // show that an inner error comes up unchanged, with no path or command name added: an empty
    // highlight gives just "missing field `target_id`".
    auto const cmd = as<Command>();
    // All six arguments are present, so no missing field can get in the way and the operation's
    // name is what gets refused.
    std::string const editor = R"({"kind":"editor","editor":{"operation":"check","page_id":"p","revision":"r","from":1,"to":2,"text":""}})";
    // In array form the command's name is not counted: ["write_text"] has length 0, and with two
    // more elements it has length 2 where 1 is wanted. Argument records may be arrays too, with
    // two wordings. Three elements for WriteText give "invalid length 3, expected struct WriteText
    // with 4 elements"; five give "invalid length 5, expected 4 elements in sequence". The length
    // reported for a short array is not always the number of elements given: the two given to
    // FormatText are reported as 5. Names are matched by case, so PAGE_ID leaves `page_id`
    // missing.
    check({
        {cmd, "null", "invalid type: null, expected internally tagged enum Command"},
        {cmd, R"("navigate")", "invalid type: string \"navigate\", expected internally tagged enum Command"},
        {cmd, "{}", "missing field `kind`"},
        {cmd, "[]", "missing field `kind`"},
        {cmd, R"({"kind":"navigate","kind":"navigate"})", "duplicate field `kind`"},
        {cmd, R"({"kind":"navigate"})", "missing field `navigation`"},
        {cmd, R"({"kind":"navigate","navigation":null})", "invalid type: null, expected struct Navigation"},
        {cmd, R"({"kind":"undo_edit","undo_edit":{"page_id":"p","undoes":"a"},"undo_edit":{}})", "duplicate field `undo_edit`"},
        {cmd, R"({"kind":"Navigate","navigation":{}})",
         "unknown variant `Navigate`, expected one of `observe`, `navigate`, `highlight`, `write_text`, `edit_text`, "
         "`undo_edit`, `clear_page`, `format_text`, `replace_text`, `editor`, `export_document`, `import_document`, "
         "`delete_page`, `delete_project`, `set_appearance`, `generate_outline`, `find_files`, `read_file`, "
         "`find_notes`, `read_note`, `use_computer`, `import_file`, `import_note`, `create_chat`, `research_chat`, "
         "`journey`, `update_preference`, `set_writing_voice`, `set_project_voice`, `set_profile_name`, "
         "`create_cards`, `rename_project`, `rename_page`, `move_page`, `edit_scene`, `move_scene`, `delete_scene`, "
         "`restore_scene`, `edit_card`, `create_scenes`, `link_cards`, `remember`, `forget`, `create_project`, "
         "`create_page`, `delete_card`, `restore_card`, `move_card`, `unlink_cards`, `duplicate_page`, "
         "`duplicate_project`"},
        {cmd, R"({"kind":51})", "invalid value: integer `51`, expected variant index 0 <= i < 51",
         "invalid type: integer `51`, expected variant identifier"},
        {cmd, R"({"kind":-1})", "invalid type: integer `-1`, expected variant identifier"},
        {cmd, R"(["write_text"])", "invalid length 0, expected struct variant Command::WriteText with 1 element"},
        {cmd, R"(["write_text",["p","end",null,"t"],{}])", "invalid length 2, expected 1 element in sequence"},
        {cmd, R"(["observe",{}])", "invalid length 1, expected 0 elements in sequence"},
        {cmd, editor, eight},
        {cmd, R"({"kind":"write_text","write":["p1","cursor","Hello"]})", "invalid length 3, expected struct WriteText with 4 elements"},
        {cmd, R"({"kind":"write_text","write":["p1","cursor",null,"Hello",1]})", "invalid length 5, expected 4 elements in sequence"},
        {cmd, R"({"kind":"write_text","write":{"page_id":"p","text":"a","text":"b","placement":"end"}})", "duplicate field `text`"},
        {cmd, R"({"kind":"write_text","write":{"PAGE_ID":"p","placement":"end","text":"a"}})", "missing field `page_id`"},
        {cmd, R"({"kind":"write_text","write":{"page_id":"p","placement":"End","text":"a"}})",
         "unknown variant `End`, expected one of `end`, `cursor`, `before`, `after`, `paragraph_end`"},
        {cmd, R"({"kind":"write_text","write":{"page_id":"p","placement":{"after":1},"text":"a"}})", "invalid type: integer `1`, expected unit"},
        {cmd, R"({"kind":"write_text","write":{"page_id":"p","placement":{},"text":"a"}})", "invalid value: map, expected map with a single key"},
        {cmd, R"({"kind":"edit_text","edit":{"page_id":"p","edits":[["old","new"]]}})", "invalid length 2, expected struct TextEdit with 3 elements"},
        {cmd, R"({"kind":"edit_text","edit":{"page_id":"p","edits":[{"find":"a","replacement":"b","at":4294967296}]}})", "invalid value: integer `4294967296`, expected u32"},
        {cmd, R"({"kind":"edit_text","edit":{"page_id":"p","edits":[{"find":"a","replacement":"b","at":2.5}]}})", "invalid type: floating point `2.5`, expected u32"},
        {cmd, R"({"kind":"edit_text","edit":{"page_id":"p","edits":{}}})", "invalid type: map, expected a sequence"},
        {cmd, R"({"kind":"undo_edit","undo_edit":{"page_id":"p","undoes":7}})", "invalid type: integer `7`, expected a string"},
        {cmd, R"({"kind":"replace_text","replace":{"page_id":"p","find":"a","replacement":"b","match":"word","occurrence":"1"}})",
         "unknown variant `word`, expected `literal` or `whole_word`"},
        {cmd, R"({"kind":"replace_text","replace":{"page_id":"p","find":"a","replacement":"b","match":"literal","occurrence":2}})",
         "invalid type: integer `2`, expected a string"},
        {cmd, R"({"kind":"replace_text","replace":["p","a","b","literal","all"]})", "invalid length 5, expected struct ReplaceText with 6 elements"},
        {cmd, R"({"kind":"format_text","formatting":["p",[]]})", "invalid length 5, expected struct FormatText with 7 elements"},
        {cmd, R"({"kind":"format_text","formatting":{"page_id":"p","passages":[],"add":[null]}})", "invalid type: null, expected string or map"},
        {cmd, R"({"kind":"format_text","formatting":{"page_id":"p","passages":[],"positions":null}})", "invalid type: null, expected a sequence"},
        {cmd, R"({"kind":"format_text","formatting":{"page_id":"p","passages":[],"block":7}})", "invalid type: integer `7`, expected string or map"},
        {cmd, R"({"kind":"format_text","formatting":{"page_id":"p","passages":[],"positions":["3"]}})", "invalid type: string \"3\", expected u32"},
        {cmd, R"({"kind":"editor","editor":{"operation":"undo","page_id":"p","revision":"r","from":0,"to":0}})", "missing field `text`"},
        {cmd, R"({"kind":"set_appearance","appearance":{"font_size":16}})", "invalid type: integer `16`, expected string or map"},
        {cmd, R"({"kind":"set_appearance","appearance":{"line_height":"1.5"}})",
         "unknown variant `1.5`, expected one of `1.2`, `1.4`, `1.6`, `1.8`, `looser`, `tighter`"},
        {cmd, R"({"kind":"set_appearance","appearance":{"font":null,"font":"serif"}})", "duplicate field `font`"},
        {cmd, R"({"kind":"set_appearance","appearance":{"minimal":"true"}})", "invalid type: string \"true\", expected a boolean"},
        {cmd, R"({"kind":"set_appearance","appearance":[null,"larger"]})", "invalid length 2, expected struct AppearanceChange with 4 elements"},
        {cmd, R"({"kind":"navigate","navigation":{"destination":"Library"}})",
         "unknown variant `Library`, expected one of `library`, `project`, `canvas`, `outline`, `settings`, `back`"},
        {cmd, R"({"kind":"highlight","highlight":{}})", "missing field `target_id`"},
        {cmd, R"({"kind":"journey","journey":{"mode":"guide"}})", "missing field `action`"},
        {cmd, R"({"kind":"journey","journey":{"action":{"pause":true},"mode":"guide","milestone":"write"}})", "invalid type: boolean `true`, expected unit"},
        {cmd, R"({"kind":"export_document","export":["pr","docx","current_page"]})", "invalid length 3, expected struct ExportDocument with 4 elements"},
        {cmd, R"({"kind":"export_document","export":{"project_id":"pr","format":"PDF","scope":"all"}})",
         "unknown variant `PDF`, expected one of `pdf`, `docx`, `md`, `txt`"},
        {cmd, R"({"kind":"import_document","import":[]})", "invalid length 0, expected struct ImportDocument with 1 element"},
        {cmd, R"({"kind":"generate_outline","outline":{"project_id":"p","page_id":"g","guidance":null}})", "invalid type: null, expected a string"},
        {cmd, R"({"kind":"find_files","find_files":["a","b"]})", "invalid length 2, expected 1 element in sequence"},
        {cmd, R"({"kind":"import_file","import_file":[]})", "invalid length 0, expected struct ImportFile with 2 elements"},
        {cmd, R"({"kind":"read_file","read_file":{"path":"a"}})", "missing field `offset`"},
        {cmd, R"({"kind":"read_file","read_file":{"path":"a","offset":-1}})", "invalid value: integer `-1`, expected usize"},
        {cmd, R"({"kind":"read_file","read_file":{"path":"a","offset":1e3}})", "invalid type: floating point `1e3`, expected usize"},
        {cmd, R"({"kind":"find_notes","find_notes":{"query":"","read":null}})", "invalid type: null, expected usize"},
        {cmd, R"({"kind":"use_computer","use_computer":{"tool":"t","arguments":{}}})", "invalid type: map, expected a string"},
    });
    // From a reply's text, the tag must be a string: the place is where the integer stands.
    auto const text = from_text<Command>(R"({"kind":1,"navigation":{"destination":"library"}})");
    // The tag 1 lies within the index range 0 to 50 that a parsed value's message speaks of, and a
    // whole navigation follows it. A reply's text must refuse it all the same. If it were accepted
    // there would be no error to compare, so the test ends here in that case.
    ASSERT_FALSE(text);
    // Here the place is part of the comparison. Columns count from 1: the brace, the quoted name
    // and the colon fill 1 to 8, so the digit stands at 9. The error points at the tag itself, not
    // at the end of the object.
    EXPECT_EQ(text.error(), "invalid type: integer `1`, expected variant identifier at line 1 column 9");
}

// An occurrence is written as a string, which is why the command table refuses the bare integer 2.
// It is either a word such as `all` or a decimal number from 1 to 4294967295 with at most one
// leading plus. A refusal quotes the input first and then gives the reason.
TEST(VaelErrors, OccurrenceTexts)
{
    using command::Occurrence;
    for (auto const& [text, error] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"", "occurrence \"\": cannot parse integer from empty string"},
             {"+", "occurrence \"+\": invalid digit found in string"},
             {"-", "occurrence \"-\": invalid digit found in string"},
             {"-2", "occurrence \"-2\": invalid digit found in string"},
             {"++2", "occurrence \"++2\": invalid digit found in string"},
             {" 2", "occurrence \" 2\": invalid digit found in string"},
             {"2nd", "occurrence \"2nd\": invalid digit found in string"},
             {"First", "occurrence \"First\": invalid digit found in string"},
             {"0", "occurrence \"0\": number would be zero for non-zero type"},
             {"000", "occurrence \"000\": number would be zero for non-zero type"},
             {"4294967296", "occurrence \"4294967296\": number too large to fit in target type"},
             {"99999999999x", "occurrence \"99999999999x\": number too large to fit in target type"},
             {"a\"\\\t\x01", "occurrence \"a\\\"\\\\\\t\\u{1}\": invalid digit found in string"},
         }) {
        auto const read = Occurrence::try_from(text);
        // The error has a meaning only when reading failed, so a text that is accepted ends the
        // test here, and the streamed text names it.
        ASSERT_FALSE(read) << text;
        EXPECT_EQ(read.error(), error);
    }
    // One plus is dropped and the number stays 2; a second plus, as in ++2 above, is refused.
    EXPECT_EQ(Occurrence::try_from("+2"), (Occurrence{Occurrence::Case::numbered, 2}));
    // Leading zeros do not alter the number. They lead to a refusal only when the whole comes to
    // zero, as 000 does above.
    EXPECT_EQ(Occurrence::try_from("007"), (Occurrence{Occurrence::Case::numbered, 7}));
    // The largest u32. One more, 4294967296, is refused above, so the two together fix the upper
    // bound.
    EXPECT_EQ(Occurrence::try_from("4294967295"), (Occurrence{Occurrence::Case::numbered, 4294967295u}));
    // `all` carries no number. The 0 here cannot be mistaken for a numbered occurrence, as zero is
    // refused as a number.
    EXPECT_EQ(Occurrence::try_from("all"), (Occurrence{Occurrence::Case::all, 0}));
}

// An action with all seven fields of Action, placed inside the rows for Claim and ActionRecord. It
// has to be readable: if it were refused, those rows would report the action's own error instead
// of the missing `token` or the short array. The command is an array of just its name, since
// observe takes no argument.
std::string const an_action =
    R"({"id":"a","run_id":"r","step":1,"command":["observe"],"executor":"client","state":"proposed","created_at":"2024-05-01T10:00:00Z"})";

// The first thing to go wrong while reading decides the message. A wrong value is refused before
// absent fields are looked for, so an action with step 4294967296 gives the u32 error although
// command and state are absent too. When several fields are absent only one is named:
// {"outcome":"failed"} as a SavedReceipt lacks both action_id and result, and the message speaks
// of action_id.
TEST(VaelErrors, RunsActionsResultsAndReplies)
{
    // An element's error comes up without its index in the list. Event takes objects only, so
    // [[1,"r","text",{}]] is refused as a sequence. What a payload must hold depends on kind: an
    // empty one under `state` lacks `state`, and with no kind at all the message is about the
    // kind, whatever the payload.
    auto const events = as<std::vector<run::Event>>();
    // A list that is present must be a sequence: null for matches or card_ids is refused, not
    // taken as empty. In array form the stage comes first, so ["applied"] gets past it and stops
    // at the next of the 26 slots, with length 1.
    auto const result = as<run::ActionResult>();
    // Like Event, this takes objects only. The receipt's own fields stand at the top level beside
    // run and events. A field given as null still counts as given, so a second run is a duplicate
    // even when both are null.
    auto const saved = as<SavedReceipt>();
    // Rows with a fourth string are where the modes part. A parsed array knows its length, so
    // eight elements for a note give "invalid length 8, expected 7 elements in sequence"; a
    // reply's text has its seven and calls the rest trailing characters. With {"queued":{}} a
    // parsed value takes the empty object as the unit and goes on to the absent created_at, while
    // text stops at the object. An integer or null in place of a name is a type error in a parsed
    // value but "expected value" in text. The event rows show no such difference.
    check({
        {as<run::Run>(), R"({"id":"r","conversation_id":"c","created_at":"2024-05-01T10:00:00Z"})", "missing field `state`"},
        {as<run::Run>(), R"(["r","c","queued",1,null,"2024-05-01T10:00:00Z","2024-05-01T10:00:00Z"])", "invalid length 7, expected struct Run with 8 elements"},
        {as<run::Run>(), R"({"id":"r","conversation_id":"c","state":2,"revision":1})", "invalid type: integer `2`, expected string or map", "expected value"},
        {as<run::Run>(), R"({"id":"r","conversation_id":"c","state":{"queued":{}},"revision":1})", "missing field `created_at`", "invalid type: map, expected unit"},
        {as<run::Run>(), R"({"id":"r","conversation_id":"c","state":{"queued":null,"running":null}})", "invalid value: map, expected map with a single key", "expected value"},
        {as<run::Run>(), R"({"id":"r","conversation_id":"c","state":"Waiting_action"})",
         "unknown variant `Waiting_action`, expected one of `queued`, `running`, `waiting_action`, `waiting_user`, `cancel_requested`, `succeeded`, `failed`, `cancelled`"},
        {as<run::Conversation>(), R"({"id":"c","title":"t","archived":0})", "invalid type: integer `0`, expected a boolean"},
        {as<run::Message>(), R"(["m1",1,"r","user","x","2024-05-01T10:00:00Z"])", "invalid type: string \"m1\", expected u64"},
        {as<run::Message>(), R"({"sequence":1,"id":"m","run_id":"r","role":"system"})", "unknown variant `system`, expected one of `user`, `assistant`, `tool`"},
        {as<run::Action>(), R"({"id":"a","run_id":"r","step":1,"command":["observe"],"executor":"server"})",
         "unknown variant `server`, expected `application` or `client`"},
        {as<run::Action>(), R"({"id":"a","run_id":"r","step":1,"command":["observe"],"executor":"client","state":"done"})",
         "unknown variant `done`, expected one of `proposed`, `authorized`, `executing`, `unknown`, `succeeded`, `failed`, `cancelled`"},
        {as<run::Action>(), R"({"id":"a","run_id":"r","step":4294967296})", "invalid value: integer `4294967296`, expected u32"},
        {as<run::Action>(), R"({"id":"a","run_id":"r","step":1,"command":["observe"],"executor":"client","state":"proposed"})", "missing field `created_at`"},
        {as<run::Action>(), R"({"id":"a","run_id":"r","step":1,"command":["observe"],"executor":"client","state":"proposed","state":"proposed"})", "duplicate field `state`"},
        {as<run::Action>(), R"({"id":"a","run_id":"r","step":1,"command":["observe"],"executor":"client","state":"proposed","created_at":"2024-05-01T10:00:00"})",
         "\"2024-05-01T10:00:00\" is not an RFC 3339 date-time"},
        {as<run::Action>(), R"(["a","r",1,["observe"],"client","proposed"])", "invalid length 6, expected struct Action with 7 elements"},
        {as<Claim>(), "[" + an_action + "]", "invalid length 1, expected struct Claim with 2 elements"},
        {as<Claim>(), R"({"action":)" + an_action + "}", "missing field `token`"},
        {as<run::Receipt>(), R"({"action_id":"a","outcome":"done"})", "unknown variant `done`, expected one of `succeeded`, `failed`, `cancelled`, `unknown`"},
        {as<run::Receipt>(), R"({"action_id":"a","outcome":"unknown","result":{"stage":"none"}})", "missing field `summary`"},
        {result, R"({"summary":"s"})", "missing field `stage`"},
        {result, R"(["applied"])", "invalid length 1, expected struct ActionResult with 26 elements"},
        {result, R"("none")", "invalid type: string \"none\", expected struct ActionResult"},
        {result, R"({"stage":"saved","summary":"","matches":null})", "invalid type: null, expected a sequence"},
        {result, R"({"stage":"saved","summary":"","card_ids":null})", "invalid type: null, expected a sequence"},
        {result, R"({"stage":"provenance","summary":""})",
         "unknown variant `provenance`, expected one of `observed`, `generated`, `shown`, `applied`, `saved`, `provenance_acknowledged`, `none`"},
        {result, R"({"stage":"saved","summary":"","renamed":"card"})", "unknown variant `card`, expected `project` or `page`"},
        {result, R"({"stage":"saved","summary":"","replaced":-1})", "invalid value: integer `-1`, expected u32"},
        {result, R"({"stage":"saved","summary":"","tool":{"screenshot":"x"}})", "missing field `text`"},
        {result, R"({"stage":"saved","summary":"","tool":[]})", "invalid length 0, expected struct ToolResult with 2 elements"},
        {result, R"({"stage":"saved","summary":"","tool":{"text":"a","text":"b"}})", "duplicate field `text`"},
        {result, R"({"stage":"saved","summary":"","appearance":{"before":{"font":"mono","font_size":"16","line_height":"1.4","minimal":false}}})", "missing field `after`"},
        {result, R"({"stage":"saved","summary":"","appearance":{"before":{"font":"Mono"}}})",
         "unknown variant `Mono`, expected one of `system`, `helvetica`, `inter`, `serif`, `mono`"},
        {result, R"({"stage":"saved","summary":"","appearance":{"before":["mono",16,"1.4",false]}})", "invalid type: integer `16`, expected a string"},
        {result, R"({"stage":"saved","summary":"","notes":[["n","t","f","2024-05-01T10:00:00Z","o",null,0,1]]})", "invalid length 8, expected 7 elements in sequence",
         "trailing characters"},
        {result, R"({"stage":"saved","summary":"","notes":[{"id":"n","title":"t","folder":"","modified_at":"2024-05-01T10:00:00Z"}]})", "missing field `opening`"},
        {result, R"({"stage":"saved","summary":"","matches":[{"index":4294967296,"excerpt":""}]})", "invalid value: integer `4294967296`, expected u32"},
        {result, R"({"stage":"saved","summary":"","file":["a","b",0]})", "invalid length 3, expected struct FileText with 4 elements"},
        {result, R"({"stage":"saved","summary":"","context":{"route":"/"}})", "missing field `targets`"},
        {result, R"({"stage":"saved","summary":"","context":{"route":"/","targets":[],"host":"mobile"}})", "unknown variant `mobile`, expected `web` or `desktop`"},
        {result, R"({"stage":"saved","summary":"","context":{"route":"/","targets":[{"id":"a","label":"b","ready":"yes"}]}})", "invalid type: string \"yes\", expected a boolean"},
        {result, R"({"stage":"saved","summary":"","context":{"route":"/","targets":[],"document":{"page_id":"p","revision":"r","text":"","selection_from":0,"selection_to":0,"dirty":false,"blocks":null}}})",
         "invalid type: null, expected a sequence"},
        {result, R"({"stage":"saved","summary":"","context":{"route":"/","targets":[],"document":{"page_id":"p","revision":"r","text":"","selection_from":-1}}})",
         "invalid value: integer `-1`, expected u32"},
        {result, R"({"stage":"saved","summary":"","context":["/",null,null,null,null]})", "invalid length 5, expected struct Context with 7 elements"},
        {result, R"({"stage":"saved","summary":"","context":{"route":"/","targets":[],"guidance":[]}})", "invalid length 0, expected struct Guidance with 9 elements"},
        {result, R"({"stage":"saved","summary":"","context":{"route":"/","targets":[],"guidance":{"capability":null}}})", "invalid type: null, expected string or map", "expected value"},
        {result, R"({"stage":"saved","summary":"","context":{"route":"/","targets":[],"guidance":{"mode":null,"mode":"guide","capability":"rewrite"}}})", "duplicate field `mode`"},
        {result, R"({"stage":"saved","summary":"","context":{"route":"/","targets":[],"guidance":["rewrite",null,null,null,null,null,null,null,null,null]}})",
         "invalid length 10, expected 9 elements in sequence", "trailing characters"},
        {result, R"({"stage":"saved","summary":"","context":{"route":"/","targets":[],"guidance":{"capability":"Rewrite"}}})",
         "unknown variant `Rewrite`, expected one of `rewrite`, `caret`, `page_draft`, `checks`, `settings`, `project`, `scene_draft`, `voice_style`, `library`, `search`, `page`, `canvas`, `canvas_card`, `chat`, `import`, `export`, `appearance`, `theme`, `minimal_mode`, `navigation`, `rename`, `canvas_link`, `tour`, `delete_page`, `move_page`, `scene_edit`, `scene_move`, `scene_delete`, `card_edit`"},
        {result, R"({"stage":"saved","summary":"","context":{"route":"/","targets":[],"guidance":{"capability":"settings","field":"email"}}})", "unknown variant `email`, expected one of `name`"},
        {events, "{}", "invalid type: map, expected a sequence"},
        {events, R"([[1,"r","text",{}]])", "invalid type: sequence, expected struct Event"},
        {events, R"([{"kind":"text"}])", "missing field `sequence`"},
        {events, R"([{"sequence":1,"run_id":"r","kind":"text"}])", "missing field `payload`"},
        {events, R"([{"sequence":1,"run_id":"r","payload":{}}])", "missing field `kind`"},
        {events, R"([{"sequence":1,"run_id":"r","kind":"state","kind":"state","payload":{"state":"running"}}])", "duplicate field `kind`"},
        {events, R"([{"sequence":1,"run_id":"r","kind":"state","payload":{"state":"running"},"payload":{}}])", "duplicate field `payload`"},
        {events, R"([{"sequence":1,"sequence":2}])", "duplicate field `sequence`"},
        {events, R"([{"sequence":3.0,"run_id":"r"}])", "invalid type: floating point `3.0`, expected u64"},
        {events, R"([{"sequence":-1,"run_id":"r"}])", "invalid value: integer `-1`, expected u64"},
        {events, R"([{"sequence":1,"run_id":"r","kind":"progress","payload":{}}])",
         "unknown variant `progress`, expected one of `message`, `action`, `receipt`, `artifact`, `state`, `text`"},
        {events, R"([{"sequence":1,"run_id":"r","kind":{"state":null,"text":null},"payload":{}}])", "invalid value: map, expected map with a single key"},
        {events, R"([{"sequence":1,"run_id":"r","kind":"text","payload":{"step":4294967296,"text":""}}])", "invalid value: integer `4294967296`, expected u32"},
        {events, R"([{"sequence":1,"run_id":"r","kind":"text","payload":{"step":1,"text":"","page":["p",1,null,null,null]}}])",
         "invalid length 5, expected struct DariVuzar with 7 elements"},
        {events, R"([{"sequence":1,"run_id":"r","kind":"text","payload":{"step":1,"text":"","page":{"page_id":"p","part":1,"focus":null}}}])",
         "invalid type: null, expected a boolean"},
        {events, R"([{"sequence":1,"run_id":"r","kind":"artifact","payload":["a","r","t","draft","c",[]]}])", "invalid length 6, expected struct Artifact with 7 elements"},
        {events, R"([{"sequence":1,"run_id":"r","kind":"artifact","payload":{"id":"a","run_id":"r","title":"t","kind":"draft","content":""}}])", "missing field `sources`"},
        {events, R"([{"sequence":1,"run_id":"r","kind":"state","payload":{}}])", "missing field `state`"},
        {events, R"([{"sequence":1,"run_id":"r","kind":"state","payload":{"state":"running","activity":"typing"}}])",
         "unknown variant `typing`, expected one of `reasoning`, `reading_page`, `reading_project`, `searching_project`, `reading_settings`, `searching_web`, `reading_web`"},
        {saved, "[]", "invalid type: sequence, expected struct SavedReceipt"},
        {saved, R"({"action_id":"a","outcome":"failed"})", "missing field `result`"},
        {saved, R"({"outcome":"failed"})", "missing field `action_id`"},
        {saved, R"({"action_id":"a","outcome":"failed","result":{"stage":"none","summary":""},"events":null})", "invalid type: null, expected a sequence"},
        {saved, R"({"run":null,"run":null})", "duplicate field `run`"},
        {saved, R"({"action_id":"a","action_id":"a"})", "duplicate field `action_id`"},
        {as<ActionRecord>(), R"({"receipt":null})", "missing field `action`"},
        {as<ActionRecord>(), "[" + an_action + "]", "invalid length 1, expected struct ActionRecord with 2 elements"},
        {as<History>(), R"({"conversation":{"id":"c","title":"","archived":false,"revision":1,"created_at":"2024-05-01T10:00:00Z","updated_at":"2024-05-01T10:00:00Z"},"messages":[]})", "missing field `runs`"},
        {as<RunChat>(), "{}", "missing field `session_id`"},
        {as<Utterance>(), R"({"text":"a"})", "missing field `id`"},
        {as<Utterance>(), R"(["a","b","c"])", "invalid length 3, expected 2 elements in sequence", "trailing characters"},
        {as<Dismissed>(), "[1]", "invalid length 1, expected 0 elements in sequence", "trailing characters"},
        {as<Dismissed>(), "null", "invalid type: null, expected struct Dismissed"},
    });
}

// A named value may be written as an object with one key, the name, and null after it. The table
// cannot hold this case, because a row expects a refusal in both modes and here the same JSON is
// read in one and refused in the other.
TEST(VaelErrors, AValueListNamesItsUnitOnlyWithNullInAReplysText)
{
    // A parsed value may give an empty object after the name; a reply's text may not.
    std::string_view const json = R"({"capability":"rewrite","mode":{"guide":{}}})";
    // The inner {} passes for the unit, so mode comes out as guide just as if the bare name had
    // been given. The assertion below streams error() only when it fails, so the error is not
    // touched on a good value.
    auto const parsed = api::testing_support::buffered<context::Guidance>(json);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->mode, command::Teaching::guide);
    auto const text = from_text<context::Guidance>(json);
    ASSERT_FALSE(text);
    // The place is where reading had got to before the refused object. The colon after "guide" is
    // column 40 and the inner brace would be 41, so the brace itself is not yet counted.
    EXPECT_EQ(text.error(), "invalid type: map, expected unit at line 1 column 40");
    // With no name inside the object the refusal comes sooner. Its opening brace is column 32, and
    // the closing one at 33 stands where a name should begin.
    EXPECT_EQ(from_text<context::Guidance>(R"({"capability":"rewrite","mode":{}})").error(),
              "expected value at line 1 column 33");
}

// Places for whole replies, tried on an utterance because its two fields, id and text, keep the
// columns easy to count. Lines count from 1, and the column starts again on each line.
TEST(VaelErrors, TextPlacesSayWhereReadingStopped)
{
    for (auto const& [text, error] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"{\n  \"id\": \"u\"\n}", "missing field `text` at line 3 column 1"},
             {R"({"id":"u","id":"v"})", "duplicate field `id` at line 1 column 14"},
             {R"({"id":7})", "invalid type: integer `7`, expected a string at line 1 column 7"},
             {R"(["u","t",3])", "trailing characters at line 1 column 10"},
             {R"({"id":"u","text":"t"} x)", "trailing characters at line 1 column 22"},
             {"", "EOF while parsing a value at line 1 column 0"},
         }) {
        // This reader's error keeps its wording in message, place included, whereas the error from
        // from_text is compared directly.
        auto const read = api::vael::read_utterance(text);
        ASSERT_FALSE(read) << text;
        EXPECT_EQ(read.error().message, error);
    }
}

}  // namespace
