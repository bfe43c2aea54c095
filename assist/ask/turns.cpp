// The Ask card's turns and the rules that move an answer along its stream.

#include "assist/ask/turns.h"

#include <fmt/format.h>

#include "util/log.h"
#include "util/overloaded.h"
#include "util/utf8.h"

namespace assist::ask {

using namespace statuses;
namespace chat = realtime::chat;

namespace {

// Moves a turn through its statuses as stream deliveries arrive, and derives from the turns the
// texts that leave the card. During a stream, receive takes each delivery and ended settles what
// is left; both return whether the turn changed. The history and the hand-off take answered turns
// only, so a failed or unfinished exchange reaches neither. No state is kept here beyond the turns
// passed in.
constexpr std::string_view no_answer = "No answer came back. Try again.";
// Counted in UTF-16 units, not in bytes or characters.
constexpr std::size_t most_quoted_units = 4000;
// Counts question and answer pairs, so a hand-off holds at most 20 messages.
constexpr std::size_t most_handed_turns = 10;

bool blank(std::string_view text) { return util::utf8::trim_white_space(text).empty(); }

// Fails the turn unless it was answered; whether it changed.
bool fail_unless_answered(Turn& turn, std::string_view message)
{
    if (answered(turn)) {
        return false;
    }
    // Only the status changes. Text that streamed earlier stays in the answer, but history_of and
    // handoff_messages skip the turn.
    turn.status = Failed{util::SharedString(message)};
    return true;
}

}  // namespace

bool in_flight(Status const& status)
{
    return std::holds_alternative<Thinking>(status) || std::holds_alternative<LookingUp>(status) ||
           std::holds_alternative<Streaming>(status);
}

bool answered(Turn const& turn) { return std::holds_alternative<Answered>(turn.status); }

// For example, a tool call moves Thinking to LookingUp, the pieces "Hel" and "lo" move it to
// Streaming with "Hello", and a completion with "Hello." replaces that text and makes it Answered.
bool receive(Turn& turn, std::expected<chat::ChatEvent, realtime::RealtimeError> const& delivery)
{
    if (!delivery) {
        util::log::info("assist::ask", "an Ask turn ended without its answer: {}", delivery.error());
        return fail_unless_answered(turn, delivery.error().text());
    }
    return std::visit(
        util::Overloaded{
            [&](chat::ToolCallStarted const&) {
                // Once text has arrived, a tool call must not bring the waiting line back over it;
                // a second tool call while looking up changes nothing either.
                if (!std::holds_alternative<Thinking>(turn.status)) {
                    return false;
                }
                turn.status = LookingUp{};
                return true;
            },
            [&](chat::AssistantDelta const& delta) {
                turn.answer += delta.content;
                // A late piece after the completion adds to the answer but leaves it complete:
                // turned back to streaming, the stream's end would fail it and hide the answer.
                if (!answered(turn)) {
                    turn.status = Streaming{};
                }
                return true;
            },
            [&](chat::AssistantMessageCompleted const& completed) {
                if (blank(completed.text)) {
                    turn.status = Failed{util::SharedString(no_answer)};
                } else {
                    // The completion carries the whole text, so it replaces the streamed pieces;
                    // appending it would show the answer twice.
                    turn.answer = completed.text;
                    turn.status = Answered{};
                }
                return true;
            },
            [&](chat::RunCompleted const& run) { return !run.success && fail_unless_answered(turn, "Ask failed. Try again."); },
            [&](chat::RunFailed const& run) {
                return fail_unless_answered(turn, blank(run.message) ? std::string_view("Chat failed") : std::string_view(run.message));
            },
            [](auto const&) { return false; },
        },
        *delivery);
}

bool ended(Turn& turn)
{
    // A turn that already failed keeps its own message. One still streaming fails even with text
    // in it, because no completion confirmed that text.
    if (!in_flight(turn.status)) {
        return false;
    }
    turn.status = Failed{util::SharedString(no_answer)};
    return true;
}

// Questions and answers go in as pairs, so the roles alternate. Three turns with the second failed
// give four entries.
std::vector<chat::ChatTurn> history_of(std::span<Turn const> turns)
{
    std::vector<chat::ChatTurn> history;
    for (Turn const& turn : turns) {
        if (answered(turn)) {
            history.push_back({chat::Role::User, turn.question});
            history.push_back({chat::Role::Assistant, turn.answer});
        }
    }
    return history;
}

std::string copied_text(std::string_view answer)
{
    std::string out;
    out.reserve(answer.size());
    for (std::size_t i = 0; i < answer.size();) {
        // At the last byte compare() sees a single character, which cannot equal the pair, so
        // nothing is read past the end. "a***b" becomes "a*b": the first two stars go and the
        // third stays.
        if (answer.compare(i, 2, "**") == 0) {
            i += 2;
        } else {
            out.push_back(answer[i++]);
        }
    }
    return out;
}

std::string quoted(std::string_view selection)
{
    if (util::utf8::utf16_length(selection) <= most_quoted_units) {
        return std::string(selection);
    }
    std::size_t units = 0;
    std::size_t end = 0;
    // Steps by whole characters, so the cut never splits a UTF-8 sequence. At 3,999 units a
    // two-unit character is still taken, which ends the quote at 4,001.
    while (end < selection.size() && units < most_quoted_units) {
        util::utf8::DecodedChar const c = util::utf8::decode_lossy(selection, end);
        units += util::utf8::utf16_units(c.c);
        end += c.len;
    }
    return fmt::format("{}\xE2\x80\xA6", selection.substr(0, end));
}

std::vector<api::chat_sessions::SeedMessage> handoff_messages(std::string_view selection, std::span<Turn const> turns)
{
    std::vector<Turn const*> kept;
    for (Turn const& turn : turns) {
        if (answered(turn)) {
            kept.push_back(&turn);
        }
    }
    // With 12 answered turns this erases indices 1 and 2, leaving the first and the last nine. The
    // first is kept because the opening of the conversation is where the selection is quoted.
    if (kept.size() > most_handed_turns) {
        kept.erase(kept.begin() + 1, kept.end() - static_cast<std::ptrdiff_t>(most_handed_turns - 1));
    }
    using api::chat_sessions::SeedRole;
    std::vector<api::chat_sessions::SeedMessage> messages;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // Index 0 is the first answered turn, which need not be the first one asked.
        std::string question =
            i == 0 ? fmt::format("\xE2\x80\x9C{}\xE2\x80\x9D\n\n{}", ask::quoted(selection), kept[i]->question) : kept[i]->question;
        messages.push_back({SeedRole::user, std::move(question)});
        messages.push_back({SeedRole::assistant, kept[i]->answer});
    }
    return messages;
}

}  // namespace assist::ask
