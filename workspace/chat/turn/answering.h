#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/lens.h"
#include "realtime/chat/event.h"
#include "vorn/base/runtime.h"
#include "workspace/chat/proposals/proposal.h"
#include "workspace/chat/reasoning/reasoning.h"

// The chat turn in progress: the answer text as it streams (per provider round when the service
// numbers them), the messages the service streams one by one, the trace and the proposals. The
// panel folds every event into it and makes transcript messages of it when the turn ends.
namespace workspace::chat::turn::answering {

inline constexpr std::string_view log_target = "workspace::chat::turn::answering";

// How the view draws the turn: as a plain answer, or as the lenses thinking.
struct PlainTurn {
    friend bool operator==(PlainTurn const&, PlainTurn const&) = default;
};
struct LensTurn {
    std::optional<std::string> label;
    friend bool operator==(LensTurn const&, LensTurn const&) = default;
};
using LensLabel = std::variant<PlainTurn, LensTurn>;

// A message the service streams on its own; it already stands in the transcript at `index`.
struct Stream {
    std::string id;
    std::size_t index = 0;
    bool live = true;
};

struct Answering {
    LensLabel lens_label;
    std::string text;
    std::map<std::uint32_t, std::string> rounds;
    std::vector<Stream> streams;
    std::optional<std::string> operation_id;
    reasoning::Reasoning reasoning;
    std::vector<proposals::Proposal> proposals;
    // The run; dropping it ends the realtime operation.
    vorn::Task<void> task;
    vorn::Instant started;
    // The personas of a lens turn, for its thinking row.
    std::vector<api::lens::Persona> personas;

    // Appends answer text, to its round's when numbered; the first text times the thinking.
    void write(std::string_view content, std::optional<std::uint32_t> round, vorn::Instant now);
    // Drops a round's text; with no round left the thinking is no longer timed.
    void discard_round(std::uint32_t round);
    // Adds a proposal unless one with its id came first.
    void propose(proposals::Proposal proposal);
    // The stream entry of a stream message id.
    Stream* stream(std::string_view id);
    // Whether anything was gathered worth handing to a message of its own.
    bool gathered_anything() const;
};

// The text shown for a failed message.
[[nodiscard]] std::string failed_text(realtime::chat::MessageFailure const& failure);

}  // namespace workspace::chat::turn::answering
