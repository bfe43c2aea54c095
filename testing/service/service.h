#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A stand-in of the product's service on loopback, over HTTP and HTTPS, for tests. It serves the
// areas of the REST interface from records held in memory, and tests script its replies (delays,
// refusals, malformed bodies, dropped connections) and read what the client sent.
//
// The HTTPS side presents a server certificate of the test certificate authority
// (`standin::authority`), which the process trusts through SSL_CERT_FILE, the way a system trusts
// its own authorities; the client code has no switch that turns verification off.
namespace standin {

using Headers = std::vector<std::pair<std::string, std::string>>;

// A request as the stand-in received it.
struct RecordedRequest {
    std::string method;
    std::string target;  // path and query, as sent
    std::string path;    // without the query
    std::optional<std::string> query;
    Headers headers;
    std::string body;
    bool tls = false;

    std::optional<std::string> header(std::string_view name) const;
    // How many times the header occurs.
    std::size_t header_count(std::string_view name) const;
};

// What the client offered in a TLS ClientHello, and what was agreed.
struct ClientHello {
    std::vector<std::string> alpn;
    std::vector<std::uint16_t> cipher_suites;  // signalling values (SCSV, GREASE) left out
    std::vector<std::uint16_t> groups;
    std::vector<std::uint16_t> versions;
};

struct Reply {
    std::uint16_t status = 200;
    std::string body;
    Headers headers;

    static Reply json(std::uint16_t status, std::string body);
    static Reply empty(std::uint16_t status);
    // A refusal with the service's error envelope.
    static Reply refusal(std::uint16_t status, std::string_view code, std::string_view message,
                         std::string_view request_id = "req_standin");
};

// What a scripted route does with the next request it matches.
struct Script {
    enum class Kind { Respond, Drop, RawBytes, Hold };
    Kind kind = Kind::Respond;
    Reply reply;
    std::string raw;  // for RawBytes: written as is, then the connection is closed
    std::chrono::milliseconds delay{0};

    static Script respond(Reply reply, std::chrono::milliseconds delay = {});
    // Closes the connection without a reply once the request has arrived.
    static Script drop();
    static Script raw_bytes(std::string bytes);
    // Keeps the request waiting, its connection open, until `Service::release_held`; then its
    // route answers it as usual. A test sees what the client shows while an answer is on its way.
    static Script hold();
};

// A request matched to a route, with the route's parameters (percent-decoded).
struct Exchange {
    RecordedRequest const& request;
    std::vector<std::string> params;

    // The bearer token, when the request carries "Authorization: Bearer ...".
    std::optional<std::string> bearer() const;
    // The form-decoded value of the first query pair named `name`.
    std::optional<std::string> query_value(std::string_view name) const;
};

// The form-decoded value of the first pair named `name` in a form-encoded text (a query or a form
// body).
std::optional<std::string> form_value(std::string_view form, std::string_view name);

using Handler = std::function<Reply(Exchange const&)>;

class Service;
class WebSocketEndpoint;  // "testing/service/websocket.h"

// One area of the service's interface. Handlers run on the stand-in's thread with the service's
// lock held, so they may touch the area's records freely.
class Area {
public:
    virtual ~Area() = default;
    virtual void install(Service& service) = 0;
};

class Service {
public:
    struct Options {
        // Present a certificate that no trusted authority signed (for the refused-certificate case).
        bool untrusted_certificate = false;
        // The loopback port of the HTTP side; 0 takes any free one. A program that other programs
        // find again after a restart asks for a fixed one.
        std::uint16_t http_port = 0;
        // The seeded chats read the seeded pages for their proposals, a good part of a start: a
        // test that never opens a chat, an Ask card or a proposal starts without them.
        bool seeded_chats = true;
    };

    // Starts the service with every area of `standin::areas` installed.
    static std::unique_ptr<Service> start() { return start(Options{}); }
    static std::unique_ptr<Service> start(Options options);
    ~Service();

    // "http://127.0.0.1:port/api/v1" and "https://127.0.0.1:port/api/v1".
    std::string http_base() const;
    std::string https_base() const;
    std::string http_origin() const;
    std::string https_origin() const;

    // Routes: the method and a path pattern whose "{}" segments match one segment each, as in
    // "/api/v1/projects/{}/voice-seed".
    void route(std::string method, std::string pattern, Handler handler);

    // Upgrades of requests to `path` open a WebSocket served by `endpoint`.
    void websocket(std::string path, std::shared_ptr<WebSocketEndpoint> endpoint);
    // Sockets opened from now on are pinged every `interval` and closed with 4408 when a pong is
    // late (`WebSocketPeer::require_pongs`).
    void require_pongs(std::chrono::milliseconds interval);
    std::optional<std::chrono::milliseconds> pong_interval() const;

    // The next request with this method and path (before its query) gets `script` instead of its
    // route; scripts for one path are used in the order given. A "{}" segment of `path` matches
    // any one segment, as in a route, for a path whose ids the test cannot know beforehand.
    void script(std::string method, std::string path, Script script);
    // Lets every request held by `Script::hold` go on to its route.
    void release_held();
    // Drops the scripts still waiting for this method and path: its route answers again.
    void forget_scripts(std::string const& method, std::string const& path);

    // Bearer tokens the areas accept; while none is set, any non-empty token is accepted.
    void accept_token(std::string token);
    // A token of an ended session: refused from now on, whatever is accepted.
    void revoke_token(std::string token);
    // A 401 envelope when the exchange carries no accepted token, else none.
    std::optional<Reply> refuse_unauthorised(Exchange const& exchange) const;

    std::vector<RecordedRequest> requests() const;
    // The requests received after the first `first`, in order.
    std::vector<RecordedRequest> requests_from(std::size_t first) const;
    // Requests whose path equals `path`.
    std::vector<RecordedRequest> requests_to(std::string_view method, std::string_view path) const;
    std::vector<ClientHello> client_hellos() const;
    void clear_records();

    // The lock handlers run under; tests take it to read or change an area's records.
    std::unique_lock<std::recursive_mutex> lock() const { return std::unique_lock(mutex_); }

    template <typename A>
    A& area() const
    {
        for (auto const& area : areas_) {
            if (auto* found = dynamic_cast<A*>(area.get())) {
                return *found;
            }
        }
        throw std::logic_error("the stand-in has no such area");
    }

    struct Impl;

private:
    Service();
    std::unique_ptr<Impl> impl_;
    mutable std::recursive_mutex mutex_;
    std::vector<std::unique_ptr<Area>> areas_;
};

}  // namespace standin
