// The companion's records: every record's canonical text reads the same from a parsed value and
// from a reply's text and writes back byte for byte; the other forms a peer may send (arrays,
// shuffled and unknown keys, single-key objects, numeric offsets, numeric tags) read to the same
// record.
#include <gtest/gtest.h>

#include "api/tests/vael_support.h"
#include "api/vael/replies.h"

namespace {

using namespace api::vael;
using api::testing_support::buffered;
using api::testing_support::expect_reads_as;
using api::testing_support::expect_round_trip;
using api::testing_support::from_text;

constexpr std::string_view at_ten = "2024-05-01T10:00:00Z";

std::string const action =
    R"({"id":"a1","run_id":"run_1","step":4294967295,"command":{"kind":"observe"},"executor":"client","state":"executing","created_at":"2024-05-01T10:00:00Z"})";
std::string const context =
    R"({"route":"/projects/pr1/page/1","host":"desktop","project_id":"pr1","project_title":"Novel","document":{"page_id":"p1","title":"","page_number":1,"revision":"9b1d5a3e-0c55-4f0e-9d51-3f0a0a0a0a0a:3","text":"Hi","selection_from":1,"selection_to":3,"dirty":true,"end":4,"blocks":[{"id":"block-0","kind":"paragraph","from":1,"to":3,"text":"Hi"}]},"targets":[{"id":"editor.rewrite.panel","label":"Rewrite","ready":true}],"guidance":{"capability":"search"}})";
std::string const full_result =
    R"({"stage":"applied","summary":"Changed the editor's appearance.","context":)" + context +
    R"(,"project_id":"pr1","page_id":"p1","revision":"r","error_code":"e","matches":[{"index":1,"excerpt":"…a…"}],"replaced":0,"chat_session_id":"cs","export_id":"ex","renamed":"page","card_ids":["c1"],"scene_ids":["s1"],"preference_revision":3,"profile_field":"name","project_voice_revision":4,"memory_id":"m","import_ids":["i"],"relation_id":"r1","appearance":{"before":{"font":"serif","font_size":"16","line_height":"1.4","minimal":false},"after":{"font":"mono","font_size":"18","line_height":"1.4","minimal":true}},"files":[{"path":"~/a.md","kind":"Markdown document","modified_at":"2024-05-01T10:00:00Z","size":0}],"file":{"path":"~/a.md","text":"x","offset":0,"length":1},"notes":[{"id":"n","title":"t","folder":"","modified_at":"2024-05-01T10:00:00Z","opening":"o","text":"o","length":1},{"id":"n2","title":"t","folder":"f","modified_at":"2024-05-01T10:00:00Z","opening":"","length":0}],"note":{"id":"n","title":"t","text":"x","offset":0,"length":1},"tool":{"text":"ok","screenshot":"data:image/jpeg;base64,AA=="}})";
std::string const run =
    R"({"id":"run_1","conversation_id":"c1","state":"waiting_action","revision":7,"error_code":"x","created_at":"2024-05-01T10:00:00Z","updated_at":"2024-05-01T10:00:00.5Z","guidance":{"capability":"rewrite","mode":"guide","status":"paused","instruction":"","format":"pdf","scope":"all","field":"name","variant":"polish","target":"page"}})";
std::string const message =
    R"({"sequence":18446744073709551615,"id":"m1","run_id":"run_1","role":"assistant","content":"Hi","created_at":"2024-05-01T10:00:00Z"})";
std::string const receipt = R"({"action_id":"a1","outcome":"unknown","result":{"stage":"none","summary":""}})";
std::string const events =
    R"([{"sequence":1,"run_id":"run_1","kind":"message","payload":)" + message +
    R"(},{"sequence":2,"run_id":"run_1","kind":"action","payload":)" + action +
    R"(},{"sequence":3,"run_id":"run_1","kind":"receipt","payload":)" + receipt +
    R"(},{"sequence":4,"run_id":"run_1","kind":"artifact","payload":{"id":"ar","run_id":"run_1","title":"T","kind":"research","content":"c","sources":[{"id":"s","title":"t","url":"https://e.org","excerpt":"x"}],"created_at":"2024-05-01T10:00:00Z"}},)"
    R"({"sequence":5,"run_id":"run_1","kind":"state","payload":{"state":"running","activity":"searching_web","detail":"q"}},)"
    R"({"sequence":6,"run_id":"run_1","kind":"text","payload":{"step":1,"text":"Once","page":{"page_id":"p1","part":0,"find":"x","at":3,"placement":"after","anchor":"y","focus":true}}}])";

TEST(VaelRecords, CommandsOfEveryKindRoundTrip)
{
    for (std::string_view const canonical : {
             R"({"kind":"observe"})",
             R"({"kind":"navigate","navigation":{"destination":"project","project_id":"p1","page_id":"pg1","section":"vael","from":"home"}})",
             R"({"kind":"highlight","highlight":{"target_id":"editor.rewrite.panel","instruction":"Press here"}})",
             R"({"kind":"write_text","write":{"page_id":"p1","placement":"paragraph_end","anchor":"It was","text":"Hello"}})",
             R"({"kind":"edit_text","edit":{"page_id":"p1","edits":[{"find":"old","replacement":"new\nline","at":4294967295},{"find":"a","replacement":"b"}]}})",
             R"({"kind":"undo_edit","undo_edit":{"page_id":"p1","undoes":"act_1"}})",
             R"({"kind":"clear_page","clear_page":{"page_id":"p1","revision":"r:3"}})",
             R"({"kind":"format_text","formatting":{"page_id":"p1","passages":["a","b"],"positions":[0,12],"add":["bold","all"],"remove":["italic"],"block":"quote","align":"justify"}})",
             R"({"kind":"replace_text","replace":{"page_id":"p1","find":"old","replacement":"new","match":"whole_word","occurrence":"3","revision":"r:1"}})",
             R"({"kind":"editor","editor":{"operation":"checks","page_id":"p1","revision":"r:2","from":9,"to":4,"text":""}})",
             R"({"kind":"export_document","export":{"project_id":"pr1","format":"docx","scope":"current_page","page_id":"p1"}})",
             R"({"kind":"import_document","import":{"project_id":"pr1"}})",
             R"({"kind":"delete_page","page_deletion":{"project_id":"pr1","page_id":"p1"}})",
             R"({"kind":"delete_project","project_deletion":{"project_id":"pr1","title":""}})",
             R"({"kind":"set_appearance","appearance":{"font":"mono","font_size":"larger","line_height":"1.6","minimal":false}})",
             R"({"kind":"generate_outline","outline":{"project_id":"pr1","page_id":"p1","guidance":""}})",
             R"({"kind":"find_files","find_files":{"query":"draft"}})",
             R"({"kind":"read_file","read_file":{"path":"~/Documents/a.txt","offset":18446744073709551615}})",
             R"({"kind":"find_notes","find_notes":{"query":"","read":2}})",
             R"({"kind":"read_note","read_note":{"id":"","offset":0}})",
             R"({"kind":"use_computer","use_computer":{"tool":"click","arguments":"{\"x\":1}"}})",
             R"({"kind":"import_file","import_file":{"path":"~","project_id":"pr1"}})",
             R"({"kind":"import_note","import_note":{"id":"n1"}})",
             R"({"kind":"create_chat","chat":{"project_id":"pr1","title":"  "}})",
             R"({"kind":"research_chat","research":{"project_id":"pr1","prompt":"Find"}})",
             R"({"kind":"journey","journey":{"action":"pause","mode":"demonstrate","milestone":"page_draft"}})",
             R"({"kind":"forget"})",
             R"({"kind":"duplicate_project"})",
         }) {
        expect_round_trip<command::Command>(canonical);
    }
}

TEST(VaelRecords, RunRecordsRoundTrip)
{
    expect_round_trip<run::Run>(run);
    expect_round_trip<run::Conversation>(
        R"({"id":"c1","title":"T","archived":false,"revision":0,"created_at":"2024-05-01T10:00:00Z","updated_at":"2024-05-01T10:00:00.123456789Z"})");
    expect_round_trip<run::Message>(message);
    expect_round_trip<run::Action>(action);
    expect_round_trip<run::ActionResult>(full_result);
    expect_round_trip<run::Receipt>(receipt);
    expect_round_trip<std::vector<run::Event>>(events);
    expect_round_trip<Claim>(R"({"action":)" + action + R"(,"token":""})");
    expect_round_trip<ActionRecord>(R"({"action":)" + action + R"(,"receipt":)" + receipt + "}");
    expect_round_trip<SavedReceipt>(R"({"action_id":"a1","outcome":"succeeded","result":)" + full_result +
                                    R"(,"run":)" + run + R"(,"events":)" + events + "}");
    expect_round_trip<SavedReceipt>(R"({"action_id":"a1","outcome":"failed","result":{"stage":"none","summary":"No.","error_code":"no_match"}})");
    expect_round_trip<History>(R"({"conversation":{"id":"c1","title":"","archived":true,"revision":1,"created_at":"2024-05-01T10:00:00Z","updated_at":"2024-05-01T10:00:00Z"},"messages":[)" +
                               message + R"(],"runs":[)" + run + "]}");
    expect_round_trip<RunChat>(R"({"session_id":"s","project_id":"","chat":{"session":{"id":"x","n":1.50},"messages":[]}})");
    expect_round_trip<Utterance>(R"({"id":"u","text":"Once upon a time"})");
    expect_round_trip<context::Context>(context);
    expect_round_trip<context::Context>(R"({"route":"/projects","targets":[]})");
}

TEST(VaelRecords, OtherFormsReadToTheSameRecord)
{
    using command::Command;
    std::string_view const write = R"({"kind":"write_text","write":{"page_id":"p1","placement":"cursor","text":"Hello"}})";
    // Array forms, shuffled and unknown keys, null for none, a value-list name as a one-key object.
    expect_reads_as<Command>(R"(["write_text",["p1","cursor",null,"Hello"]])", write);
    expect_reads_as<Command>(
        R"({"write":{"text":"Hello","tone":[1,{"a":null}],"placement":{"cursor":null},"page_id":"p1","anchor":null},"navigation":7,"kind":"write_text"})",
        write);
    // A parsed value may give the name an empty object, and the kind by its index.
    expect_reads_as<Command>(R"({"kind":3,"write":{"page_id":"p1","placement":{"cursor":{}},"text":"Hello"}})", write,
                             false);
    expect_reads_as<Command>(R"([5,["p1","act_1"]])", R"({"kind":"undo_edit","undo_edit":{"page_id":"p1","undoes":"act_1"}})",
                             false);
    expect_reads_as<Command>(R"({"kind":"rename_page","title":"x"})", R"({"kind":"rename_page"})");
    expect_reads_as<Command>(R"({"kind":"observe","navigation":{"destination":"nowhere"}})", R"({"kind":"observe"})");
    expect_reads_as<Command>(R"(["forget"])", R"({"kind":"forget"})");
    // Defaulted fields left out; the trailing project of an import left off the array.
    expect_reads_as<Command>(R"(["format_text",["p1",[],[],[],[],null,null]])",
                             R"({"kind":"format_text","formatting":{"page_id":"p1","passages":[]}})");
    expect_reads_as<Command>(R"(["import_file",["~/a.docx"]])", R"({"kind":"import_file","import_file":{"path":"~/a.docx"}})");
    expect_reads_as<Command>(R"({"kind":"find_notes","find_notes":["q"]})",
                             R"({"kind":"find_notes","find_notes":{"query":"q","read":0}})");
    expect_reads_as<Command>(R"({"kind":"replace_text","replace":["p1","old","new","literal","+007",null]})",
                             R"({"kind":"replace_text","replace":{"page_id":"p1","find":"old","replacement":"new","match":"literal","occurrence":"7"}})");

    // A numeric offset reads as the same instant and is written in UTC.
    expect_reads_as<run::Conversation>(
        R"({"updated_at":"2024-05-01T12:00:00+02:00","created_at":"2024-05-01T05:30:00.250-04:30","revision":0,"archived":false,"title":"T","id":"c1","extra":null})",
        R"({"id":"c1","title":"T","archived":false,"revision":0,"created_at":"2024-05-01T10:00:00.25Z","updated_at":"2024-05-01T10:00:00Z"})");
    // The event's keys in any order, its kind as a one-key object, an unknown key dropped.
    expect_reads_as<std::vector<run::Event>>(
        R"([{"payload":{"state":"succeeded","activity":null},"kind":{"state":null},"created_at":"x","run_id":"r","sequence":3}])",
        R"([{"sequence":3,"run_id":"r","kind":"state","payload":{"state":"succeeded"}}])");
    // A draft's focus left off the end of its array; a result of two elements; a one-element
    // guidance; a document without its trailing end and blocks.
    expect_reads_as<run::TextDelta>(R"([0,"x",["p1",2,null,null,"end",null]])",
                                    R"({"step":0,"text":"x","page":{"page_id":"p1","part":2,"placement":"end","focus":false}})");
    expect_reads_as<run::ActionResult>(R"(["saved","Deleted the page."])", R"({"stage":"saved","summary":"Deleted the page."})");
    expect_reads_as<run::ActionResult>(R"({"summary":"s","stage":"none","page_id":null,"file":null,"content":[1]})",
                                       R"({"stage":"none","summary":"s"})");
    expect_reads_as<run::FoundNote>(R"(["n","t","",")" + std::string(at_ten) + R"(",""])",
                                    R"({"id":"n","title":"t","folder":"","modified_at":"2024-05-01T10:00:00Z","opening":"","length":0})");
    expect_reads_as<run::ToolResult>(R"(["ok"])", R"({"text":"ok"})");
    expect_reads_as<context::Guidance>(R"(["rewrite"])", R"({"capability":"rewrite"})");
    expect_reads_as<context::Guidance>(R"({"target":{"project":null},"mode":null,"capability":{"card_edit":null},"step":2})",
                                       R"({"capability":"card_edit","target":"project"})");
    expect_reads_as<context::Document>(R"(["p1",null,null,"r","",0,0,false])",
                                       R"({"page_id":"p1","revision":"r","text":"","selection_from":0,"selection_to":0,"dirty":false})");
    expect_reads_as<context::Context>(R"(["/projects",null,null,null,null,[]])", R"({"route":"/projects","targets":[]})");
    expect_reads_as<SavedReceipt>(R"({"result":{"stage":"none","summary":""},"run":null,"outcome":"cancelled","action_id":"a1","service":1})",
                                  R"({"action_id":"a1","outcome":"cancelled","result":{"stage":"none","summary":""}})");
    expect_reads_as<Claim>(R"({"token":"t","action":)" + action + "}", R"({"action":)" + action + R"(,"token":"t"})");
    expect_reads_as<RunChat>(R"({"project_id":"pr","session_id":"s","chat":null})", R"({"session_id":"s","project_id":"pr"})");
    expect_reads_as<Utterance>(R"(["utt_1","Once"])", R"({"id":"utt_1","text":"Once"})");
}

TEST(VaelRecords, WritingLeavesOutWhatIsAbsentAndWritesZeroAndEmptyTexts)
{
    run::ActionResult result = run::ActionResult::nothing("Nothing changed.");
    EXPECT_EQ(api::json::write_json(result), R"({"stage":"none","summary":"Nothing changed."})");
    result.page_id = "p1";
    result.matches = {{1, "a"}, {2, "b"}};
    result.card_ids = {};
    result.replaced = 0;
    EXPECT_EQ(api::json::write_json(result),
              R"({"stage":"none","summary":"Nothing changed.","page_id":"p1","matches":[{"index":1,"excerpt":"a"},{"index":2,"excerpt":"b"}],"replaced":0})");
    EXPECT_EQ(api::json::write_json(run::ActionResult::nothing("No.", "unsupported_action")),
              R"({"stage":"none","summary":"No.","error_code":"unsupported_action"})");
    EXPECT_EQ(api::json::write_json(run::ActionResult::nothing_from(util::SharedString("The service is down."))),
              R"({"stage":"none","summary":"The service is down."})");

    // The receipt body: the token first, then the receipt's three keys whatever order they came in.
    auto const read = from_text<run::Receipt>(R"({"result":{"summary":"s","stage":"shown"},"outcome":"succeeded","action_id":"a"})");
    ASSERT_TRUE(read);
    EXPECT_EQ(api::json::write_json(ReceiptBody{"tok", *read}),
              R"({"token":"tok","receipt":{"action_id":"a","outcome":"succeeded","result":{"stage":"shown","summary":"s"}}})");

    // A time RFC 3339 cannot hold fails the whole body rather than writing something else.
    run::FoundFile file{"~", "Web page", {}, 1};
    file.modified_at.seconds = std::chrono::sys_days(std::chrono::year(10000) / 1 / 1);
    result.files = {file};
    EXPECT_FALSE(api::json::write_json(result));
}

}  // namespace
