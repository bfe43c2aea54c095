/*
 * Writes a chat request key by key into a JSON object that the caller has open. The message,
 * project and page number go out each time; an optional member without a value or an empty list
 * leaves its key out instead of writing null or an empty array. Nested values are written in
 * place, with the canvas context and its cards handled by two helpers and the turn mode handed to
 * the lens code. Within each object a key is written immediately before its value, an order the
 * writer calls depend on.
 */
#include "realtime/chat/request.h"

#include <array>
#include <string_view>

namespace realtime::chat {

namespace {

// Indexed by the value of Role, so the order must follow the enumerators: Event is 2 and gives
// "event". The same spellings stand in the Names list of request.h and must agree with it.
constexpr std::array<std::string_view, 3> role_names{"user", "assistant", "event"};
// Indexed by the value of ChatIntent in the same way: Ask is 1 and gives "ask".
constexpr std::array<std::string_view, 2> intent_names{"canvas_execute", "ask"};

// Writes one complete object and no key of its own, so it serves both after the "target" key and
// as a bare array element.
void write_card(api::json::Writer& writer, CanvasCardContext const& card)
{
    writer.begin_object();
    writer.key("card_id").string(card.card_id);
    writer.key("card_kind").string(api::canvas::name(card.card_kind));
    writer.key("title").string(card.title);
    writer.key("body").string(card.body);
    writer.end_object();
}

// Unlike the top-level lists, "references" is written even when empty: a context with no target
// and no cards becomes an object holding just an empty "references" array.
void write_canvas(api::json::Writer& writer, CanvasContext const& canvas)
{
    writer.begin_object();
    if (canvas.target) {
        writer.key("target");
        write_card(writer, *canvas.target);
    }
    writer.key("references").begin_array();
    for (auto const& card : canvas.references) {
        write_card(writer, card);
    }
    writer.end_array();
    writer.end_object();
}

}  // namespace

// Neither opens nor closes an object: the caller does both, which lets these keys follow "type"
// and "operation_id" in the same frame.
void write_fields(api::json::Writer& writer, ChatRequest const& request)
{
    writer.key("message").string(request.message);
    writer.key("project_id").string(request.project_id);
    writer.key("page_number").number(request.page_number);
    if (request.chat_session_id) {
        writer.key("chat_session_id").string(*request.chat_session_id);
    }
    // A first message with no earlier turns has no "history" key at all. Otherwise the turns keep
    // the order of the vector, oldest first.
    if (!request.history.empty()) {
        writer.key("history").begin_array();
        for (auto const& turn : request.history) {
            writer.begin_object();
            writer.key("role").string(role_names[static_cast<std::size_t>(turn.role)]);
            writer.key("content").string(turn.content);
            writer.end_object();
        }
        writer.end_array();
    }
    if (!request.context_items.empty()) {
        writer.key("context_items").begin_array();
        for (auto const& item : request.context_items) {
            writer.begin_object();
            writer.key("kind").string("text_quote");
            writer.key("text").string(item.text);
            writer.key("source_page").number(item.source_page);
            writer.end_object();
        }
        writer.end_array();
    }
    if (request.context) {
        writer.key("context").string(*request.context);
    }
    if (request.model) {
        writer.key("model").string(*request.model);
    }
    if (request.chat_settings) {
        // The one key of the request in camel case, as the service names it.
        writer.key("chat_settings").begin_object();
        writer.key("reasoningEffort").string(api::model_catalog::name(request.chat_settings->reasoning_effort));
        writer.end_object();
    }
    if (!request.files.empty()) {
        writer.key("files").begin_array();
        for (auto const& file : request.files) {
            writer.begin_object();
            writer.key("name").string(file.name);
            writer.key("mime_type").string(file.mime_type);
            // Goes out as it stands; no encoding happens here, so the caller must have done it.
            writer.key("content_base64").string(file.content_base64);
            writer.end_object();
        }
        writer.end_array();
    }
    if (request.intent) {
        writer.key("intent").string(intent_names[static_cast<std::size_t>(*request.intent)]);
    }
    // Tests for presence, not content: a context that is set but empty is still written.
    if (request.canvas_context) {
        writer.key("canvas_context");
        write_canvas(writer, *request.canvas_context);
    }
    if (request.turn_mode) {
        writer.key("turn_mode");
        // Supplies the value for the key just written, so the two calls must stay together.
        lens::write(writer, *request.turn_mode);
    }
}

}  // namespace realtime::chat
