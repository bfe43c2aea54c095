#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

#include <fmt/format.h>

#include "access/pass.h"
#include "api/call.h"
#include "api/http_client.h"
#include "api/url.h"
#include "util/error.h"

// Access sign-in through the writer's browser and the token transfer service: a fresh X25519 key
// pair per sign-in, the public key in the browser link, and the pass handed back sealed in a NaCl
// box (X25519, XSalsa20-Poly1305) that only this sign-in's secret key opens.
namespace access_proxy::sign_in {

// The transfer service's base: the token transfer service's host, path "/transfer/".
inline constexpr std::string_view default_transfer_base = "https://login.cloudflareaccess.org/transfer/";
// Each transfer poll, reply included, ends after this long.
inline constexpr std::chrono::seconds transfer_time_limit{75};
inline constexpr int transfer_attempts = 10;

struct Application {
    std::string aud;
    std::string hostname;
};

struct Handed {
    std::string app_token;
};

struct SignInError {
    enum class Kind {
        Unreachable,
        NoApplication,
        OtherHost,
        Encoding,
        Answer,
        Refused,
        NoServiceKey,
        ServiceKeyLength,
        Address,
        Truncated,
        Sealed,
        TimedOut,
        Pass,
    };
    Kind kind;
    // What the text names: the other host, the refusal's status, the key's length.
    std::string detail;
    std::optional<util::Error> source;

    std::string message() const;
    util::Error to_error() const;
};

class SignIn {
public:
    SignIn(SignIn&& other) noexcept;
    SignIn& operator=(SignIn&&) = delete;
    SignIn(SignIn const&) = delete;
    // The secret key's bytes are overwritten.
    ~SignIn();

    // Asks the deployment which Access application guards it and builds the addresses.
    static api::Call<std::expected<SignIn, SignInError>> start(api::Url const& deployment, api::HttpClient const& http,
                                                               api::Url const& transfer_base);

    // Where the writer's browser goes.
    api::Url const& link() const { return link_; }
    // Where the transfer service hands this sign-in's pass over.
    api::Url const& transfer() const { return transfer_; }
    std::string const& public_key_text() const { return public_key_text_; }

    // Polls the transfer service (at most `transfer_attempts` polls of at most `limit` each) and
    // opens the sealed pass.
    static api::Call<std::expected<pass::Pass, SignInError>> collect(
        SignIn sign_in, api::HttpClient const& http,
        std::chrono::milliseconds limit = std::chrono::duration_cast<std::chrono::milliseconds>(transfer_time_limit));

    // Opens one sealed pass: a 24-byte nonce, then the box (tag and ciphertext).
    [[nodiscard]] std::expected<pass::Pass, SignInError> open(std::span<std::uint8_t const> sealed,
                                                std::span<std::uint8_t const, 32> service_key) const;

private:
    SignIn(api::Url link, api::Url transfer, std::array<std::uint8_t, 32> secret, std::string public_key_text);

    api::Url link_;
    api::Url transfer_;
    std::array<std::uint8_t, 32> secret_;
    std::string public_key_text_;
};

// The deployment's answer to the metadata request, from the "cf-access-metadata" header value.
[[nodiscard]] std::expected<Application, SignInError> read_metadata(std::optional<std::string> const& header);
// The opened content of a sealed pass.
[[nodiscard]] std::expected<Handed, SignInError> read_handed(std::span<std::uint8_t const> plaintext);

}  // namespace access_proxy::sign_in

template <>
struct fmt::formatter<access_proxy::sign_in::SignInError> : fmt::formatter<std::string_view> {
    auto format(access_proxy::sign_in::SignInError const& error, fmt::format_context& ctx) const
    {
        return fmt::formatter<std::string_view>::format(error.message(), ctx);
    }
};
