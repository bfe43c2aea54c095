// The stand-in's access proxy and token transfer service.

#include "testing/service/access_area.h"

#include <sodium.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace standin {

namespace {

// libsodium's encoded length counts a closing zero byte, which `sodium_bin2base64` writes into the
// buffer. `pop_back` removes it, so "sig" needs five bytes here and comes back as the four
// characters "c2ln".
std::string encode(std::string_view bytes, int variant)
{
    std::string text(sodium_base64_encoded_len(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<unsigned char const*>(bytes.data()), bytes.size(), variant);
    text.pop_back();
    return text;
}

std::string url_safe(std::string_view bytes) { return encode(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING); }

// The value of the cookie `name` in a Cookie header.
std::optional<std::string> cookie(std::optional<std::string> const& header, std::string_view name)
{
    // No Cookie header and a header without the cookie give the same result. A cookie with nothing
    // after its "=" gives an empty string instead.
    if (!header) {
        return std::nullopt;
    }
    std::string_view rest = *header;
    while (!rest.empty()) {
        // With "a=1; CF_Authorization=t" the first round takes "a=1" and the second takes "
        // CF_Authorization=t", whose leading space has to go before the name can match.
        auto const end = rest.find(';');
        std::string_view pair = rest.substr(0, end);
        while (!pair.empty() && pair.front() == ' ') {
            pair.remove_prefix(1);
        }
        // The "=" must follow directly, or a longer cookie name that starts with `name` would
        // match. The size test keeps the index in range.
        if (pair.starts_with(name) && pair.size() > name.size() && pair[name.size()] == '=') {
            return std::string(pair.substr(name.size() + 1));
        }
        // Without the test for `npos`, `end + 1` would wrap to 0 and the last pair would be read
        // again without end.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return std::nullopt;
}

}  // namespace

std::string AccessArea::issue_pass(std::int64_t exp)
{
    // The count goes into both the subject and the signature text, so two passes with the same
    // `exp` still differ: the first holds "writer-1" and "signature-1".
    ++issued_count_;
    std::string token = url_safe(R"({"alg":"RS256","kid":"standin"})") + "." +
                        url_safe(nlohmann::json{{"aud", aud}, {"exp", exp}, {"sub", fmt::format("writer-{}", issued_count_)}}.dump()) +
                        "." + url_safe(fmt::format("signature-{}", issued_count_));
    issued.insert(token);
    return token;
}

// Membership in `issued` decides, not the claims: a pass made with a lapse instant in the past is
// still admitted.
bool AccessArea::admits(RecordedRequest const& request) const
{
    auto const pass = cookie(request.header("Cookie"), "CF_Authorization");
    return pass && issued.contains(*pass);
}

void AccessArea::install(Service& service)
{
    // `sodium_init` returns 1 when the library already runs, so only a negative result is a
    // failure and a second install passes.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not start");
    }
    service.route("HEAD", "/", [this](Exchange const& exchange) {
        Reply reply = Reply::empty(302);
        if (exchange.request.header("cf-access-metadata-request") == "true") {
            std::string const claims = nlohmann::json{{"aud", aud}, {"hostname", hostname}, {"auth_domain", "standin"}}.dump();
            reply.headers.emplace_back("cf-access-metadata", url_safe("{}") + "." + url_safe(claims) + "." + url_safe("sig"));
        }
        return reply;
    });

    service.route("GET", "/guarded", [this](Exchange const& exchange) {
        if (!admits(exchange.request)) {
            return Reply::empty(403);
        }
        return Reply::json(200, R"({"through":true})");
    });

    service.route("GET", "/transfer/{}", [this](Exchange const& exchange) {
        std::string const& key_text = exchange.params.at(0);
        // The key is recorded before any answer is chosen, so polls that end in 404 or 400 are
        // listed too.
        polled_keys.push_back(key_text);
        if (!handed) {
            return Reply::empty(404);
        }
        std::vector<unsigned char> client_key(32);
        std::size_t length = 0;
        // The buffer holds exactly 32 bytes: a longer key fails to decode, and a shorter one is
        // caught by `length`.
        if (sodium_base642bin(client_key.data(), client_key.size(), key_text.data(), key_text.size(), nullptr, &length, nullptr,
                              sodium_base64_VARIANT_URLSAFE) != 0 ||
            length != 32) {
            return Reply::empty(400);
        }
        unsigned char service_public[crypto_box_PUBLICKEYBYTES];
        unsigned char service_secret[crypto_box_SECRETKEYBYTES];
        crypto_box_keypair(service_public, service_secret);
        std::string const plaintext = nlohmann::json{{"app_token", *handed}, {"org_token", "standin"}}.dump();
        // The layout is nonce, then authentication tag and ciphertext as `crypto_box_easy` writes
        // them. The receiver needs the nonce in front to open the rest.
        std::string sealed(crypto_box_NONCEBYTES + crypto_box_MACBYTES + plaintext.size(), '\0');
        auto* out = reinterpret_cast<unsigned char*>(sealed.data());
        randombytes_buf(out, crypto_box_NONCEBYTES);
        if (crypto_box_easy(out + crypto_box_NONCEBYTES, reinterpret_cast<unsigned char const*>(plaintext.data()), plaintext.size(),
                            out, client_key.data(), service_secret) != 0) {
            return Reply::empty(500);
        }
        // The pass is handed over once, and cleared only after sealing worked. The 400 and 500
        // answers above leave it for a later poll.
        handed.reset();
        Reply reply{200, encode(sealed, sodium_base64_VARIANT_ORIGINAL), {}};
        reply.headers.emplace_back("Content-Type", "text/plain");
        // The key pair is made anew for each handover, so the receiver can open the body only with
        // the public key from this same reply. The header uses the URL-safe alphabet, the body the
        // ordinary one.
        reply.headers.emplace_back("service-public-key",
                                   encode(std::string_view(reinterpret_cast<char const*>(service_public), 32), sodium_base64_VARIANT_URLSAFE));
        return reply;
    });
}

}  // namespace standin
