#pragma once

#include <expected>
#include <optional>
#include <string_view>

#include "api/vael/ids.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"

namespace connection {
class Connection;
class RequestError;
}  // namespace connection

// The conversation every companion turn speaks in. This computer keeps its id; the first turn of
// a run of the application checks with the service that it still exists, and a conversation the
// service no longer knows is replaced by a new one.
namespace workspace::vael {

inline constexpr std::string_view target = "workspace::vael";

// A request of the turn could not start: the window had gone.
inline constexpr std::string_view window_closed = "The window closed before Vael could go on.";

// A new conversation's title: the first 80 characters of the message that opens it.
inline constexpr std::size_t title_characters = 80;

struct KeptConversation {
    std::optional<api::vael::ConversationId> id;
    // Confirmed or created during this run of the application; a failed turn clears it, so that
    // the next turn checks again.
    bool confirmed = false;
};

// The sentence shown when a request that starts a turn failed; the message stays for a retry.
util::SharedString not_sent(connection::RequestError const& error);

// The conversation id to use, or the sentence for the writer when there is none. Writes nothing on
// this computer: the caller keeps the id.
vorn::Task<std::expected<api::vael::ConversationId, util::SharedString>> ensure_conversation(
    KeptConversation kept, std::string text, connection::Connection connection, vorn::AsyncApp cx,
    vorn::AnyWindowHandle window);

}  // namespace workspace::vael
