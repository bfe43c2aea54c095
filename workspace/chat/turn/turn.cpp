// The writer's message as it goes out.

#include "workspace/chat/turn/turn.h"

#include <algorithm>
#include <ranges>

#include "util/utf8.h"

namespace workspace::chat {

Message Outgoing::writer_message() const
{
    // The landed lens mode carries no target of its own: the writer's message has a lens only
    // once a turn names one.
    return Message{.text = text, .from_writer = true};
}

}  // namespace workspace::chat

namespace workspace::chat::turn {

using realtime::chat::ChatTurn;
using realtime::chat::Role;

namespace {

Role role_of(Message const& message)
{
    // Tested before the writer's mark, so a client event that also carries that mark goes out as
    // an event, not as the user's words.
    if (message.client_event) {
        return Role::Event;
    }
    return message.from_writer ? Role::User : Role::Assistant;
}

}  // namespace

std::vector<ChatTurn> history(std::span<Message const> earlier)
{
    std::vector<ChatTurn> kept;
    for (Message const& message : std::views::reverse(earlier)) {
        // Only kept messages count towards the limit: of 30 messages with 4 blank, the newest 24
        // of the other 26 are sent.
        if (kept.size() == most_history) {
            break;
        }
        std::string_view const content = util::utf8::trim_white_space(message.text);
        if (content.empty()) {
            continue;
        }
        // The trimmed content is a view into the message's own text, so the turn takes a copy.
        kept.push_back({role_of(message), std::string(content)});
    }
    // The walk collected the newest first; the request wants the conversation in its own order.
    std::ranges::reverse(kept);
    return kept;
}

realtime::chat::ChatRequest chat_request(std::string message, std::span<Message const> earlier, std::optional<std::string> session,
                                         std::optional<realtime::chat::lens::TurnMode> turn, Sender const& sender)
{
    realtime::chat::ChatRequest request;
    request.message = std::move(message);
    request.project_id = sender.project_id;
    request.page_number = sender.page_number;
    request.chat_session_id = std::move(session);
    // History comes from `earlier` alone, so the new message appears in it only if the caller put
    // it there.
    request.history = history(earlier);
    request.model = sender.model;
    if (sender.effort) {
        request.chat_settings = realtime::chat::ChatSettings{*sender.effort};
    }
    request.turn_mode = std::move(turn);
    return request;
}

answering::LensLabel lens_label(std::optional<realtime::chat::lens::TurnMode> const& turn)
{
    if (!turn) {
        return answering::PlainTurn{};
    }
    // A label makes this a lens turn whatever the round policy is.
    if (!turn->context_label.empty()) {
        return answering::LensTurn{turn->context_label};
    }
    // Reader reactions without a label still count as a lens turn, so the panel draws the thinking
    // row for them.
    if (turn->round_policy == realtime::chat::lens::RoundPolicy::ReaderReactions) {
        return answering::LensTurn{};
    }
    return answering::PlainTurn{};
}

}  // namespace workspace::chat::turn
