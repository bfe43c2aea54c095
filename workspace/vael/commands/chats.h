#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "api/chat_sessions.h"
#include "vorn/app/app.h"
#include "companion/host/refused.h"

namespace workspace {
class Workspace;
}  // namespace workspace

// The companion's chats beside the page: "create_chat" opens a new session there, "research_chat"
// opens one and sends it the writer's request, and the answer row's "Continue in chat" opens the
// session the service made of the turn. Each goes to the project first when the writer is
// elsewhere, and waits for its page.
namespace workspace::vael::actions {
class Executors;
}  // namespace workspace::vael::actions

namespace workspace::vael::chats {

inline constexpr std::string_view log_target = "workspace::vael::chats";
inline constexpr std::string_view window_gone = "The window closed before the chat opened.";
inline constexpr std::string_view opened_summary = "Started a new chat and opened it.";
inline constexpr std::string_view sent_summary = "Started a new chat with the request.";
inline constexpr std::string_view unsent_summary = "The new chat didn't accept the request.";
inline constexpr std::string_view unsent_code = "prompt_unsent";

using Refusal = std::unique_ptr<actions::Refused>;

// The refusal of a window or workspace gone at some step, logged with what was found gone.
Refusal closed(std::string_view error);

// Opens `session_id` in the chat beside a page of `project`, going to the project first when the
// writer is not on one of its pages; `opened`, when it is that session, is shown without reading it.
vorn::Task<std::expected<void, Refusal>> open_beside_page(vorn::WeakEntity<Workspace> workspace, vorn::AsyncWindowContext cx,
                                                          std::string project, std::string session_id,
                                                          std::optional<api::chat_sessions::ChatSessionWithMessages> opened);

// Installs the executors of "create_chat" and "research_chat" in the companion's rows.
void install(actions::Executors& rows);

}  // namespace workspace::vael::chats
