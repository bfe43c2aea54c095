// The chat turn in progress.

#include "workspace/chat/turn/answering.h"

#include <algorithm>

#include <fmt/format.h>

#include "api/proposals.h"
#include "util/utf8.h"

namespace workspace::chat::turn::answering {

void Answering::write(std::string_view content, std::optional<std::uint32_t> round, vorn::Instant now)
{
    // Called on every write; the first text's time is the one that stays.
    reasoning.answered(std::chrono::duration_cast<std::chrono::nanoseconds>(now - started));
    if (!round) {
        text += content;
        return;
    }
    // The map is ordered by number, so the rebuilt text follows the rounds and not their arrival:
    // a late piece of round 1 lands before round 2's words.
    rounds[*round] += content;
    text.clear();
    for (auto const& [number, words] : rounds) {
        text += words;
    }
}

void Answering::discard_round(std::uint32_t round)
{
    rounds.erase(round);
    text.clear();
    for (auto const& [number, words] : rounds) {
        text += words;
    }
    // With no text left the thinking counts as unfinished, and the next write can time it afresh.
    if (rounds.empty()) {
        reasoning.elapsed.reset();
    }
}

void Answering::propose(proposals::Proposal proposal)
{
    // A repeated id is ignored, so the proposal held first keeps its content.
    if (std::ranges::none_of(proposals, [&](proposals::Proposal const& held) { return held.id() == proposal.id(); })) {
        proposals.push_back(std::move(proposal));
    }
}

Stream* Answering::stream(std::string_view id)
{
    // The pointer leads into the vector, so it is good only until streams grows or shrinks; null
    // means no such id.
    auto const found = std::ranges::find(streams, id, &Stream::id);
    return found == streams.end() ? nullptr : &*found;
}

bool Answering::gathered_anything() const
{
    return !api::proposals::blank(text) || !reasoning.activity.empty() || reasoning.phase.has_value() || !reasoning.agents.empty();
}

std::string failed_text(realtime::chat::MessageFailure const& failure)
{
    std::string_view const message = util::utf8::trim_white_space(failure.message);
    if (failure.user_facing && !message.empty()) {
        return failure.code.empty() ? std::string(message) : fmt::format("{}\n\nError code: {}", message, failure.code);
    }
    // A conflict is explained even when not marked for the user.
    if (!failure.user_facing && failure.code == "conflict" && !message.empty()) {
        return fmt::format("{}\n\nError code: {}", message, "conflict");
    }
    return "Sorry, something went wrong.";
}

}  // namespace workspace::chat::turn::answering
