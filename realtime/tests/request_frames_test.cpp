// The request frames of every feature.

#include <gtest/gtest.h>

#include "api/json/writer.h"
#include "api/vael/submission.h"
#include "realtime/chat/request.h"
#include "realtime/checks/requests.h"
#include "realtime/operation/frame.h"
#include "realtime/prompt_suggestions/request.h"
#include "realtime/tessaline/requests.h"
#include "realtime/text_generation/requests.h"
#include "realtime/vael/outgoing.h"
#include "realtime/vael/reading/requests.h"

namespace realtime::request_frames_test {
namespace {

using operation::Kind;

// A frame already written out beside the exact text it must equal. Both are complete strings, so a
// request may be changed and framed again once its earlier frame has been stored.
struct FrameCase {
    std::string name;
    std::string written;
    std::string expected;
};

// Compares whole strings, which makes key order, spacing and left-out keys part of what is tested.
// EXPECT lets the remaining rows run after a mismatch, and the name tells which one failed.
void expect_frames(std::vector<FrameCase> const& cases)
{
    for (auto const& c : cases) {
        EXPECT_EQ(c.written, c.expected) << c.name;
    }
}

// The base rewrite, with its optional parts unset or empty. They are not treated alike in the
// frame: the unset `target_value` and `model` and the empty `custom_instructions` lose their keys,
// while the empty `avoid_texts` is written as `[]`. Each call returns a new request, so changes to
// one do not reach the next.
text_generation::RewriteRequest rewrite()
{
    return {.text = "The sea was calm.", .operation_type = "shorten", .target_value = std::nullopt, .num_versions = 2,
            .start_version = 1, .avoid_texts = {}, .custom_instructions = "", .model = std::nullopt,
            .project_id = "p1", .page_id = "g1"};
}

TEST(RequestFrames, RewriteAndContinuationKeepTheirKeyOrderAndSkipWhatIsAbsent)
{
    // Fills the four parts the base leaves out or empty, so that the expected text shows where
    // each key belongs among the others. The quotes in the instructions must come out as `\"`.
    auto full = rewrite();
    full.target_value = "formal";
    full.avoid_texts = {"The sea lay still."};
    full.custom_instructions = "Keep \"calm\".";
    full.model = "m-large";
    // `cursor_context` holds JSON text, which goes into the frame as an object and not as a quoted
    // string. The unset revision and model and the empty instructions leave no keys behind.
    text_generation::VevuzUvoradRequest plain{.intent = "continue", .length_preset = "short", .text = "She waited",
                                              .cursor_context = R"({"block":"p","offset":10})", .revision = std::nullopt,
                                              .project_id = "p1", .page_number = 3, .page_id = "g1", .model = std::nullopt,
                                              .base_style = "literary", .custom_instructions = ""};
    auto revising = plain;
    // The three values are spread over the frame itself, not nested: "warmer" becomes
    // `revision_command`, the earlier text `previous_suggestion` and 2 `revision_count`, all
    // between `cursor_context` and `project_id`.
    revising.revision = text_generation::CaretRevision{"warmer", "She waited, cold.", 2};
    revising.model = "m-small";
    // Copied from `plain` and not from `revising`, so the instructions are the one difference from
    // the first continuation row.
    auto instructed = plain;
    instructed.custom_instructions = "Warm.";
    // The third argument of `frame` marks a recovery copy. When true it puts
    // `"recovery_only":true` right after the operation id, and when false it writes no such key.
    // The continuation rows also end in `num_versions` 1 and `enhanced_mode` false, which the
    // requests above do not set. Changing either would change all three of those rows.
    expect_frames({
        {"rewrite request", operation::frame(Kind::Rewrite, "rewrite_1", false, rewrite()),
         R"({"type":"rewrite_request","operation_id":"rewrite_1","text":"The sea was calm.","operation_type":"shorten","num_versions":2,"start_version":1,"avoid_texts":[],"project_id":"p1","page_id":"g1"})"},
        {"rewrite recovery copy", operation::frame(Kind::Rewrite, "rewrite_1", true, rewrite()),
         R"({"type":"rewrite_request","operation_id":"rewrite_1","recovery_only":true,"text":"The sea was calm.","operation_type":"shorten","num_versions":2,"start_version":1,"avoid_texts":[],"project_id":"p1","page_id":"g1"})"},
        {"rewrite with every field", operation::frame(Kind::Rewrite, "rewrite_1", false, full),
         R"({"type":"rewrite_request","operation_id":"rewrite_1","text":"The sea was calm.","operation_type":"shorten","target_value":"formal","num_versions":2,"start_version":1,"avoid_texts":["The sea lay still."],"custom_instructions":"Keep \"calm\".","model":"m-large","project_id":"p1","page_id":"g1"})"},
        {"continuation revising nothing",
         operation::frame(Kind::VevuzUvorad, "caret_assist_1", false, text_generation::VevuzUvoradFrame{plain}),
         R"({"type":"caret_assist_request","operation_id":"caret_assist_1","intent":"continue","length_preset":"short","text":"She waited","cursor_context":{"block":"p","offset":10},"project_id":"p1","page_number":3,"page_id":"g1","base_style":"literary","num_versions":1,"enhanced_mode":false})"},
        {"continuation revising a suggestion",
         operation::frame(Kind::VevuzUvorad, "caret_assist_1", false, text_generation::VevuzUvoradFrame{revising}),
         R"({"type":"caret_assist_request","operation_id":"caret_assist_1","intent":"continue","length_preset":"short","text":"She waited","cursor_context":{"block":"p","offset":10},"revision_command":"warmer","previous_suggestion":"She waited, cold.","revision_count":2,"project_id":"p1","page_number":3,"page_id":"g1","model":"m-small","base_style":"literary","num_versions":1,"enhanced_mode":false})"},
        {"continuation with instructions",
         operation::frame(Kind::VevuzUvorad, "caret_assist_1", false, text_generation::VevuzUvoradFrame{instructed}),
         R"({"type":"caret_assist_request","operation_id":"caret_assist_1","intent":"continue","length_preset":"short","text":"She waited","cursor_context":{"block":"p","offset":10},"project_id":"p1","page_number":3,"page_id":"g1","base_style":"literary","custom_instructions":"Warm.","num_versions":1,"enhanced_mode":false})"},
    });
    // `frames` builds the request and its recovery copy in one call. Each must equal what `frame`
    // gives with the flag set by hand, so the two differ by the `recovery_only` key alone. For a
    // chat turn the second one stays empty.
    auto both = operation::frames(Kind::Rewrite, "rewrite_1", rewrite());
    EXPECT_EQ(both.request, operation::frame(Kind::Rewrite, "rewrite_1", false, rewrite()));
    EXPECT_EQ(both.recovery, operation::frame(Kind::Rewrite, "rewrite_1", true, rewrite()));
    EXPECT_FALSE(operation::frames(Kind::Chat, "chat_1", chat::ChatRequest{}).recovery) << "a chat turn is never recovered";
}

TEST(RequestFrames, AFixWritesTheIssueBackWholeWithNullsAndMetadataInItsOrder)
{
    // An issue with its optional parts unset. Unlike the rewrite request, it writes these as null
    // and its untouched metadata as `{}`, so the frame carries the issue's whole set of keys.
    checks::CheckIssue bare{.id = "i1", .check_type = "word_choice", .severity = checks::Severity::Suggestion,
                            .message = "Vague.", .start_offset = 4, .end_offset = 9, .original_text = "thing",
                            .action_type = checks::IssueAction::Advisory};
    auto full = bare;
    full.why_it_matters = "Readers stall.";
    full.manual_guidance = "Name it.";
    // The action is written by name in snake case: `SentenceReplace` gives "sentence_replace", and
    // `Advisory` in the bare issue gives "advisory".
    full.action_type = checks::IssueAction::SentenceReplace;
    full.replacement_text = "object";
    full.rewrite_text = "She held the object.";
    full.source_sentence = "She held the thing.";
    // Zero is a real offset and must be written as 0. A writer that took it for unset would
    // produce null here. The end is exclusive: the source sentence has 19 characters, so it runs
    // from 0 to 19.
    full.sentence_start_offset = 0;
    full.sentence_end_offset = 19;
    // Metadata is kept as JSON text and written back untouched. "zeta" stands before "alpha" on
    // purpose for the comparison: passing it through a container that sorts its keys would swap
    // them and fail the row.
    full.metadata.text = R"({"zeta":1,"alpha":{"b":[true,null]}})";
    // Wraps an issue in a fix request. `issue_id` has to be filled before `issue`, because the
    // move may empty the id; braced initializers run in the order written, which keeps this right.
    // The rewrite target's offsets count into `full_content`: "thing" starts at 13 and ends before
    // 18. They differ from the issue's own 4 and 9, so mixing up the two pairs would show.
    auto fix = [](checks::CheckIssue issue) {
        return checks::FixRequest{.issue_id = issue.id, .issue = std::move(issue), .full_content = "She held the thing.",
                                  .project_id = "p1", .current_rewrite_target = "thing", .current_rewrite_start_offset = 13,
                                  .current_rewrite_end_offset = 18};
    };
    // The two fix rows cover both ends: a plain request with nulls throughout, and a recovery copy
    // with each optional part filled. In the second, `recovery_only` stands before `issue_id` and
    // outside the nested issue.
    expect_frames({
        {"checks analysis", operation::frame(Kind::Checks, "checks_1", false, checks::ChecksRequest{"Text.", {"word_choice", "accuracy_clarity"}, "p1"}),
         R"({"type":"checks_analyze","operation_id":"checks_1","content":"Text.","checks":["word_choice","accuracy_clarity"],"project_id":"p1"})"},
        {"fix of a bare issue", operation::frame(Kind::ChecksFix, "checks_fix_1", false, fix(bare)),
         R"({"type":"checks_fix","operation_id":"checks_fix_1","issue_id":"i1","issue":{"id":"i1","check_type":"word_choice","severity":"suggestion","message":"Vague.","why_it_matters":null,"manual_guidance":null,"start_offset":4,"end_offset":9,"original_text":"thing","action_type":"advisory","replacement_text":null,"rewrite_text":null,"source_sentence":null,"sentence_start_offset":null,"sentence_end_offset":null,"metadata":{}},"full_content":"She held the thing.","project_id":"p1","current_rewrite_target":"thing","current_rewrite_start_offset":13,"current_rewrite_end_offset":18})"},
        {"fix recovery of a full issue", operation::frame(Kind::ChecksFix, "checks_fix_1", true, fix(full)),
         R"({"type":"checks_fix","operation_id":"checks_fix_1","recovery_only":true,"issue_id":"i1","issue":{"id":"i1","check_type":"word_choice","severity":"suggestion","message":"Vague.","why_it_matters":"Readers stall.","manual_guidance":"Name it.","start_offset":4,"end_offset":9,"original_text":"thing","action_type":"sentence_replace","replacement_text":"object","rewrite_text":"She held the object.","source_sentence":"She held the thing.","sentence_start_offset":0,"sentence_end_offset":19,"metadata":{"zeta":1,"alpha":{"b":[true,null]}}},"full_content":"She held the thing.","project_id":"p1","current_rewrite_target":"thing","current_rewrite_start_offset":13,"current_rewrite_end_offset":18})"},
    });
}

TEST(RequestFrames, APromptRequestWritesItsContextOnlyWhenItHasOne)
{
    prompt_suggestions::PromptSuggestionsRequest request{.project_id = "p1", .page_id = "g1", .text = "tide", .context = std::nullopt};
    // Framed before the context is set below. The result is a finished string, so reusing the same
    // request does not alter it.
    auto const bare = operation::frame(Kind::PromptSuggestions, "prompt_suggestions_1", false, request);
    // An empty context is still a context and keeps its key as `""`, whereas an unset one leaves
    // no key. This differs from the rewrite's `custom_instructions`, where empty text is dropped.
    request.context = "";
    auto const empty = operation::frame(Kind::PromptSuggestions, "prompt_suggestions_1", false, request);
    expect_frames({
        {"no context", bare,
         R"({"type":"prompt_suggestions_request","operation_id":"prompt_suggestions_1","project_id":"p1","page_id":"g1","text":"tide"})"},
        {"an empty context is one", empty,
         R"({"type":"prompt_suggestions_request","operation_id":"prompt_suggestions_1","project_id":"p1","page_id":"g1","text":"tide","context":""})"},
    });
}

TEST(RequestFrames, PlanningAndDraftingCarryTheSessionIdWorldDataAndTaggedPageContext)
{
    // Scene numbers are text, so they appear quoted as "1" and "2" in the frames, unlike
    // `page_number`, which is a bare 4.
    tessaline::SceneBrief after{"s1", "1", "Arrival", "Mara lands."};
    // A scene without a title writes `"title":null` and keeps the key.
    tessaline::SceneBrief untitled{"s2", "2", std::nullopt, "Oskar waits."};
    // The kind of page context picks the `generation_mode` tag, here "continue_from_here". The
    // missing next scene is written as null. `scenes_per_page` is unset and has no key, while
    // `enable_scene_editing` and `force_regenerate`, also unset here, are written as false.
    tessaline::SceneRequest at_end{.project_id = "p1",
                                   .page_context = tessaline::ContinueFromHere{4, after, std::nullopt},
                                   .enable_interactive = true};
    // The scene index is unset and its key is left out, although the unset next scene of the other
    // page context is written as null. `untitled` is both the target and one of the page's scenes,
    // so its brief appears twice in the frame.
    tessaline::SceneRequest rewrite_scene{.project_id = "p1",
                                          .page_context = tessaline::RewriteScene{4, std::nullopt, untitled, {after, untitled}},
                                          .scenes_per_page = 3,
                                          .custom_instructions = "Darker.",
                                          .force_regenerate = true};
    // The word count's values go by position to `target`, `min_words`, `max_words` and
    // `use_dynamic`. The five characteristics do the same, from "rich" for `description` to "show"
    // for `show_vs_tell`. They are all plain strings, so swapping two would still compile, and the
    // expected text is what catches it.
    tessaline::DraftRequest draft{.project_id = "p1", .page_count = 2, .force_regenerate = false,
                                  .word_count = tessaline::WordCount{1200, 900, 1500, true}, .model = std::nullopt,
                                  .base_style = "plain", .custom_instructions = "",
                                  .characteristics = {"rich", "sparse", "deep", "slow", "show"}};
    auto indexed = rewrite_scene;
    // The index now has a value and is written as `"scene_index":2` between the page number and
    // the target scene. The empty list of page scenes stays as `[]`.
    indexed.page_context = tessaline::RewriteScene{4, 2, untitled, {}};
    auto counted_by_model = draft;
    counted_by_model.word_count = std::nullopt;
    counted_by_model.model = "m1";
    // Unset instructions drop the key, while the empty text in `draft` is written as `""`. Unset
    // and empty are two different states for a draft.
    counted_by_model.custom_instructions = std::nullopt;
    // Adds the world data, which is JSON text too: the four characters `null` go in as a JSON null
    // and not as the string "null". The lambda is generic, so scene and draft requests share it,
    // and `decltype` names the wrapped type for each.
    auto with = [](auto request) { return tessaline::WithWorld<decltype(request)>{.world_data = "null", .request = request}; };
    // Both kinds repeat the operation id as `session_id`, directly after it and ahead of
    // `recovery_only`, as the recovery row shows. The world data follows, before the request's own
    // keys. The request does not hold the session id; it comes from the id given to `frame`.
    expect_frames({
        {"continue from here at the page's end", operation::frame(Kind::IntelligentScenes, "intelligent_scenes_1", false, with(at_end)),
         R"({"type":"intelligent_scene_generation","operation_id":"intelligent_scenes_1","session_id":"intelligent_scenes_1","world_data":null,"project_id":"p1","page_context":{"generation_mode":"continue_from_here","page_number":4,"after_scene":{"id":"s1","scene_number":"1","title":"Arrival","description":"Mara lands."},"next_scene":null},"enable_interactive":true,"enable_scene_editing":false,"force_regenerate":false})"},
        {"rewrite a scene without an index", operation::frame(Kind::IntelligentScenes, "intelligent_scenes_1", true, with(rewrite_scene)),
         R"({"type":"intelligent_scene_generation","operation_id":"intelligent_scenes_1","session_id":"intelligent_scenes_1","recovery_only":true,"world_data":null,"project_id":"p1","page_context":{"generation_mode":"rewrite_scene","page_number":4,"target_scene":{"id":"s2","scene_number":"2","title":null,"description":"Oskar waits."},"page_scenes":[{"id":"s1","scene_number":"1","title":"Arrival","description":"Mara lands."},{"id":"s2","scene_number":"2","title":null,"description":"Oskar waits."}]},"scenes_per_page":3,"custom_instructions":"Darker.","enable_interactive":false,"enable_scene_editing":false,"force_regenerate":true})"},
        {"drafting with empty instructions", operation::frame(Kind::Tessaline, "tessaline_1", false, with(draft)),
         R"({"type":"tessaline_generate","operation_id":"tessaline_1","session_id":"tessaline_1","world_data":null,"project_id":"p1","page_count":2,"force_regenerate":false,"word_count":{"target":1200,"min_words":900,"max_words":1500,"use_dynamic":true},"base_style":"plain","custom_instructions":"","characteristics":{"description":"rich","dialogue":"sparse","interiority":"deep","pacing":"slow","show_vs_tell":"show"}})"},
        {"rewrite a scene at its index", operation::frame(Kind::IntelligentScenes, "intelligent_scenes_1", false, with(indexed)),
         R"({"type":"intelligent_scene_generation","operation_id":"intelligent_scenes_1","session_id":"intelligent_scenes_1","world_data":null,"project_id":"p1","page_context":{"generation_mode":"rewrite_scene","page_number":4,"scene_index":2,"target_scene":{"id":"s2","scene_number":"2","title":null,"description":"Oskar waits."},"page_scenes":[]},"scenes_per_page":3,"custom_instructions":"Darker.","enable_interactive":false,"enable_scene_editing":false,"force_regenerate":true})"},
        {"drafting by a model without a word count or instructions", operation::frame(Kind::Tessaline, "tessaline_1", false, with(counted_by_model)),
         R"({"type":"tessaline_generate","operation_id":"tessaline_1","session_id":"tessaline_1","world_data":null,"project_id":"p1","page_count":2,"force_regenerate":false,"model":"m1","base_style":"plain","characteristics":{"description":"rich","dialogue":"sparse","interiority":"deep","pacing":"slow","show_vs_tell":"show"}})"},
    });
}

// Fixes the kind, the id and the recovery flag, so the frames it makes differ by the request
// alone.
std::string chat_frame(chat::ChatRequest const& request) { return operation::frame(Kind::Chat, "chat_1", false, request); }

TEST(RequestFrames, AChatRequestWritesOnlyWhatTheTurnHas)
{
    // The empty message and page 0 are written all the same. The other parts of the request are
    // left out when unset or empty, including lists such as the history and the files.
    chat::ChatRequest minimal{.message = "", .project_id = "p1", .page_number = 0};
    // The message mixes what must be escaped with what must not: quotes, newline and backslash
    // come out as `\"`, `\n` and `\\`, while the accented letters stay as they are. Some keys
    // differ from the members they come from: a context item gains `"kind":"text_quote"` and gives
    // its page as `source_page`, and the effort is written as `reasoningEffort`. File contents go
    // out as the base64 text given here.
    chat::ChatRequest full{.message = "Why \"here\"?\n\\ Ünïcode",
                           .project_id = "p1",
                           .page_number = 2,
                           .chat_session_id = "cs1",
                           .history = {{chat::Role::User, "Hi"}, {chat::Role::Event, "Opened page 2"}},
                           .context_items = {{"the tide", 2}},
                           .context = "[Surrounding paragraph]\nThe tide rose.",
                           .model = "m1",
                           .chat_settings = chat::ChatSettings{api::model_catalog::ReasoningEffort::max},
                           .files = {{"a.txt", "text/plain", "YQ=="}, {"b.png", "image/png", "iVBO"}},
                           .intent = chat::ChatIntent::CanvasExecute,
                           .canvas_context = chat::CanvasContext{chat::CanvasCardContext{"c1", api::canvas::CardKind::Faction, "Guild", "Traders."}, {}}};
    chat::ChatRequest canvas_without_cards = minimal;
    // A canvas context that is set but holds no cards still counts as one. It is written as
    // `{"references":[]}`, with no `target` key, while `minimal` has no `canvas_context` at all.
    canvas_without_cards.canvas_context = chat::CanvasContext{};
    canvas_without_cards.intent = chat::ChatIntent::Ask;
    expect_frames({
        {"only the message, project and page", chat_frame(minimal),
         R"({"type":"chat_request","operation_id":"chat_1","message":"","project_id":"p1","page_number":0})"},
        {"every field", chat_frame(full),
         R"({"type":"chat_request","operation_id":"chat_1","message":"Why \"here\"?\n\\ Ünïcode","project_id":"p1","page_number":2,"chat_session_id":"cs1","history":[{"role":"user","content":"Hi"},{"role":"event","content":"Opened page 2"}],"context_items":[{"kind":"text_quote","text":"the tide","source_page":2}],"context":"[Surrounding paragraph]\nThe tide rose.","model":"m1","chat_settings":{"reasoningEffort":"max"},"files":[{"name":"a.txt","mime_type":"text/plain","content_base64":"YQ=="},{"name":"b.png","mime_type":"image/png","content_base64":"iVBO"}],"intent":"canvas_execute","canvas_context":{"target":{"card_id":"c1","card_kind":"faction","title":"Guild","body":"Traders."},"references":[]}})"},
        {"a canvas context with no cards", chat_frame(canvas_without_cards),
         R"({"type":"chat_request","operation_id":"chat_1","message":"","project_id":"p1","page_number":0,"intent":"ask","canvas_context":{"references":[]}})"},
    });
}

TEST(RequestFrames, ALensTurnWritesItsPresetAudienceSnapshotAndPreviousTarget)
{
    // Only the label is set, yet the frame also carries `personas` as `[]`, `context_intent`
    // "everything" and `round_policy` "panel". The defaults are thus part of the expected text,
    // and changing one breaks the rows that rely on it.
    chat::lens::TurnMode bare{.context_label = "Page 2"};
    // The audience is given as a preset and written out as an id, a label, a description and
    // `"source":"preset"`. The snapshot's values go by position. Its selection from 5 to 5 is
    // empty and marked collapsed. The document's 14 total characters are the length of "The tide
    // rose.", the same as the block's end, while the document's own range ends at 40, so the two
    // cannot be confused.
    chat::lens::TurnMode full{.personas = {api::lens::Persona::critic, api::lens::Persona::reader},
                              .context_label = "Page 2",
                              .round_policy = chat::lens::RoundPolicy::DebateThenSynthesis,
                              .audience = chat::lens::AudiencePreset::CreativeWritingStudents,
                              .editor_snapshot = chat::lens::EditorSnapshot{
                                  "p1", "g1", 2, {5, 5, "", true},
                                  {0, 40, "The tide rose.", false, 14, "Page 2", {{"b1", "paragraph", 0, 14, "The tide rose.", "¶1"}}, 3}},
                              .previous_target = api::lens::LensTarget{.kind = "page", .page_number = 2}};
    // Puts a mode into an otherwise minimal chat request, so that `turn_mode` is the one part that
    // varies between the rows. The mode is a parameter of its own and can be moved on from there.
    auto with_mode = [](chat::lens::TurnMode mode) {
        chat::ChatRequest request{.message = "Read", .project_id = "p1", .page_number = 2};
        request.turn_mode = std::move(mode);
        return chat_frame(request);
    };
    // A target writes the keys it has and no nulls: kind, start and end here, with page, text and
    // label left out.
    chat::lens::TurnMode positions_only{.context_label = "Page 2",
                                        .previous_target = api::lens::LensTarget{.kind = "passage", .from_position = 10, .to_position = 42}};
    // Sets all ten keys of a target, which pins their order in the frame. `id` comes before
    // `kind`, something the shorter targets cannot show.
    chat::lens::TurnMode full_target{.context_label = "Page 2",
                                     .previous_target = api::lens::LensTarget{.id = "t1", .kind = "passage", .project_id = "p1",
                                                                              .page_id = "g1", .page_number = 2, .from_position = 10,
                                                                              .to_position = 42, .text = "tide", .label = "¶1",
                                                                              .quote_hint = "the tide"}};
    auto copy = full.clone();
    // Empties the original after cloning. If the two shared their snapshot, the copy would lose
    // its block as well. The "every piece" row then frames the copy, which checks that cloning
    // carried over the rest of the mode too.
    full.editor_snapshot->current_document.blocks.clear();
    EXPECT_EQ(copy.editor_snapshot->current_document.blocks.size(), 1u) << "a clone is independent of its original";
    expect_frames({
        {"no personas, no audience", with_mode(bare),
         R"({"type":"chat_request","operation_id":"chat_1","message":"Read","project_id":"p1","page_number":2,"turn_mode":{"kind":"lens","personas":[],"context_intent":"everything","context_label":"Page 2","round_policy":"panel"}})"},
        {"every piece", with_mode(copy),
         R"({"type":"chat_request","operation_id":"chat_1","message":"Read","project_id":"p1","page_number":2,"turn_mode":{"kind":"lens","personas":["critic","reader"],"context_intent":"everything","context_label":"Page 2","round_policy":"debate_then_synthesis","audience":{"id":"creative_writing_students","label":"Creative writing students","description":"Readers focused on craft choices, scene structure, point of view, and revision opportunities.","source":"preset"},"editor_snapshot":{"surface_kind":"editor","project_id":"p1","page_id":"g1","page_number":2,"selection":{"from_position":5,"to_position":5,"text":"","is_collapsed":true},"current_document":{"from_position":0,"to_position":40,"text":"The tide rose.","text_is_truncated":false,"total_chars":14,"label":"Page 2","blocks":[{"id":"b1","kind":"paragraph","from_position":0,"to_position":14,"text":"The tide rose.","label":"¶1"}],"omitted_blocks_count":3}},"previous_target":{"kind":"page","page_number":2}}})"},
        {"a target of positions alone", with_mode(positions_only),
         R"({"type":"chat_request","operation_id":"chat_1","message":"Read","project_id":"p1","page_number":2,"turn_mode":{"kind":"lens","personas":[],"context_intent":"everything","context_label":"Page 2","round_policy":"panel","previous_target":{"kind":"passage","from_position":10,"to_position":42}}})"},
        {"a target of every key", with_mode(full_target),
         R"({"type":"chat_request","operation_id":"chat_1","message":"Read","project_id":"p1","page_number":2,"turn_mode":{"kind":"lens","personas":[],"context_intent":"everything","context_label":"Page 2","round_policy":"panel","previous_target":{"id":"t1","kind":"passage","project_id":"p1","page_id":"g1","page_number":2,"from_position":10,"to_position":42,"text":"tide","label":"¶1","quote_hint":"the tide"}}})"},
    });
}

TEST(RequestFrames, CompanionRunFramesAndTheSubmissionWithAndWithoutApps)
{
    // No apps are given, so there is no `computer` key, whereas the untouched targets of the
    // context are written as `[]`.
    api::vael::Submission bare{.id = "run-1", .conversation_id = "conv-1", .text = "Read my page.",
                               .mode = api::vael::SubmissionMode::act, .channel = api::vael::SubmissionChannel::voice,
                               .context = {.route = "/project/p1"}, .client_protocol = 12};
    auto with_apps = bare;
    // The two apps show what is left out. "Files" has neither `frontmost` nor `windows`, while a
    // window with nothing set is kept as `{}` and holds its place in the list. The process id is
    // signed, so -3 must come out unchanged.
    with_apps.computer = {
        {.name = "Notes", .bundle_id = "org.notes", .pid = -3, .frontmost = true,
         .windows = {{}, {.window_id = 7, .title = "Draft", .file = "/home/w/a.txt", .url = "https://x.test/"}}},
        {.name = "Files", .bundle_id = "org.files", .pid = 40},
    };
    // These frames put `vael_protocol_version` before the operation id, the reverse of the reading
    // requests below, which go through `operation::frame`. The run's id serves as the operation
    // id, and resume, cancel and detach repeat it as `run_id`. In the last row the byte 0xFF,
    // which is not valid UTF-8, is replaced by U+FFFD, the bytes EF BF BD, in both places. That
    // expected text is an ordinary literal because a raw string would not turn `\x` into bytes.
    expect_frames({
        {"start without apps", vael::start_frame(bare),
         R"({"type":"vael2_start","vael_protocol_version":2,"operation_id":"run-1","request":{"id":"run-1","conversation_id":"conv-1","text":"Read my page.","mode":"act","channel":"voice","context":{"route":"/project/p1","targets":[]},"client_protocol":12}})"},
        {"start with apps", vael::start_frame(with_apps),
         R"({"type":"vael2_start","vael_protocol_version":2,"operation_id":"run-1","request":{"id":"run-1","conversation_id":"conv-1","text":"Read my page.","mode":"act","channel":"voice","context":{"route":"/project/p1","targets":[]},"client_protocol":12,"computer":[{"name":"Notes","bundle_id":"org.notes","pid":-3,"frontmost":true,"windows":[{},{"window_id":7,"title":"Draft","file":"/home/w/a.txt","url":"https://x.test/"}]},{"name":"Files","bundle_id":"org.files","pid":40}]}})"},
        {"resume", vael::resume_frame("run-1", 17),
         R"({"type":"vael2_resume","vael_protocol_version":2,"operation_id":"run-1","run_id":"run-1","after":17})"},
        {"cancel", vael::cancel_frame("run-1"), R"({"type":"vael2_cancel","vael_protocol_version":2,"operation_id":"run-1","run_id":"run-1"})"},
        {"detach", vael::detach_frame("run-1"), R"({"type":"vael2_detach","vael_protocol_version":2,"operation_id":"run-1","run_id":"run-1"})"},
        {"a text that is not UTF-8 still goes out", vael::cancel_frame("run-\xff"),
         "{\"type\":\"vael2_cancel\",\"vael_protocol_version\":2,\"operation_id\":\"run-\xef\xbf\xbd\",\"run_id\":\"run-\xef\xbf\xbd\"}"},
    });
}

TEST(RequestFrames, ReadingRequestsAreVersionedWithOnlyTheKeysTheyHave)
{
    using namespace vael::reading;
    ReadingPage page{"p1", "g1"};
    // Wraps the request in `Versioned`, which writes the protocol version and nests the request
    // under `request`. The type is deduced from the argument, so one lambda serves each of the
    // reading kinds, and the fixed id leaves the kind and the request as the parts that differ.
    auto framed = [](Kind kind, auto request) {
        return operation::frame(kind, "0b0f", false, Versioned<decltype(request)>{std::move(request)});
    };
    // `watch_voice` appears when it is set and has no `false` form in the frame. The type held by
    // a comments or memory request decides its `action`, such as `DeleteComment` for "delete".
    // Page ids come first in notice, read and recap requests but last in comments, after the
    // action's own keys. Clearing notes without a project writes no `project_id`, and that missing
    // key is all that sets it apart from clearing the notes of one project.
    expect_frames({
        {"notice without voice", framed(Kind::VaelNotice, NoticeRequest{page, "Para.", "Before."}),
         R"({"type":"vael2_notice","operation_id":"0b0f","vael_protocol_version":2,"request":{"project_id":"p1","page_id":"g1","paragraph":"Para.","before":"Before."}})"},
        {"notice watching the voice", framed(Kind::VaelNotice, NoticeRequest{page, "Para.", "Before.", true}),
         R"({"type":"vael2_notice","operation_id":"0b0f","vael_protocol_version":2,"request":{"project_id":"p1","page_id":"g1","paragraph":"Para.","before":"Before.","watch_voice":true}})"},
        {"read", framed(Kind::VaelRead, ReadRequest{page, "Page."}),
         R"({"type":"vael2_read","operation_id":"0b0f","vael_protocol_version":2,"request":{"project_id":"p1","page_id":"g1","text":"Page."}})"},
        {"recap", framed(Kind::VaelRecap, RecapRequest{page, "…the end"}),
         R"({"type":"vael2_recap","operation_id":"0b0f","vael_protocol_version":2,"request":{"project_id":"p1","page_id":"g1","tail":"…the end"}})"},
        {"comment added without a fix", framed(Kind::VaelComments, CommentsRequest{AddComment{{CommentKind::Reaction, "p-1", "tide", "Lovely."}}, page}),
         R"({"type":"vael2_comments","operation_id":"0b0f","vael_protocol_version":2,"request":{"action":"add","note":{"kind":"reaction","paragraph":"p-1","quote":"tide","content":"Lovely."},"project_id":"p1","page_id":"g1"}})"},
        {"comments listed", framed(Kind::VaelComments, CommentsRequest{ListComments{}, page}),
         R"({"type":"vael2_comments","operation_id":"0b0f","vael_protocol_version":2,"request":{"action":"list","project_id":"p1","page_id":"g1"}})"},
        {"comment added with a fix", framed(Kind::VaelComments, CommentsRequest{AddComment{{CommentKind::Note, "p-1", "tide", "Check.", "tides"}}, page}),
         R"({"type":"vael2_comments","operation_id":"0b0f","vael_protocol_version":2,"request":{"action":"add","note":{"kind":"note","paragraph":"p-1","quote":"tide","content":"Check.","fix":"tides"},"project_id":"p1","page_id":"g1"}})"},
        {"comment deleted", framed(Kind::VaelComments, CommentsRequest{DeleteComment{"c9"}, page}),
         R"({"type":"vael2_comments","operation_id":"0b0f","vael_protocol_version":2,"request":{"action":"delete","comment_id":"c9","project_id":"p1","page_id":"g1"}})"},
        {"notes listed", framed(Kind::VaelMemory, MemoryRequest{ListNotes{}}),
         R"({"type":"vael2_memory","operation_id":"0b0f","vael_protocol_version":2,"request":{"action":"list"}})"},
        {"a note forgotten", framed(Kind::VaelMemory, MemoryRequest{ForgetNote{"n2"}}),
         R"({"type":"vael2_memory","operation_id":"0b0f","vael_protocol_version":2,"request":{"action":"forget","note_id":"n2"}})"},
        {"every project's notes cleared", framed(Kind::VaelMemory, MemoryRequest{ClearNotes{}}),
         R"({"type":"vael2_memory","operation_id":"0b0f","vael_protocol_version":2,"request":{"action":"clear"}})"},
        {"one project's notes cleared", framed(Kind::VaelMemory, MemoryRequest{ClearNotes{"p1"}}),
         R"({"type":"vael2_memory","operation_id":"0b0f","vael_protocol_version":2,"request":{"action":"clear","project_id":"p1"}})"},
    });
}

}  // namespace
}  // namespace realtime::request_frames_test
