#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/call.h"
#include "api/error.h"
#include "api/http.h"
#include "api/runtime.h"
#include "api/tls.h"

// The shared HTTP client: HTTP/2 or HTTP/1.1 by negotiation over the program's TLS settings, one
// connection pool, redirects followed (http and https only, at most ten). Cheap to copy: copies
// share the pool. Replies are delivered on the I/O runtime's workers.
namespace api {

// Where cookies come from and go to; guarded deployments install the access gate here.
class CookieProvider {
public:
    virtual ~CookieProvider() = default;
    // Takes the Set-Cookie values of a reply from `url`.
    virtual void set_cookies(Url const& url, std::vector<std::string> const& values) = 0;
    // The Cookie header value for a request to `url`, or none.
    virtual std::optional<std::string> cookies(Url const& url) = 0;
};

struct Exchange {
    // Reading stops once the body would pass this many bytes; the exchange then fails with
    // `HttpError::Kind::TooLarge` and the rest of the body is never received.
    std::optional<std::size_t> body_limit;
};

using HttpResult = std::expected<Response, HttpError>;

class HttpClient {
public:
    // Sends the request and collects the whole reply. A request with a problem fails at once with
    // a builder error and nothing is sent. Dropping the Call abandons the request.
    Call<HttpResult> execute(Request request, Exchange options = {}) const;

    IoRuntime const& runtime() const;
    TlsConfig const& tls() const;
    std::shared_ptr<CookieProvider> const& cookie_provider() const;

    struct Impl;

private:
    friend class HttpClientBuilder;
    explicit HttpClient(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<Impl> impl_;
};

class HttpClientBuilder {
public:
    explicit HttpClientBuilder(TlsConfig tls) : tls_(std::move(tls)) {}

    HttpClientBuilder& cookie_provider(std::shared_ptr<CookieProvider> provider)
    {
        cookies_ = std::move(provider);
        return *this;
    }

    TlsConfig const& tls_config() const { return tls_; }

    [[nodiscard]] std::expected<HttpClient, HttpError> build(IoRuntime runtime) const;

private:
    TlsConfig tls_;
    std::shared_ptr<CookieProvider> cookies_;
};

// The builder of the general HTTP client: ALPN "h2" then "http/1.1".
[[nodiscard]] std::expected<HttpClientBuilder, HttpClientError> http_client_builder();

}  // namespace api
