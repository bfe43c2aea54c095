// The program's client TLS settings.

#include "api/tls.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <fmt/format.h>

namespace api {

namespace {

std::string openssl_reason(std::string_view fallback)
{
    unsigned long const code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        return std::string(fallback);
    }
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    return fmt::format("{}: {}", fallback, buffer);
}

// The system's roots, read once for each place the environment names for them (SSL_CERT_FILE,
// SSL_CERT_DIR), not once a context: Debian ships them as one bundle file, all decoded at once, and
// the program's clients each made a context at start-up, which was a third of the CPU before the
// first frame. The places are compared at every use, so a process that points SSL_CERT_FILE
// elsewhere (the stand-in's own authority does) trusts what it now names.
struct SystemRoots {
    std::mutex mutex;
    std::string file;
    std::string dir;
    X509_STORE* store = nullptr;
};

std::string variable(char const* name)
{
    char const* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Shares the roots with the context, which keeps its own reference to them.
[[nodiscard]] std::expected<void, TlsError> share_system_roots(SSL_CTX* context)
{
    static SystemRoots roots;
    std::string file = variable(X509_get_default_cert_file_env());
    std::string dir = variable(X509_get_default_cert_dir_env());
    std::lock_guard lock(roots.mutex);
    if (roots.store == nullptr || roots.file != file || roots.dir != dir) {
        X509_STORE* store = X509_STORE_new();
        if (store == nullptr || X509_STORE_set_default_paths(store) != 1) {
            X509_STORE_free(store);
            return std::unexpected(TlsError{openssl_reason("the system trust store could not be read")});
        }
        X509_STORE_free(roots.store);
        roots.store = store;
        roots.file = std::move(file);
        roots.dir = std::move(dir);
    }
    SSL_CTX_set1_cert_store(context, roots.store);
    return {};
}

// A context that comes with an empty store shares the system's roots; the flags its own store
// had (the transfer library sets its own there) go on the context's verification instead. One that
// already holds roots of its own keeps its store, and the default paths are added to it as before.
[[nodiscard]] std::expected<void, TlsError> trust_system_roots(SSL_CTX* context)
{
    X509_STORE* own = SSL_CTX_get_cert_store(context);
    if (own != nullptr && sk_X509_OBJECT_num(X509_STORE_get0_objects(own)) > 0) {
        if (SSL_CTX_set_default_verify_paths(context) != 1) {
            return std::unexpected(TlsError{openssl_reason("the system trust store could not be read")});
        }
        return {};
    }
    if (own != nullptr) {
        X509_VERIFY_PARAM_set_flags(SSL_CTX_get0_param(context), X509_VERIFY_PARAM_get_flags(X509_STORE_get0_param(own)));
    }
    return share_system_roots(context);
}

// Everything but the roots: the versions, suites, groups, options, verification and ALPN.
[[nodiscard]] std::expected<void, TlsError> apply_protocol(SSL_CTX* context, std::vector<std::string> const& alpn)
{
    if (SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) != 1 ||
        SSL_CTX_set_max_proto_version(context, TLS1_3_VERSION) != 1) {
        return std::unexpected(TlsError{openssl_reason("the protocol versions could not be set")});
    }
    if (SSL_CTX_set_ciphersuites(context, tls13_cipher_suites) != 1 ||
        SSL_CTX_set_cipher_list(context, tls12_cipher_suites) != 1) {
        return std::unexpected(TlsError{openssl_reason("no usable cipher suites configured")});
    }
    if (SSL_CTX_set1_groups_list(context, tls_groups) != 1) {
        return std::unexpected(TlsError{openssl_reason("no kx groups configured")});
    }
    SSL_CTX_set_options(context, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    if (!alpn.empty()) {
        std::string wire;
        for (auto const& protocol : alpn) {
            wire += static_cast<char>(protocol.size());
            wire += protocol;
        }
        // Unlike the rest of OpenSSL, this call returns 0 on success.
        if (SSL_CTX_set_alpn_protos(context, reinterpret_cast<unsigned char const*>(wire.data()),
                                    static_cast<unsigned>(wire.size())) != 0) {
            return std::unexpected(TlsError{openssl_reason("the ALPN protocols could not be set")});
        }
    }
    return {};
}

}  // namespace

std::expected<void, TlsError> TlsConfig::apply(ssl_ctx_st* context) const
{
    if (auto applied = apply_protocol(context, alpn_); !applied) {
        return applied;
    }
    return trust_system_roots(context);
}

std::expected<TlsConfig, TlsError> tls(std::vector<std::string> alpn)
{
    for (auto const& protocol : alpn) {
        if (protocol.empty() || protocol.size() > 255) {
            return std::unexpected(TlsError{fmt::format("the ALPN protocol {:?} cannot be offered", protocol)});
        }
    }
    TlsConfig config;
    config.alpn_ = std::move(alpn);
    // Checked once on a context of its own, so a build that lacks a suite or a group fails here,
    // at start-up, rather than on the first connection. The roots are left to the first real
    // context: reading them is most of a context's cost, and a start against a service over plain
    // HTTP (the stand-in) never needs them.
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> probe(SSL_CTX_new(TLS_client_method()), &SSL_CTX_free);
    if (!probe) {
        return std::unexpected(TlsError{openssl_reason("the TLS context could not be made")});
    }
    if (auto applied = apply_protocol(probe.get(), config.alpn_); !applied) {
        return std::unexpected(applied.error());
    }
    return config;
}

}  // namespace api
