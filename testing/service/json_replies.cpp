// What every JSON area of the stand-in does with bodies.

#include "testing/service/json_replies.h"

#include <fmt/format.h>

namespace standin {

std::string api_path(std::string_view rest) { return fmt::format("/api/v1/{}", rest); }

Reply ok(Json const& body, std::uint16_t status) { return Reply::json(status, body.dump()); }

Reply bad_request(std::string_view message) { return Reply::refusal(400, "invalid_request", message); }

Reply not_found(std::string_view message) { return Reply::refusal(404, "not_found", message); }

std::optional<Json> json_body(Exchange const& exchange)
{
    Json body = Json::parse(exchange.request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        return std::nullopt;
    }
    return body;
}

std::optional<std::string> text_member(Json const& body, char const* name)
{
    auto found = body.find(name);
    if (found == body.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

Handler signed_in(Service& service, Handler handler)
{
    return [&service, handler = std::move(handler)](Exchange const& exchange) -> Reply {
        if (auto refusal = service.refuse_unauthorised(exchange)) {
            return *refusal;
        }
        return handler(exchange);
    };
}

}  // namespace standin
