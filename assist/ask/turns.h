#pragma once

// The questions of an Ask card and their answers, and the rules that move an answer along as its
// stream's events arrive: pure functions of the turns, so the card's entity only wires them up.

#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/chat_sessions.h"
#include "realtime/chat/event.h"
#include "realtime/chat/request.h"
#include "realtime/error.h"
#include "util/shared_string.h"

namespace assist::ask {

namespace statuses {
// Sent; nothing has come back yet.
struct Thinking {
    bool operator==(Thinking const&) const = default;
};
// The service started a tool call before any text.
struct LookingUp {
    bool operator==(LookingUp const&) const = default;
};
struct Streaming {
    bool operator==(Streaming const&) const = default;
};
struct Answered {
    bool operator==(Answered const&) const = default;
};
// No usable answer; the message says why.
struct Failed {
    util::SharedString message;
    bool operator==(Failed const&) const = default;
};
}  // namespace statuses

using Status = std::variant<statuses::Thinking, statuses::LookingUp, statuses::Streaming, statuses::Answered, statuses::Failed>;

struct Turn {
    std::string question;
    // The answer's Markdown so far.
    std::string answer;
    Status status = statuses::Thinking{};

    bool operator==(Turn const&) const = default;
};

// Thinking, looking up or streaming.
bool in_flight(Status const& status);
bool answered(Turn const& turn);

// One delivery of the answer stream applied to `turn`; whether it changed anything. An answered
// turn stays answered whatever comes after it: later text is appended, a failure is dropped.
bool receive(Turn& turn, std::expected<realtime::chat::ChatEvent, realtime::RealtimeError> const& delivery);
// The stream ended: a turn still in flight failed; whether it changed.
bool ended(Turn& turn);

// The chat history the turns make: each answered turn's question and answer, in order.
std::vector<realtime::chat::ChatTurn> history_of(std::span<Turn const> turns);

// The answer as copied: every "**" removed, nothing else of the Markdown changed.
std::string copied_text(std::string_view answer);

// The hand-off's quote of the selection: whole up to 4,000 UTF-16 units, else that many units
// (one more when the last character lies outside the basic plane) and "…".
std::string quoted(std::string_view selection);
// The seed messages of a hand-off: the answered turns (the first and the last nine when there are
// more than ten), the first question after the quoted selection.
std::vector<api::chat_sessions::SeedMessage> handoff_messages(std::string_view selection, std::span<Turn const> turns);

}  // namespace assist::ask
