// libcurl's multi interface runs on a thread of its own that waits in curl_multi_poll and is woken
// with curl_multi_wakeup; finished exchanges are handed to the I/O runtime, so callers see them on
// its workers. (Driving curl's sockets from Asio's reactor instead would need level-triggered
// readiness, which Asio's edge-triggered epoll does not give for descriptors it does not read.)

#include "api/http_client.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <curl/curl.h>
#include <openssl/ssl.h>

#include "util/log.h"

namespace api {

namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

void ensure_curl()
{
    static CurlGlobal const global;
}

// How long the transfer thread sleeps with nothing to do: what wakes it is a socket, a timer of
// libcurl's or `curl_multi_wakeup`, so this only bounds the wait.
constexpr int idle_wait_ms = 3'600'000;

struct Transfer {
    explicit Transfer(Request request) : request(std::move(request)) {}

    Completer<HttpResult> completer;
    Request request;
    Exchange options;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Response response;
    bool too_large = false;
    bool refusal_unread = false;
    // Set when the request goes out, cleared when a reply's status line arrives.
    bool awaiting_reply = false;
    bool resend_refused = false;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer()
    {
        if (easy) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headers);
    }
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    std::size_t const bytes = size * count;
    if (transfer.options.body_limit) {
        // Whoever sets a limit wants only a successful body: a refusal's page is not read at all,
        // however long, so the reply is told by its own status and not mistaken for too large.
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status > 299) {
            transfer.refusal_unread = true;
            return CURL_WRITEFUNC_ERROR;
        }
        if (transfer.response.body.size() + bytes > *transfer.options.body_limit) {
            transfer.too_large = true;
            return CURL_WRITEFUNC_ERROR;
        }
    }
    transfer.response.body.append(data, bytes);
    return bytes;
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    std::size_t const bytes = size * count;
    std::string_view line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    if (line.starts_with("HTTP/")) {
        // A new header block: a redirect or an interim reply came before.
        transfer.awaiting_reply = false;
        transfer.response.headers.clear();
        return bytes;
    }
    if (auto colon = line.find(':'); colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
            value.remove_prefix(1);
        }
        transfer.response.headers.push_back(Header{std::string(line.substr(0, colon)), std::string(value)});
    }
    return bytes;
}

// libcurl sends a request again, on a new connection, when the reused connection it went out on
// closes without a reply. The service may have acted on it all the same (a project created, a page
// saved), so the request is never sent a second time: the exchange fails as a transport error and
// the caller decides. A request after a reply (a redirect followed) goes out as usual.
int on_request_ready(void* user, char*, char*, int, int)
{
    auto& transfer = *static_cast<Transfer*>(user);
    if (transfer.awaiting_reply) {
        transfer.resend_refused = true;
        return CURL_PREREQFUNC_ABORT;
    }
    transfer.awaiting_reply = true;
    return CURL_PREREQFUNC_OK;
}

CURLcode on_ssl_context(CURL*, void* ssl_context, void* user)
{
    auto const& tls = *static_cast<TlsConfig const*>(user);
    return tls.apply(static_cast<SSL_CTX*>(ssl_context)) ? CURLE_OK : CURLE_SSL_CIPHER;
}

HttpError::Kind classify(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CIPHER:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpError::Kind::Connect;
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_WRITE_ERROR:
        return HttpError::Kind::Body;
    default:
        return HttpError::Kind::Request;
    }
}

}  // namespace

struct HttpClient::Impl {
    Impl(IoRuntime runtime, TlsConfig tls, std::shared_ptr<CookieProvider> cookies)
        : runtime(std::move(runtime)), tls(std::move(tls)), cookies(std::move(cookies)), multi(curl_multi_init())
    {
        curl_multi_setopt(multi, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
        thread = std::thread([this] { loop(); });
    }

    ~Impl()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        for (auto& [easy, transfer] : active) {
            curl_multi_remove_handle(multi, easy);
        }
        active.clear();
        curl_multi_cleanup(multi);
    }

    // Called from any thread.
    static void start(std::shared_ptr<Impl> const& self, std::shared_ptr<Transfer> transfer)
    {
        std::weak_ptr<Transfer> weak_transfer = transfer;
        std::weak_ptr<Impl> weak_self = self;
        transfer->completer.set_abort([weak_self, weak_transfer] {
            auto impl = weak_self.lock();
            auto transfer = weak_transfer.lock();
            if (impl && transfer) {
                impl->enqueue_removal(std::move(transfer));
            }
        });
        self->add(std::move(transfer));
    }

    void add(std::shared_ptr<Transfer> transfer)
    {
        {
            std::lock_guard lock(mutex);
            additions.push_back(std::move(transfer));
        }
        curl_multi_wakeup(multi);
    }

    void enqueue_removal(std::shared_ptr<Transfer> transfer)
    {
        {
            std::lock_guard lock(mutex);
            removals.push_back(std::move(transfer));
        }
        curl_multi_wakeup(multi);
    }

    void loop()
    {
        for (;;) {
            std::deque<std::shared_ptr<Transfer>> added;
            std::deque<std::shared_ptr<Transfer>> removed;
            {
                std::lock_guard lock(mutex);
                if (stopping) {
                    return;
                }
                added.swap(additions);
                removed.swap(removals);
            }
            for (auto& transfer : added) {
                if (transfer->completer.aborted()) {
                    continue;
                }
                curl_multi_add_handle(multi, transfer->easy);
                active.emplace(transfer->easy, std::move(transfer));
            }
            for (auto const& transfer : removed) {
                // A transfer can finish between its abort and this turn; only the very one that
                // was aborted goes, never a later transfer that came to share its key.
                if (auto found = active.find(transfer->easy); found != active.end() && found->second == transfer) {
                    curl_multi_remove_handle(multi, transfer->easy);
                    active.erase(found);
                }
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg == CURLMSG_DONE) {
                    finish(message->easy_handle, message->data.result);
                }
            }
            // Until a socket is ready, libcurl's next timer is due or `curl_multi_wakeup` (a
            // transfer added or removed, the client stopping): a fixed timeout would wake an idle
            // client for nothing.
            long due_ms = -1;
            curl_multi_timeout(multi, &due_ms);
            int const wait_ms = due_ms < 0 ? idle_wait_ms : static_cast<int>(std::min<long>(due_ms, idle_wait_ms));
            curl_multi_poll(multi, nullptr, 0, wait_ms, nullptr);
        }
    }

    void finish(CURL* easy, CURLcode code)
    {
        auto found = active.find(easy);
        if (found == active.end()) {
            return;
        }
        std::shared_ptr<Transfer> transfer = std::move(found->second);
        active.erase(found);
        curl_multi_remove_handle(multi, easy);

        HttpResult result;
        if (transfer->too_large) {
            result = std::unexpected(HttpError{HttpError::Kind::TooLarge,
                                               fmt::format("the reply's body is longer than {} bytes", *transfer->options.body_limit)});
        } else if (transfer->resend_refused) {
            result = std::unexpected(
                HttpError{HttpError::Kind::Request, "error sending request: the connection closed before a reply came"});
        } else if (code != CURLE_OK && !transfer->refusal_unread) {
            std::string detail = transfer->error[0] != '\0' ? transfer->error : curl_easy_strerror(code);
            result = std::unexpected(HttpError{classify(code), fmt::format("error sending request: {}", detail)});
        } else {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            transfer->response.status = static_cast<std::uint16_t>(status);
            if (cookies) {
                std::vector<std::string> set_cookies;
                for (auto const& header : transfer->response.headers) {
                    if (header.name.size() == 10 && strncasecmp(header.name.c_str(), "set-cookie", 10) == 0) {
                        set_cookies.push_back(header.value);
                    }
                }
                if (!set_cookies.empty()) {
                    cookies->set_cookies(transfer->request.url(), set_cookies);
                }
            }
            result = std::move(transfer->response);
        }
        // The caller's continuation runs on the runtime, never on this thread.
        runtime.post([transfer = std::move(transfer), result = std::move(result)]() mutable {
            transfer->completer.complete(std::move(result));
        });
    }

    IoRuntime runtime;
    TlsConfig tls;
    std::shared_ptr<CookieProvider> cookies;
    CURLM* multi;
    std::thread thread;

    std::mutex mutex;
    bool stopping = false;
    std::deque<std::shared_ptr<Transfer>> additions;
    // Each aborted transfer is held until the curl thread has seen its removal: its handle is
    // not freed meanwhile, so no later transfer's handle can take its address and be removed in
    // its place.
    std::deque<std::shared_ptr<Transfer>> removals;

    // Touched only by the curl thread.
    std::unordered_map<CURL*, std::shared_ptr<Transfer>> active;
};

Call<HttpResult> HttpClient::execute(Request request, Exchange options) const
{
    if (auto problem = request.problem()) {
        return Call<HttpResult>::ready(std::unexpected(std::move(*problem)));
    }
    auto transfer = std::make_shared<Transfer>(std::move(request));
    transfer->options = options;
    Request const& r = transfer->request;

    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, r.url().text().c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &on_body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &on_header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &on_request_ready);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, transfer.get());

    bool const offers_h2 = std::ranges::find(impl_->tls.alpn(), "h2") != impl_->tls.alpn().end();
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, offers_h2 ? CURL_HTTP_VERSION_2TLS : CURL_HTTP_VERSION_1_1);
    // The trust store is OpenSSL's default verify paths, set by the TLS settings below, and not a
    // bundle path compiled into libcurl.
    curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &on_ssl_context);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &impl_->tls);

    switch (r.method()) {
    case Method::Get:
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        break;
    case Method::Post:
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        break;
    case Method::Head:
        // A reply to HEAD has no body, whatever its Content-Length says.
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        break;
    default:
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, std::string(method_name(r.method())).c_str());
        break;
    }
    if (r.body()) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body()->size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body()->data());
    } else if (r.method() == Method::Post) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{0});
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "");
    }

    for (auto const& header : r.headers()) {
        std::string line = header.name + ": " + header.value;
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    // A body of the program's own is never held back waiting for "100 Continue".
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    if ((r.body() || r.method() == Method::Post) && !r.header_value("Content-Type")) {
        // Without this curl would announce a form, even for a POST with no body.
        transfer->headers = curl_slist_append(transfer->headers, "Content-Type:");
    }
    if (impl_->cookies) {
        if (auto cookie = impl_->cookies->cookies(r.url())) {
            transfer->headers = curl_slist_append(transfer->headers, ("Cookie: " + *cookie).c_str());
        }
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    auto call = transfer->completer.call();
    Impl::start(impl_, std::move(transfer));
    return call;
}

IoRuntime const& HttpClient::runtime() const { return impl_->runtime; }
TlsConfig const& HttpClient::tls() const { return impl_->tls; }
std::shared_ptr<CookieProvider> const& HttpClient::cookie_provider() const { return impl_->cookies; }

std::expected<HttpClient, HttpError> HttpClientBuilder::build(IoRuntime runtime) const
{
    ensure_curl();
    auto impl = std::make_shared<HttpClient::Impl>(std::move(runtime), tls_, cookies_);
    if (!impl->multi) {
        return std::unexpected(HttpError{HttpError::Kind::Builder, "the transfer engine could not be made"});
    }
    return HttpClient(std::move(impl));
}

std::expected<HttpClientBuilder, HttpClientError> http_client_builder()
{
    auto config = tls({"h2", "http/1.1"});
    if (!config) {
        return std::unexpected(HttpClientError::tls(std::move(config.error())));
    }
    return HttpClientBuilder(std::move(*config));
}

}  // namespace api
