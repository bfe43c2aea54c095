// An Ask card's handoff to the chat panel.

#include "assist/host/chat_handoff.h"

#include "assist/ask/ask_card.h"
#include "util/log.h"

namespace assist::host {

void ChatHandoff::opened(bool opened, vorn::App& app) const
{
    // The card is held weakly, so it may be gone by now; the callback then does not run and the
    // result tests false.
    auto const told =
        card.update(app, [&](ask::AskCard& card, vorn::Context<ask::AskCard>& cx) { card.chat_opened(opened, cx); });
    if (!told) {
        util::log::debug("assist::host", "the Ask card closed before its chat opened");
    }
}

bool ChatHandoff::operator==(ChatHandoff const& other) const
{
    auto const same = [](api::chat_sessions::SeedMessage const& a, api::chat_sessions::SeedMessage const& b) {
        return a.role == b.role && a.content == b.content;
    };
    // The four-iterator form also compares lengths, so a conversation that merely begins like the
    // other is not equal. Cards compare by entity id.
    return project_id == other.project_id && title == other.title &&
           std::equal(messages.begin(), messages.end(), other.messages.begin(), other.messages.end(), same) &&
           card.entity_id() == other.card.entity_id();
}

}  // namespace assist::host
