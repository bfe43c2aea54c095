#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "realtime/error.h"
#include "realtime/vael/incoming.h"
#include "runtime/channel.h"

namespace realtime::vael {

// What the connection task hands to a followed run: a companion frame as read (with only the
// events after the run's last received sequence number), or a failure.
using VaelDelivery = std::variant<Incoming, RealtimeError>;

// How the connection task follows one companion run.
struct VaelRoute {
    std::string run_id;
    std::optional<std::string> start;  // the "vael2_start" frame; none when an existing run is followed
    runtime::Sender<VaelDelivery> deliveries;
    std::uint64_t after_sequence = 0;  // events at or below it are not handed on
    bool known = false;                // the service is known to have the run
    bool cancel_requested = false;
    // 0 start not sent; 1 start sent; 2 resume sent; 3 lost after 1 or 2, to be resumed.
    std::uint8_t state = 0;
};

}  // namespace realtime::vael
