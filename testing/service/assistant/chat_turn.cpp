// One chat turn streamed as frames.

#include "testing/service/assistant/chat_turn.h"

#include "testing/service/assistant/canvas_rules.h"
#include "testing/service/assistant/chat_rules.h"
#include "testing/service/assistant/lens_rules.h"

namespace standin::assistant {

namespace {

// Runs one chat request and returns its whole stream as serialised JSON frames. chat_turn picks
// the rules by turn mode, then by intent, and gets one or more answers. For each it builds the
// metadata, stores the message and its files if there is a chat session, registers the proposals
// as open, and has the Streamer append the frames. The metadata must be complete before storing
// and streaming, since both use it. One run_completed frame follows the last message.
struct Streamer {
    std::string const& id;
    std::string session_id;
    std::size_t words_per_frame;
    std::vector<std::string> frames;

    void push(Json const& frame) { frames.push_back(frame.dump()); }

    // One answer as one message of the stream; `message_id` is its stored id, when it was stored.
    void message(Answer const& answer, Json const& meta, std::string const& stream_id, std::optional<std::string> const& message_id)
    {
        auto started = stream_frame("assistant_message_started", id);
        started["stream_message_id"] = stream_id;
        // Only the operation id is known to the reader at this point; the full metadata follows in
        // the completed frame. `meta` is const, so the key must exist already, and chat_turn sets
        // it first.
        started["metadata"] = Json{{"ai_operation_id", meta["ai_operation_id"]}};
        started["state"] = "thinking";
        push(started);
        push(stream_frame("provider_started", id));
        if (!answer.reasoning.empty()) {
            auto reasoning = stream_frame("reasoning_summary_delta", id);
            reasoning["text"] = answer.reasoning;
            push(reasoning);
        }
        for (auto const& tool : answer.tools) {
            push(stream_frame("tool_call_started", id));
            auto done = stream_frame("tool_call_completed", id);
            done["tool_name"] = tool.tool_name;
            done["status"] = tool.status;
            push(done);
        }
        for (auto const& agent : answer.agents) {
            // Each agent is sent twice, first as working and then as the answer has it.
            for (bool const working : {true, false}) {
                auto activity = stream_frame("agent_activity", id);
                activity["session_id"] = session_id;
                for (auto const& [key, value] : agent.items()) {
                    activity[key] = value;
                }
                // Must follow the copying of the agent's fields, which would otherwise overwrite
                // these values with the final status and report id.
                if (working) {
                    activity["status"] = "working";
                    activity["report_file_id"] = nullptr;
                }
                push(activity);
            }
        }
        for (auto const& file : answer.files) {
            if (session_id.empty()) {
                break;  // kept nowhere
            }
            auto changed = stream_frame("file_changed", id);
            changed["session_id"] = session_id;
            changed["file_id"] = file["id"];
            push(changed);
        }
        // The pieces joined in order give the exact text. An empty text still yields one empty
        // delta.
        for (auto const& piece : deltas_of(answer.text, words_per_frame)) {
            auto delta = stream_frame("assistant_delta", id);
            delta["content"] = piece;
            delta["stream_message_id"] = stream_id;
            delta["provider_round"] = 1;
            push(delta);
        }
        for (auto const& [kind, proposal] : answer.proposals) {
            // The kind decides the frame's event name here, and in chat_turn the metadata list the
            // proposal goes into.
            auto available = stream_frame(words_of(kind).event, id);
            available["proposal"] = proposal;
            push(available);
        }
        auto completed = stream_frame("assistant_message_completed", id);
        completed["stream_message_id"] = stream_id;
        if (message_id) {
            completed["message_id"] = *message_id;
        }
        completed["text"] = answer.text;
        completed["refusal"] = answer.refusal;
        completed["metadata"] = meta;
        push(completed);
    }
};

// The text of an Ask's quote ({"kind": "text_quote", "text": ...}), the first there is.
std::optional<std::string> quoted_passage(Json const& request)
{
    for (auto const& item : request.value("context_items", Json::array())) {
        // The object test comes first because value() throws on any other JSON type. Items that
        // fail a test are skipped and the search goes on.
        if (item.is_object() && item.value("kind", "") == "text_quote" && item.contains("text") && item["text"].is_string()) {
            return item["text"].get<std::string>();
        }
    }
    // Without a quote, an Ask is answered from the page like any other message.
    return std::nullopt;
}

}  // namespace

std::vector<std::string> deltas_of(std::string const& text, std::size_t words_per_frame)
{
    // A limit of 0 turns splitting off.
    if (words_per_frame == 0 || text.empty()) {
        return {text};
    }
    std::vector<std::string> pieces;
    std::size_t start = 0;
    std::size_t words = 0;
    bool in_word = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool const blank = text[i] == ' ' || text[i] == '\n' || text[i] == '\t';
        // A word is counted at its first character only. With a limit of 2, "one two three"
        // reaches 3 at offset 8, which cuts off "one two " and leaves "three". Blanks stay with
        // the piece before them, and as a cut always follows a blank, no multi-byte character is
        // split.
        if (!blank && !in_word && ++words > words_per_frame) {
            pieces.push_back(text.substr(start, i - start));
            start = i;
            // The word that caused the cut is already the first of the new piece.
            words = 1;
        }
        in_word = !blank;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::vector<std::string> chat_turn(Json const& request, std::string const& operation_id, Library& library, std::size_t words_per_frame)
{
    std::string const message = request.value("message", "");
    std::string const session_id = request.value("chat_session_id", "");
    Json const mode = request.value("turn_mode", Json());
    std::vector<Answer> answers;
    // A request without a turn mode gives null here, on which value() would throw, hence the
    // object test before it.
    if (mode.is_object() && mode.value("kind", "") == "lens") {
        answers = answer_lens(mode);
    } else if (request.value("intent", "") == "canvas_execute") {
        answers.push_back(answer_canvas(request, library));
    } else {
        ChatAsk const ask{message, request.value("project_id", ""), request.value("page_number", 0u), session_id,
                          request.value("intent", "") == "ask" ? quoted_passage(request) : std::nullopt};
        answers.push_back(answer_chat(ask, library));
    }
    // Null without a session id. Every use below is guarded by it, so such a turn is streamed but
    // leaves no message or file behind.
    ChatSession* chat = session_id.empty() ? nullptr : library.chat(session_id);
    if (chat) {
        library.add_chat_message(*chat, "user", message, Json{{"ai_operation_id", operation_id}});
    }
    Streamer streamer{operation_id, session_id, words_per_frame, {}};
    for (std::size_t i = 0; i < answers.size(); ++i) {
        Answer const& answer = answers[i];
        Json meta{{"ai_operation_id", operation_id}};
        for (auto const& [key, value] : answer.meta.items()) {
            meta[key] = value;
        }
        for (auto const& [kind, proposal] : answer.proposals) {
            // The first proposal of a kind creates its list, as push_back turns the new null entry
            // into an array; a kind without proposals leaves no key.
            meta[std::string(words_of(kind).metadata_list)].push_back(proposal);
        }
        std::optional<std::string> stored;
        if (chat) {
            // Stored before streaming because the completed frame carries the id the library gives
            // the message.
            stored = library.add_chat_message(*chat, "assistant", answer.text, meta)["id"].get<std::string>();
            for (auto const& file : answer.files) {
                chat->files.push_back(file);
            }
        }
        // Kept open outside a stored session too: the writer may still accept or dismiss them.
        for (auto const& [kind, proposal] : answer.proposals) {
            library.proposals[proposal["proposal_id"].get<std::string>()] =
                IssuedProposal{kind, chat ? session_id : std::string(), request.value("project_id", ""), proposal,
                               IssuedProposal::Status::Open};
        }
        // Numbered from 1 to keep several answers of one run apart: the second answer of operation
        // "op" streams as "op-message-2".
        streamer.message(answer, meta, operation_id + "-message-" + std::to_string(i + 1), stored);
    }
    auto done = stream_frame("run_completed", operation_id);
    done["success"] = true;
    streamer.push(done);
    return std::move(streamer.frames);
}

}  // namespace standin::assistant
