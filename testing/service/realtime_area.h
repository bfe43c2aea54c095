#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "testing/service/service.h"

// The stand-in's realtime socket at /realtime/v1: it checks the subprotocol offer and its one-time
// grant, greets each socket as scripted (the acknowledgement, or one of the ways an opening fails),
// answers heartbeat pings, records every frame the client sends, and lets the test send frames,
// mute the heartbeat's answers or drop the socket.
namespace standin {

class RealtimeEndpoint;

// Installs the realtime socket; tests reach it with `service.area<RealtimeArea>().endpoint()`.
class RealtimeArea : public Area {
public:
    RealtimeArea();
    void install(Service& service) override;
    RealtimeEndpoint& endpoint() const { return *endpoint_; }

private:
    std::shared_ptr<RealtimeEndpoint> endpoint_;
};

inline constexpr char const* realtime_path = "/realtime/v1";

class RealtimeEndpoint {
public:
    // How a socket greets the client once the upgrade is done.
    enum class Greeting { Acknowledge, AnotherEvent, Binary, Ping, Close, Silent };

    // The greetings of the next sockets, in order; sockets beyond them are acknowledged.
    void script_greeting(Greeting greeting);
    // The Sec-WebSocket-Protocol of the next acceptances, in order (none leaves the header out);
    // beyond them the application's protocol is named.
    void script_subprotocol(std::optional<std::string> answer);
    // While muted, the client's {"type":"ping"} frames go unanswered.
    void mute_pongs(bool muted);
    // Called with each frame the client sends (pings aside); its frames go back on the same socket.
    void respond(std::function<std::vector<std::string>(std::string const& frame)> responder);

    // Sends a frame on the current socket; false when none is open.
    bool send(std::string frame);
    // Cuts the current socket without a closing handshake.
    void drop();

    // Every frame received on every socket, in order, pings included.
    std::vector<std::string> received() const;
    // The frames received after the first `first`, in order.
    std::vector<std::string> received_from(std::size_t first) const;
    // The received frames of this "type", read as JSON, in order.
    std::vector<nlohmann::json> received_of(std::string_view type) const;
    // The grants offered with each upgrade, in order.
    std::vector<std::string> grants() const;
    std::size_t sockets_opened() const;
    // Waits until `done()` holds (checked again after every change), at most `limit`; answers
    // whether it held.
    bool wait_for(std::function<bool()> done, std::chrono::seconds limit = std::chrono::seconds(10));

    struct Impl;
    explicit RealtimeEndpoint(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

private:
    friend class RealtimeArea;
    std::shared_ptr<Impl> impl_;
};

}  // namespace standin
