#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "testing/service/service.h"

namespace standin {

// The identity service's stand-in: the account methods under /identity/v1, the password policy
// under /identity/v2 and the token refresh at /securetoken/v1/token. Every request must carry the
// web key as the query parameter "key". Tests change the records under `Service::lock()`.
class IdentityArea : public Area {
public:
    void install(Service& service) override;

    static constexpr char const* identity_path = "/identity/v1";
    static constexpr char const* token_path = "/securetoken/v1/token";

    struct Account {
        std::string local_id;
        std::string password;
        bool email_verified = true;
        std::optional<std::string> display_name;
        std::optional<std::string> photo_url;
        // What a kept account holds in place of its password: "salt:digest", hexadecimal, of
        // PBKDF2-HMAC-SHA256. Made when the account is first kept.
        std::string password_digest;

        bool takes(std::string_view candidate) const;
    };

    std::string web_key = "AIzaStandInKeyStandInKeyStandInKey00000";
    std::map<std::string, Account> accounts;  // by e-mail address
    // Custom tokens the product's service issued, and whose account they sign in.
    std::map<std::string, std::string> custom_tokens;  // token -> e-mail address
    // Lifetime of every issued identity token, as the text "expiresIn" carries.
    std::string expires_in = "3600";
    // A refresh gives a new refresh token (the old one stops working) when set.
    bool rotate_refresh_tokens = true;
    // The password policy reply, as JSON text.
    std::string password_policy = R"({"customStrengthOptions":{"minPasswordLength":8,"containsNumericCharacter":true},)"
                                  R"("allowedNonAlphanumericCharacters":["!","?"]})";

    int refreshes = 0;
    // Live tokens and the e-mail address they belong to.
    std::map<std::string, std::string> id_tokens;
    std::map<std::string, std::string> refresh_tokens;

    // Issues a fresh pair of tokens for the account of `email`.
    std::pair<std::string, std::string> issue(std::string const& email);

    // Who is signed in, as JSON text for a program that keeps it across its restarts: the
    // accounts (no password in the clear: each gets its digest first), the live tokens and the
    // count that names the next ones. `restore_sessions` takes that text back and says whether it
    // could read it; an unreadable text changes nothing.
    std::string kept_sessions();
    bool restore_sessions(std::string_view kept);

    // Makes `token` a custom token that signs in the account of `email`, creating that account
    // (verified, without a password) when the identity service does not know it yet: the product's
    // service issues custom tokens only for addresses it has verified.
    void grant_custom_token(std::string const& token, std::string const& email);

private:
    int issued_ = 0;
};

}  // namespace standin
