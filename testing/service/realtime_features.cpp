// The streamed features as the stand-in answers them on the realtime socket.

#include "testing/service/realtime_features.h"

#include <algorithm>
#include <deque>
#include <functional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "testing/service/assistant/chat_turn.h"
#include "testing/service/assistant/checks_rule.h"
#include "testing/service/assistant/companion_rules.h"
#include "testing/service/assistant/continuation_rule.h"
#include "testing/service/assistant/notice_rule.h"
#include "testing/service/assistant/prompts_rule.h"
#include "testing/service/assistant/reading_rules.h"
#include "testing/service/assistant/rewrite_rule.h"
#include "testing/service/assistant/scene_rules.h"
#include "testing/service/account_area.h"
#include "testing/service/companion_area.h"
#include "testing/service/demo.h"
#include "testing/service/library.h"
#include "testing/service/pages_area.h"
#include "testing/service/reading_comments.h"
#include "testing/service/story_notes.h"
#include "testing/service/stream_pacer.h"

namespace standin {

namespace {

// Writes compact one-line JSON. Invalid UTF-8 in a string makes `dump` throw a Json exception;
// while a stream is being built, `State::stream` turns that into an "invalid_request" frame.
std::string frame_text(Json const& frame) { return frame.dump(); }

// The scene number is built from a page number and a zero-based sort order, so page 3 with sort
// order 0 reads "3.1". No id is written here: callers that have a stored scene add "id" and
// "page_id" themselves.
Json planned_scene(assistant::PlannedScene const& scene)
{
    return Json{{"scene_number", fmt::format("{}.{}", scene.page_number, scene.sort_order + 1)},
                {"page_number", scene.page_number},
                {"sort_order", scene.sort_order},
                {"title", scene.title},
                {"summary", scene.summary},
                {"characters", scene.characters}};
}

// The family's error frame for a request type.
std::string error_frame(std::string const& type, std::string const& id, std::string_view code, std::string_view message)
{
    // The exact companion types must be tested before the prefix, because "vael2_start" begins
    // with "vael2_" too. So "checks_fix" gives "checks_error", "vael2_start" gives "vael2_error",
    // "vael2_recap" gives "vael2_recap_error", and "rewrite_request" keeps plain "error".
    std::string error_type = "error";
    if (type == "checks_analyze" || type == "checks_fix") {
        error_type = "checks_error";
    } else if (type == "vael2_start" || type == "vael2_resume") {
        error_type = "vael2_error";
    } else if (type.starts_with("vael2_")) {
        error_type = type + "_error";
    }
    auto frame = stream_frame(error_type, id);
    frame["code"] = code;
    frame["message"] = message;
    frame["request_id"] = "request-1";
    if (error_type == "vael2_error") {
        frame["vael_protocol_version"] = 2;
    }
    return frame_text(frame);
}

// What a stream scripted to fail says: a companion run, what fits the writer's message; any other
// stream, that its writing could not be generated.
std::string scripted_failure(std::string const& type, Json const& request)
{
    // A resumed run is not looked at here, so "vael2_resume" gets the general sentence. So does a
    // start whose context cannot be read or whose "text" is missing or not a string.
    if (type == "vael2_start") {
        Json const asked = request.value("request", Json::object());
        auto const context = api::json::read_text<api::vael::context::Context>(asked.value("context", Json::object()).dump());
        if (context && asked.contains("text") && asked["text"].is_string()) {
            return assistant::failed_reply(asked["text"].get<std::string>(), *context);
        }
    }
    return "The writing could not be generated.";
}

// A version as it streams: its number, its final text and warnings, and the pieces of its content.
struct StreamedVersion {
    // The number is the one shown to the client, taken from the rule that wrote the version; it is
    // not an index into the list of versions.
    std::uint32_t number = 0;
    std::string text;
    std::vector<std::string> warnings;
    // May be empty, in which case the version still gets its start, final and end frames but no
    // "content" frame between them.
    std::vector<std::string> pieces;
};

// Frames come in a fixed nesting: the stream's start, then for each version its start, pieces,
// final text and end, then the stream's end. Two versions of three pieces make 1 + 2 * (1 + 3 + 2)
// + 1 = 14 frames. `caret_stream` relies on the stream's end being the last one.
std::vector<std::string> text_stream(Json const& request, std::string const& id, std::vector<StreamedVersion> const& versions)
{
    std::vector<std::string> frames;
    auto start = stream_frame("stream_start", id);
    start["versions"] = request.value("num_versions", 1u);
    start["start_version"] = request.value("start_version", 1u);
    frames.push_back(frame_text(start));
    for (auto const& version : versions) {
        auto begin = stream_frame("version_start", id);
        begin["version"] = version.number;
        frames.push_back(frame_text(begin));
        for (auto const& piece : version.pieces) {
            auto content = stream_frame("content", id);
            content["version"] = version.number;
            content["content"] = piece;
            frames.push_back(frame_text(content));
        }
        auto final_text = stream_frame("version_final", id);
        final_text["version"] = version.number;
        final_text["final_text"] = version.text;
        final_text["warnings"] = version.warnings;
        frames.push_back(frame_text(final_text));
        auto end = stream_frame("version_end", id);
        end["version"] = version.number;
        frames.push_back(frame_text(end));
    }
    auto end = stream_frame("stream_end", id);
    // Counts the versions handed in, whether or not they have text, while the requested number
    // comes from the request. A caller with an empty version has to correct this figure
    // afterwards.
    end["successful_versions"] = versions.size();
    end["requested_versions"] = request.value("num_versions", 1u);
    frames.push_back(frame_text(end));
    return frames;
}

// The continuation at the caret, the assistant's word chain over the request's own text, streamed a
// few words a frame; a page too short to chain gets an empty version and no successful one.
std::vector<std::string> caret_stream(Json const& request, std::string const& id, std::size_t words_per_frame)
{
    // Anything but an object is replaced by an empty one, since `value` throws on other kinds of
    // JSON. A null context is thus read like a missing one.
    Json const context = request.contains("cursor_context") && request["cursor_context"].is_object() ? request["cursor_context"] : Json::object();
    std::optional<std::string> command;
    // The command stays unset when the request has none, which the continuation rule can tell from
    // an empty command. One that is present but not a string throws, and the request is answered
    // as unreadable.
    if (request.contains("revision_command")) {
        command = request.at("revision_command").get<std::string>();
    }
    std::string const text = request.value("text", "");
    std::string const following = context.value("followingSnippet", "");
    std::string const intent = request.value("intent", "");
    std::string const length = request.value("length_preset", "default");
    std::string written = assistant::continuation({text, following, intent, length, command, request.value("revision_count", 0u)});
    // There is one version here, numbered 1 whatever "start_version" says. Empty text skips the
    // cutting into pieces, so the client sees the version open and close without content.
    std::vector<StreamedVersion> versions{{1, written, {}, written.empty() ? std::vector<std::string>{} : assistant::deltas_of(written, words_per_frame)}};
    auto frames = text_stream(request, id, versions);
    // `text_stream` has counted the empty version as a success, so its closing frame is read back
    // and corrected to 0. This works because "stream_end" is the last frame it appends.
    if (written.empty()) {
        auto end = Json::parse(frames.back());
        end["successful_versions"] = 0;
        frames.back() = frame_text(end);
    }
    return frames;
}

// The rewrite rule's versions of the request's text, each streamed as a chat answer is.
std::vector<std::string> rewrite_stream(Json const& request, std::string const& id, std::size_t words_per_frame)
{
    auto const avoid = request.value("avoid_texts", Json::array()).get<std::vector<std::string>>();
    std::vector<StreamedVersion> versions;
    for (auto& version : assistant::rewrite_versions(request.at("text").get<std::string>(), request.value("num_versions", 1u),
                                                     request.value("start_version", 1u), avoid)) {
        // The pieces are cut before the text is moved into the list on the next line; in the other
        // order they would be cut from a moved-from string.
        auto pieces = assistant::deltas_of(version.text, words_per_frame);
        versions.push_back({version.number, std::move(version.text), std::move(version.warnings), std::move(pieces)});
    }
    return text_stream(request, id, versions);
}

// The assistant's checks of the request's "content": one "checks_issue" frame an issue, then the
// completion with every requested category completed.
std::vector<std::string> checks(Json const& request, std::string const& id)
{
    // The categories are kept as asked, in their order and with any duplicates, because both
    // "checks_run" and the outcomes are built from them. An entry that is not a string throws and
    // ends as an "invalid_request" frame.
    auto const asked = request.value("checks", Json::array()).get<std::vector<std::string>>();
    auto const found = assistant::check_issues(request.at("content").get<std::string>(), asked);
    std::vector<std::string> frames{frame_text(stream_frame("checks_start", id))};
    for (auto const& each : found) {
        auto frame = stream_frame("checks_issue", id);
        frame["issue"] = each;
        frames.push_back(frame_text(frame));
    }
    auto complete = stream_frame("checks_complete", id);
    complete["checks_run"] = asked;
    // The issues go out twice: one a frame above, and together here. Two issues therefore make
    // four frames, counting the start and this completion.
    complete["issues"] = found;
    // Set to an array first, so that a request without categories still gets an empty list and not
    // a missing member.
    complete["check_outcomes"] = Json::array();
    for (auto const& check : asked) {
        complete["check_outcomes"].push_back(Json{{"check_type", check}, {"status", "completed"}, {"completed_steps", Json::array({"scan"})},
                                                  {"failed_steps", Json::array()}, {"skipped_steps", Json::array()}});
    }
    frames.push_back(frame_text(complete));
    return frames;
}

// A plan of the project's scenes: a scene per group of each page (at most eight a page), stepped
// through the service's stages, stopped for review when editing is on, then delivered. The
// scenes become the project's, with ids, when it has none or when asked to plan them again.
std::vector<std::string> planning_stream(Json const& request, std::string const& id, Library& library)
{
    std::string const project = request.value("project_id", "");
    // The check comes before anything is changed, so an unknown project gets a single error frame
    // and leaves the library as it was.
    if (!library.project(project)) {
        return {error_frame("intelligent_scene_generation", id, "not_found", "There is no such project.")};
    }
    std::vector<std::string> frames;
    int done = 0;
    for (auto const* step : {"scene_analysis", "scene_concepts", "scene_crafting", "scene_finalization"}) {
        auto progress = stream_frame("progress", id);
        progress["step"] = step;
        // The value is raised before it is assigned, so the four steps report 20, 40, 60 and 80;
        // "scenes_ready" below reports 100.
        progress["progress"] = done += 20;
        // Cuts the six characters of "scene_", so "scene_analysis" reads "Planning scenes:
        // analysis". A new step needs the same prefix for its message to come out right.
        progress["message"] = fmt::format("Planning scenes: {}", std::string(step).substr(6));
        frames.push_back(frame_text(progress));
    }
    // Decided once, before the loop adds scenes. Asked again inside the loop, the answer would
    // change as soon as the first new scene was stored, and the later scenes would get no ids.
    bool const replace = request.value("force_regenerate", false) ||
                         std::ranges::none_of(library.scenes, [&](Json const& scene) { return scene["project_id"] == project; });
    if (replace) {
        // Removes the scenes of this project alone; those of other projects share the same list
        // and stay.
        std::erase_if(library.scenes, [&](Json const& scene) { return scene["project_id"] == project; });
    }
    Json scenes = Json::array();
    // The pages are walked by number from 1 until the library has none with the next number, so
    // the walk ends at the first gap. `stored` supplies the page's id to the scenes kept below.
    for (std::uint32_t page = 1; Json const* stored = library.numbered_page(project, page); ++page) {
        auto reading = assistant::read_page(library, project, page);
        // A page that cannot be read adds no scenes, but the walk goes on with the next number.
        if (!reading) {
            continue;
        }
        for (auto const& scene : assistant::planned_scenes(*reading, page)) {
            Json planned = planned_scene(scene);
            // When the project's scenes are not replaced, the plan is a proposal: its scenes go
            // out without "id" and "page_id", and the library is left alone. The stored record
            // leaves out the characters, which appear in the frame alone.
            if (replace) {
                Json kept{{"id", library.new_id("scene")}, {"project_id", project}, {"page_id", (*stored)["id"]},
                          {"page_number", page}, {"sort_order", scene.sort_order}, {"title", scene.title},
                          {"summary", scene.summary}, {"updated_at", library.now()}};
                library.scenes.push_back(kept);
                planned["id"] = kept["id"];
                planned["page_id"] = kept["page_id"];
            }
            scenes.push_back(std::move(planned));
        }
    }
    if (request.value("enable_scene_editing", false)) {
        auto review = stream_frame("progress", id);
        review["step"] = "scene_editing_required";
        review["message"] = "Review the planned scenes";
        // Copied here and not moved, because the final result below still needs the same scenes.
        review["scenes"] = scenes;
        frames.push_back(frame_text(review));
    }
    auto ready = stream_frame("progress", id);
    ready["step"] = "scenes_ready";
    ready["progress"] = 100;
    frames.push_back(frame_text(ready));
    auto result = stream_frame("final_result", id);
    result["success"] = true;
    result["awaiting_user_input"] = false;
    result["scenes"] = std::move(scenes);
    frames.push_back(frame_text(result));
    return frames;
}

// A scene-generation stream: a rewrite keeps the target's title and tightens its description; a
// continuation takes the groups of its page after the anchor (from the first, after a scene of
// another page); a plan takes every page's groups and stops for the writer's review.
std::vector<std::string> scene_stream(Json const& request, std::string const& id, Library& library)
{
    std::string const project = request.value("project_id", "");
    Json const context = request.contains("page_context") && request["page_context"].is_object() ? request["page_context"] : Json();
    // Tested again because a missing page context is null here, and `value` throws on null. An
    // empty mode falls through to the planning branch.
    std::string const mode = context.is_object() ? context.value("generation_mode", "") : "";
    std::vector<std::string> frames;
    // This frame and the result prepared below serve the rewrite and continuation modes. The
    // planning branch returns a stream of its own, and both are then dropped.
    auto progress = stream_frame("progress", id);
    progress["step"] = "planning";
    progress["message"] = "Planning the page's scenes";
    progress["progress"] = 25;
    progress["workflow_stage"] = "outline";
    frames.push_back(frame_text(progress));
    auto result = stream_frame("final_result", id);
    result["success"] = true;
    result["awaiting_user_input"] = false;
    if (mode == "rewrite_scene") {
        Json const& target = context.at("target_scene");
        std::uint32_t const page = context.at("page_number").get<std::uint32_t>();
        // The place in a scene number counts from 1 and the sort order from 0. A place of 2
        // becomes sort order 1, which `planned_scene` writes as 2 again; a place of 0 stays at 0
        // so that the unsigned subtraction cannot wrap.
        auto const place = assistant::scene_place(target.at("scene_number").get<std::string>());
        assistant::PlannedScene scene{target["title"].is_string() ? target["title"].get<std::string>() : std::string(),
                                      assistant::tightened(target.at("description").get<std::string>(), 1), page,
                                      place > 0 ? place - 1 : 0};
        result["scenes"] = Json::array({planned_scene(scene)});
    } else if (mode == "continue_from_here") {
        std::uint32_t const page = context.at("page_number").get<std::uint32_t>();
        auto reading = assistant::read_page(library, project, page);
        // An unreadable page counts as one without groups, so the rule below is still asked and
        // the stream still ends with its result.
        auto const groups = reading ? assistant::scene_groups(*reading) : std::vector<assistant::SceneGroup>{};
        // Scenes that follow a scene of another page are the first of their page.
        std::string const after_number = context.at("after_scene").at("scene_number").get<std::string>();
        // The dot belongs to the prefix: for page 1 it is "1.", which "1.2" matches and "12.3"
        // does not. Without it, a scene of page 12 would be taken for an anchor on page 1.
        auto const after = after_number.starts_with(fmt::format("{}.", page)) ? assistant::scene_place(after_number) : 0u;
        Json scenes = Json::array();
        for (auto const& scene : assistant::continued_scenes(groups, page, after, request.value("scenes_per_page", 1u),
                                                             request.value("custom_instructions", ""))) {
            scenes.push_back(planned_scene(scene));
        }
        result["scenes"] = std::move(scenes);
    } else {
        return planning_stream(request, id, library);
    }
    frames.push_back(frame_text(result));
    return frames;
}

// How a drafting run ends: as asked, or as a test scripted it.
enum class DraftOutcome { Written, Recovered, Review, Unconfirmed, Failed };

// The project's scenes as a run hands them back for review, in their order on their pages.
Json scenes_for_review(std::string const& project, Library const& library)
{
    Json scenes = Json::array();
    for (auto const& scene : library.scenes) {
        if (scene["project_id"] != project) {
            continue;
        }
        // A scene whose page number is not a number is handed back under page 0, so its first
        // scene reads "0.1".
        std::uint32_t const page = scene["page_number"].is_number() ? scene["page_number"].get<std::uint32_t>() : 0;
        std::uint32_t const order = scene.value("sort_order", 0u);
        Json planned = planned_scene({scene["title"].is_string() ? scene["title"].get<std::string>() : std::string(),
                                      scene["summary"].is_string() ? scene["summary"].get<std::string>() : std::string(), page, order});
        // `planned_scene` writes no ids, so the stored ones are added here; "page_id" may be null
        // for a scene that has no page yet.
        planned["id"] = scene["id"];
        planned["page_id"] = scene["page_id"];
        scenes.push_back(std::move(planned));
    }
    return scenes;
}

// A drafting run: `page_count` new pages at the end of the project (or, asked to regenerate, its
// last pages written again), each titled by the next scene without a page, else "Draft {n}", and
// holding `word_count.target` words (300 without one) of the word chain over the project's text.
// A scripted review or failure stops before the pages are written and changes nothing.
std::vector<std::string> drafting(Json const& request, std::string const& id, Library& library, DraftOutcome outcome)
{
    std::string const project = request.value("project_id", "");
    if (!library.project(project)) {
        return {error_frame("tessaline_generate", id, "not_found", "There is no such project.")};
    }
    std::uint32_t const count = request.value("page_count", 1u);
    // The default of 300 applies both when "word_count" is missing or not an object and when the
    // object has no "target".
    std::uint32_t const words = request.contains("word_count") && request["word_count"].is_object()
                                    ? request["word_count"].value("target", 300u)
                                    : 300u;
    std::vector<std::string> frames;
    int done = 0;
    for (auto const* stage : {"load_scenes", "analyze_story", "write_page"}) {
        // Reached at the third stage, so the client has seen two progress frames, at 25 and 50,
        // before the review frame. The stream then ends without a "final_result".
        if (outcome == DraftOutcome::Review && std::string_view(stage) == "write_page") {
            auto review = stream_frame("progress", id);
            review["step"] = "scene_editing_required";
            review["message"] = fmt::format("Review the scenes before {} pages are written", count);
            review["scenes"] = scenes_for_review(project, library);
            frames.push_back(frame_text(review));
            return frames;
        }
        auto progress = stream_frame("progress", id);
        progress["workflow_stage"] = stage;
        progress["stage_status"] = "active";
        // Raised before use, so the stages report 25, 50 and 75.
        progress["progress"] = done += 25;
        progress["message"] = fmt::format("Drafting: {}", stage);
        frames.push_back(frame_text(progress));
    }
    // Checked after the three stages and before the library is touched. This frame says `success`
    // is false, unlike the review, which sends no result at all.
    if (outcome == DraftOutcome::Failed) {
        auto failed = stream_frame("final_result", id);
        failed["success"] = false;
        failed["awaiting_user_input"] = false;
        failed["message"] = fmt::format("The {} pages could not be written.", count);
        failed["error"] = "generation_failed";
        frames.push_back(frame_text(failed));
        return frames;
    }
    // The source text is gathered before any page is written, so the pages of one run are chained
    // from the same words and not from one another.
    std::string text;
    auto pages = library.project_pages(project);
    for (std::uint32_t page = 1; page <= pages.size(); ++page) {
        if (auto reading = assistant::read_page(library, project, page)) {
            for (auto const& block : reading->blocks) {
                text += block.text + " ";
            }
        }
    }
    // Titles are taken in the order the library lists its scenes. The first new page gets the
    // first title, and pages beyond the list get a numbered draft title.
    std::vector<std::string> unplaced;
    for (auto const& scene : library.scenes) {
        if (scene["project_id"] == project && scene["page_id"].is_null() && scene["title"].is_string()) {
            unplaced.push_back(scene["title"]);
        }
    }
    // A project without pages has nothing to write again, so it gets new pages even when asked to
    // regenerate. This also keeps `pages.size() - 1` below from wrapping.
    bool const regenerate = request.value("force_regenerate", false) && !pages.empty();
    std::uint64_t total = 0;
    for (std::uint32_t n = 0; n < count; ++n) {
        // The last argument joins the operation id and the page's index, giving "op-0" and "op-1"
        // for an operation "op", so the pages of a run ask for their words with different keys.
        std::string const body = assistant::chained_words(text, words, fmt::format("{}-{}", id, n));
        Json document{{"type", "doc"}, {"content", Json::array()}};
        // With no words to chain, the document stays empty: a paragraph holding an empty text node
        // is not written.
        if (!body.empty()) {
            document["content"].push_back(Json{{"type", "paragraph"}, {"content", Json::array({Json{{"type", "text"}, {"text", body}}})}});
        }
        total += count_words(document);
        std::string const content = Json{{"content", document}}.dump();
        if (regenerate) {
            // The last pages, oldest first, written again.
            auto const at = pages.size() >= count ? pages.size() - count + n : std::min<std::size_t>(n, pages.size() - 1);
            // With five pages and a count of 2 the indexes are 3 and 4. With two pages and a count
            // of 3 they are 0, 1 and 1, so the last page is written twice and its revision rises
            // by two.
            Json& page = *pages[at];
            auto& stored = library.contents[page["id"].get<std::string>()];
            stored.text = content;
            stored.revision += 1;
            page["word_count"] = count_words(document);
            page["updated_at"] = library.now();
        } else {
            // The pages are counted afresh for each title, so the number follows the pages already
            // added by this run. A project of four pages and one unplaced title gets that title
            // first and then "Draft 6".
            std::string title = n < unplaced.size() ? unplaced[n] : fmt::format("Draft {}", library.project_pages(project).size() + 1);
            append_page(library, project, std::move(title), content);
        }
    }
    // Runs once after the loop, when the word counts and new pages of the whole run are in place.
    library.recount(project);
    auto saved = stream_frame("progress", id);
    saved["workflow_stage"] = "save_page";
    saved["stage_status"] = "completed";
    saved["progress"] = 100;
    frames.push_back(frame_text(saved));
    auto result = stream_frame("final_result", id);
    result["success"] = true;
    result["awaiting_user_input"] = false;
    result["message"] = "Your pages are drafted.";
    result["summary"] = Json{{"successful_pages", count}, {"total_word_count", total}};
    // Both scripted outcomes below change only the result frame; the pages have been written by
    // then, just as in an ordinary run.
    if (outcome == DraftOutcome::Recovered) {
        // The writer's edits kept, the drafted text in recovered drafts: the client's own line.
        result.erase("message");
        result["recovered_pages"] = count;
    } else if (outcome == DraftOutcome::Unconfirmed) {
        // Without "success" the frame says neither that the run worked nor that it failed, which
        // leaves the client to find out for itself.
        result.erase("success");
    }
    frames.push_back(frame_text(result));
    return frames;
}

std::vector<std::string> reading(std::string const& type, Json const& request, std::string const& id)
{
    auto answer = stream_frame(type + "_result", id);
    // The two arms differ in kind, so the expression makes a temporary copy whose life the
    // reference extends. A missing "request" is read as an empty object, and the `value` calls
    // below give their defaults.
    Json const& inner = request.contains("request") ? request["request"] : Json::object();
    std::string const action = inner.value("action", "");
    if (type == "vael2_notice") {
        auto const read = assistant::notice_for(inner.value("paragraph", ""), inner.value("before", ""), inner.value("watch_voice", false));
        // Set to null first, so that a paragraph with nothing to notice still has the member.
        // "fix" is different: it is left out when there is none.
        answer["notice"] = nullptr;
        if (read.notice) {
            answer["notice"] = Json{{"kind", read.notice->kind}, {"quote", read.notice->quote}, {"note", read.notice->note}};
            if (read.notice->fix) {
                answer["notice"]["fix"] = *read.notice->fix;
            }
        }
        answer["striking"] = read.striking;
    } else if (type == "vael2_recap") {
        answer["recap"] = assistant::recap_for(inner.value("tail", ""));
    } else if (type == "vael2_memory" && action == "list") {
        // Reached when `State::memory` is not set, as with the default constructor; otherwise
        // `family_stream` answers from the account's story notes before this. An action other than
        // "list" gets the bare result frame.
        answer["story_notes"] = Json::array({Json{{"id", "note-1"}, {"project_id", inner.value("project_id", "project-1")},
                                                  {"project_title", "Harbour"}, {"kind", "fact"},
                                                  {"content", "Mara fears the sea."}, {"page_number", 3},
                                                  {"updated_at", "2026-12-01T10:00:00Z"}}});
    }
    return {frame_text(answer)};
}

// A frame of the family that its reader cannot read: a required field is missing.
std::string unreadable_frame(std::string const& type, std::string const& id)
{
    // The frame has the right type and operation id but lacks the members its reader needs, so the
    // client's handling of a bad frame is tested and not its handling of an unknown type.
    if (type == "chat_request") {
        return frame_text(stream_frame("assistant_delta", id));
    }
    if (type == "checks_analyze") {
        return frame_text(stream_frame("checks_issue", id));
    }
    if (type == "checks_fix") {
        return frame_text(stream_frame("checks_fix_complete", id));
    }
    if (type == "prompt_suggestions_request") {
        return frame_text(stream_frame("prompt_suggestions", id));
    }
    if (type == "intelligent_scene_generation" || type == "tessaline_generate") {
        auto frame = stream_frame("progress", id);
        // Here a member has the wrong type instead of being absent: the drafting and planning
        // streams send "progress" as a number.
        frame["progress"] = "half";
        return frame_text(frame);
    }
    if (type == "vael2_start" || type == "vael2_resume") {
        auto frame = stream_frame("vael2_events", id);
        frame["vael_protocol_version"] = 2;
        return frame_text(frame);
    }
    // Stands after the exact companion types, which share the prefix. The words after the closing
    // brace make the whole text invalid JSON, so even the parse fails.
    if (type.starts_with("vael2_")) {
        return frame_text(stream_frame(type + "_result", id)) + " trailing";
    }
    auto frame = stream_frame("content", id);
    frame["version"] = 1;
    return frame_text(frame);
}

// The stream of every family but chat.
std::vector<std::string> other_stream(Json const& request, std::string const& type, std::string const& id, std::size_t words_per_frame)
{
    if (type == "rewrite_request") {
        return rewrite_stream(request, id, words_per_frame);
    }
    if (type == "caret_assist_request") {
        return caret_stream(request, id, words_per_frame);
    }
    if (type == "prompt_suggestions_request") {
        std::optional<std::string> context;
        if (request.contains("context")) {
            context = request.at("context").get<std::string>();
        }
        // A request without a selection gets the rules over an empty one, as a lenient service would.
        auto const prompts = assistant::prompts_for(request.value("text", ""), context);
        auto answer = stream_frame("prompt_suggestions", id);
        answer["ask"] = prompts.ask;
        answer["instruct"] = prompts.instruct;
        return {frame_text(answer)};
    }
    if (type == "checks_analyze") {
        return checks(request, id);
    }
    if (type == "checks_fix") {
        auto fixed = stream_frame("checks_fix_complete", id);
        fixed["suggested_fix"] = assistant::fixed_sentence(request.at("current_rewrite_target").get<std::string>());
        return {frame_text(fixed)};
    }
    if (type == "vael2_notice" || type == "vael2_recap" || type == "vael2_read" || type == "vael2_comments" ||
        type == "vael2_memory") {
        return reading(type, request, id);
    }
    // An unknown type gets no frames. `State::answer` returns on an empty stream before it looks
    // at the scripts, so such a request does not use one up.
    return {};
}

// A checks run's completion as a script leaves it: the last category asked for partial (and so
// not run), or left out of `checks_run` while its outcome still says completed.
std::vector<std::string> scripted_completion(std::vector<std::string> frames, bool partial)
{
    for (auto& frame : frames) {
        auto complete = Json::parse(frame);
        // Frames other than the completion pass through unchanged, as does a completion with no
        // categories, where `back` below would have nothing to return.
        if (complete["type"] != "checks_complete" || complete["checks_run"].empty()) {
            continue;
        }
        // Copied before the entry is erased, because the outcomes are matched against it
        // afterwards. With "a" and "b" asked for, "checks_run" becomes just "a"; the outcome of
        // "b" turns "partial" when asked, and otherwise still says "completed".
        std::string const last = complete["checks_run"].back();
        complete["checks_run"].erase(complete["checks_run"].size() - 1);
        if (partial) {
            for (auto& outcome : complete["check_outcomes"]) {
                if (outcome["check_type"] == last) {
                    outcome["status"] = "partial";
                    outcome["failed_steps"] = Json::array({"review"});
                }
            }
        }
        frame = frame_text(complete);
    }
    return frames;
}

// One scripted change to the next fresh answer of a request type. The members after `kind` matter
// to `Hold` alone. Scripts are built by position, so the order of these members must match the
// braces in `script` and `script_hold`.
struct StreamScript {
    enum class Kind {
        Error, EmptyError, Unreadable, MessageError, RunFailed, Partial, ShortRun, NoAnswer, Drop, Delay, Hold, Refused, CannotApply,
        Unsuccessful
    } kind;
    // How many frames go out before the rest is held back; `answer` caps it at the stream's length
    // and ignores it when `last_only` is set.
    std::size_t count = 0;
    // How many recoveries are told "result_pending" before one gets the held frames.
    std::size_t pending = 0;
    bool until_released = false;
    // Holds the last frame alone, whatever the stream's length.
    bool last_only = false;
};

// A chat answer the service declines: refused, or unable to apply what was asked (its proposals
// then never come), or a run that completes without success.
std::vector<std::string> declined_chat(std::vector<std::string> frames, StreamScript::Kind kind)
{
    std::vector<std::string> kept;
    for (auto& frame : frames) {
        auto read = Json::parse(frame);
        std::string const type = read["type"];
        // Matched by the ending, so the proposals of different kinds are dropped alike. An
        // unsuccessful run keeps its proposals and changes just its completion.
        if (kind != StreamScript::Kind::Unsuccessful && type.ends_with("proposal_available")) {
            continue;
        }
        if (type == "assistant_message_completed" && kind == StreamScript::Kind::Refused) {
            read["refusal"] = true;
        } else if (type == "assistant_message_completed" && kind == StreamScript::Kind::CannotApply) {
            read["metadata"]["cannot_apply"] = Json{{"reason", "This change cannot be applied to the canvas."}};
        } else if (type == "run_completed" && kind == StreamScript::Kind::Unsuccessful) {
            read["success"] = false;
        } else {
            // A frame that needs no change is passed on as its original text, not written again
            // from the parsed copy.
            kept.push_back(std::move(frame));
            continue;
        }
        kept.push_back(frame_text(read));
    }
    return kept;
}

// What a held stream still owes: its first frame (the one a recovery is taken up by) and the rest.
struct HeldStream {
    // A copy, since the frame itself may already have been sent. A recovery starts with it and
    // goes on from the cut: of six frames held after three, it gets the first and then the fourth
    // to sixth.
    std::string first;
    std::vector<std::string> rest;
    std::size_t pending = 0;
    std::string type;
    // Recoveries get only the first frame again until `release`.
    bool until_released = false;
};

// The chat stream cut after its first delta by the failure: the message's error (the run then ends
// unsuccessful) or the run's.
std::vector<std::string> failed_chat(std::vector<std::string> frames, std::string const& id, bool message_only)
{
    std::vector<std::string> kept;
    std::string stream_message_id;
    for (auto& frame : frames) {
        auto const read = Json::parse(frame);
        bool const delta = read["type"] == "assistant_delta";
        if (read["type"] == "assistant_message_started") {
            // Remembered for the message's error below, which names the message it belongs to. It
            // stays empty if no message started before the cut.
            stream_message_id = read.value("stream_message_id", "");
        }
        kept.push_back(std::move(frame));
        // The delta is kept before the loop stops, so the client has part of an answer when the
        // failure arrives. A turn without deltas is kept whole, and the failure follows its last
        // frame.
        if (delta) {
            break;
        }
    }
    if (message_only) {
        auto error = stream_frame("message_error", id);
        error["stream_message_id"] = stream_message_id;
        error["error"] = Json{{"code", "provider_error"}, {"message", "The answer could not be finished."}, {"user_facing", true}};
        kept.push_back(frame_text(error));
        auto done = stream_frame("run_completed", id);
        done["success"] = false;
        kept.push_back(frame_text(done));
        return kept;
    }
    auto failed = stream_frame("run_failed", id);
    failed["code"] = "run_failed";
    failed["message"] = "The assistant stopped before it could answer.";
    failed["user_facing"] = true;
    kept.push_back(frame_text(failed));
    return kept;
}

}  // namespace

// Shared by `RealtimeFeatures` and the endpoint's responder. A frame enters at `answer`, which
// serves recoveries and applies scripts; `stream` turns JSON errors into a frame, and
// `family_stream` builds the reply. `mutex` and the library's lock are taken one after the other
// and not nested here; keep it so, since the callbacks take the service's lock themselves.
struct RealtimeFeatures::State {
    State(std::shared_ptr<Library> library, std::function<std::unique_lock<std::recursive_mutex>()> lock_library)
        : library(std::move(library)), lock_library(std::move(lock_library))
    {
    }

    std::vector<std::string> answer(std::string const& received);
    std::vector<std::string> stream(std::string const& received);
    std::vector<std::string> family_stream(std::string const& received);

    std::shared_ptr<Library> library;
    // Returns a held lock, so the caller keeps the library for as long as it keeps the returned
    // object; dropping the result at once would release it. The mutex is recursive, so a thread
    // that already holds it may take it again.
    std::function<std::unique_lock<std::recursive_mutex>()> lock_library;
    // Keeps a rating record for a result answered (a fix, a chat turn), so that the client's read
    // of its rating finds it.
    std::function<void(std::string const&)> result_answered;
    // Answers a companion run's start from the service's companion area.
    std::function<std::vector<std::string>(std::string const&, std::size_t)> start_run;
    // Answers a story-notes request from the service's story notes of the signed-in account.
    std::function<Json(Json const&)> memory;
    // Null until `install`; the destructor tests it before use, and `release` needs it set when
    // frames are owed.
    RealtimeEndpoint* endpoint = nullptr;
    std::size_t words_per_frame = 0;
    // Zero means unpaced: the frames are returned together to the endpoint instead of passing
    // through the pacer.
    std::chrono::milliseconds delay{0};

    // Guards the script queues, the drafting outcomes, the held streams and the kept chats and
    // runs.
    std::mutex mutex;
    std::map<std::string, std::deque<StreamScript>> scripts;
    // The outcomes scripted for the next drafting runs.
    std::deque<DraftOutcome> draft_outcomes;
    // Keyed by operation id. Holding a second stream under the same id replaces the first; an
    // entry goes when a recovery collects it or on `release`.
    std::map<std::string, HeldStream> held;
    // The chat turns answered, by operation: a turn is stored once, and a recovery of it gets the
    // same frames again.
    std::map<std::string, std::vector<std::string>> chats;
    // The plans and drafts answered, by operation, likewise.
    std::map<std::string, std::vector<std::string>> runs;
    ReadingComments comments;
    // Last, so that its thread stops before what it reads goes.
    StreamPacer pacer{endpoint};
};

std::vector<std::string> RealtimeFeatures::State::stream(std::string const& received)
{
    try {
        return family_stream(received);
    } catch (Json::exception const&) {
        // A member of the wrong type: the service refuses the request, and goes on serving.
        auto const request = Json::parse(received, nullptr, false);
        // Looks the member up and tests its type, since `value` would throw again on the very
        // member that may have caused the error. A numeric "type" gives an empty string here and
        // so a plain "error" frame.
        auto text = [&request](char const* key) {
            auto found = request.find(key);
            return found != request.end() && found->is_string() ? found->get<std::string>() : std::string();
        };
        return {error_frame(text("type"), text("operation_id"), "invalid_request", "The request could not be read.")};
    }
}

std::vector<std::string> RealtimeFeatures::State::family_stream(std::string const& received)
{
    // With exceptions off, broken text gives a discarded value, which is not an object, so it is
    // answered with nothing. An error frame would have no operation id to name.
    auto request = Json::parse(received, nullptr, false);
    if (!request.is_object() || !request.contains("operation_id") || !request["operation_id"].is_string()) {
        return {};
    }
    std::string const type = request.value("type", "");
    std::string const id = request["operation_id"];
    if (type == "chat_request") {
        {
            // The lock is released before the turn is built, so the library's lock is not taken
            // while this one is held. The finished frames are stored under a second lock below.
            std::lock_guard lock(mutex);
            if (auto found = chats.find(id); found != chats.end()) {
                return found->second;
            }
        }
        std::vector<std::string> frames;
        {
            auto guard = lock_library();
            frames = assistant::chat_turn(request, id, *library, words_per_frame);
        }
        // Called with neither lock held, because the callback takes the service's lock. It is
        // unset with the default constructor, and is skipped when a kept turn is sent again.
        if (result_answered) {
            result_answered(id);
        }
        std::lock_guard lock(mutex);
        chats[id] = frames;
        return frames;
    }
    std::size_t words_per_frame = 0;
    {
        // Copied under the lock into a local that hides the member, so one stream is cut with one
        // value even if `pace` is called meanwhile.
        std::lock_guard lock(mutex);
        words_per_frame = this->words_per_frame;
    }
    // Without `start_run` these types fall through to `other_stream`, which has no case for them,
    // and the request gets no frames.
    if ((type == "vael2_start" || type == "vael2_resume") && start_run) {
        return start_run(received, words_per_frame);
    }
    if (type == "intelligent_scene_generation" || type == "tessaline_generate") {
        // A plan or a draft changes the library once; its recovery (after a restart of the
        // application too) gets the same frames again.
        {
            // Looked up before a drafting outcome is taken, so repeating a finished operation does
            // not use up an outcome meant for the next run.
            std::lock_guard lock(mutex);
            if (auto found = runs.find(id); found != runs.end()) {
                return found->second;
            }
        }
        auto outcome = DraftOutcome::Written;
        if (type == "tessaline_generate") {
            std::lock_guard lock(mutex);
            if (!draft_outcomes.empty()) {
                // Outcomes are taken in the order they were scripted, one a new drafting run; an
                // empty queue leaves the run to be written as asked.
                outcome = draft_outcomes.front();
                draft_outcomes.pop_front();
            }
        }
        std::vector<std::string> frames;
        {
            auto guard = lock_library();
            frames = type == "tessaline_generate" ? drafting(request, id, *library, outcome) : scene_stream(request, id, *library);
        }
        std::lock_guard lock(mutex);
        // Whatever the run returned is kept, including the frame that says there is no such
        // project, so the same operation id gets that answer again. A request that throws is not
        // kept.
        runs[id] = frames;
        return frames;
    }
    if (type == "vael2_memory" && memory) {
        auto answer = stream_frame("vael2_memory_result", id);
        // `update` merges the members of the answer into the frame, and a member of the same name
        // would replace the frame's own.
        answer.update(memory(request.value("request", Json::object())));
        return {frame_text(answer)};
    }
    if (type == "vael2_comments") {
        auto answer = stream_frame("vael2_comments_result", id);
        answer.update(comments.answer(request.value("request", Json::object())));
        return {frame_text(answer)};
    }
    if (type == "vael2_read") {
        // The reactions stay the page's, so that the margin's next listing shows them.
        Json const inner = request.value("request", Json::object());
        auto reactions = assistant::reactions_for(inner.value("text", ""));
        // The reactions are kept before they are moved into the answer below; in the other order
        // there would be nothing left to keep.
        comments.keep_reactions(inner.value("page_id", ""), reactions);
        auto answer = stream_frame("vael2_read_result", id);
        answer["comments"] = std::move(reactions);
        return {frame_text(answer)};
    }
    auto frames = other_stream(request, type, id, words_per_frame);
    // A recovered fix skips this, as its result was recorded when it was first answered.
    if (type == "checks_fix" && result_answered && !request.value("recovery_only", false)) {
        result_answered(id);
    }
    return frames;
}

std::vector<std::string> RealtimeFeatures::State::answer(std::string const& received)
{
    auto request = Json::parse(received, nullptr, false);
    // Stricter than `family_stream`, which lets a missing "type" through: scripts are queued by
    // type, so a frame without a string type is dropped here.
    if (!request.is_object() || !request.contains("type") || !request["type"].is_string() ||
        !request.contains("operation_id") || !request["operation_id"].is_string()) {
        return {};
    }
    std::string const type = request["type"];
    std::string const id = request["operation_id"];
    if (request.value("recovery_only", false)) {
        std::lock_guard lock(mutex);
        auto found = held.find(id);
        if (found != held.end()) {
            // The entry stays, so repeated recoveries get the same first frame until `release`
            // sends the rest.
            if (found->second.until_released) {
                return {found->second.first};
            }
            // With a pending count of 1, the first recovery is told the result is not ready and
            // the second gets the frames.
            if (found->second.pending > 0) {
                --found->second.pending;
                return {error_frame(type, id, "result_pending", "The result is not ready yet.")};
            }
            std::vector<std::string> frames{found->second.first};
            frames.insert(frames.end(), found->second.rest.begin(), found->second.rest.end());
            // Erased after its frames are copied out, since the erase ends the life of what
            // `found` points to. A later recovery of the same operation finds nothing held and
            // gets the stream from `stream`.
            held.erase(found);
            return frames;
        }
    }
    // A run this stand-in never held back (followed again after a restart) gets all of it.
    auto frames = stream(received);
    // Recoveries and empty answers leave before the script queue is touched, so a script waits for
    // the next fresh request that has an answer. Below this point there is at least one frame,
    // which `frames.front()` and `begin() + 1` depend on.
    if (request.value("recovery_only", false) || frames.empty()) {
        return frames;
    }
    std::optional<StreamScript> script;
    {
        std::lock_guard lock(mutex);
        if (auto& queued = scripts[type]; !queued.empty()) {
            // Copied out and removed under the lock, so a script changes one answer and the next
            // request of the type gets the one queued after it.
            script = queued.front();
            queued.pop_front();
        }
    }
    bool drop = false;
    if (script) {
        switch (script->kind) {
        case StreamScript::Kind::Error: return {error_frame(type, id, "generation_failed", scripted_failure(type, request))};
        case StreamScript::Kind::EmptyError: return {error_frame(type, id, "generation_failed", "")};
        case StreamScript::Kind::NoAnswer: return {};
        case StreamScript::Kind::Partial: frames = scripted_completion(std::move(frames), true); break;
        case StreamScript::Kind::ShortRun: frames = scripted_completion(std::move(frames), false); break;
        // Goes in after the first frame, so the client has seen the stream open when the
        // unreadable frame comes; the rest of the stream follows it.
        case StreamScript::Kind::Unreadable: frames.insert(frames.begin() + 1, unreadable_frame(type, id)); break;
        case StreamScript::Kind::MessageError: frames = failed_chat(std::move(frames), id, true); break;
        case StreamScript::Kind::RunFailed: frames = failed_chat(std::move(frames), id, false); break;
        case StreamScript::Kind::Refused:
        case StreamScript::Kind::CannotApply:
        case StreamScript::Kind::Unsuccessful: frames = declined_chat(std::move(frames), script->kind); break;
        case StreamScript::Kind::Delay: {
            // The whole stream waits, then goes at its usual pace.
            std::vector<std::string> rest(std::make_move_iterator(frames.begin() + 1), std::make_move_iterator(frames.end()));
            frames.resize(1);
            pacer.send(std::move(frames), scripted_delay, false);
            pacer.send(std::move(rest), delay, false);
            return {};
        }
        case StreamScript::Kind::Drop:
        case StreamScript::Kind::Hold: {
            // The count below is what goes out now. Of seven frames, a drop sends three, a hold of
            // the end sends six, and a hold with a count of 1 sends one; a drop of a single frame
            // sends none.
            drop = script->kind == StreamScript::Kind::Drop;
            // A one-frame answer is cut before its frame: half of it would be all of it.
            std::size_t const count = drop                ? (frames.size() == 1 ? 0 : std::max<std::size_t>(1, frames.size() / 2))
                                      : script->last_only ? std::max<std::size_t>(frames.size(), 1) - 1
                                                          : std::min(script->count, frames.size());
            std::lock_guard lock(mutex);
            // Built before the resize below, which discards the frames past the cut. The lock
            // covers the store, because a recovery may look for the entry as soon as the first
            // frames are out.
            held[id] = HeldStream{frames.front(), std::vector<std::string>(frames.begin() + static_cast<std::ptrdiff_t>(count), frames.end()),
                                  script->pending, type, script->until_released};
            frames.resize(count);
            break;
        }
        }
    }
    // A drop goes on to the pacer even without a delay, because the cut is asked for there and not
    // by the frames returned.
    if (delay.count() == 0 && !drop) {
        return frames;
    }
    // A drop of a one-frame answer has nothing left to send. It must leave here, as the code below
    // takes the frame at `begin()` and the range after it.
    if (frames.empty()) {
        pacer.send({}, delay, drop);
        return {};
    }
    // Paced: the first frame at once, the others from the pacer.
    std::vector<std::string> rest(std::make_move_iterator(frames.begin() + 1), std::make_move_iterator(frames.end()));
    // The other frames have been moved out above, so shrinking to one discards empty strings. That
    // first frame is returned to the endpoint while the pacer sends the rest.
    frames.resize(1);
    pacer.send(std::move(rest), delay, drop);
    return frames;
}

// Works without a service: it makes its own seeded library and a mutex for it, which the lambda
// keeps alive. The callbacks stay unset, so companion runs get no frames, no ratings are recorded,
// and story notes come from the fixed list.
RealtimeFeatures::RealtimeFeatures()
{
    auto library = std::make_shared<Library>(seeded_library());
    auto mutex = std::make_shared<std::recursive_mutex>();
    state_ = std::make_shared<State>(std::move(library), [mutex] { return std::unique_lock(*mutex); });
}

// The library belongs to the service, so the shared pointer gets a deleter that does nothing. The
// callbacks below hold the service by reference too, so the service must outlive this state and
// whatever still holds it.
RealtimeFeatures::RealtimeFeatures(Service& service)
    : state_(std::make_shared<State>(std::shared_ptr<Library>(&demo::library_of(service), [](Library*) {}),
                                     [&service] { return service.lock(); }))
{
    // `try_emplace` leaves an existing entry alone, so a repeated result does not overwrite a
    // rating already given. The key is the operation id with version 1.
    state_->result_answered = [&service](std::string const& id) {
        auto lock = service.lock();
        auto& ratings = service.area<AccountArea>().ratings;
        // A result is rated in its first version; a record there already is the writer's.
        ratings.try_emplace({id, 1}, Json{{"operation_id", id}, {"result_version", 1}, {"rating", "withdrawn"}, {"revision", 0}});
    };
    state_->start_run = [&service](std::string const& frame, std::size_t words_per_frame) {
        auto lock = service.lock();
        return service.area<CompanionArea>().answer_run(frame, demo::library_of(service), words_per_frame);
    };
    // The account's address is read at each request under the lock, so a change of the signed-in
    // account shows in the next answer.
    state_->memory = [&service](Json const& request) {
        auto lock = service.lock();
        return service.area<StoryNotesArea>().answer(service.area<AccountArea>().email, request);
    };
}

RealtimeFeatures::~RealtimeFeatures()
{
    // The responder holds a share of the state, so clearing it lets go of that share and stops new
    // frames from being answered here. An installed endpoint must still exist at this point.
    if (state_->endpoint) {
        state_->endpoint->respond(nullptr);
    }
}

void RealtimeFeatures::install(RealtimeEndpoint& endpoint)
{
    state_->endpoint = &endpoint;
    // Captures the shared state and not `this`, so a call that is still running has a valid state
    // to work on. The endpoint is stored first because answers may need it as soon as the
    // responder is set.
    endpoint.respond([state = state_](std::string const& received) { return state->answer(received); });
}

void RealtimeFeatures::pace(std::size_t words, std::chrono::milliseconds delay)
{
    std::lock_guard lock(state_->mutex);
    state_->words_per_frame = words;
    state_->delay = delay;
}

// Gives the whole answer without applying scripts, holds or delays. Chats, plans and drafts are
// still kept by operation id, so a later request with the same id gets these frames again.
std::vector<std::string> RealtimeFeatures::stream(std::string const& request) { return state_->stream(request); }

void RealtimeFeatures::script(std::string type, Failure failure)
{
    // Both are a hold after one frame; `Pending` also has the first recovery answered with
    // "result_pending". They return before the lock below, because `script_hold` takes the same
    // mutex, which is not recursive.
    if (failure == Failure::Hold || failure == Failure::Pending) {
        return script_hold(std::move(type), 1, failure == Failure::Pending ? 1 : 0);
    }
    // For drafting these outcomes shape the run as it is built, so they are queued for
    // `family_stream` and not as a change to finished frames. `RunFailed` for another type goes on
    // to the switch.
    if (type == "tessaline_generate" &&
        (failure == Failure::Recovered || failure == Failure::Review || failure == Failure::Unconfirmed || failure == Failure::RunFailed)) {
        std::lock_guard lock(state_->mutex);
        state_->draft_outcomes.push_back(failure == Failure::Recovered     ? DraftOutcome::Recovered
                                         : failure == Failure::Review      ? DraftOutcome::Review
                                         : failure == Failure::Unconfirmed ? DraftOutcome::Unconfirmed
                                                                           : DraftOutcome::Failed);
        return;
    }
    if (failure == Failure::HoldUntilReleased || failure == Failure::HoldEnd) {
        std::lock_guard lock(state_->mutex);
        // The count of 1 applies to `HoldUntilReleased`, which sends one frame. `HoldEnd` sets the
        // last flag, so all frames but the last go out and the count is not read.
        state_->scripts[std::move(type)].push_back({StreamScript::Kind::Hold, 1, 0, true, failure == Failure::HoldEnd});
        return;
    }
    using K = StreamScript::Kind;
    // The starting value serves `Drop`, whose case below just breaks. The hold failures named
    // beside it have returned above and do not get this far.
    K kind = K::Drop;
    switch (failure) {
    case Failure::Error: kind = K::Error; break;
    case Failure::EmptyError: kind = K::EmptyError; break;
    case Failure::Unreadable: kind = K::Unreadable; break;
    case Failure::MessageError: kind = K::MessageError; break;
    case Failure::RunFailed: kind = K::RunFailed; break;
    case Failure::Partial: kind = K::Partial; break;
    case Failure::ShortRun: kind = K::ShortRun; break;
    case Failure::NoAnswer: kind = K::NoAnswer; break;
    case Failure::Delay: kind = K::Delay; break;
    case Failure::Refused: kind = K::Refused; break;
    case Failure::CannotApply: kind = K::CannotApply; break;
    case Failure::Unsuccessful: kind = K::Unsuccessful; break;
    case Failure::Drop:
    case Failure::Hold:
    case Failure::HoldUntilReleased:
    case Failure::HoldEnd:
    case Failure::Pending: break;
    case Failure::Recovered:
    case Failure::Review:
    case Failure::Unconfirmed: return;  // drafting's own outcomes, above
    }
    std::lock_guard lock(state_->mutex);
    state_->scripts[std::move(type)].push_back({kind});
}

void RealtimeFeatures::script_hold(std::string type, std::size_t count, std::size_t pending)
{
    std::lock_guard lock(state_->mutex);
    // Holds scripted this way can be collected by a recovery, since `until_released` stays false.
    // A count beyond the stream's length sends the whole stream and leaves just the first frame
    // for the recovery.
    state_->scripts[std::move(type)].push_back({StreamScript::Kind::Hold, count, pending});
}

void RealtimeFeatures::release()
{
    // The frames are gathered under the lock and sent after it is released, so sending does not
    // hold up `answer`. Operations follow the order of their ids, not the order they were held in,
    // and streams cut by a drop are included.
    std::vector<std::string> owed;
    {
        std::lock_guard lock(state_->mutex);
        for (auto& [id, held] : state_->held) {
            owed.insert(owed.end(), held.rest.begin(), held.rest.end());
        }
        // Once cleared, a recovery of any of these operations is answered from `stream` again and
        // not from what was held.
        state_->held.clear();
    }
    for (auto& frame : owed) {
        state_->endpoint->send(std::move(frame));
    }
}

// Reads a request type and a failure word, so "chat_request drop" gives "chat_request" and `Drop`.
// The type is not checked against the known ones.
std::optional<std::pair<std::string, RealtimeFeatures::Failure>> parse_stream_failure(std::string_view text)
{
    std::size_t const space = text.find(' ');
    // Rejects text without a space, and text that begins with one, since its type would be empty.
    if (space == std::string_view::npos || space == 0) {
        return std::nullopt;
    }
    // Everything after the first space must equal a word below, so a second space or trailing text
    // makes the lookup fail.
    std::string_view const kind = text.substr(space + 1);
    using F = RealtimeFeatures::Failure;
    std::pair<std::string_view, F> const kinds[] = {
        {"error", F::Error},         {"unreadable", F::Unreadable}, {"message_error", F::MessageError}, {"run_failed", F::RunFailed},
        {"drop", F::Drop},           {"delay", F::Delay},           {"empty_error", F::EmptyError},    {"partial", F::Partial},
        {"short_run", F::ShortRun},  {"no_answer", F::NoAnswer},    {"hold", F::Hold},                 {"result_pending", F::Pending},
        {"hold_until_released", F::HoldUntilReleased}, {"hold_end", F::HoldEnd}, {"recovered", F::Recovered},  {"review", F::Review},
        {"unconfirmed", F::Unconfirmed}, {"refused", F::Refused},    {"cannot_apply", F::CannotApply},
        {"unsuccessful", F::Unsuccessful}};
    for (auto const& [word, failure] : kinds) {
        if (kind == word) {
            return std::pair{std::string(text.substr(0, space)), failure};
        }
    }
    return std::nullopt;
}

}  // namespace standin
