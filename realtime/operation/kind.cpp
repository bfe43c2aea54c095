// The table of operation kinds and what each one's family decides.

#include "realtime/operation/kind.h"

#include <array>

#include "api/preferences.h"

namespace realtime::operation {

namespace {

struct KindRow {
    // None means that ids of this kind are the bare UUID.
    std::optional<std::string_view> prefix;
    std::string_view request_type;
    Family family;
    // Decides whether frames() writes a second copy of the request with the recovery mark.
    bool recovery;
    bool cancel_on_drop;
};

// A row is found by the numeric value of its Kind, so the rows must stand in the order of that
// enumeration; a new kind needs its row at the same position. A row too many does not compile, but
// a missing one does, and leaves an empty row at the end.
constexpr std::array<KindRow, 13> kinds{{
    {"rewrite", "rewrite_request", Family::TextStream, true, true},
    {"caret_assist", "caret_assist_request", Family::TextStream, true, true},
    {"prompt_suggestions", "prompt_suggestions_request", Family::TextStream, false, true},
    {"chat", "chat_request", Family::Chat, false, true},
    {"checks", "checks_analyze", Family::Checks, true, true},
    {"checks_fix", "checks_fix", Family::Checks, true, true},
    {"intelligent_scenes", "intelligent_scene_generation", Family::Generation, true, true},
    {"tessaline", "tessaline_generate", Family::Generation, true, true},
    {std::nullopt, "vael2_notice", Family::VaelNotice, false, false},
    {std::nullopt, "vael2_comments", Family::VaelReading, false, false},
    {std::nullopt, "vael2_read", Family::VaelReading, false, false},
    {std::nullopt, "vael2_recap", Family::VaelReading, false, false},
    {std::nullopt, "vael2_memory", Family::VaelReading, false, false},
}};

// The index is not range-checked: the value must be one of the enumerated kinds, numbered 0 to 12.
KindRow const& row(Kind kind) { return kinds[static_cast<std::size_t>(kind)]; }

}  // namespace

Family family_of(Kind kind) { return row(kind).family; }
std::string_view request_type(Kind kind) { return row(kind).request_type; }
std::optional<std::string_view> id_prefix(Kind kind) { return row(kind).prefix; }
bool has_recovery(Kind kind) { return row(kind).recovery; }
bool cancels_on_drop(Kind kind) { return row(kind).cancel_on_drop; }

// The same type can close one family and not another: "error" ends a Chat operation, while Checks
// waits for "checks_error" and would treat "error" as an ordinary frame. The comparison is exact.
bool is_terminal(Family family, std::string_view type)
{
    auto any_of = [type](std::initializer_list<std::string_view> closing) {
        for (auto candidate : closing) {
            if (candidate == type) {
                return true;
            }
        }
        return false;
    };
    switch (family) {
    case Family::TextStream: return any_of({"error", "stream_end", "prompt_suggestions"});
    case Family::Chat: return any_of({"error", "run_failed", "run_completed"});
    case Family::Checks: return any_of({"checks_error", "checks_complete", "checks_fix_complete"});
    case Family::Generation: return any_of({"error", "final_result"});
    case Family::VaelNotice: return any_of({"vael2_notice_error", "vael2_notice_result"});
    // Four kinds share this family, so the closing types of all four are listed together, an error
    // and a result for each.
    case Family::VaelReading:
        return any_of({"vael2_read_error", "vael2_read_result", "vael2_recap_error", "vael2_recap_result",
                       "vael2_memory_error", "vael2_memory_result", "vael2_comments_error", "vael2_comments_result"});
    }
    return false;
}

OperationId new_id(Kind kind)
{
    auto uuid = api::preferences::new_mutation_id();
    // The row with prefix "chat" gives "chat_" and the UUID. Unlike new_client_id, this leaves the
    // UUID as it was generated.
    if (auto prefix = id_prefix(kind)) {
        return std::string(*prefix) + "_" + uuid;
    }
    return uuid;
}

}  // namespace realtime::operation
