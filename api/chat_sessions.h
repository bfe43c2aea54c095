#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "api/chat_meta.h"
#include "api/ids.h"
#include "util/json_record.h"
#include "util/date_time.h"

// The project chat's sessions and their stored messages, and the bodies that create and rename a
// session.
namespace api::chat_sessions {

enum class ChatRole : std::uint8_t { user, assistant, system };
// The role of a message given to a new session, which is never a system message.
enum class SeedRole : std::uint8_t { user, assistant };

struct ChatSession {
    std::string id;
    projects::ProjectId project_id;
    std::string title;  // may be empty
    bool archived = false;
    util::DateTime created_at;
    util::DateTime updated_at;
    bool operator==(ChatSession const&) const = default;
};

struct ChatMessage {
    std::string id;
    ChatRole role = ChatRole::user;
    std::string content;  // an answer's Markdown
    // None when absent, null or unreadable: the message stays readable without it.
    std::optional<chat_meta::MessageMeta> meta_json;
    util::DateTime created_at;
    bool operator==(ChatMessage const&) const = default;
};

struct ChatSessionWithMessages {
    ChatSession session;
    std::vector<ChatMessage> messages;  // in the order of the reply
    bool operator==(ChatSessionWithMessages const&) const = default;
};

struct SeedMessage {
    SeedRole role = SeedRole::user;
    std::string content;
};

// The body of a new session. "messages" is written only when there is one.
struct CreateRequest {
    std::optional<std::string> id;
    projects::ProjectId project_id;
    std::optional<std::string> title;  // as given: callers trim it where they mean to
    std::vector<SeedMessage> messages;
};

// The body of a rename; with neither member it is the empty object.
struct RenameRequest {
    std::optional<std::string> title;
    std::optional<bool> archived;
};

}  // namespace api::chat_sessions

namespace util::json {

namespace acs = api::chat_sessions;

template <>
struct Names<acs::ChatRole> {
    static constexpr std::array<std::string_view, 3> list{"user", "assistant", "system"};
};
template <>
struct Names<acs::SeedRole> {
    static constexpr std::array<std::string_view, 2> list{"user", "assistant"};
};

template <>
struct Schema<acs::ChatSession> {
    using R = acs::ChatSession;
    static constexpr std::string_view name = "ChatSession";
    static constexpr auto fields =
        std::tuple{required("id", &R::id),           required("project_id", &R::project_id),
                   required("title", &R::title),     required("archived", &R::archived),
                   required("created_at", &R::created_at), required("updated_at", &R::updated_at)};
};
template <>
struct Schema<acs::ChatMessage> {
    using R = acs::ChatMessage;
    static constexpr std::string_view name = "ChatMessage";
    static constexpr auto fields =
        std::tuple{required("id", &R::id), required<StrictName<acs::ChatRole>>("role", &R::role),
                   required("content", &R::content), optional<api::chat_meta::CarriedMeta>("meta_json", &R::meta_json),
                   required("created_at", &R::created_at)};
};
template <>
struct Schema<acs::ChatSessionWithMessages> {
    using R = acs::ChatSessionWithMessages;
    static constexpr std::string_view name = "ChatSessionWithMessages";
    static constexpr auto fields = std::tuple{required("session", &R::session), required("messages", &R::messages)};
};
template <>
struct Schema<acs::SeedMessage> {
    using R = acs::SeedMessage;
    static constexpr std::string_view name = "SeedMessage";
    static constexpr auto fields = std::tuple{required("role", &R::role), required("content", &R::content)};
};
template <>
struct Schema<acs::CreateRequest> {
    using R = acs::CreateRequest;
    static constexpr std::string_view name = "CreateRequest";
    static constexpr auto fields = std::tuple{optional("id", &R::id), required("project_id", &R::project_id),
                                              optional("title", &R::title), defaulted("messages", &R::messages)};
};
template <>
struct Schema<acs::RenameRequest> {
    using R = acs::RenameRequest;
    static constexpr std::string_view name = "RenameRequest";
    static constexpr auto fields = std::tuple{optional("title", &R::title), optional("archived", &R::archived)};
};

}  // namespace util::json
