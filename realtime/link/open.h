#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "realtime/endpoint.h"
#include "realtime/link/opener.h"
#include "api/token_source.h"
#include "runtime/clock.h"

// The opening of the realtime socket: a ticket over the REST client with the account's identity
// token, the WebSocket upgrade offering the application's subprotocol with the one-time grant,
// and the service's acknowledgement, all within 10 seconds.
namespace realtime::link {

inline constexpr runtime::Duration open_limit = std::chrono::seconds(10);
inline constexpr std::string_view subprotocol = "orlith-realtime-v1";

// Each opening holds its own copies of the endpoint and of the token holder.
std::shared_ptr<Opener> opener(Endpoint endpoint, std::shared_ptr<api::TokenSource> signed_in, std::shared_ptr<runtime::Clock> clock);

// The same steps without the time limit.
api::Call<Opened> handshake(Endpoint const& endpoint, api::TokenSource& signed_in);

// "conn_" and the 32 lower-case hexadecimal digits of a random UUID version 4.
std::string new_client_id();

// The upgrade and acknowledgement alone, with a grant already issued.
api::Call<Opened> upgrade(Endpoint const& endpoint, std::string grant);

}  // namespace realtime::link
