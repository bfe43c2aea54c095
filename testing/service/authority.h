#pragma once

#include <string>

// The test certificate authority, made once per process at first use with OpenSSL: a CA, a server
// certificate it signed for 127.0.0.1 and localhost, and a second server certificate signed by an
// authority nobody trusts. The CA goes into a bundle file that SSL_CERT_FILE names, so every TLS
// client in the process trusts it exactly as it would trust a system authority.
namespace standin::authority {

struct Credentials {
    std::string certificate_chain_pem;
    std::string private_key_pem;
};

// Makes the authority (once) and points SSL_CERT_FILE at its bundle.
void trust();

Credentials const& trusted_server();
Credentials const& untrusted_server();
std::string const& bundle_path();

}  // namespace standin::authority
