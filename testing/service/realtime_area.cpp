// The stand-in's realtime socket.

#include "testing/service/realtime_area.h"

#include <algorithm>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <nlohmann/json.hpp>

#include "testing/service/websocket.h"

namespace standin {

namespace asio = boost::asio;

namespace {

// Runs the server side of the realtime socket as a test directs it. The test queues greetings and
// subprotocol answers before a client connects; subprotocol answers the handshake, then serve
// checks the grant, greets, and records frames until the socket ends. Replies and frames the test
// sends share one outbox, which a single writer empties. The test's thread and the socket's meet
// in Impl, whose state is guarded by its mutex; a change raises version and signals changed, which
// wait_for waits on.
constexpr std::string_view protocol = "orlith-realtime-v1";

// The grant of a "orlith-realtime-v1, grant.<grant>" offer.
std::optional<std::string> offered_grant(RecordedRequest const& request)
{
    auto offer = request.header("Sec-WebSocket-Protocol");
    std::string const prefix = std::string(protocol) + ", grant.";
    if (!offer || !offer->starts_with(prefix)) {
        return std::nullopt;
    }
    return offer->substr(prefix.size());
}

bool is_ping(std::string const& frame)
{
    // Parsing is told not to throw, so a frame that is no JSON gives a value that is not an object
    // and is treated as an ordinary frame.
    auto value = nlohmann::json::parse(frame, nullptr, false);
    return value.is_object() && value.value("type", "") == "ping";
}

}  // namespace

// Shared between the endpoint the test holds and the service that runs the sockets. It can hand
// out shared pointers to itself so that a writer started in the background keeps it alive.
struct RealtimeEndpoint::Impl : WebSocketEndpoint, std::enable_shared_from_this<Impl> {
    std::optional<std::string> subprotocol(RecordedRequest const& request) override
    {
        std::lock_guard lock(mutex);
        // The grant is noted before it is judged, so the test also sees grants that serve turns
        // down.
        if (auto grant = offered_grant(request)) {
            grants.push_back(*grant);
        }
        // One scripted answer is used up per handshake. A scripted empty answer counts as an
        // answer and is returned as such, not replaced by the default.
        if (!subprotocols.empty()) {
            auto answer = std::move(subprotocols.front());
            subprotocols.pop_front();
            return answer;
        }
        return std::string(protocol);
    }

    asio::awaitable<void> serve(WebSocketPeer& peer) override
    {
        auto executor = co_await asio::this_coro::executor;
        Greeting greeting = Greeting::Acknowledge;
        bool valid = false;
        {
            // The block ends before the first co_await: a mutex held while the coroutine is
            // suspended could block the very thread that has to resume it.
            std::lock_guard lock(mutex);
            if (!greetings.empty()) {
                greeting = greetings.front();
                greetings.pop_front();
            }
            // Each grant opens one socket: one the ticket route issued, never used before.
            auto grant = offered_grant(peer.request());
            // insert reports whether the grant was new, so the first socket with a grant is
            // accepted and a second one with the same grant is closed with 1008. A grant without
            // the prefix is not added to used.
            valid = grant && grant->starts_with("ticket-conn_") && used.insert(*grant).second;
            // Counts refused sockets too; they have also used up a greeting by now.
            ++opened;
            ++version;
            // The newest socket becomes the current one. The outbox is emptied so that frames
            // meant for the socket before do not reach this one.
            current = &peer;
            current_executor = executor;
            writing = false;
            outbox.clear();
        }
        changed.notify_all();
        // Has to run before serve returns, because current is a plain pointer to the peer. It is
        // cleared only if it still names this peer, as a newer socket may have taken its place.
        auto finish = [this, &peer] {
            {
                std::lock_guard lock(mutex);
                if (current == &peer) {
                    current = nullptr;
                }
                ++version;
            }
            changed.notify_all();
        };
        // Named before each co_await: g++ 12 destroys temporaries of a co_await expression twice.
        if (!valid) {
            std::string const why = "the grant is not valid";
            co_await peer.close(1008, why);
            finish();
            co_return;
        }
        // Three greetings fill this with a message; Ping, Close and Silent leave it empty. All six
        // go on to the read loop.
        std::optional<Message> first;
        switch (greeting) {
        case Greeting::Acknowledge: first = Message{false, R"({"type":"connection_ack","operation_id":null})"}; break;
        case Greeting::AnotherEvent: first = Message{false, R"({"type":"pong"})"}; break;
        case Greeting::Binary: first = Message{true, "ack"}; break;
        case Greeting::Ping: {
            std::string const payload = "still there?";
            co_await peer.ping(payload);
            break;
        }
        case Greeting::Close: {
            std::string const why = "not today";
            co_await peer.close(1000, why);
            break;
        }
        case Greeting::Silent: break;
        }
        if (first) {
            co_await peer.send(std::move(*first));
        }
        for (;;) {
            auto message = co_await peer.read();
            if (!message) {
                break;
            }
            std::vector<std::string> replies;
            {
                std::lock_guard lock(mutex);
                frames.push_back(message->data);
                ++version;
                // A ping is recorded like any frame but never reaches the responder, even while
                // pongs are muted.
                if (is_ping(message->data)) {
                    if (!pongs_muted) {
                        replies.push_back(R"({"type":"pong"})");
                    }
                } else if (responder) {
                    // Called with the mutex held, so a responder must not call the endpoint's
                    // methods, which lock the same mutex. What it returns is queued in order.
                    replies = responder(message->data);
                }
                for (auto& reply : replies) {
                    outbox.push_back(std::move(reply));
                }
            }
            changed.notify_all();
            // Outside the block above because start_writing takes the mutex itself.
            start_writing(peer);
        }
        finish();
    }

    // Writes the outbox one frame at a time on the stand-in's thread (a socket takes one write at
    // a time).
    void start_writing(WebSocketPeer& peer)
    {
        {
            std::lock_guard lock(mutex);
            if (writing || outbox.empty() || current != &peer) {
                return;
            }
            // Set before the writer is started, so a second call in the meantime finds it and does
            // not start another.
            writing = true;
        }
        asio::co_spawn(current_executor, write_all(peer, shared_from_this()), asio::detached);
    }

    asio::awaitable<void> write_all(WebSocketPeer& peer, std::shared_ptr<Impl> /* keeps the endpoint alive */)
    {
        for (;;) {
            std::string frame;
            {
                std::lock_guard lock(mutex);
                // The outbox is tested and writing cleared under one lock. A frame is thus either
                // queued in time for this loop or queued after writing is false, when the next
                // start_writing picks it up; it cannot be left lying between the two.
                if (outbox.empty() || current != &peer) {
                    writing = false;
                    co_return;
                }
                frame = std::move(outbox.front());
                outbox.pop_front();
            }
            Message message{false, std::move(frame)};
            co_await peer.send(std::move(message));
        }
    }

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<Greeting> greetings;
    std::deque<std::optional<std::string>> subprotocols;
    std::vector<std::string> grants;
    std::set<std::string> used;
    std::vector<std::string> frames;
    std::function<std::vector<std::string>(std::string const&)> responder;
    bool pongs_muted = false;
    std::size_t opened = 0;
    std::uint64_t version = 0;  // moves on every change a test may wait for
    // Not owned: it names the peer of a running serve, and null means there is no socket to send
    // to.
    WebSocketPeer* current = nullptr;
    asio::any_io_executor current_executor;
    std::deque<std::string> outbox;
    bool writing = false;
};

RealtimeArea::RealtimeArea() : endpoint_(std::make_shared<RealtimeEndpoint>(std::make_shared<RealtimeEndpoint::Impl>())) {}

void RealtimeArea::install(Service& service) { service.websocket(realtime_path, endpoint_->impl_); }

// Greetings are taken in the order queued, one per socket; once none is left, sockets are
// acknowledged.
void RealtimeEndpoint::script_greeting(Greeting greeting)
{
    std::lock_guard lock(impl_->mutex);
    impl_->greetings.push_back(greeting);
}

void RealtimeEndpoint::script_subprotocol(std::optional<std::string> answer)
{
    std::lock_guard lock(impl_->mutex);
    impl_->subprotocols.push_back(std::move(answer));
}

void RealtimeEndpoint::mute_pongs(bool muted)
{
    std::lock_guard lock(impl_->mutex);
    impl_->pongs_muted = muted;
}

void RealtimeEndpoint::respond(std::function<std::vector<std::string>(std::string const&)> responder)
{
    std::lock_guard lock(impl_->mutex);
    impl_->responder = std::move(responder);
}

// True means that the frame was queued for the current socket, not that it was written; false
// means that there was no socket and the frame is not kept.
bool RealtimeEndpoint::send(std::string frame)
{
    WebSocketPeer* peer = nullptr;
    asio::any_io_executor executor;
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->current) {
            return false;
        }
        impl_->outbox.push_back(std::move(frame));
        peer = impl_->current;
        executor = impl_->current_executor;
    }
    // Writing starts on the socket's executor, not on the caller's thread. start_writing compares
    // the address with current before using the peer, so a socket that has ended by then is left
    // alone.
    asio::post(executor, [impl = impl_, peer] { impl->start_writing(*peer); });
    return true;
}

void RealtimeEndpoint::drop()
{
    asio::any_io_executor executor;
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->current) {
            return;
        }
        executor = impl_->current_executor;
    }
    asio::post(executor, [impl = impl_] {
        WebSocketPeer* peer = nullptr;
        {
            std::lock_guard lock(impl->mutex);
            // Looked up again because the socket may have ended since the post. Clearing current
            // first makes send return false from here on and stops a running writer; the drop
            // itself happens outside the lock.
            peer = std::exchange(impl->current, nullptr);
        }
        if (peer) {
            peer->drop();
        }
    });
}

std::vector<std::string> RealtimeEndpoint::received() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->frames;
}

std::vector<std::string> RealtimeEndpoint::received_from(std::size_t first) const
{
    std::lock_guard lock(impl_->mutex);
    auto const& frames = impl_->frames;
    // The start is capped at the number of frames: of three frames, first 1 gives the last two,
    // and first 5 gives none.
    return {frames.begin() + std::ptrdiff_t(std::min(first, frames.size())), frames.end()};
}

std::vector<nlohmann::json> RealtimeEndpoint::received_of(std::string_view type) const
{
    std::vector<nlohmann::json> found;
    // received locks and returns a copy, so this method must not hold the mutex itself; parsing
    // then runs without holding up the socket.
    for (std::string const& frame : received()) {
        auto value = nlohmann::json::parse(frame, nullptr, false);
        if (value.is_object() && value.value("type", "") == type) {
            found.push_back(std::move(value));
        }
    }
    return found;
}

std::vector<std::string> RealtimeEndpoint::grants() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->grants;
}

std::size_t RealtimeEndpoint::sockets_opened() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->opened;
}

bool RealtimeEndpoint::wait_for(std::function<bool()> done, std::chrono::seconds limit)
{
    // Fixed once, so changes that do not satisfy done do not extend the wait.
    auto const deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::uint64_t seen = 0;
        {
            std::lock_guard lock(impl_->mutex);
            // Read before done is called, so that a change during the call is not missed: with
            // seen at 4, a frame arriving meanwhile makes version 5, the wait ends at once and
            // done is asked again. done runs without the mutex and may therefore use the
            // endpoint's own methods.
            seen = impl_->version;
        }
        if (done()) {
            return true;
        }
        std::unique_lock lock(impl_->mutex);
        if (!impl_->changed.wait_until(lock, deadline, [&] { return impl_->version != seen; })) {
            return false;
        }
    }
}

}  // namespace standin
