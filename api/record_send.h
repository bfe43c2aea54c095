#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "api/client.h"
#include "api/json/record.h"

// How the replies of the records described by field tables (the companion's, the chat's) are
// read: a 2xx body by the tables' strict reader from its text, any other status as the service's
// refusal.
namespace api {

// A 2xx body by `read` (text to `std::expected<T, DecodeError>`), any other status as the refusal.
template <typename T, typename Reader>
[[nodiscard]] ApiResult<T> decode_with(std::uint16_t status, std::string_view body, Reader read)
{
    if (static_cast<std::uint16_t>(status - 200) >= 100) {
        return std::unexpected(ApiError::rejected(Rejection::from_response(status, body)));
    }
    auto record = read(body);
    if (!record) {
        return std::unexpected(ApiError::decode(std::move(record.error())));
    }
    return std::move(*record);
}

template <typename T>
[[nodiscard]] ApiResult<T> decode_record(std::uint16_t status, std::string_view body)
{
    return decode_with<T>(status, body, [](std::string_view text) { return json::read_text<T>(text); });
}

// Sends with the bearer token and reads a 2xx reply by `read`, as `decode_with` does.
template <typename T, typename Reader>
ApiCall<T> send_read_by(Client const& client, Request request, std::string_view token, Reader read)
{
    return client.exchange(std::move(request.bearer(token))).map([read](ApiResult<Response> reply) -> ApiResult<T> {
        ORLITH_TRY(reply);
        return decode_with<T>(reply->status, reply->body, read);
    });
}

template <typename T>
ApiCall<T> send_record(Client const& client, Request request, std::string_view token)
{
    return send_read_by<T>(client, std::move(request), token, [](std::string_view text) { return json::read_text<T>(text); });
}

}  // namespace api
