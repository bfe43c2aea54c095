// Reading each feature's frames.

#include <gtest/gtest.h>

#include <functional>

#include "realtime/chat/event.h"
#include "realtime/checks/decode.h"
#include "realtime/prompt_suggestions/decode.h"
#include "realtime/tessaline/frame.h"
#include "realtime/tessaline/scene_run.h"
#include "realtime/text_generation/event.h"
#include "realtime/vael/reading/answers.h"
#include "util/log_capture.h"

namespace realtime::feature_readers_test {
namespace {

using Kind = RealtimeError::Kind;

// The warnings logged since the last call, as "target: message".
std::vector<std::string> take_warnings()
{
    // Picks the warnings out of the captured records in the order they were logged. Records of
    // other levels are passed over here, yet the clear below discards them as well.
    std::vector<std::string> lines;
    for (auto const& record : util::log::capture::records()) {
        if (record.level == util::log::Level::warn) {
            lines.push_back(record.target + ": " + record.message);
        }
    }
    // Each call starts from an empty log. Without this, the warning of one bad frame would be
    // counted again for the next, and the check for exactly one warning would fail.
    util::log::capture::clear();
    return lines;
}

// A frame a reader cannot read: the unreadable-frame error, one warning under `target` that starts
// with `prefix`.
template <typename Result>
void expect_unreadable(Result const& result, std::string_view text, std::string_view target, std::string_view prefix)
{
    // A failed ASSERT leaves this helper only, not the test that called it, so a loop over bad
    // frames goes on to the next one. The text is added to the messages to show which frame it
    // was.
    ASSERT_FALSE(result) << text;
    EXPECT_EQ(result.error().kind(), Kind::Unreadable) << text;
    // The wording for the user is the same for every reader; what was wrong with the frame goes to
    // the log alone.
    EXPECT_EQ(result.error().text(), "Orlith sent a message this version cannot read.");
    auto warnings = take_warnings();
    ASSERT_EQ(warnings.size(), 1u) << text;
    // Only the start of the line is compared. What follows the prefix gives the details of the
    // failure and may vary from frame to frame.
    EXPECT_TRUE(warnings[0].starts_with(std::string(target) + ": " + std::string(prefix))) << warnings[0];
}

// The counterpart of expect_unreadable: the service reported a failure in a frame that could be
// read, so its own message becomes the error's text and nothing is logged.
template <typename Result>
void expect_service_error(Result const& result, std::string_view message)
{
    ASSERT_FALSE(result);
    ASSERT_EQ(result.error().kind(), Kind::Service);
    EXPECT_EQ(result.error().text(), message);
    EXPECT_TRUE(take_warnings().empty()) << "the service's error is not logged as unreadable";
}

// Runs a table of frames through chat::decode and compares each whole event, so a field that is
// lost or filled by mistake fails the case.
TEST(ChatEvents, ReadEachTypeIntoItsEvent)
{
    struct Case {
        std::string text;
        chat::ChatEvent event;
    };
    using namespace chat;
    // The agent expected from the agent_activity case. That frame spreads the agent's fields
    // beside session_id, and those it leaves out keep their defaults.
    api::chat_agents::ChatAgent agent{"a1", "Harbours", api::chat_agents::AgentStatus::working, "", 2, std::nullopt};
    // Keys an event does not use are ignored, and type may stand anywhere in the object. Both
    // tool_call_completed and tool_call_failed give ToolCallFinished, so success has to be read
    // from the status. Numbers go up to 4294967295, the largest 32-bit unsigned value. A proposal
    // may come as an object or as an array in field order. Metadata that is not an object is
    // dropped and its event kept. White space may follow the frame. An unknown type gives Other
    // without its fields being looked at, even when one repeats.
    Case const cases[] = {
        {R"({"type":"assistant_message_started","operation_id":"chat_1"})", AssistantMessageStarted{}},
        {R"({"type":"assistant_message_started","stream_message_id":"s1","metadata":{"b":1,"ai_operation_id":"op-1"},"state":"thinking"})",
         AssistantMessageStarted{"s1", MessageMeta{.ai_operation_id = "op-1"}, "thinking"}},
        {R"({"type":"provider_started","anything":[1,2]})", ProviderStarted{}},
        {R"({"type":"tool_call_failed","tool_name":"search","status":"failed"})", ToolCallFinished{{"search", "failed", std::nullopt, false}}},
        {R"({"type":"tool_call_completed","tool_name":"search","status":"failed"})", ToolCallFinished{{"search", "failed", std::nullopt, false}}},
        {R"({"type":"tool_call_completed","tool_name":"t","status":"s","error":"e","retryable":true})", ToolCallFinished{{"t", "s", "e", true}}},
        {R"({"provider_round":4294967295,"type":"assistant_delta","content":"Once","stream_message_id":null})", AssistantDelta{"Once", std::nullopt, 4294967295u}},
        {R"({"type":"assistant_round_discarded","provider_round":0})", AssistantRoundDiscarded{0}},
        {R"({"type":"reasoning_summary_delta","text":"Hm"})", ReasoningSummaryDelta{"Hm"}},
        {R"({"type":"agent_activity","session_id":"cs","agent_id":"a1","label":"Harbours","status":"working","findings":2})", AgentActivity{"cs", agent}},
        {R"({"type":"file_changed","session_id":"cs","file_id":"f1"})", FileChanged{{"cs", "f1"}}},
        {R"({"type":"assistant_message_completed","text":"Done.","metadata":"not an object"})", AssistantMessageCompleted{std::nullopt, std::nullopt, "Done.", false, std::nullopt}},
        {R"({"type":"assistant_message_completed","text":"No.","refusal":true,"message_id":"m1","metadata":null})", AssistantMessageCompleted{std::nullopt, "m1", "No.", true, std::nullopt}},
        {R"({"type":"proposal_available","proposal":{"proposal_id":"p1","change_kind":"insert","page_id":"pg1","page_number":0,"target":["paragraph"],"proposed_text":"x"}})",
         ProposalAvailable{{.proposal_id = "p1", .change_kind = api::proposals::ChangeKind::insert, .page_id = "pg1",
                            .target = {api::proposals::TargetKind::paragraph}, .proposed_text = "x"}}},
        {R"({"type":"replace_proposal_available","proposal":["r1","Vell","Vel",3,2]})",
         ReplaceProposalAvailable{{"r1", "Vell", "Vel", 3, 2, {}, false}}},
        {R"({"type":"card_proposal_available","proposal":{"proposal_id":"k1","action":"update","card_kind":"lore","title":"T"}})",
         CardProposalAvailable{{.proposal_id = "k1", .action = api::proposals::CardAction::update, .card_kind = api::canvas::CardKind::Lore, .title = "T"}}},
        {R"({"type":"message_error","stream_message_id":"s1","error":{"code":"c","message":"m"}})", MessageError{"s1", {"c", "m", false}, std::nullopt}},
        {"{\"type\":\"run_completed\",\"success\":true}  \n", RunCompleted{true}},
        {R"({"type":"run_failed","code":"c","message":"m","user_facing":true})", RunFailed{"c", "m", true}},
        {R"({"type":"brand_new","content":5,"content":6})", Other{}},
    };
    for (auto const& c : cases) {
        auto event = chat::decode(c.text);
        ASSERT_TRUE(event) << c.text << ": " << event.error().text();
        EXPECT_EQ(*event, c.event) << c.text;
    }
    // Neither the unknown type nor the dropped metadata counts as unreadable, so the whole table
    // leaves no warning behind.
    EXPECT_TRUE(take_warnings().empty());
}

TEST(ChatEvents, RefuseBadFramesWithOneWarningEach)
{
    // What makes a chat frame unreadable: a required key left out, null for a flag, a second
    // document after the first, no type, a status outside the known set, a key given twice even
    // with equal values, or a top level that is not an object. Counts must be plain whole numbers
    // from 0 to 4294967295, so 4294967296 is one too many and 1e0 is refused for its notation
    // although its value is 1.
    std::string_view const bad[] = {
        R"({"type":"assistant_delta"})",
        R"({"type":"assistant_message_completed","text":"x","refusal":null})",
        R"({"type":"run_completed","success":true}{"type":"x"})",
        R"({"operation_id":"chat_1"})",
        R"({"type":"agent_activity","session_id":"cs","agent_id":"a","label":"l","status":"cancelled","findings":1})",
        R"({"type":"assistant_round_discarded","provider_round":-1})",
        R"({"type":"assistant_round_discarded","provider_round":1.5})",
        R"({"type":"assistant_round_discarded","provider_round":4294967296})",
        R"({"type":"assistant_round_discarded","provider_round":1e0})",
        R"({"type":"reasoning_summary_delta","text":"a","text":"a"})",
        R"({"type":"proposal_available","proposal":"edit"})",
        R"({"type":"proposal_available","proposal":{"id":"x"}})",
        R"({"type":"card_proposal_available","proposal":{}})",
        R"({"type":"replace_proposal_available","proposal":{"proposal_id":"r1","find":"a","find":"b","total_occurrences":1,"pages_affected":1}})",
        R"({"type":"message_error","stream_message_id":"s1","error":{"code":"c"}})",
        R"(["assistant_delta"])",
        "",
    };
    for (auto text : bad) {
        expect_unreadable(chat::decode(text), text, "realtime::chat", "a chat event could not be read: ");
    }
    // An error frame is readable and still gives no event: it becomes a Service error that carries
    // the frame's message.
    expect_service_error(chat::decode(R"({"type":"error","code":"quota","message":"You have used today's answers."})"),
                         "You have used today's answers.");
    // Without a message there is nothing to show the user, so the frame counts as unreadable
    // instead.
    expect_unreadable(chat::decode(R"({"type":"error","code":"quota"})"), "error without message", "realtime::chat",
                      "a chat event could not be read: ");
}

TEST(ChatEvents, MetadataIsReadAsTheAnswersRecordAndNeverCostsItsEvent)
{
    using namespace chat;
    struct Case {
        std::string metadata;
        std::optional<MessageMeta> expected;
    };
    // An empty object gives an empty record, which differs from no record at all. An array is read
    // in field order, so its first entry is ai_operation_id. A null refusal or a string that
    // merely contains JSON loses the whole record. A repeated key is allowed here and the last
    // value counts: refusal false, then true, gives true. Event keys are stricter and may not
    // repeat.
    Case const cases[] = {
        {"{}", MessageMeta{}},
        {R"(["op-1"])", MessageMeta{.ai_operation_id = "op-1"}},
        {R"({"refusal":null})", std::nullopt},
        {R"({"refusal":false,"refusal":true})", MessageMeta{.refusal = true}},
        {R"("{\"refusal\":true}")", std::nullopt},
        {R"({"proposals":[{"proposal_id":"p1"}],"reasoning":"Because."})", MessageMeta{.reasoning = "Because."}},
    };
    // Each value goes through the three event types tried here that carry metadata, so that they
    // cannot come to treat it differently.
    for (auto const& c : cases) {
        auto const started = decode(R"({"type":"assistant_message_started","metadata":)" + c.metadata + "}");
        ASSERT_TRUE(started) << c.metadata;
        // std::get throws if the frame was read as another event, which fails the test just as a
        // wrong value does.
        EXPECT_EQ(std::get<AssistantMessageStarted>(*started).metadata, c.expected) << c.metadata;
        auto const completed = decode(R"({"type":"assistant_message_completed","text":"T","metadata":)" + c.metadata + "}");
        ASSERT_TRUE(completed) << c.metadata;
        EXPECT_EQ(std::get<AssistantMessageCompleted>(*completed).metadata, c.expected) << c.metadata;
        auto const failed = decode(R"({"type":"message_error","stream_message_id":"s","error":{"code":"c","message":"m"},"metadata":)" +
                                   c.metadata + "}");
        ASSERT_TRUE(failed) << c.metadata;
        EXPECT_EQ(std::get<MessageError>(*failed).metadata, c.expected) << c.metadata;
    }
    // Metadata that could not be read is dropped without a warning, since its event was still
    // delivered.
    EXPECT_TRUE(take_warnings().empty());
}

TEST(TextGenerationEvents, ReadVersionsAndCountsAndRefuseBadNumbers)
{
    using namespace text_generation;
    struct Case {
        std::string text;
        Event event;
    };
    // Warnings that are left out, null or a list are all accepted, the first two as an empty list.
    // Version 0 is valid, and 4294967295 is the highest. The token frame is an unknown type, so
    // its version, which is not a number, is not read and does no harm.
    Case const cases[] = {
        {R"({"type":"stream_start","versions":3,"start_version":1})", StreamStart{3, 1}},
        {R"({"type":"content","version":0,"content":"The ","operation_id":"rewrite_1"})", Content{0, "The "}},
        {R"({"type":"version_final","version":1,"final_text":"T"})", VersionFinal{1, "T", {}}},
        {R"({"type":"version_final","version":1,"final_text":"T","warnings":null})", VersionFinal{1, "T", {}}},
        {R"({"type":"version_final","version":1,"final_text":"T","warnings":["a","b"]})", VersionFinal{1, "T", {"a", "b"}}},
        {R"({"type":"version_start","version":4294967295})", VersionStart{4294967295u}},
        {R"({"type":"version_end","version":2})", VersionEnd{2}},
        {R"({"type":"stream_end","successful_versions":2,"requested_versions":3})", StreamEnd{2, 3}},
        {R"({"type":"token","version":"whatever"})", Other{}},
    };
    for (auto const& c : cases) {
        auto event = decode(c.text);
        ASSERT_TRUE(event) << c.text << ": " << event.error().text();
        EXPECT_EQ(*event, c.event) << c.text;
    }
    // Each frame breaks one rule: a missing start_version, a missing version, a repeated key, a
    // number past 32 bits, a negative one, a fraction, a warning that is not a string, no type,
    // and text after the closing brace.
    std::string_view const bad[] = {
        R"({"type":"stream_start","versions":1})",
        R"({"type":"content","content":"x"})",
        R"({"type":"content","version":1,"content":"a","content":"b"})",
        R"({"type":"version_start","version":4294967296})",
        R"({"type":"version_start","version":-1})",
        R"({"type":"version_start","version":1.5})",
        R"({"type":"version_final","version":1,"final_text":"T","warnings":[1]})",
        R"({"version":1})",
        R"({"type":"version_end","version":1} x)",
    };
    for (auto text : bad) {
        expect_unreadable(decode(text), text, "realtime::text_generation", "a text generation event could not be read: ");
    }
    // The error's text is the message alone; the code "busy" does not appear in it.
    expect_service_error(decode(R"({"type":"error","code":"busy","message":"Try later."})"), "Try later.");
}

// The fields an issue cannot do without, written without the surrounding braces so that a test can
// add more. The cases below change or remove single fields by their exact spelling, so spacing and
// order matter here.
constexpr std::string_view issue_fields =
    R"("id":"i1","check_type":"word_choice","severity":"warning","message":"m","start_offset":0,"end_offset":3,"original_text":"abc","action_type":"advisory")";

// Places extra directly after the last field, so it must be empty or begin with a comma. It may
// repeat one of the fields above, which is how the doubled start_offset is made.
std::string issue_frame(std::string_view extra)
{
    return "{\"type\":\"checks_issue\",\"issue\":{" + std::string(issue_fields) + std::string(extra) + "}}";
}

TEST(ChecksEvents, ReadIssuesAndCompletionsByTheirRules)
{
    using namespace checks;
    // Null in an optional field reads as absent, and issue_id, a key the record does not have, is
    // skipped.
    auto issue = decode(issue_frame(R"(,"sentence_start_offset":null,"issue_id":"skipped","why_it_matters":null)"));
    ASSERT_TRUE(issue) << issue.error().text();
    auto const& read = std::get<CheckIssue>(*issue);
    EXPECT_EQ(read.severity, Severity::Warning);
    EXPECT_EQ(read.action_type, IssueAction::Advisory);
    EXPECT_FALSE(read.sentence_start_offset);
    EXPECT_FALSE(read.why_it_matters);
    // An issue that brings no metadata gets the text of an empty object, so that there is valid
    // JSON to pass on.
    EXPECT_EQ(read.metadata.text, "{}");
    // The issue already has a start_offset, and a second one makes the frame unreadable whatever
    // its value.
    auto with_meta = decode(issue_frame(R"(,"metadata":{"z":1,"a":[2]},"start_offset":18446744073709551615)"));
    expect_unreadable(with_meta, "start_offset twice", "realtime::checks", "a checks event could not be read: ");
    with_meta = decode(issue_frame(R"(,"metadata":{"z":1,"a":[2]})"));
    ASSERT_TRUE(with_meta);
    // Metadata is kept as the text that arrived, with "z" still before "a". Parsing it and writing
    // it out again could sort the keys.
    EXPECT_EQ(std::get<CheckIssue>(*with_meta).metadata.text, R"({"z":1,"a":[2]})") << "metadata keeps its order";

    // Every list of a completion may be missing; the result then equals a default ChecksComplete.
    auto complete = decode(R"({"type":"checks_complete"})");
    ASSERT_TRUE(complete);
    EXPECT_EQ(std::get<ChecksComplete>(*complete), ChecksComplete{});
    // Null is accepted for issues, whereas the bad frames below show that checks_run refuses it.
    // Each field has its own rule, so one cannot be taken as a model for the other.
    complete = decode(R"({"type":"checks_complete","issues":null,"checks_run":["word_choice"],"check_outcomes":[{"check_type":"word_choice","status":"partial","completed_steps":[],"failed_steps":[],"skipped_steps":[]}]})");
    ASSERT_TRUE(complete) << complete.error().text();
    EXPECT_EQ(std::get<ChecksComplete>(*complete).checks_run, std::vector<std::string>{"word_choice"});
    EXPECT_EQ(std::get<ChecksComplete>(*complete).check_outcomes->at(0).status, OutcomeStatus::Partial);
    EXPECT_TRUE(std::holds_alternative<OtherEvent>(*decode(R"({"type":"checks_start"})")));

    // Swaps one piece of a valid issue frame for another, so each bad case differs from a good
    // frame in a single point. The piece has to occur in the frame exactly as written: if find()
    // came back with npos, replace() would throw std::out_of_range.
    auto issue_replacing = [](std::string_view from, std::string_view to) {
        auto text = issue_frame("");
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Severity minds case, so "Warning" is refused where "warning" is read. Offsets must be whole
    // and not negative. Null metadata is refused although missing metadata is fine. An entry in a
    // list is held to the full record as well: the issue with only an id, and the outcome without
    // skipped_steps, each make the whole completion unreadable.
    std::string const bad[] = {
        R"({"type":"checks_issue"})",
        issue_replacing(R"("severity":"warning")", R"("severity":"Warning")"),
        issue_replacing(R"("advisory")", R"("rewrite")"),
        issue_replacing(R"("start_offset":0)", R"("start_offset":-1)"),
        issue_replacing(R"("start_offset":0)", R"("start_offset":0.5)"),
        issue_replacing(R"("original_text":"abc",)", ""),
        issue_frame(R"(,"metadata":null)"),
        R"({"type":"checks_complete","checks_run":null})",
        R"({"type":"checks_complete","issues":[{"id":"i1"}]})",
        R"({"type":"checks_complete","check_outcomes":[{"check_type":"c","status":"completed","completed_steps":[],"failed_steps":[]}]})",
    };
    for (auto const& text : bad) {
        expect_unreadable(decode(text), text, "realtime::checks", "a checks event could not be read: ");
    }
}

TEST(ChecksEvents, ErrorsEndARunAndAFixAsTheServicesError)
{
    // A plain "error" closes a checks operation on the channel as "checks_error" does; read as
    // anything else, the run would end silently as if nothing had been found.
    for (auto type : {"checks_error", "error"}) {
        // fmt turns the doubled braces into single ones and puts the type between the quotes.
        auto text = fmt::format(R"({{"type":"{}","code":"c","message":"Checks are down."}})", type);
        expect_service_error(checks::decode(text), "Checks are down.");
        // The fix reader must recognise both types too, because a fix is a separate operation with
        // its own decoder.
        expect_service_error(checks::decode_fix(text), "Checks are down.");
    }
    // A finished fix comes back as a plain string inside the variant.
    auto fixed = checks::decode_fix(R"({"type":"checks_fix_complete","suggested_fix":""})");
    ASSERT_TRUE(fixed);
    EXPECT_EQ(std::get<std::string>(*fixed), "");
    // While waiting for a fix, other checks frames are skipped by type alone. The number under
    // "issue" would be unreadable to decode(), yet here it is not looked at.
    auto skipped = checks::decode_fix(R"({"type":"checks_issue","issue":5})");
    ASSERT_TRUE(skipped);
    EXPECT_TRUE(std::holds_alternative<checks::Skip>(*skipped));
    EXPECT_TRUE(take_warnings().empty());
    // A completion without its fix is unreadable, not skipped; skipping it would lose the one
    // answer the operation has. The prefix differs from that of decode(), so the log tells the two
    // readers apart.
    expect_unreadable(checks::decode_fix(R"({"type":"checks_fix_complete"})"), "no fix", "realtime::checks",
                      "a checks fix event could not be read: ");
}

TEST(PromptSuggestions, GiveSuggestionsSkipOrAnError)
{
    using namespace prompt_suggestions;
    // Both lists are present with nothing in them, which is a valid answer and equals a default
    // PromptSuggestions.
    auto empty = decode(R"({"type":"prompt_suggestions","ask":[],"instruct":[]})");
    ASSERT_TRUE(empty);
    EXPECT_EQ(std::get<PromptSuggestions>(*empty), PromptSuggestions{});
    // The type is judged first, so a frame of another type is skipped even though its "ask" could
    // not be read as a list.
    auto skipped = decode(R"({"type":"progress","ask":5})");
    ASSERT_TRUE(skipped);
    EXPECT_TRUE(std::holds_alternative<Skip>(*skipped));
    EXPECT_TRUE(take_warnings().empty()) << "a skipped frame logs nothing";
    // Both lists are required and may hold only strings: the cases leave one out, put a number in
    // one, and give null for one.
    for (std::string_view text : {R"({"type":"prompt_suggestions","ask":[]})", R"({"type":"prompt_suggestions","ask":[1],"instruct":[]})",
                                  R"({"type":"prompt_suggestions","ask":null,"instruct":[]})"}) {
        expect_unreadable(decode(text), text, "realtime::prompt_suggestions", "a prompt suggestions event could not be read: ");
    }
    expect_service_error(decode(R"({"type":"error","code":"c","message":"No prompts."})"), "No prompts.");
}

// Reads a frame the test expects to be good. ASSERT cannot be used in a function that returns a
// value, so a failure is recorded with EXPECT and an empty Frame is returned; the caller then
// continues without touching a missing result.
tessaline::Frame frame_of(std::string_view text)
{
    auto frame = tessaline::read_frame(text);
    EXPECT_TRUE(frame) << text << ": " << (frame ? "" : std::string(frame.error().text()));
    return frame ? std::move(*frame) : tessaline::Frame{};
}

// Reading has two steps: read_frame turns the text into a common Frame, and draft_event or
// scene_event then interprets it for drafting or for planning. The same text goes through both to
// show where they part.
TEST(TessalineFrames, DraftingAndPlanningReadTheSameFramesTheirOwnWay)
{
    using namespace tessaline;
    auto progress = frame_of(R"({"type":"progress","message":"Half","progress":42,"workflow_stage":"w"})");
    // The number is passed on as sent, 42 here and 0.5 in the next check. Neither reader rescales
    // it.
    EXPECT_EQ(std::get<Progress>(draft_event(progress)), (Progress{std::nullopt, "Half", 42.0f, "w", std::nullopt, std::nullopt}));
    EXPECT_EQ(std::get<Progress>(scene_event(frame_of(R"({"type":"progress","progress":0.5})"))).progress, 0.5f);

    // The step, not the type, turns this progress frame into a review. Drafting fills in its
    // default message when the frame has none, while planning leaves the message empty.
    auto review = R"({"type":"progress","step":"scene_editing_required","scenes":[{}]})";
    EXPECT_EQ(draft_event(frame_of(review)), DraftEvent(DraftReview{{PlannedScene{}}, std::string(review_default_message), {}}));
    EXPECT_EQ(scene_event(frame_of(review)), SceneEvent(SceneReview{{PlannedScene{}}, std::nullopt}));
    // As a type of its own, scene_editing_required is known to planning only. Drafting reads the
    // same frame as Other.
    EXPECT_EQ(scene_event(frame_of(R"({"type":"scene_editing_required"})")), SceneEvent(SceneReview{}));
    EXPECT_EQ(draft_event(frame_of(R"({"type":"scene_editing_required"})")), DraftEvent(Other{}));

    // With success true, the two numbers of the summary are carried over and no message is added.
    auto summary = frame_of(R"({"type":"final_result","success":true,"summary":{"successful_pages":3,"total_word_count":2400}})");
    EXPECT_EQ(draft_event(summary), DraftEvent(DraftFinished{true, std::nullopt, std::nullopt, {}, DraftSummary{3, 2400}, 0}));
    // A result that does not state its success is not taken as one: drafting ends as failed with
    // the unconfirmed message. Planning reports its default result and leaves the judgement to its
    // caller.
    auto bare = R"({"type":"final_result"})";
    EXPECT_EQ(draft_event(frame_of(bare)), DraftEvent(DraftFinished{false, std::string(unconfirmed_message), std::nullopt, {}, std::nullopt, 0}));
    EXPECT_EQ(scene_event(frame_of(bare)), SceneEvent(SceneResult{}));

    PlannedScene kept{.title = "Arrival"};
    // Success is true, yet the run waits for the user and there is a scene to edit, so drafting
    // gives a review and not an end. The scenes are found under pause.editable, and the warnings
    // travel with them.
    auto paused = R"({"type":"final_result","success":true,"awaiting_user_input":true,"warnings":["Check page 2."],"pause":{"editable":{"scenes":[{"title":"Arrival"}]}}})";
    EXPECT_EQ(draft_event(frame_of(paused)), DraftEvent(DraftReview{{kept}, std::string(review_default_message), {"Check page 2."}}));
    // The pause comes as an array here, message first, then the editable part. It has no scenes,
    // so drafting has nothing to review and ends with the unconfirmed message in spite of success.
    // Planning still returns a result and keeps "Edit them".
    auto paused_empty = R"({"type":"final_result","success":true,"awaiting_user_input":true,"pause":["Edit them",{"scenes":[]}]})";
    EXPECT_EQ(draft_event(frame_of(paused_empty)), DraftEvent(DraftFinished{false, std::string(unconfirmed_message), std::nullopt, {}, std::nullopt, 0}));
    EXPECT_EQ(scene_event(frame_of(paused_empty)), SceneEvent(SceneResult{{}, {}, std::nullopt, "Edit them", false, true}));
    EXPECT_TRUE(take_warnings().empty());
}

TEST(TessalineFrames, NoticesAreTheNonBlankTextsOrOneCouldNotBeReadNotice)
{
    // Wraps a value as the warnings of a final_result and returns the notices the frame makes of
    // it. The value is inserted as raw JSON, so strings have to bring their own quotes.
    auto notices = [](std::string_view warnings) {
        return frame_of(fmt::format(R"({{"type":"final_result","warnings":{}}})", warnings)).warnings();
    };
    // The single notice that replaces a list which cannot be used.
    std::vector<std::string> const unreadable{std::string(tessaline::unreadable_notices)};
    EXPECT_EQ(notices("null"), std::vector<std::string>{});
    EXPECT_EQ(notices("[]"), std::vector<std::string>{});
    // Blank means nothing but white space. A text with words in it keeps its outer spaces.
    EXPECT_EQ(notices(R"([" spaced words "])"), std::vector<std::string>{" spaced words "});
    // One bad entry costs the whole list: "fine" beside a blank text gives the general notice
    // alone, not "fine" and a notice. The frame itself remains readable in each case.
    for (auto bad : {R"(["fine","  "])", R"("text")", "5", R"({"a":1})", R"(["a",1])"}) {
        EXPECT_EQ(notices(bad), unreadable) << bad;
    }
}

TEST(TessalineFrames, RefuseWhatTheirRecordsDoNotAllow)
{
    // A scene_number is text, so the bare 3 is refused, while sort_order is a whole number that
    // may not be negative or be written as 2.0. A title may be missing but not null. A pause given
    // as an array has two entries at most. A key that a record reads may not repeat, in the frame
    // or in a scene. The rest fail on the outer form: no type, an array around the frame, or a
    // stray brace after it.
    std::string_view const bad[] = {
        R"({"type":"progress","progress":"half"})",
        R"({"type":"progress","scenes":[{"scene_number":3}]})",
        R"({"type":"progress","scenes":[{"sort_order":-1}]})",
        R"({"type":"progress","scenes":[{"sort_order":2.0}]})",
        R"({"type":"final_result","recovered_pages":1.5})",
        R"({"type":"final_result","awaiting_user_input":null})",
        R"({"type":"final_result","pause":["m",{"scenes":[]},3]})",
        R"({"type":"progress","message":"a","message":"b"})",
        R"({"type":"progress","scenes":[{"title":"a","title":"b"}]})",
        R"({"type":"progress","scenes":[{"title":null}]})",
        R"({"message":"no type"})",
        R"([{"type":"progress"}])",
        R"({"type":"progress"} })",
    };
    for (auto text : bad) {
        expect_unreadable(tessaline::read_frame(text), text, "realtime::tessaline", "a TessaLINE event could not be read: ");
    }
    auto repeated_unknown = tessaline::read_frame(R"({"type":"progress","extra":1,"extra":2,"operation_id":"x"})");
    EXPECT_TRUE(repeated_unknown) << "a key no record reads may repeat";
    expect_service_error(tessaline::read_frame(R"({"type":"error","code":"c","message":"Drafting failed."})"), "Drafting failed.");
    // An error frame must bring its fields before it can count as the service's own error.
    expect_unreadable(tessaline::read_frame(R"({"type":"error"})"), "error without fields", "realtime::tessaline",
                      "a TessaLINE event could not be read: ");
    // Scenes may be arrays in field order, with the id first. Null leaves an optional field empty,
    // as in the second place of "s1".
    auto scene = frame_of(R"({"type":"progress","scenes":[["s1",null,2,null,"4",7,"T","S",null,["Mara"]],["s2"]]})").scenes;
    // Both conditions guard the lines below, which dereference the optional list and read two
    // entries.
    ASSERT_TRUE(scene && scene->size() == 2);
    EXPECT_EQ(scene->at(0), (tessaline::PlannedScene{"s1", std::nullopt, 2u, std::nullopt, "4", 7, "T", "S", std::nullopt, {"Mara"}}));
    EXPECT_EQ(scene->at(1), tessaline::PlannedScene{.id = "s2"}) << "a short array leaves the rest at their defaults";
}

TEST(TessalineFrames, AKeptSessionIdIsCheckedBeforeItIsFollowedAgain)
{
    // An id needs the prefix "intelligent_scenes_" and at least one character after it; the
    // accepted ids show digits, letters, "-" and "_" there.
    EXPECT_TRUE(tessaline::SceneSession::parse("intelligent_scenes_1"));
    EXPECT_EQ(tessaline::SceneSession::parse("intelligent_scenes_0b7a-F_9")->text(), "intelligent_scenes_0b7a-F_9");
    // The prefix has 19 characters, so 110 more make 129, one over the limit.
    std::string const too_long = "intelligent_scenes_" + std::string(110, 'a');
    for (std::string text : {std::string(""), std::string("intelligent_scenes"), std::string("intelligent_scenes_"), too_long,
                             std::string("intelligent_scenes_a b"), std::string("intelligent_scenes_é"),
                             std::string("chat_0b7a-4f1e-9c2d-aaaaaaaa")}) {
        // Refused are the prefix without a remainder, a space, a letter outside ASCII, and an id
        // that belongs to another kind of operation.
        EXPECT_FALSE(tessaline::SceneSession::parse(text)) << text;
    }
    // Cut to 128 characters the same id is accepted, which fixes the limit from the other side.
    EXPECT_TRUE(tessaline::SceneSession::parse(too_long.substr(0, 128)));
}

// An answer passes two stages: answer<T>() reads the JSON into the record that was asked for, then
// reading(), comments() or recap() checks whether it says anything. A failure in the second stage
// has a warning of its own.
TEST(ReadingAnswers, AreReadAsTheAskedRecordAndChecked)
{
    using namespace vael::reading;
    auto notice = answer<NoticeAnswer>(R"({"type":"vael2_notice_result","striking":"  A fine line.  "})");
    ASSERT_TRUE(notice);
    // The spaces around the striking line are removed.
    EXPECT_EQ(*reading(*notice), ParagraphReading(Striking{"A fine line."}));
    // A notice answer is read by its fields, not by its type: any type will do, and with neither
    // field present it means there is nothing to say.
    EXPECT_EQ(*reading(*answer<NoticeAnswer>(R"({"type":"anything"})")), ParagraphReading(NothingToSay{}));
    // A dropped thread may come without a quote, since it concerns something that is absent from
    // the paragraph. The blank entry under "fix" reads as no suggestion.
    auto dropped = answer<NoticeAnswer>(R"({"type":"x","notice":{"kind":"dropped_thread","quote":"","note":"Oskar's letter?","fix":""}})");
    EXPECT_EQ(*reading(*dropped), ParagraphReading(Notice{NoticeKind::DroppedThread, "", "Oskar's letter?", std::nullopt}));
    // A notice on tense has to quote the words it means, and white space does not count. The JSON
    // itself is in order, so answer() succeeds and the refusal comes from reading().
    auto tense = answer<NoticeAnswer>(R"({"type":"x","notice":{"kind":"tense","quote":" ","note":"Past tense."}})");
    ASSERT_TRUE(tense);
    expect_unreadable(reading(*tense), "tense without quote", "realtime::vael::reading", "Vael's notice said nothing of the paragraph");

    auto listed = answer<CommentsAnswer>(R"({"type":"vael2_read_result","comments":[{"id":"c1","kind":"note","paragraph":"p","quote":"q","content":"Good.","fix":""}]})");
    ASSERT_TRUE(listed);
    EXPECT_EQ(*comments(*listed), (std::vector<Comment>{{"c1", CommentKind::Note, "p", "q", "Good.", std::nullopt}}));
    // The first comment is good, but one blank comment refuses the whole answer, so the caller
    // does not get part of a list.
    auto one_blank = answer<CommentsAnswer>(R"({"type":"x","comments":[{"id":"c1","kind":"note","paragraph":"p","quote":"q","content":"Good."},{"id":"c2","kind":"reaction","paragraph":"p","quote":"q","content":" "}]})");
    expect_unreadable(comments(*one_blank), "blank comment", "realtime::vael::reading", "Vael left a comment that says nothing");
    expect_unreadable(recap(*answer<RecapAnswer>(R"({"type":"x"})")), "no recap", "realtime::vael::reading", "Vael's recap was empty");
    // Unlike the striking line, a recap keeps its outer spaces; they are looked past only to
    // decide whether it is empty.
    EXPECT_EQ(*recap(*answer<RecapAnswer>(R"({"type":"x","recap":" Mara waits. "})")), " Mara waits. ");

    // A null page_number is read as a note that belongs to no page.
    auto notes = answer<MemoryAnswer>(R"({"type":"x","story_notes":[{"id":"n","project_id":"p","project_title":"t","kind":"thread","content":"c","page_number":null,"updated_at":"2026-12-01T10:00:00Z"}]})");
    ASSERT_TRUE(notes) << notes.error().text();
    EXPECT_FALSE(notes->story_notes[0].page_number);
    // A removal has nothing to report, so unknown keys are ignored and any readable answer that is
    // not an error confirms it.
    EXPECT_TRUE(answer<Removed>(R"({"type":"vael2_memory_result","whatever":[1]})"));
    // The error type is recognised before the record is read; otherwise the missing comments would
    // be reported in place of the service's message.
    expect_service_error(answer<CommentsAnswer>(R"({"type":"vael2_read_error","code":"c","message":"Not now."})"), "Not now.");

    std::string_view const bad[] = {
        R"({"type":"vael2_read_error","code":"c"})",
        R"({"type":"x","story_notes":[{"id":"n","project_id":"p","project_title":"t","kind":"fact","content":"c","page_number":0,"updated_at":"2026-12-01T10:00:00Z"}]})",
        R"({"type":"x","notice":{"kind":"mood","quote":"q","note":"n"}})",
        R"({"type":"x","comments":[]} trailing)",
        R"({"type":"x","recap":"a","recap":"b"})",
    };
    // Each bad answer read as the record its keys belong to; only whether it failed matters here.
    auto as_read = [](auto read) -> std::expected<int, RealtimeError> {
        // The records differ in type, and the conditional expression below needs one common type
        // for its branches. The value is therefore reduced to 0 and only the error is kept.
        if (read) {
            return 0;
        }
        return std::unexpected(read.error());
    };
    for (auto text : bad) {
        // The key found in the text picks the record, and a text with none of the three names
        // falls through to CommentsAnswer. That is where the error frame without a message and the
        // one with trailing text end up.
        auto read = text.find("story_notes") != std::string_view::npos ? as_read(answer<MemoryAnswer>(text))
                  : text.find("notice") != std::string_view::npos    ? as_read(answer<NoticeAnswer>(text))
                  : text.find("recap") != std::string_view::npos     ? as_read(answer<RecapAnswer>(text))
                                                                      : as_read(answer<CommentsAnswer>(text));
        expect_unreadable(read, text, "realtime::vael::reading", "Vael's reading could not be read: ");
    }
}

}  // namespace
}  // namespace realtime::feature_readers_test
