#pragma once

#include <string>
#include <vector>

#include "api/chat_sessions.h"
#include "vorn/base/entity_map.h"

namespace vorn {
class App;
}  // namespace vorn

namespace assist::ask {
class AskCard;
}  // namespace assist::ask

namespace assist::host {

// An Ask card's conversation carried to the chat panel: the workspace creates a chat session
// seeded with it and tells the card whether the panel opened it.
struct ChatHandoff {
    std::string project_id;
    // The new session's title: the card's first question.
    std::string title;
    std::vector<api::chat_sessions::SeedMessage> messages;
    // The card that asked, told the outcome.
    vorn::WeakEntity<ask::AskCard> card;

    // The workspace's answer: an opened chat closes the card; a failure lets the card offer the
    // hand-off again. A card gone by then is only logged.
    void opened(bool opened, vorn::App& app) const;

    // The same conversation from the same card.
    bool operator==(ChatHandoff const& other) const;
};

}  // namespace assist::host
