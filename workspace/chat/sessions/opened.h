#pragma once

#include <optional>

#include "api/chat_sessions.h"
#include "workspace/chat/message.h"

namespace workspace::chat::sessions {

// A stored message as the transcript shows it; none for a system message, which is never shown.
[[nodiscard]] std::optional<Message> rebuilt(api::chat_sessions::ChatMessage stored);

}  // namespace workspace::chat::sessions
