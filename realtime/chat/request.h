/*
 * Defines the values a caller fills in to start a chat turn, and the schemas that describe their
 * JSON form. ChatRequest is the root and owns all it holds, from the history and files to the
 * canvas context and lens mode, so it can outlive the data it was built from. The schemas use the
 * same keys, in the same order, as write_fields in request.cpp, so a change to a key or to when it
 * is left out belongs in both places. The enumerations are turned into text by position, through
 * the lists here and the tables there.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "api/canvas.h"
#include "api/ids.h"
#include "util/json_record.h"
#include "api/model_catalog.h"
#include "realtime/chat/lens.h"

// The request that starts a chat turn, written flat into its frame after "type" and "operation_id".
namespace realtime::chat {

// The order matters: the values index the Names list below and role_names in request.cpp.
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
    // Applies once a ChatSettings exists. A request whose chat_settings is none sends no effort at
    // all, rather than medium.
    api::model_catalog::ReasoningEffort reasoning_effort = api::model_catalog::ReasoningEffort::medium;
};

// An attached file, its bytes already in standard Base64.
struct ChatFile {
    std::string name;
    std::string mime_type;
    // Written unchanged into the frame, so raw bytes must not be put here.
    std::string content_base64;
};

// Indexes the Names list below and intent_names in request.cpp; keep the three in one order.
enum class ChatIntent : std::uint8_t { CanvasExecute, Ask };

struct CanvasCardContext {
    std::string card_id;
    api::canvas::CardKind card_kind = api::canvas::CardKind::Character;
    std::string title;
    std::string body;
};

// Cards from the canvas that go with the message: at most one target, and any number of references
// in the order given.
struct CanvasContext {
    std::optional<CanvasCardContext> target;
    std::vector<CanvasCardContext> references;  // written even when empty
};

// Only message, project_id and page_number are sent unconditionally. An optional that holds an
// empty string is still sent, as its presence is what counts, whereas an empty list is treated as
// absent.
struct ChatRequest {
    std::string message;
    api::projects::ProjectId project_id;
    std::uint32_t page_number = 0;
    // None leaves the key out, so the request then names no session.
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

}  // namespace realtime::chat

// The request's fields, each absent one or empty list left out.
namespace util::json {

namespace chat_request = realtime::chat;

// Matched by position: User is 0 and goes out as "user", Assistant is 1 and goes out as
// "assistant".
template <>
struct Names<chat_request::Role> {
    static constexpr std::array<std::string_view, 3> list{"user", "assistant", "event"};
};

// Matched by position: CanvasExecute is 0 and goes out as "canvas_execute".
template <>
struct Names<chat_request::ChatIntent> {
    static constexpr std::array<std::string_view, 2> list{"canvas_execute", "ask"};
};

template <>
struct Schema<chat_request::ChatTurn> {
    static constexpr std::string_view name = "ChatTurn";
    static constexpr auto fields =
        std::tuple{required("role", &chat_request::ChatTurn::role), required("content", &chat_request::ChatTurn::content)};
};

// "kind" is a constant with no member, so the caller supplies just the text and its page.
template <>
struct Schema<chat_request::ContextItem> {
    using R = chat_request::ContextItem;
    static constexpr std::string_view name = "ContextItem";
    static constexpr auto fields =
        std::tuple{constant("kind", "text_quote"), required("text", &R::text), required("source_page", &R::source_page)};
};

// The one key of the request in camel case, as the service names it.
template <>
struct Schema<chat_request::ChatSettings> {
    static constexpr std::string_view name = "ChatSettings";
    static constexpr auto fields = std::tuple{required("reasoningEffort", &chat_request::ChatSettings::reasoning_effort)};
};

template <>
struct Schema<chat_request::ChatFile> {
    using R = chat_request::ChatFile;
    static constexpr std::string_view name = "ChatFile";
    static constexpr auto fields = std::tuple{required("name", &R::name), required("mime_type", &R::mime_type),
                                              required("content_base64", &R::content_base64)};
};

template <>
struct Schema<chat_request::CanvasCardContext> {
    using R = chat_request::CanvasCardContext;
    static constexpr std::string_view name = "CanvasCardContext";
    static constexpr auto fields = std::tuple{required("card_id", &R::card_id), required("card_kind", &R::card_kind),
                                              required("title", &R::title), required("body", &R::body)};
};

// "target" is left out when none, while "references" is required and so stays as an empty list.
template <>
struct Schema<chat_request::CanvasContext> {
    using R = chat_request::CanvasContext;
    static constexpr std::string_view name = "CanvasContext";
    static constexpr auto fields = std::tuple{optional("target", &R::target), required("references", &R::references)};
};

// The three kinds of entry carry the rules for leaving keys out: required is always written,
// optional is skipped when none, and defaulted is skipped when the list is empty. A request with a
// message, a project, a page number and one file therefore has four keys, the last being "files".
template <>
struct Schema<chat_request::ChatRequest> {
    using R = chat_request::ChatRequest;
    static constexpr std::string_view name = "ChatRequest";
    static constexpr auto fields = std::tuple{
        required("message", &R::message),
        required("project_id", &R::project_id),
        required("page_number", &R::page_number),
        optional("chat_session_id", &R::chat_session_id),
        defaulted("history", &R::history),
        defaulted("context_items", &R::context_items),
        optional("context", &R::context),
        optional("model", &R::model),
        optional("chat_settings", &R::chat_settings),
        defaulted("files", &R::files),
        optional("intent", &R::intent),
        optional("canvas_context", &R::canvas_context),
        optional("turn_mode", &R::turn_mode),
    };
};

}  // namespace util::json
