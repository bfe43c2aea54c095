#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/error.h"

// The companion run frames of the service (protocol version 2), as the connection task reads them.
// The run record, its events and a claim are read only as far as the channel needs them: the
// state, the sequence numbers and the names; the rest of each is kept as its own text in the
// frame for the companion's own readers.
namespace realtime::vael {

enum class RunState : std::uint8_t {
    Queued,
    Running,
    WaitingAction,
    WaitingUser,
    CancelRequested,
    Succeeded,
    Failed,
    Cancelled,
};

// Succeeded, failed and cancelled.
bool is_finished(RunState state);

struct Run {
    std::string id;
    RunState state = RunState::Queued;
    std::string json;  // the whole record
};

struct RunEvent {
    std::uint64_t sequence = 0;
    std::string run_id;
    std::string kind;
    std::string json;  // the whole event, payload included
};

struct Claim {
    std::string action;  // the action's JSON text
    std::string token;
};

struct Accepted {
    std::uint32_t vael_protocol_version = 0;
    Run run;
    std::vector<RunEvent> events;
    std::optional<Claim> claim;
};

struct Events {
    std::uint32_t vael_protocol_version = 0;
    Run run;
    std::vector<RunEvent> events;
};

struct CancelRequested {
    std::uint32_t vael_protocol_version = 0;
};

struct Error {
    std::uint32_t vael_protocol_version = 0;
    std::string code;
    std::string message;
};

using Incoming = std::variant<Accepted, Events, CancelRequested, Error>;

std::uint32_t protocol_version(Incoming const& incoming);

// Reads one frame: a JSON object tagged by "type" (anywhere among its keys), its variant's fields in
// any order, other keys skipped, only whitespace after it. A type outside the four is unreadable.
[[nodiscard]] std::expected<Incoming, api::DecodeError> read_incoming(std::string_view text);

}  // namespace realtime::vael
