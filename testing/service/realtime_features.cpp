#include "testing/service/realtime_features.h"

#include <deque>

#include <nlohmann/json.hpp>

namespace standin {

namespace {

using Json = nlohmann::ordered_json;

Json head(std::string_view type, std::string const& id)
{
    Json frame = Json::object();
    frame["type"] = type;
    frame["operation_id"] = id;
    return frame;
}

std::string frame_text(Json const& frame) { return frame.dump(); }

Json scene(int number, std::string title, std::string summary)
{
    return Json{{"id", "scene-" + std::to_string(number)}, {"scene_number", std::to_string(number)},
                {"sort_order", number}, {"title", std::move(title)}, {"summary", std::move(summary)},
                {"characters", Json::array({"Mara", "Oskar"})}};
}

std::vector<std::string> chat(Json const& request, std::string const& id)
{
    std::string const message = request.value("message", "");
    std::vector<std::string> frames;
    auto started = head("assistant_message_started", id);
    started["stream_message_id"] = "stream-1";
    started["metadata"] = Json{{"ai_operation_id", "ai-op-1"}};
    started["state"] = "thinking";
    frames.push_back(frame_text(started));
    frames.push_back(frame_text(head("provider_started", id)));
    auto reasoning = head("reasoning_summary_delta", id);
    reasoning["text"] = "Looking at the scene's pacing.";
    frames.push_back(frame_text(reasoning));
    frames.push_back(frame_text(head("tool_call_started", id)));
    auto tool = head("tool_call_completed", id);
    tool["tool_name"] = "read_page";
    tool["status"] = "succeeded";
    frames.push_back(frame_text(tool));
    auto agent = head("agent_activity", id);
    agent["session_id"] = request.value("chat_session_id", "session-1");
    agent["agent_id"] = "agent-1";
    agent["label"] = "Researching harbours";
    agent["status"] = "working";
    agent["step"] = "Reading sources";
    agent["findings"] = 2;
    frames.push_back(frame_text(agent));
    for (std::string piece : {"The harbour scene ", "moves quickly."}) {
        auto delta = head("assistant_delta", id);
        delta["content"] = piece;
        delta["stream_message_id"] = "stream-1";
        delta["provider_round"] = 1;
        frames.push_back(frame_text(delta));
    }
    auto proposal = head("proposal_available", id);
    proposal["proposal"] = Json{{"proposal_id", "proposal-1"}, {"change_kind", "rewrite"}, {"page_id", "page-1"},
                                {"page_number", 2},           {"target", Json{{"kind", "selection"}, {"quote_hint", "quickly"}}},
                                {"original_text", "quickly"}, {"proposed_text", "briskly"},
                                {"requires_confirmation", true}};
    frames.push_back(frame_text(proposal));
    auto completed = head("assistant_message_completed", id);
    completed["stream_message_id"] = "stream-1";
    completed["message_id"] = "message-1";
    completed["text"] = "The harbour scene moves quickly.";
    completed["metadata"] = Json{{"ai_operation_id", "ai-op-1"}};
    frames.push_back(frame_text(completed));
    auto done = head("run_completed", id);
    done["success"] = !message.empty();
    frames.push_back(frame_text(done));
    return frames;
}

std::vector<std::string> text_stream(Json const& request, std::string const& id)
{
    std::uint32_t const versions = request.value("num_versions", 1u);
    std::uint32_t const first = request.value("start_version", 1u);
    std::vector<std::string> frames;
    auto start = head("stream_start", id);
    start["versions"] = versions;
    start["start_version"] = first;
    frames.push_back(frame_text(start));
    for (std::uint32_t version = first; version < first + versions; ++version) {
        auto begin = head("version_start", id);
        begin["version"] = version;
        frames.push_back(frame_text(begin));
        std::string const whole = "The tide came in, version " + std::to_string(version) + ".";
        for (std::string piece : {whole.substr(0, 12), whole.substr(12)}) {
            auto content = head("content", id);
            content["version"] = version;
            content["content"] = piece;
            frames.push_back(frame_text(content));
        }
        auto final_text = head("version_final", id);
        final_text["version"] = version;
        final_text["final_text"] = whole;
        final_text["warnings"] = Json::array();
        frames.push_back(frame_text(final_text));
        auto end = head("version_end", id);
        end["version"] = version;
        frames.push_back(frame_text(end));
    }
    auto end = head("stream_end", id);
    end["successful_versions"] = versions;
    end["requested_versions"] = versions;
    frames.push_back(frame_text(end));
    return frames;
}

Json issue(std::string id, std::string check, std::uint64_t start, std::string original)
{
    return Json{{"id", std::move(id)},
                {"check_type", std::move(check)},
                {"severity", "warning"},
                {"message", "This word repeats the one before it."},
                {"why_it_matters", "Repetition slows the reader."},
                {"start_offset", start},
                {"end_offset", start + original.size()},
                {"original_text", original},
                {"action_type", "inline_replace"},
                {"replacement_text", "swiftly"},
                {"metadata", Json{{"problem_type", "repetition"}, {"detector_type", "style"}}}};
}

std::vector<std::string> checks(Json const& request, std::string const& id)
{
    std::vector<std::string> frames{frame_text(head("checks_start", id))};
    auto first = head("checks_issue", id);
    first["issue"] = issue("issue-1", "word_choice", 4, "quickly");
    frames.push_back(frame_text(first));
    auto second = head("checks_issue", id);
    second["issue"] = issue("issue-2", "critical_mistakes", 20, "teh");
    second["issue"]["severity"] = "error";
    frames.push_back(frame_text(second));
    auto complete = head("checks_complete", id);
    complete["checks_run"] = request.value("checks", Json::array());
    complete["check_outcomes"] = Json::array(
        {Json{{"check_type", "word_choice"}, {"status", "completed"}, {"completed_steps", Json::array({"scan"})},
              {"failed_steps", Json::array()}, {"skipped_steps", Json::array()}}});
    frames.push_back(frame_text(complete));
    return frames;
}

std::vector<std::string> scenes(std::string const& id)
{
    std::vector<std::string> frames;
    auto progress = head("progress", id);
    progress["step"] = "planning";
    progress["message"] = "Planning the page's scenes";
    progress["progress"] = 0.25;
    progress["workflow_stage"] = "outline";
    frames.push_back(frame_text(progress));
    auto review = head("progress", id);
    review["step"] = "scene_editing_required";
    review["message"] = "Review the planned scenes";
    review["scenes"] = Json::array({scene(1, "Arrival", "Mara lands at the harbour."), scene(2, "The offer", "Oskar makes his offer.")});
    frames.push_back(frame_text(review));
    auto result = head("final_result", id);
    result["success"] = true;
    result["awaiting_user_input"] = true;
    result["pause"] = Json{{"message", "Edit the scenes, then continue"},
                           {"editable", Json{{"scenes", Json::array({scene(1, "Arrival", "Mara lands at the harbour.")})}}}};
    frames.push_back(frame_text(result));
    return frames;
}

std::vector<std::string> drafting(Json const& request, std::string const& id)
{
    std::vector<std::string> frames;
    for (double done : {0.3, 0.8}) {
        auto progress = head("progress", id);
        progress["step"] = "drafting";
        progress["message"] = "Writing the pages";
        progress["progress"] = done;
        frames.push_back(frame_text(progress));
    }
    auto result = head("final_result", id);
    result["success"] = true;
    result["message"] = "Your pages are drafted.";
    result["summary"] = Json{{"successful_pages", request.value("page_count", 1u)}, {"total_word_count", 2400}};
    frames.push_back(frame_text(result));
    return frames;
}

std::vector<std::string> reading(std::string const& type, Json const& request, std::string const& id)
{
    auto answer = head(type + "_result", id);
    Json const& inner = request.contains("request") ? request["request"] : Json::object();
    std::string const action = inner.value("action", "");
    if (type == "vael2_notice") {
        answer["notice"] = Json{{"kind", "continuity"}, {"quote", "the blue door"}, {"note", "The door was red before."}};
    } else if (type == "vael2_recap") {
        answer["recap"] = "You left Mara at the harbour, waiting for Oskar.";
    } else if (type == "vael2_read" || (type == "vael2_comments" && action != "delete")) {
        answer["comments"] = Json::array({Json{{"id", "comment-1"}, {"kind", "reaction"}, {"paragraph", "p-1"},
                                               {"quote", "the tide"}, {"content", "A fine opening image."}}});
    } else if (type == "vael2_memory" && action == "list") {
        answer["story_notes"] = Json::array({Json{{"id", "note-1"}, {"project_id", inner.value("project_id", "project-1")},
                                                  {"project_title", "Harbour"}, {"kind", "fact"},
                                                  {"content", "Mara fears the sea."}, {"page_number", 3},
                                                  {"updated_at", "2026-12-01T10:00:00Z"}}});
    }
    return {frame_text(answer)};
}

// The family's error frame for a request type.
std::string error_frame(std::string const& type, std::string const& id, std::string_view code, std::string_view message)
{
    std::string error_type = "error";
    if (type == "checks_analyze" || type == "checks_fix") {
        error_type = "checks_error";
    } else if (type.starts_with("vael2_")) {
        error_type = type + "_error";
    }
    auto frame = head(error_type, id);
    frame["code"] = code;
    frame["message"] = message;
    frame["request_id"] = "request-1";
    return frame_text(frame);
}

// A frame of the family that its reader cannot read: a required field is missing.
std::string unreadable_frame(std::string const& type, std::string const& id)
{
    if (type == "chat_request") {
        return frame_text(head("assistant_delta", id));
    }
    if (type == "checks_analyze") {
        return frame_text(head("checks_issue", id));
    }
    if (type == "checks_fix") {
        return frame_text(head("checks_fix_complete", id));
    }
    if (type == "prompt_suggestions_request") {
        return frame_text(head("prompt_suggestions", id));
    }
    if (type == "intelligent_scene_generation" || type == "tessaline_generate") {
        auto frame = head("progress", id);
        frame["progress"] = "half";
        return frame_text(frame);
    }
    if (type.starts_with("vael2_")) {
        return frame_text(head(type + "_result", id)) + " trailing";
    }
    auto frame = head("content", id);
    frame["version"] = 1;
    return frame_text(frame);
}

struct StreamScript {
    enum class Kind { Error, Unreadable, Hold } kind;
    std::size_t count = 0;
    std::size_t pending = 0;
};

// What a held stream still owes: its first frame (the one a recovery is taken up by) and the rest.
struct HeldStream {
    std::string first;
    std::vector<std::string> rest;
    std::size_t pending = 0;
    std::string type;
};

}  // namespace

struct RealtimeFeatures::State {
    std::vector<std::string> answer(std::string const& received);

    std::mutex mutex;
    std::map<std::string, std::deque<StreamScript>> scripts;
    std::map<std::string, HeldStream> held;
};

std::vector<std::string> RealtimeFeatures::State::answer(std::string const& received)
{
    auto request = Json::parse(received, nullptr, false);
    if (!request.is_object() || !request.contains("type") || !request["type"].is_string() ||
        !request.contains("operation_id") || !request["operation_id"].is_string()) {
        return {};
    }
    std::string const type = request["type"];
    std::string const id = request["operation_id"];
    std::lock_guard lock(mutex);
    if (request.value("recovery_only", false)) {
        auto found = held.find(id);
        if (found == held.end()) {
            // A run this stand-in never held back (followed again after a restart): all of it.
            return stream(received);
        }
        if (found->second.pending > 0) {
            --found->second.pending;
            return {error_frame(type, id, "result_pending", "The result is not ready yet.")};
        }
        std::vector<std::string> frames{found->second.first};
        frames.insert(frames.end(), found->second.rest.begin(), found->second.rest.end());
        held.erase(found);
        return frames;
    }
    auto frames = stream(received);
    auto& queued = scripts[type];
    if (frames.empty() || queued.empty()) {
        return frames;
    }
    StreamScript script = queued.front();
    queued.pop_front();
    switch (script.kind) {
    case StreamScript::Kind::Error: return {error_frame(type, id, "generation_failed", "The writing could not be generated.")};
    case StreamScript::Kind::Unreadable: frames.insert(frames.begin() + 1, unreadable_frame(type, id)); return frames;
    case StreamScript::Kind::Hold: {
        std::size_t const count = std::min(script.count, frames.size());
        held[id] = HeldStream{frames.front(), std::vector<std::string>(frames.begin() + static_cast<std::ptrdiff_t>(count), frames.end()),
                        script.pending, type};
        frames.resize(count);
        return frames;
    }
    }
    return frames;
}

RealtimeFeatures::RealtimeFeatures() : state_(std::make_shared<State>()) {}

void RealtimeFeatures::install(RealtimeEndpoint& endpoint)
{
    endpoint_ = &endpoint;
    endpoint.respond([state = state_](std::string const& received) { return state->answer(received); });
}

std::vector<std::string> RealtimeFeatures::stream(std::string const& received)
{
    auto request = Json::parse(received, nullptr, false);
    if (!request.is_object() || !request.contains("operation_id") || !request["operation_id"].is_string()) {
        return {};
    }
    std::string const type = request.value("type", "");
    std::string const id = request["operation_id"];
    if (type == "chat_request") {
        return chat(request, id);
    }
    if (type == "rewrite_request" || type == "caret_assist_request") {
        return text_stream(request, id);
    }
    if (type == "prompt_suggestions_request") {
        auto answer = head("prompt_suggestions", id);
        answer["ask"] = Json::array({"What does Mara want here?", "Is the pacing right?"});
        answer["instruct"] = Json::array({"Tighten this passage."});
        return {frame_text(answer)};
    }
    if (type == "checks_analyze") {
        return checks(request, id);
    }
    if (type == "checks_fix") {
        auto fixed = head("checks_fix_complete", id);
        fixed["suggested_fix"] = "The tide came in swiftly.";
        return {frame_text(fixed)};
    }
    if (type == "intelligent_scene_generation") {
        return scenes(id);
    }
    if (type == "tessaline_generate") {
        return drafting(request, id);
    }
    if (type == "vael2_notice" || type == "vael2_recap" || type == "vael2_read" || type == "vael2_comments" ||
        type == "vael2_memory") {
        return reading(type, request, id);
    }
    return {};
}

void RealtimeFeatures::script_error(std::string type)
{
    std::lock_guard lock(state_->mutex);
    state_->scripts[std::move(type)].push_back({StreamScript::Kind::Error});
}

void RealtimeFeatures::script_unreadable(std::string type)
{
    std::lock_guard lock(state_->mutex);
    state_->scripts[std::move(type)].push_back({StreamScript::Kind::Unreadable});
}

void RealtimeFeatures::script_hold(std::string type, std::size_t count, std::size_t pending)
{
    std::lock_guard lock(state_->mutex);
    state_->scripts[std::move(type)].push_back({StreamScript::Kind::Hold, count, pending});
}

void RealtimeFeatures::release()
{
    std::vector<std::string> owed;
    {
        std::lock_guard lock(state_->mutex);
        for (auto& [id, held] : state_->held) {
            owed.insert(owed.end(), held.rest.begin(), held.rest.end());
        }
        state_->held.clear();
    }
    for (auto& frame : owed) {
        endpoint_->send(std::move(frame));
    }
}

}  // namespace standin
