#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api/canvas.h"
#include "api/ids.h"
#include "api/json/writer.h"
#include "api/model_catalog.h"
#include "realtime/chat/lens.h"

// The request that starts a chat turn, written flat into its frame after "type" and "operation_id".
namespace realtime::chat {

enum class Role : std::uint8_t { User, Assistant, Event };

// One earlier turn of the conversation.
struct ChatTurn {
    Role role = Role::User;
    std::string content;
};

// A quoted passage attached to the message ("kind" is always "text_quote").
struct ContextItem {
    std::string text;
    std::uint32_t source_page = 0;
};

struct ChatSettings {
    api::model_catalog::ReasoningEffort reasoning_effort = api::model_catalog::ReasoningEffort::medium;
};

// An attached file, its bytes already in standard Base64.
struct ChatFile {
    std::string name;
    std::string mime_type;
    std::string content_base64;
};

enum class ChatIntent : std::uint8_t { CanvasExecute, Ask };

struct CanvasCardContext {
    std::string card_id;
    api::canvas::CardKind card_kind = api::canvas::CardKind::Character;
    std::string title;
    std::string body;
};

struct CanvasContext {
    std::optional<CanvasCardContext> target;
    std::vector<CanvasCardContext> references;  // written even when empty
};

struct ChatRequest {
    std::string message;
    api::projects::ProjectId project_id;
    std::uint32_t page_number = 0;
    std::optional<std::string> chat_session_id;
    std::vector<ChatTurn> history;  // oldest first
    std::vector<ContextItem> context_items;
    std::optional<std::string> context;
    std::optional<std::string> model;
    std::optional<ChatSettings> chat_settings;
    std::vector<ChatFile> files;
    std::optional<ChatIntent> intent;
    std::optional<CanvasContext> canvas_context;
    std::optional<lens::TurnMode> turn_mode;
};

// The request's fields, each absent one or empty list left out.
void write_fields(api::json::Writer& writer, ChatRequest const& request);

}  // namespace realtime::chat
