#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The client's own companion run frames: each names the run under "operation_id" (the key the
// service routes by, and under which its answers come back) and speaks protocol version 2.
namespace realtime::vael {

inline constexpr std::uint32_t protocol = 2;

// What starts a run: its id, chosen by the client, the conversation it belongs to and the writer's
// request.
struct StartRequest {
    std::string run_id;
    std::string conversation_id;
    std::string message;
};

namespace outgoing {

std::string start(StartRequest const& request);
// Asks for the run's events after `after_sequence`.
std::string resume(std::string_view run_id, std::uint64_t after_sequence);
std::string cancel(std::string_view run_id);
std::string detach(std::string_view run_id);

}  // namespace outgoing

}  // namespace realtime::vael
