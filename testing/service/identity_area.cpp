#include "testing/service/identity_area.h"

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

}  // namespace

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
        auto found = email ? accounts.find(*email) : accounts.end();
        if (found == accounts.end() || !password || found->second.password != *password) {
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
