// The test certificate authority and its certificates.

#include "testing/service/authority.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <openssl/bio.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace standin::authority {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

// Turns a failed OpenSSL step into an exception whose message ends with the step's name. Thrown
// while the authority is being built, it leaves the static unset, so the next use tries again.
void check(bool ok, char const* what)
{
    if (!ok) {
        throw std::runtime_error(std::string("the test authority could not be made: ") + what);
    }
}

Key new_key()
{
    Key key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    check(key != nullptr, "key");
    return key;
}

void add_extension(X509* certificate, X509* issuer, int nid, char const* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The context gives the extension code both certificates: "hash" reads the public key of the
    // subject, "keyid" the key identifier of the issuer. The public key must therefore be set
    // before any extension is added.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, "extension");
    X509_add_ext(certificate, extension, -1);
    // X509_add_ext stored its own copy, so this one is still ours to free.
    X509_EXTENSION_free(extension);
}

// Without an issuer the certificate signs itself: it is its own signer and `key` makes the
// signature. An issuer and its key belong together, so pass both or neither.
Certificate make_certificate(EVP_PKEY* key, char const* common_name, X509* issuer, EVP_PKEY* issuer_key, bool ca,
                             long serial)
{
    Certificate certificate(X509_new(), &X509_free);
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
    // A start one hour back keeps the certificate valid for a clock that runs slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 7L * 24 * 3600);
    X509_set_pubkey(certificate.get(), key);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<unsigned char const*>(common_name), -1, -1, 0);
    X509* signer = issuer ? issuer : certificate.get();
    // For a self-signed certificate this copies its own subject, so the name must already be
    // filled in.
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(signer));
    if (ca) {
        add_extension(certificate.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        add_extension(certificate.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        add_extension(certificate.get(), signer, NID_subject_key_identifier, "hash");
    } else {
        add_extension(certificate.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        add_extension(certificate.get(), signer, NID_key_usage, "critical,digitalSignature");
        add_extension(certificate.get(), signer, NID_ext_key_usage, "serverAuth");
        // TLS clients match the host against these entries, and an address needs an IP entry, not
        // a DNS one.
        add_extension(certificate.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        add_extension(certificate.get(), signer, NID_authority_key_identifier, "keyid");
    }
    // The signature covers all the fields, so it comes last. X509_sign returns the signature's
    // length, or 0 on failure.
    check(X509_sign(certificate.get(), issuer_key ? issuer_key : key, EVP_sha256()) > 0, "signature");
    return certificate;
}

std::string pem(X509* certificate)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_X509(bio.get(), certificate);
    char* data = nullptr;
    long const size = BIO_get_mem_data(bio.get(), &data);
    // The data still belongs to the BIO, so it is copied out before the BIO is freed.
    return std::string(data, static_cast<std::size_t>(size));
}

std::string pem(EVP_PKEY* key)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    long const size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

struct Authority {
    Credentials trusted;
    Credentials untrusted;
    std::filesystem::path directory;
    std::string bundle;

    Authority()
    {
        Key ca_key = new_key();
        Certificate ca = make_certificate(ca_key.get(), "Orlith Test Authority", nullptr, nullptr, true, 1);
        Key server_key = new_key();
        Certificate server = make_certificate(server_key.get(), "127.0.0.1", ca.get(), ca_key.get(), false, 2);
        // The server's own certificate goes first and its issuer after it, the order in which TLS
        // sends a chain.
        trusted = {pem(server.get()) + pem(ca.get()), pem(server_key.get())};

        Key rogue_key = new_key();
        Certificate rogue = make_certificate(rogue_key.get(), "Untrusted Authority", nullptr, nullptr, true, 3);
        Key other_key = new_key();
        // The name is the same as the trusted server's, so what differs for a client is the
        // issuer, which is never written to the bundle.
        Certificate other = make_certificate(other_key.get(), "127.0.0.1", rogue.get(), rogue_key.get(), false, 4);
        untrusted = {pem(other.get()) + pem(rogue.get()), pem(other_key.get())};

        // The process id keeps test processes that run side by side out of each other's folder.
        directory = std::filesystem::temp_directory_path() / ("orlith-standin-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
        bundle = (directory / "trusted.pem").string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is handed out.
        std::ofstream(bundle) << pem(ca.get());
    }

    // Every test process makes its own authority; without this each run leaves a folder behind.
    ~Authority()
    {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
};

Authority& instance()
{
    static Authority authority;
    return authority;
}

}  // namespace

void trust()
{
    static std::once_flag once;
    // The last argument replaces a value already in the environment. Call this before a TLS client
    // loads its default authorities, since the variable is read at that point.
    std::call_once(once, [] { ::setenv("SSL_CERT_FILE", instance().bundle.c_str(), 1); });
}

Credentials const& trusted_server() { return instance().trusted; }
Credentials const& untrusted_server() { return instance().untrusted; }
std::string const& bundle_path() { return instance().bundle; }

}  // namespace standin::authority
