// The stand-in service: its HTTP and HTTPS server and scripted replies.

#include "testing/service/service.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <thread>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "api/byte_stream.h"
#include "testing/service/areas.h"
#include "testing/service/authority.h"
#include "testing/service/websocket.h"
#include "util/url.h"

namespace standin {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Compares header names without regard to case. The casts matter: std::tolower is undefined for a
// negative char, which bytes above 0x7F can be. Names of different length are unequal.
bool same_name(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The segments are views into `path`, which must outlive them. A leading slash gives an empty
// first segment: "/api/v1" becomes "", "api", "v1".
std::vector<std::string_view> split_path(std::string_view path)
{
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    // With `<=`, a trailing slash yields one last empty segment: "/a/" gives "", "a", "", so it
    // does not match "/a". An empty path gives one empty segment.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

// TLS sends its numbers high byte first: 0x13 0x01 reads as 0x1301. The caller must make sure that
// two bytes are there.
std::uint16_t read_u16(unsigned char const* bytes) { return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]); }

// Tells values that offer nothing real from the ones worth recording. The hello callback applies
// it to cipher suites, groups and versions alike.
bool signalling(std::uint16_t suite)
{
    // GREASE values repeat one byte that ends in A. 0x2A2A passes both tests; 0x1A2A passes the
    // mask but has unequal bytes, so it counts as a real value.
    bool const grease = (suite & 0x0F0F) == 0x0A0A && (suite >> 8) == (suite & 0xFF);
    return suite == 0x00FF || suite == 0x5600 || grease;
}

}  // namespace

// Gives the first match in the order received; header_count tells whether there were more.
std::optional<std::string> RecordedRequest::header(std::string_view name) const
{
    for (auto const& [key, value] : headers) {
        if (same_name(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

std::size_t RecordedRequest::header_count(std::string_view name) const
{
    return static_cast<std::size_t>(std::ranges::count_if(headers, [&](auto const& header) { return same_name(header.first, name); }));
}

// `body` must already be serialised. No content type is set here: serve() adds application/json to
// a reply that has a body and names no type.
Reply Reply::json(std::uint16_t status, std::string body) { return Reply{status, std::move(body), {}}; }

Reply Reply::empty(std::uint16_t status) { return Reply{status, {}, {}}; }

// The ordered JSON type keeps code, message and request_id in this order in the text sent.
Reply Reply::refusal(std::uint16_t status, std::string_view code, std::string_view message, std::string_view request_id)
{
    nlohmann::ordered_json envelope{{"error", {{"code", code}, {"message", message}, {"request_id", request_id}}}};
    return Reply{status, envelope.dump(), {}};
}

// Leaves `kind` at its default, which serve() answers as an ordinary reply once `delay` has
// passed.
Script Script::respond(Reply reply, std::chrono::milliseconds delay)
{
    Script script;
    script.reply = std::move(reply);
    script.delay = delay;
    return script;
}

// The connection is closed with no answer, though the request has been recorded by then.
Script Script::drop()
{
    Script script;
    script.kind = Kind::Drop;
    return script;
}

// The request waits for release_held and is then answered by its route.
Script Script::hold()
{
    Script script;
    script.kind = Kind::Hold;
    return script;
}

// The bytes go out as they are, with no status line or headers added, and the connection is closed
// after them.
Script Script::raw_bytes(std::string bytes)
{
    Script script;
    script.kind = Kind::RawBytes;
    script.raw = std::move(bytes);
    return script;
}

// The scheme is matched exactly, so "bearer x" gives nothing. 7 is the length of "Bearer ", and a
// value of just that prefix gives an empty token, which refuse_unauthorised turns away.
std::optional<std::string> Exchange::bearer() const
{
    auto value = request.header("Authorization");
    if (!value || !value->starts_with("Bearer ")) {
        return std::nullopt;
    }
    return value->substr(7);
}

// The first pair with this name wins. Its value can be moved out because the list of pairs is a
// temporary.
std::optional<std::string> form_value(std::string_view form, std::string_view name)
{
    for (auto& [key, value] : util::url::form_pairs(form)) {
        if (key == name) {
            return std::move(value);
        }
    }
    return std::nullopt;
}

// A request without a query is looked up as an empty form.
std::optional<std::string> Exchange::query_value(std::string_view name) const
{
    return form_value(request.query.value_or(""), name);
}

// The pattern is split once, at registration, so that a request is compared segment by segment.
struct Route {
    std::string method;
    std::vector<std::string> pattern;
    Handler handler;
};

// Owns the sockets, the one I/O thread and all state behind Service. Each connection is a
// coroutine on that thread, while tests call Service from other threads, so shared state is
// touched under the service's lock. That lock must be re-entrant: decide() holds it while calling
// routed(), which takes it again.
struct Service::Impl {
    explicit Impl(Service& service, Options options) : service(service)
    {
        authority::trust();
        auto const& credentials = options.untrusted_certificate ? authority::untrusted_server() : authority::trusted_server();
        server_tls.use_certificate_chain(asio::buffer(credentials.certificate_chain_pem));
        server_tls.use_private_key(asio::buffer(credentials.private_key_pem), asio::ssl::context::pem);
        SSL_CTX* native = server_tls.native_handle();
        // The callback gets `this` as its argument, so the object must stay at one address for as
        // long as the TLS context is in use.
        SSL_CTX_set_client_hello_cb(native, &Impl::on_client_hello, this);
        SSL_CTX_set_alpn_select_cb(native, &Impl::on_alpn, this);

        // Port 0 lets the system choose a free port, which the origin methods read back. Both
        // sockets listen before run(), so a client that connects early waits in the queue instead
        // of being refused.
        for (auto [acceptor, port] : {std::pair{&http_acceptor, options.http_port}, std::pair{&https_acceptor, std::uint16_t(0)}}) {
            acceptor->open(tcp::v4());
            // Has to be set before bind to have an effect on it.
            acceptor->set_option(tcp::acceptor::reuse_address(true));
            acceptor->bind(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
            acceptor->listen();
        }
    }

    // The accept loops are queued before the thread starts; with no work, context.run() would
    // return at once.
    void run()
    {
        asio::co_spawn(context, accept(http_acceptor, false), asio::detached);
        asio::co_spawn(context, accept(https_acceptor, true), asio::detached);
        thread = std::thread([this] { context.run(); });
    }

    // Can be called twice, as happens when ~Service is followed by ~Impl: the second call finds no
    // thread to join. It must not be called on the I/O thread, which cannot join itself.
    void stop()
    {
        context.stop();
        if (thread.joinable()) {
            thread.join();
        }
    }

    ~Impl() { stop(); }

    // Runs on the I/O thread during the handshake and records what the client offers. It accepts
    // every hello, so a handshake that fails later still leaves its record.
    static int on_client_hello(SSL* ssl, int*, void* self)
    {
        ClientHello hello;
        unsigned char const* bytes = nullptr;
        std::size_t const size = SSL_client_hello_get0_ciphers(ssl, &bytes);
        // The size is in bytes and a suite takes two; an odd byte at the end is left out.
        for (std::size_t i = 0; i + 1 < size; i += 2) {
            if (auto suite = read_u16(bytes + i); !signalling(suite)) {
                hello.cipher_suites.push_back(suite);
            }
        }
        std::size_t length = 0;
        // The group list starts with its own two-byte length, so the values begin at offset 2.
        if (SSL_client_hello_get0_ext(ssl, 10, &bytes, &length) == 1 && length >= 2) {
            for (std::size_t i = 2; i + 1 < length; i += 2) {
                if (auto group = read_u16(bytes + i); !signalling(group)) {
                    hello.groups.push_back(group);
                }
            }
        }
        if (SSL_client_hello_get0_ext(ssl, 16, &bytes, &length) == 1 && length >= 2) {
            // Past the two-byte list length, each name follows a byte with its length. For 2 'h'
            // '2' at offset 2, the name is read from 3 and the next entry starts at 5. The min
            // keeps a length that is too large within the data.
            for (std::size_t i = 2; i < length;) {
                std::size_t const name_length = bytes[i];
                hello.alpn.emplace_back(reinterpret_cast<char const*>(bytes + i + 1), std::min(name_length, length - i - 1));
                i += 1 + name_length;
            }
        }
        if (SSL_client_hello_get0_ext(ssl, 43, &bytes, &length) == 1 && length >= 1) {
            // The version list has a length of one byte, so its values begin at offset 1.
            for (std::size_t i = 1; i + 1 < length; i += 2) {
                if (auto version = read_u16(bytes + i); !signalling(version)) {
                    hello.versions.push_back(version);
                }
            }
        }
        auto& impl = *static_cast<Impl*>(self);
        // Taken after the parsing, so that other threads wait just for the append.
        auto guard = impl.service.lock();
        impl.hellos.push_back(std::move(hello));
        return SSL_CLIENT_HELLO_SUCCESS;
    }

    // The stand-in speaks HTTP/1.1 only; it agrees to that when offered and otherwise picks none.
    static int on_alpn(SSL*, unsigned char const** out, unsigned char* out_length, unsigned char const* in,
                       unsigned int in_length, void*)
    {
        // The offer is a row of length-prefixed names. With "h2" and then "http/1.1", i goes from
        // 0 to 3 and the second name matches. `out` points into the client's own list, so nothing
        // is allocated.
        for (unsigned i = 0; i < in_length;) {
            unsigned const length = in[i];
            if (std::string_view(reinterpret_cast<char const*>(in + i + 1), std::min(length, in_length - i - 1)) == "http/1.1") {
                *out = in + i + 1;
                *out_length = static_cast<unsigned char>(length);
                return SSL_TLSEXT_ERR_OK;
            }
            i += 1 + length;
        }
        // Lets the handshake go on without a protocol, where a fatal result would end it for a
        // client that offers h2 alone.
        return SSL_TLSEXT_ERR_NOACK;
    }

    // Hands each connection to a coroutine of its own, so an idle one does not hold up the next.
    // The first accept error ends the loop for this port.
    asio::awaitable<void> accept(tcp::acceptor& acceptor, bool tls)
    {
        for (;;) {
            auto [error, socket] = co_await acceptor.async_accept(asio::as_tuple(asio::use_awaitable));
            if (error) {
                co_return;
            }
            // Replies go out at once rather than waiting on the client's delayed acknowledgement.
            boost::system::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            if (tls) {
                asio::co_spawn(context, serve_tls(std::move(socket)), asio::detached);
            } else {
                asio::co_spawn(context, serve_plain(std::move(socket)), asio::detached);
            }
        }
    }

    // The stream lives in this coroutine's frame and serve() takes it by reference, so serve()
    // must be awaited here and not spawned.
    asio::awaitable<void> serve_plain(tcp::socket socket)
    {
        api::ByteStream stream{beast::tcp_stream(std::move(socket))};
        co_await serve(stream, false);
    }

    asio::awaitable<void> serve_tls(tcp::socket socket)
    {
        api::ByteStream stream{api::ByteStream::Tls(std::move(socket), server_tls)};
        auto [error] = co_await stream.tls()->async_handshake(asio::ssl::stream_base::server, asio::as_tuple(asio::use_awaitable));
        // A client that rejects the certificate ends here: its hello is on record, but no request
        // is.
        if (error) {
            co_return;
        }
        co_await serve(stream, true);
    }

    // What to do with a request: its script, else its route, else a not-found refusal.
    std::optional<Script> decide(RecordedRequest const& request, std::shared_ptr<WebSocketEndpoint>* upgrade)
    {
        auto guard = service.lock();
        // Recorded before the choice, so dropped, held and unrouted requests count too. A held
        // request goes through routed() later and is not recorded twice.
        records.push_back(request);
        auto const segments = split_path(request.path);
        // The map is sorted by method and path, not by when a script was added. If "/a/b" and
        // "/a/{}" both fit, "/a/b" is used first, since '{' sorts after the letters.
        for (auto& [key, waiting] : scripts) {
            if (!waiting.empty() && key.first == request.method && matches(split_path(key.second), segments, nullptr)) {
                // Each script serves one request, in the order queued. When the queue is empty,
                // requests fall through to the route again.
                Script script = std::move(waiting.front());
                waiting.pop_front();
                return script;
            }
        }
        return routed(request, upgrade);
    }

    // The request's route, else its socket, else a not-found refusal.
    std::optional<Script> routed(RecordedRequest const& request, std::shared_ptr<WebSocketEndpoint>* upgrade)
    {
        auto guard = service.lock();
        auto const segments = split_path(request.path);
        for (auto& route : routes) {
            // Made afresh for each route, since a match that fails halfway may already have added
            // values.
            std::vector<std::string> params;
            // The first route registered wins, so a literal path must be registered before a "{}"
            // pattern that also fits it.
            if (route.method == request.method && matches(route.pattern, segments, &params)) {
                // The handler runs on the I/O thread with the lock held: it can use shared state
                // directly, but while it runs no other connection is served.
                return Script::respond(route.handler(Exchange{request, std::move(params)}));
            }
        }
        // `upgrade` is null for an ordinary request and for one that was held. The empty result
        // below tells serve() to go on as a WebSocket; with a null `upgrade` there is always a
        // script.
        if (upgrade) {
            for (auto& [path, endpoint] : websocket_routes) {
                if (path == request.path) {
                    *upgrade = endpoint;
                    return std::nullopt;
                }
            }
        }
        return Script::respond(Reply::refusal(404, "not_found", "There is nothing here."));
    }

    // Whether `segments` fit `pattern`, whose "{}" segments match any one; each of those is added
    // to `params`, percent-decoded, when given.
    template <typename Segment>
    static bool matches(std::vector<Segment> const& pattern, std::vector<std::string_view> const& segments, std::vector<std::string>* params)
    {
        // "{}" stands for exactly one segment, which may be empty, so the counts must agree.
        if (pattern.size() != segments.size()) {
            return false;
        }
        for (std::size_t i = 0; i < segments.size(); ++i) {
            if (pattern[i] == "{}") {
                if (params) {
                    // Decoded after the split, so an encoded slash stays inside its value: "a%2Fb"
                    // is one segment and arrives as "a/b". Literal segments are compared
                    // undecoded.
                    params->push_back(util::url::percent_decode(segments[i]));
                }
            } else if (pattern[i] != segments[i]) {
                return false;
            }
        }
        return true;
    }

    // Waits, on the I/O thread, until `release_held` lets the held requests go on.
    asio::awaitable<void> held_until_released()
    {
        // The expiry is the latest possible time, so in practice the wait ends by cancellation.
        // Ownership is shared because release_held clears the list while this coroutine still uses
        // the timer.
        auto timer = std::make_shared<asio::steady_timer>(context, asio::steady_timer::time_point::max());
        held.push_back(timer);
        // Cancelling completes the wait with an error, which as_tuple returns as a value instead
        // of throwing, so the request goes on.
        co_await timer->async_wait(asio::as_tuple(asio::use_awaitable));
    }

    // Serves one connection's requests in turn. A connection is never closed for being idle:
    // clients keep connections to reuse, and a close racing a reuse would fail a request the
    // client will not send twice.
    asio::awaitable<void> serve(api::ByteStream& stream, bool tls)
    {
        // Kept across requests: a read may take in the start of the next request, which the next
        // turn needs.
        beast::flat_buffer buffer;
        for (;;) {
            // A whole page's content, or a manuscript to import, is well past the parser's default
            // limit of 1 MB.
            http::request_parser<http::string_body> parser;
            parser.body_limit(64 * 1024 * 1024);
            auto [read_error, read] = co_await http::async_read(stream, buffer, parser, asio::as_tuple(asio::use_awaitable));
            // A closed connection, a malformed request and a body over the limit all end here,
            // with no reply sent.
            if (read_error) {
                co_return;
            }
            http::request<http::string_body> message = parser.release();
            RecordedRequest request;
            request.method = std::string(message.method_string());
            request.target = std::string(message.target());
            auto const question = request.target.find('?');
            // For "/a?x=1" the path is "/a" and the query "x=1". "/a?" has an empty query, while
            // "/a" has none; with no '?' the substr takes the whole target.
            request.path = request.target.substr(0, question);
            if (question != std::string::npos) {
                request.query = request.target.substr(question + 1);
            }
            for (auto const& field : message) {
                request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
            }
            // Copied and not moved, because `message` may still be handed to the WebSocket accept
            // below.
            request.body = message.body();
            request.tls = tls;

            std::shared_ptr<WebSocketEndpoint> upgrade;
            bool const wants_upgrade = beast::websocket::is_upgrade(message);
            // An ordinary request to a WebSocket path gets no upgrade slot, and so a 404 unless a
            // route fits.
            auto script = decide(request, wants_upgrade ? &upgrade : nullptr);
            if (!script) {
                // The stream, message and request are given away here, so this coroutine must
                // return afterwards and not read another request.
                auto peer = co_await WebSocketPeer::accept(std::move(stream), std::move(message), std::move(request), *upgrade);
                if (peer) {
                    // Set before the endpoint starts serving, so that it holds from the start of
                    // the conversation.
                    if (auto interval = service.pong_interval()) {
                        peer->require_pongs(*interval);
                    }
                    co_await upgrade->serve(*peer);
                }
                co_return;
            }
            if (script->kind == Script::Kind::Hold) {
                co_await held_until_released();
                // The route is looked up after the release, so it answers from the state at that
                // time. Other scripts waiting for the path are not used up.
                script = routed(request, nullptr);
            }
            if (script->delay.count() > 0) {
                // Suspends this connection alone; the I/O thread goes on serving the others.
                asio::steady_timer timer(context, script->delay);
                co_await timer.async_wait(asio::as_tuple(asio::use_awaitable));
            }
            if (script->kind == Script::Kind::Drop) {
                // Closes the TCP socket beneath any TLS layer, so the client sees the connection
                // end without a reply or a TLS goodbye.
                stream.tcp().socket().close();
                co_return;
            }
            if (script->kind == Script::Kind::RawBytes) {
                co_await asio::async_write(stream, asio::buffer(script->raw), asio::as_tuple(asio::use_awaitable));
                stream.tcp().socket().close();
                co_return;
            }
            http::response<http::string_body> response{static_cast<http::status>(script->reply.status), message.version()};
            response.set(http::field::server, "orlith-standin");
            bool typed = false;
            for (auto const& [name, value] : script->reply.headers) {
                // insert keeps several headers of one name, where set would leave just the last.
                response.insert(name, value);
                typed = typed || same_name(name, "Content-Type");
            }
            if (!typed && !script->reply.body.empty()) {
                response.set(http::field::content_type, "application/json");
            }
            response.body() = script->reply.body;
            response.keep_alive(message.keep_alive());
            // Works out the content length from the body, so it must follow the line that sets the
            // body.
            response.prepare_payload();
            auto [write_error, written] = co_await http::async_write(stream, response, asio::as_tuple(asio::use_awaitable));
            if (write_error || !response.keep_alive()) {
                co_return;
            }
        }
    }

    Service& service;
    asio::io_context context;
    asio::ssl::context server_tls{asio::ssl::context::tls_server};
    // The acceptors are declared after `context`, which they need at construction and must not
    // outlive.
    tcp::acceptor http_acceptor{context};
    tcp::acceptor https_acceptor{context};
    std::thread thread;

    // Guarded by the service's lock.
    std::vector<Route> routes;
    std::vector<std::pair<std::string, std::shared_ptr<WebSocketEndpoint>>> websocket_routes;
    // Keyed by method and path pattern. Used-up queues stay in the map, so readers must check for
    // empty ones.
    std::map<std::pair<std::string, std::string>, std::deque<Script>> scripts;
    std::vector<RecordedRequest> records;
    std::vector<ClientHello> hellos;
    // While this is empty, any non-empty token is accepted unless it is revoked.
    std::set<std::string> tokens;
    std::set<std::string> revoked;
    std::optional<std::chrono::milliseconds> pong_interval;
    // Touched only on the I/O thread.
    std::vector<std::shared_ptr<asio::steady_timer>> held;
};

Service::Service() = default;

Service::~Service()
{
    // The I/O thread may be inside a handler that reads the state through impl_: it must stop
    // before the pointer is cleared, which reset() does before it destroys the state.
    if (impl_) {
        impl_->stop();
    }
    impl_.reset();
}

// The order matters: the sockets are bound first, the areas then install their routes, and the
// thread starts last, so no request is answered before all routes are there.
std::unique_ptr<Service> Service::start(Options options)
{
    std::unique_ptr<Service> service(new Service());
    service->impl_ = std::make_unique<Impl>(*service, options);
    {
        auto guard = service->lock();
        service->areas_ = make_areas(options);
        for (auto& area : service->areas_) {
            area->install(*service);
        }
    }
    service->impl_->run();
    return service;
}

std::string Service::http_origin() const
{
    return fmt::format("http://127.0.0.1:{}", impl_->http_acceptor.local_endpoint().port());
}

std::string Service::https_origin() const
{
    return fmt::format("https://127.0.0.1:{}", impl_->https_acceptor.local_endpoint().port());
}

std::string Service::http_base() const { return http_origin() + "/api/v1"; }
std::string Service::https_base() const { return https_origin() + "/api/v1"; }

// The segments are views into `pattern`, so they are copied into the stored route before it goes
// away. The lock also allows a route to be added while the service runs.
void Service::route(std::string method, std::string pattern, Handler handler)
{
    auto guard = lock();
    impl_->routes.push_back(Route{std::move(method), {}, std::move(handler)});
    auto& route = impl_->routes.back();
    for (auto segment : split_path(pattern)) {
        route.pattern.emplace_back(segment);
    }
}

// The path is compared whole, without "{}" segments, and an ordinary route that fits the same
// request comes first.
void Service::websocket(std::string path, std::shared_ptr<WebSocketEndpoint> endpoint)
{
    auto guard = lock();
    impl_->websocket_routes.emplace_back(std::move(path), std::move(endpoint));
}

// Read when a WebSocket is accepted, so connections already open are not changed.
void Service::require_pongs(std::chrono::milliseconds interval)
{
    auto guard = lock();
    impl_->pong_interval = interval;
}

std::optional<std::chrono::milliseconds> Service::pong_interval() const
{
    auto guard = lock();
    return impl_->pong_interval;
}

// Adds to the end of the queue for this method and path; the path may hold "{}" segments.
void Service::script(std::string method, std::string path, Script script)
{
    auto guard = lock();
    impl_->scripts[{std::move(method), std::move(path)}].push_back(std::move(script));
}

// Posted to the I/O thread, the one place where `held` may be touched. The call returns before the
// requests go on, and a request held after the posted work has run waits for the next release.
void Service::release_held()
{
    asio::post(impl_->context, [impl = impl_.get()] {
        for (auto& timer : impl->held) {
            timer->cancel();
        }
        impl->held.clear();
    });
}

// Needs the same strings that script() was given: "{}" is not expanded here. Requests already held
// stay held.
void Service::forget_scripts(std::string const& method, std::string const& path)
{
    auto guard = lock();
    impl_->scripts.erase({method, path});
}

// The first token added ends the accept-any rule: from then on a token must be in the set.
void Service::accept_token(std::string token)
{
    auto guard = lock();
    impl_->tokens.insert(std::move(token));
}

// Accepting the token again does not lift this, since the revoked set is checked first.
void Service::revoke_token(std::string token)
{
    auto guard = lock();
    impl_->revoked.insert(std::move(token));
}

// An empty result means the caller may go on. With no tokens set, "abc" passes; after
// accept_token("x"), "abc" gets authentication_failed.
std::optional<Reply> Service::refuse_unauthorised(Exchange const& exchange) const
{
    auto guard = lock();
    auto token = exchange.bearer();
    if (token && impl_->revoked.contains(*token)) {
        return Reply::refusal(401, "revoked_token", "Sign in again.");
    }
    bool const accepted = token && !token->empty() && (impl_->tokens.empty() || impl_->tokens.contains(*token));
    if (accepted) {
        return std::nullopt;
    }
    return Reply::refusal(401, "authentication_failed", "Sign in again.");
}

// Returns a copy, so the caller can read it without the lock while new requests arrive.
std::vector<RecordedRequest> Service::requests() const
{
    auto guard = lock();
    return impl_->records;
}

std::vector<RecordedRequest> Service::requests_from(std::size_t first) const
{
    auto guard = lock();
    auto const& records = impl_->records;
    // Clamped, so a mark past the end, such as 10 with 3 records or one taken before
    // clear_records, gives an empty list.
    return {records.begin() + std::ptrdiff_t(std::min(first, records.size())), records.end()};
}

// Compares the path without its query, exactly as received and still percent-encoded.
std::vector<RecordedRequest> Service::requests_to(std::string_view method, std::string_view path) const
{
    auto guard = lock();
    std::vector<RecordedRequest> found;
    for (auto const& request : impl_->records) {
        if (request.method == method && request.path == path) {
            found.push_back(request);
        }
    }
    return found;
}

// One entry for each TLS hello, not for each request: requests that share a connection share its
// entry.
std::vector<ClientHello> Service::client_hellos() const
{
    auto guard = lock();
    return impl_->hellos;
}

// Clears what was observed; routes, scripts and tokens stay in force.
void Service::clear_records()
{
    auto guard = lock();
    impl_->records.clear();
    impl_->hellos.clear();
}

}  // namespace standin
