// The launch handoff's HMAC proofs.

#include "orlith/instance/proof.h"

#include <openssl/crypto.h>
#include <openssl/hmac.h>

#include <string>

#include "util/fatal.h"

namespace orlith::instance {

namespace {

// Distinct labels, so that a proof of one direction is never valid in the other. 24 bytes each,
// the last one zero; both enter the HMAC whole.
constexpr std::string_view server_label{"orlith-handoff-server-1\0", 24};
constexpr std::string_view client_label{"orlith-handoff-client-1\0", 24};
static_assert(server_label.size() == 24 && client_label.size() == 24);

Proof hmac(std::string_view secret, std::string const& message)
{
    Proof out{};
    unsigned length = 0;
    if (HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
             reinterpret_cast<unsigned char const*>(message.data()), message.size(), out.data(), &length) == nullptr ||
        length != out.size()) {
        util::fatal("HMAC-SHA-256 is not available");
    }
    return out;
}

}  // namespace

Proof server_proof(std::string_view secret, std::string_view nonce)
{
    std::string message(server_label);
    message += nonce;
    return hmac(secret, message);
}

Proof client_proof(std::string_view secret, std::string_view nonce, Activation const& activation)
{
    std::string message(client_label);
    message += nonce;
    message += activation.to_json();
    return hmac(secret, message);
}

bool proofs_equal(Proof const& expected, std::span<std::uint8_t const> given)
{
    return given.size() == expected.size() && CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

}  // namespace orlith::instance
