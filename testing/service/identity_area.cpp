// The stand-in of the identity service.

#include "testing/service/identity_area.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace standin {

namespace {

using Json = nlohmann::ordered_json;

// The identity service's own refusal shape: {"error": {"code": status, "message": CODE}}.
Reply refused(std::uint16_t status, std::string_view code)
{
    Json body{{"error", {{"code", status}, {"message", code}}}};
    return Reply::json(status, body.dump());
}

std::optional<std::string> text(Json const& body, char const* name)
{
    auto found = body.find(name);
    if (found == body.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

// The identity service's test of an address, which refuses what no mail server would take: a local
// part of letters, digits and the address punctuation, in dot-separated runs; a domain of two or
// more labels of letters, digits and inner hyphens, the last one letters only.
bool well_formed_address(std::string_view address)
{
    auto const at = address.rfind('@');
    if (at == std::string_view::npos) {
        return false;
    }
    auto const dotted_runs = [](std::string_view text, auto allowed) {
        std::size_t run = 0;
        for (char const c : text) {
            if (c == '.') {
                if (run == 0) {
                    return false;
                }
                run = 0;
            } else if (allowed(c)) {
                ++run;
            } else {
                return false;
            }
        }
        return run > 0;
    };
    auto const alphanumeric = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    std::string_view const local = address.substr(0, at);
    std::string_view const domain = address.substr(at + 1);
    if (!dotted_runs(local, [&](char c) { return alphanumeric(c) || std::string_view("!#$%&'*+/=?^_`{|}~-").contains(c); })) {
        return false;
    }
    if (!dotted_runs(domain, [&](char c) { return alphanumeric(c) || c == '-'; }) || !domain.contains('.')) {
        return false;
    }
    for (std::size_t start = 0; start < domain.size();) {
        std::size_t const end = std::min(domain.find('.', start), domain.size());
        if (domain[start] == '-' || domain[end - 1] == '-') {
            return false;
        }
        start = end + 1;
    }
    std::string_view const top = domain.substr(domain.rfind('.') + 1);
    return top.size() >= 2 && std::ranges::all_of(top, [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

constexpr int digest_rounds = 100'000;

std::string hex(std::span<unsigned char const> bytes)
{
    std::string out;
    for (unsigned char const byte : bytes) {
        out += fmt::format("{:02x}", byte);
    }
    return out;
}

std::string digest_of(std::string_view password, std::string_view salt)
{
    std::array<unsigned char, 32> digest{};
    PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), reinterpret_cast<unsigned char const*>(salt.data()),
                      int(salt.size()), digest_rounds, EVP_sha256(), int(digest.size()), digest.data());
    return hex(digest);
}

std::string new_digest(std::string_view password)
{
    std::array<unsigned char, 16> salt{};
    if (RAND_bytes(salt.data(), int(salt.size())) != 1) {
        throw std::runtime_error("the system's random source failed");
    }
    std::string const salt_text = hex(salt);
    return salt_text + ":" + digest_of(password, salt_text);
}

}  // namespace

bool IdentityArea::Account::takes(std::string_view candidate) const
{
    if (!password.empty()) {
        return candidate == password;
    }
    auto const colon = password_digest.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    std::string const expected = digest_of(candidate, std::string_view(password_digest).substr(0, colon));
    std::string_view const kept = std::string_view(password_digest).substr(colon + 1);
    return expected.size() == kept.size() && CRYPTO_memcmp(expected.data(), kept.data(), kept.size()) == 0;
}

std::string IdentityArea::kept_sessions()
{
    Json kept_accounts = Json::object();
    for (auto& [email, account] : accounts) {
        if (!account.password.empty() && account.password_digest.empty()) {
            account.password_digest = new_digest(account.password);
        }
        Json record{{"local_id", account.local_id}, {"password_digest", account.password_digest},
                    {"email_verified", account.email_verified}};
        record["display_name"] = account.display_name ? Json(*account.display_name) : Json(nullptr);
        record["photo_url"] = account.photo_url ? Json(*account.photo_url) : Json(nullptr);
        kept_accounts[email] = std::move(record);
    }
    return Json{{"issued", issued_}, {"accounts", std::move(kept_accounts)}, {"id_tokens", id_tokens},
                {"refresh_tokens", refresh_tokens}}
        .dump();
}

bool IdentityArea::restore_sessions(std::string_view kept)
{
    Json const read = Json::parse(kept, nullptr, false);
    if (read.is_discarded() || !read.is_object()) {
        return false;
    }
    try {
        std::map<std::string, Account> restored;
        for (auto const& [email, record] : read.at("accounts").items()) {
            Account account;
            account.local_id = record.at("local_id").get<std::string>();
            account.password_digest = record.at("password_digest").get<std::string>();
            account.email_verified = record.at("email_verified").get<bool>();
            if (!record.at("display_name").is_null()) {
                account.display_name = record.at("display_name").get<std::string>();
            }
            if (!record.at("photo_url").is_null()) {
                account.photo_url = record.at("photo_url").get<std::string>();
            }
            restored.emplace(email, std::move(account));
        }
        auto id = read.at("id_tokens").get<std::map<std::string, std::string>>();
        auto refresh = read.at("refresh_tokens").get<std::map<std::string, std::string>>();
        int const issued = read.at("issued").get<int>();
        accounts = std::move(restored);
        id_tokens = std::move(id);
        refresh_tokens = std::move(refresh);
        issued_ = issued;
    } catch (Json::exception const&) {
        return false;
    }
    return true;
}

std::pair<std::string, std::string> IdentityArea::issue(std::string const& email)
{
    ++issued_;
    std::string id_token = fmt::format("id_{}_{}", accounts[email].local_id, issued_);
    std::string refresh_token = fmt::format("refresh_{}_{}", accounts[email].local_id, issued_);
    id_tokens[id_token] = email;
    refresh_tokens[refresh_token] = email;
    return {id_token, refresh_token};
}

void IdentityArea::grant_custom_token(std::string const& token, std::string const& email)
{
    if (!accounts.contains(email)) {
        accounts[email] = Account{fmt::format("user_{}", accounts.size() + 1), "", true};
    }
    accounts[email].email_verified = true;
    custom_tokens[token] = email;
}

void IdentityArea::install(Service& service)
{
    // Every method checks the key first, then reads a JSON body.
    auto method = [this](auto handler) {
        return [this, handler = std::move(handler)](Exchange const& exchange) -> Reply {
            if (form_value(exchange.request.query.value_or(""), "key") != web_key) {
                return refused(400, "API key not valid. Please pass a valid API key.");
            }
            Json body = Json::parse(exchange.request.body, nullptr, false);
            if (exchange.request.method == "POST" && (body.is_discarded() || !body.is_object())) {
                return refused(400, "INVALID_JSON");
            }
            return handler(body);
        };
    };
    auto const v1 = [](std::string_view name) { return fmt::format("{}/{}", identity_path, name); };

    service.route("POST", v1("accounts:signInWithPassword"), method([this](Json const& body) {
        auto email = text(body, "email");
        auto password = text(body, "password");
        if (email && !well_formed_address(*email)) {
            return refused(400, "INVALID_EMAIL");
        }
        auto found = email ? accounts.find(*email) : accounts.end();
        if (found == accounts.end() || !password || !found->second.takes(*password)) {
            return refused(400, "INVALID_LOGIN_CREDENTIALS");
        }
        auto [id_token, refresh_token] = issue(*email);
        Json reply{{"kind", "identitytoolkit#VerifyPasswordResponse"}, {"localId", found->second.local_id},
                   {"email", *email},  {"idToken", id_token},
                   {"refreshToken", refresh_token}, {"expiresIn", expires_in},
                   {"registered", true}};
        return Reply::json(200, reply.dump());
    }));

    service.route("POST", v1("accounts:signUp"), method([this](Json const& body) {
        auto email = text(body, "email");
        auto password = text(body, "password");
        if (!email || !password) {
            return refused(400, "MISSING_EMAIL");
        }
        if (!well_formed_address(*email)) {
            return refused(400, "INVALID_EMAIL");
        }
        if (accounts.contains(*email)) {
            return refused(400, "EMAIL_EXISTS");
        }
        if (password->size() < 6) {
            return refused(400, "WEAK_PASSWORD : Password should be at least 6 characters");
        }
        accounts[*email] = Account{fmt::format("user_{}", accounts.size() + 1), *password, false};
        auto [id_token, refresh_token] = issue(*email);
        Json reply{{"localId", accounts[*email].local_id}, {"email", *email}, {"idToken", id_token},
                   {"refreshToken", refresh_token}, {"expiresIn", expires_in}};
        return Reply::json(200, reply.dump());
    }));

    service.route("POST", v1("accounts:signInWithCustomToken"), method([this](Json const& body) {
        auto token = text(body, "token");
        auto found = token ? custom_tokens.find(*token) : custom_tokens.end();
        if (found == custom_tokens.end()) {
            return refused(400, "INVALID_CUSTOM_TOKEN");
        }
        auto [id_token, refresh_token] = issue(found->second);
        Json reply{{"idToken", id_token}, {"refreshToken", refresh_token}, {"expiresIn", expires_in}, {"isNewUser", false}};
        return Reply::json(200, reply.dump());
    }));

    service.route("POST", v1("accounts:lookup"), method([this](Json const& body) {
        auto token = text(body, "idToken");
        auto found = token ? id_tokens.find(*token) : id_tokens.end();
        if (found == id_tokens.end()) {
            return refused(400, "INVALID_ID_TOKEN");
        }
        auto const& account = accounts[found->second];
        Json user{{"localId", account.local_id}, {"email", found->second}, {"emailVerified", account.email_verified}};
        if (account.display_name) {
            user["displayName"] = *account.display_name;
        }
        if (account.photo_url) {
            user["photoUrl"] = *account.photo_url;
        }
        return Reply::json(200, Json{{"kind", "identitytoolkit#GetAccountInfoResponse"}, {"users", Json::array({user})}}.dump());
    }));

    service.route("GET", "/identity/v2/passwordPolicy", method([this](Json const&) {
        return Reply::json(200, password_policy);
    }));

    // The refresh takes a form body, not JSON.
    service.route("POST", token_path, [this](Exchange const& exchange) -> Reply {
        if (form_value(exchange.request.query.value_or(""), "key") != web_key) {
            return refused(400, "API key not valid. Please pass a valid API key.");
        }
        std::string_view const form = exchange.request.body;
        if (form_value(form, "grant_type") != "refresh_token") {
            return refused(400, "INVALID_GRANT_TYPE");
        }
        auto refresh_token = form_value(form, "refresh_token");
        if (!refresh_token) {
            return refused(400, "MISSING_REFRESH_TOKEN");
        }
        auto found = refresh_tokens.find(*refresh_token);
        if (found == refresh_tokens.end()) {
            return refused(400, "INVALID_REFRESH_TOKEN");
        }
        ++refreshes;
        std::string const email = found->second;
        auto [id_token, next_refresh] = issue(email);
        if (rotate_refresh_tokens) {
            refresh_tokens.erase(*refresh_token);
        } else {
            refresh_tokens.erase(next_refresh);
            next_refresh = *refresh_token;
        }
        Json reply{{"access_token", id_token}, {"expires_in", expires_in}, {"token_type", "Bearer"},
                   {"refresh_token", next_refresh}, {"id_token", id_token},
                   {"user_id", accounts[email].local_id}, {"project_id", "standin"}};
        return Reply::json(200, reply.dump());
    });
}

}  // namespace standin
