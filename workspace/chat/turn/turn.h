#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "api/model_catalog.h"
#include "realtime/chat/lens.h"
#include "realtime/chat/request.h"
#include "workspace/chat/attachments/attachments.h"
#include "workspace/chat/message.h"
#include "workspace/chat/turn/answering.h"

namespace workspace::chat {

// The writer's message as it goes out.
struct Outgoing {
    std::optional<realtime::chat::lens::TurnMode> turn;
    std::string text;
    std::vector<attachments::Attachment> files;
    std::vector<realtime::chat::ContextItem> context_items;

    // Its transcript entry.
    [[nodiscard]] Message writer_message() const;
};

}  // namespace workspace::chat

// Building a chat turn's request: the recent conversation as history, the panel's project and
// page, the composer's model and effort, and the lens mode.
namespace workspace::chat::turn {

inline constexpr std::string_view log_target = "workspace::chat::turn";
// The most earlier messages sent back; enough for the thread, bounded for the frame's size.
inline constexpr std::size_t most_history = 24;

// What the request takes from the panel and the composer.
struct Sender {
    std::string project_id;
    std::uint32_t page_number = 0;
    std::optional<std::string> model;
    std::optional<api::model_catalog::ReasoningEffort> effort;
};

// The newest non-blank messages of `earlier`, at most 24, oldest first, trimmed.
[[nodiscard]] std::vector<realtime::chat::ChatTurn> history(std::span<Message const> earlier);

[[nodiscard]] realtime::chat::ChatRequest chat_request(std::string message, std::span<Message const> earlier,
                                                       std::optional<std::string> session,
                                                       std::optional<realtime::chat::lens::TurnMode> turn, Sender const& sender);

// How the answer to a turn is drawn while it streams.
[[nodiscard]] answering::LensLabel lens_label(std::optional<realtime::chat::lens::TurnMode> const& turn);

}  // namespace workspace::chat::turn
