#pragma once

#include <expected>
#include <memory>

#include "api/call.h"
#include "api/socket_link.h"
#include "realtime/link/open_error.h"

namespace realtime::link {

// The open realtime socket, its acknowledgement consumed, owned by the connection task from then on.
using Opened = std::expected<std::unique_ptr<api::SocketLink>, OpenError>;

// Opens the socket: ticket, upgrade and acknowledgement, within the opening's time limit.
// Dropping the returned call abandons the opening at whatever step it is in.
class Opener {
public:
    virtual ~Opener() = default;
    virtual api::Call<Opened> open() = 0;
};

}  // namespace realtime::link
