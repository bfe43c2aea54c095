#include "realtime/vael/incoming.h"

#include <array>

#include "api/json/reader.h"
#include "util/try.h"

namespace realtime::vael {

using api::DecodeError;
using api::json::Fields;
using api::json::Value;

namespace {

constexpr std::array<std::pair<std::string_view, RunState>, 8> run_states{{
    {"queued", RunState::Queued},
    {"running", RunState::Running},
    {"waiting_action", RunState::WaitingAction},
    {"waiting_user", RunState::WaitingUser},
    {"cancel_requested", RunState::CancelRequested},
    {"succeeded", RunState::Succeeded},
    {"failed", RunState::Failed},
    {"cancelled", RunState::Cancelled},
}};

std::string text_of(Value const& value) { return value.dump(); }

}  // namespace

}  // namespace realtime::vael

namespace api::json {

using namespace realtime::vael;

template <>
struct Read<RunState> {
    [[nodiscard]] static std::expected<RunState, DecodeError> read(Value const& value)
    {
        return read_word(value, Words<RunState>(run_states));
    }
};

template <>
struct Read<Run> {
    [[nodiscard]] static std::expected<Run, DecodeError> read(Value const& value)
    {
        if (!value.is_object()) {
            return std::unexpected(invalid_type(value, "struct Run"));
        }
        Fields fields(value, "struct Run");
        Run run{
            .id = fields.required<std::string>("id"),
            .state = fields.required<RunState>("state"),
            .json = text_of(value),
        };
        return fields.finish(std::move(run));
    }
};

template <>
struct Read<RunEvent> {
    [[nodiscard]] static std::expected<RunEvent, DecodeError> read(Value const& value)
    {
        if (!value.is_object()) {
            return std::unexpected(invalid_type(value, "struct Event"));
        }
        Fields fields(value, "struct Event");
        RunEvent event{
            .sequence = fields.required<std::uint64_t>("sequence"),
            .run_id = fields.required<std::string>("run_id"),
            .kind = fields.required<std::string>("kind"),
            .json = text_of(value),
        };
        fields.required<Value>("payload");
        return fields.finish(std::move(event));
    }
};

template <>
struct Read<Claim> {
    [[nodiscard]] static std::expected<Claim, DecodeError> read(Value const& value)
    {
        if (!value.is_object()) {
            return std::unexpected(invalid_type(value, "struct Claim"));
        }
        Fields fields(value, "struct Claim");
        auto action = fields.required<Value>("action");
        Claim claim{.action = text_of(action), .token = fields.required<std::string>("token")};
        return fields.finish(std::move(claim));
    }
};

}  // namespace api::json

namespace realtime::vael {

bool is_finished(RunState state)
{
    return state == RunState::Succeeded || state == RunState::Failed || state == RunState::Cancelled;
}

std::uint32_t protocol_version(Incoming const& incoming)
{
    return std::visit([](auto const& frame) { return frame.vael_protocol_version; }, incoming);
}

std::expected<Incoming, DecodeError> read_incoming(std::string_view text)
{
    auto value = api::json::parse(text);
    ORLITH_TRY(value);
    if (!value->is_object()) {
        return std::unexpected(api::json::invalid_type(*value, "internally tagged enum Incoming"));
    }
    auto tag = value->find("type");
    if (tag == value->end()) {
        return std::unexpected(DecodeError{"missing field `type`"});
    }
    static constexpr std::array<std::string_view, 4> types{"vael2_accepted", "vael2_events", "vael2_cancel_requested",
                                                           "vael2_error"};
    auto type = api::json::read<std::string>(*tag);
    ORLITH_TRY(type);
    Fields fields(*value, "struct Incoming");
    auto const version = fields.required<std::uint32_t>("vael_protocol_version");
    if (*type == types[0]) {
        Accepted accepted{
            .vael_protocol_version = version,
            .run = fields.required<Run>("run"),
            .events = fields.defaulted<std::vector<RunEvent>>("events", {}),
            .claim = fields.optional<Claim>("claim"),
        };
        return fields.finish(Incoming(std::move(accepted)));
    }
    if (*type == types[1]) {
        Events events{
            .vael_protocol_version = version,
            .run = fields.required<Run>("run"),
            .events = fields.defaulted<std::vector<RunEvent>>("events", {}),
        };
        return fields.finish(Incoming(std::move(events)));
    }
    if (*type == types[2]) {
        return fields.finish(Incoming(CancelRequested{.vael_protocol_version = version}));
    }
    if (*type == types[3]) {
        Error error{
            .vael_protocol_version = version,
            .code = fields.required<std::string>("code"),
            .message = fields.required<std::string>("message"),
        };
        return fields.finish(Incoming(std::move(error)));
    }
    return std::unexpected(api::json::unknown_variant(*type, types));
}

}  // namespace realtime::vael
