#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What an operation of the realtime channel is for, and the family that decides when it ends.
namespace realtime::operation {

enum class Kind : std::uint8_t {
    Rewrite,
    VevuzUvorad,
    PromptSuggestions,
    Chat,
    Checks,
    ChecksFix,
    IntelligentScenes,
    Tessaline,
    VaelNotice,
    VaelComments,
    VaelRead,
    VaelRecap,
    VaelMemory,
};

// Operations that share one set of closing event types.
enum class Family : std::uint8_t { TextStream, Chat, Checks, Generation, VaelNotice, VaelReading };

Family family_of(Kind kind);
// The "type" of the kind's request frame.
std::string_view request_type(Kind kind);
// The prefix of the kind's ids; the companion's reading kinds have none (their ids are bare UUIDs).
std::optional<std::string_view> id_prefix(Kind kind);
// Whether the kind carries a recovery-only copy of its request.
bool has_recovery(Kind kind);
// Whether dropping an unfinished operation of the kind asks the service to cancel it.
bool cancels_on_drop(Kind kind);

// True when an event of `type` is the last one of an operation of `family` (exact comparison).
bool is_terminal(Family family, std::string_view type);

// The id of one operation, chosen by the client: the key under which the service's frames come back.
using OperationId = std::string;

// A fresh id: the kind's prefix, "_" and a random lower-case hyphenated UUID version 4; for the
// companion's reading kinds the bare UUID.
OperationId new_id(Kind kind);

// The two texts of a request: the frame that starts the operation and, for the kinds that have one,
// the same request with "recovery_only" true.
struct Frames {
    std::string request;
    std::optional<std::string> recovery;
};

}  // namespace realtime::operation
