// Reading the service's companion run frames.

#include "realtime/vael/incoming.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "api/json/record.h"

namespace realtime::vael {

namespace {

// In the order of `RunState`.
constexpr std::array<std::string_view, 8> run_state_names{
    "queued", "running", "waiting_action", "waiting_user", "cancel_requested", "succeeded", "failed", "cancelled"};

constexpr std::array<std::string_view, 4> types{"vael2_accepted", "vael2_events", "vael2_cancel_requested", "vael2_error"};

}  // namespace

}  // namespace realtime::vael

namespace util::json {

using namespace realtime::vael;

template <>
struct Names<RunState> {
    static constexpr auto const& list = run_state_names;
};
// A state is named by a string only.
template <>
struct Codec<RunState> : Word<RunState> {};

namespace incoming_wire {

// A value kept as its own bytes in the frame, for the companion's readers to read again. The frame
// was judged whole (no key twice anywhere, every number in range), so the bytes say all a copy
// written again would, and a frame of megabytes is not rebuilt and written out event by event.
std::string own_text(Node const& node, Source const& source)
{
    return std::string(source.text.substr(node.begin, node.end - node.begin));
}

struct Kept {
    [[nodiscard]] static Got<std::string> read(Node const& node, Source const& source) { return own_text(node, source); }
};

struct EventFields {
    std::uint64_t sequence = 0;
    std::string run_id;
    std::string kind;
    Ignored payload;
};

}  // namespace incoming_wire

template <>
struct Schema<Run> {
    static constexpr std::string_view name = "Run";
    static constexpr auto fields = std::tuple{required("id", &Run::id), required("state", &Run::state)};
};

// A run is an object only, kept whole beside the members this layer reads.
template <>
struct Codec<Run> {
    [[nodiscard]] static Got<Run> read(Node const& node, Source const& source)
    {
        auto run = ObjectOnly<Run>::read(node, source);
        if (run) {
            run->json = incoming_wire::own_text(node, source);
        }
        return run;
    }
};

template <>
struct Schema<incoming_wire::EventFields> {
    using R = incoming_wire::EventFields;
    static constexpr std::string_view name = "Event";
    static constexpr auto fields = std::tuple{required("sequence", &R::sequence), required("run_id", &R::run_id),
                                              required("kind", &R::kind), required("payload", &R::payload)};
};

// An event is an object only, kept whole, payload included.
template <>
struct Codec<RunEvent> {
    [[nodiscard]] static Got<RunEvent> read(Node const& node, Source const& source)
    {
        auto fields = ObjectOnly<incoming_wire::EventFields>::read(node, source);
        if (!fields) {
            return std::unexpected(std::move(fields.error()));
        }
        return RunEvent{fields->sequence, std::move(fields->run_id), std::move(fields->kind), incoming_wire::own_text(node, source)};
    }
};

template <>
struct Schema<Claim> {
    static constexpr std::string_view name = "Claim";
    static constexpr auto fields =
        std::tuple{required<incoming_wire::Kept>("action", &Claim::action), required("token", &Claim::token)};
};
template <>
struct Codec<Claim> : ObjectOnly<Claim> {};

template <>
struct Schema<CancelRequested> {
    static constexpr std::string_view name = "Incoming";
    static constexpr auto fields = std::tuple{required("vael_protocol_version", &CancelRequested::vael_protocol_version)};
};

template <>
struct Schema<Accepted> {
    using R = Accepted;
    static constexpr std::string_view name = "Incoming";
    static constexpr auto fields = std::tuple{required("vael_protocol_version", &R::vael_protocol_version),
                                              required("run", &R::run), defaulted("events", &R::events),
                                              optional("claim", &R::claim)};
};

template <>
struct Schema<Events> {
    using R = Events;
    static constexpr std::string_view name = "Incoming";
    static constexpr auto fields = std::tuple{required("vael_protocol_version", &R::vael_protocol_version),
                                              required("run", &R::run), defaulted("events", &R::events)};
};

template <>
struct Schema<realtime::vael::Error> {
    using R = realtime::vael::Error;
    static constexpr std::string_view name = "Incoming";
    static constexpr auto fields = std::tuple{required("vael_protocol_version", &R::vael_protocol_version),
                                              required("code", &R::code), required("message", &R::message)};
};

// A frame is an object tagged by its `type`, which may stand anywhere among its keys; the version
// is judged before the tag's value.
template <>
struct Codec<Incoming> {
    [[nodiscard]] static Got<Incoming> read(Node const& node, Source const& source)
    {
        if (node.type != Node::Type::Object) {
            return std::unexpected(wrong_type(node, "internally tagged enum Incoming"));
        }
        auto const tag = std::ranges::find(node.members, std::string_view("type"), &util::json::Member::key);
        if (tag == node.members.end()) {
            return std::unexpected(Fault{"missing field `type`", node.end});
        }
        auto type = Codec<std::string>::read(tag->value, source);
        if (!type) {
            return std::unexpected(std::move(type.error()));
        }
        auto version = read_record<CancelRequested>(node, source);
        if (!version) {
            return std::unexpected(std::move(version.error()));
        }
        auto as = [&]<typename Frame>() -> Got<Incoming> {
            auto frame = read_record<Frame>(node, source);
            if (!frame) {
                return std::unexpected(std::move(frame.error()));
            }
            return Incoming(std::move(*frame));
        };
        if (*type == types[0]) {
            return as.operator()<Accepted>();
        }
        if (*type == types[1]) {
            return as.operator()<Events>();
        }
        if (*type == types[2]) {
            return Incoming(*version);
        }
        if (*type == types[3]) {
            return as.operator()<realtime::vael::Error>();
        }
        return std::unexpected(unknown_variant(*type, types, tag->value.end));
    }
};

}  // namespace util::json

namespace realtime::vael {

bool is_finished(RunState state)
{
    return state == RunState::Succeeded || state == RunState::Failed || state == RunState::Cancelled;
}

std::uint32_t protocol_version(Incoming const& incoming)
{
    return std::visit([](auto const& frame) { return frame.vael_protocol_version; }, incoming);
}

// The frame is judged whole: a key given twice anywhere fails it.
std::expected<Incoming, api::DecodeError> read_incoming(std::string_view text)
{
    return api::json::read_reply<Incoming>(text, api::json::TextRule::every_value);
}

}  // namespace realtime::vael
