#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The e-mail sign-in requests the sign-in screens make before a session exists.
namespace api::auth_email {

struct EmailRequest {
    std::string email;
};

struct CodeReply {
    bool sent = false;
    std::uint64_t cooldown_seconds = 0;
};

struct LookupReply {
    bool exists = false;
    std::optional<std::string> provider;
};

struct VerifyReply {
    std::string custom_token;  // a custom token of the identity service; a credential
    bool is_new_user = false;
    friend bool operator==(VerifyReply const&, VerifyReply const&) = default;
};

// Any JSON object; its members are not looked at.
struct ResetReply {};

// What the service answered to a code request: whether a code went out, and how long before
// another may be asked for.
struct CodeRequest {
    bool sent = false;
    std::chrono::seconds cooldown{0};
    friend bool operator==(CodeRequest const&, CodeRequest const&) = default;
};

// How an existing account signs in.
class SignInMethod {
public:
    enum Kind { Email, Google, Apple, Other };

    // Trims white space; "email", "google" and "apple" (exactly) are known; any other non-empty
    // text is `Other` holding it; an empty text is none.
    static std::optional<SignInMethod> parse(std::string_view text);

    Kind kind() const { return kind_; }
    // The provider's word as the service gave it (trimmed).
    std::string const& word() const { return word_; }

    friend bool operator==(SignInMethod const&, SignInMethod const&) = default;

private:
    SignInMethod(Kind kind, std::string word) : kind_(kind), word_(std::move(word)) {}
    Kind kind_;
    std::string word_;
};

struct EmailAccount {
    std::optional<SignInMethod> method;
    friend bool operator==(EmailAccount const&, EmailAccount const&) = default;
};

}  // namespace api::auth_email

namespace api::desktop_auth {

// The reply of the browser sign-in's ticket exchange.
struct ExchangeReply {
    std::string custom_token;
    bool is_new_user = false;
    friend bool operator==(ExchangeReply const&, ExchangeReply const&) = default;
};

}  // namespace api::desktop_auth
