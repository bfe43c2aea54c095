#pragma once

#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "api/error.h"

struct ssl_ctx_st;

// The client TLS settings every connection of the program uses: TLS 1.2 and 1.3 only, nine AEAD
// cipher suites and three key-exchange groups in a fixed order of preference, servers verified
// against the system trust store (OpenSSL's default verify paths, which SSL_CERT_FILE and
// SSL_CERT_DIR can point elsewhere), no client certificate, and the caller's ALPN list.
namespace api {

// The TLS 1.3 suites, then the TLS 1.2 suites, in order of preference (OpenSSL names).
inline constexpr char const* tls13_cipher_suites = "TLS_AES_256_GCM_SHA384:TLS_AES_128_GCM_SHA256:TLS_CHACHA20_POLY1305_SHA256";
inline constexpr char const* tls12_cipher_suites =
    "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-ECDSA-CHACHA20-POLY1305:"
    "ECDHE-RSA-AES256-GCM-SHA384:ECDHE-RSA-AES128-GCM-SHA256:ECDHE-RSA-CHACHA20-POLY1305";
inline constexpr char const* tls_groups = "X25519:P-256:P-384";

class TlsConfig {
public:
    std::vector<std::string> const& alpn() const { return alpn_; }

    // Puts these settings on a client context (the HTTP client's, a WebSocket's).
    [[nodiscard]] std::expected<void, TlsError> apply(ssl_ctx_st* context) const;

private:
    friend std::expected<TlsConfig, TlsError> tls(std::vector<std::string> alpn);
    std::vector<std::string> alpn_;
};

// The configuration for the given ALPN protocols (in order), checked against the TLS library.
[[nodiscard]] std::expected<TlsConfig, TlsError> tls(std::vector<std::string> alpn);

}  // namespace api
