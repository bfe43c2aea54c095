#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "testing/service/service.h"

// What every JSON area of the stand-in does with bodies: read the client's, write its own, refuse
// in the service's envelope, and let only a signed-in writer through.
namespace standin {

using Json = nlohmann::ordered_json;

// "/api/v1/" followed by `rest`.
std::string api_path(std::string_view rest);

Reply ok(Json const& body, std::uint16_t status = 200);
Reply bad_request(std::string_view message);
Reply not_found(std::string_view message);

// The body as a JSON object, or none when it is not one.
std::optional<Json> json_body(Exchange const& exchange);
// A member that is a string, or none.
std::optional<std::string> text_member(Json const& body, char const* name);

// The handler, behind the service's check of the bearer token.
Handler signed_in(Service& service, Handler handler);

}  // namespace standin
