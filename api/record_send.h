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

template <typename T>
[[nodiscard]] ApiResult<T> decode_record(std::uint16_t status, std::string_view body)
{
    if (static_cast<std::uint16_t>(status - 200) >= 100) {
        return std::unexpected(ApiError::rejected(Rejection::from_response(status, body)));
    }
    auto record = json::read_text<T>(body);
    if (!record) {
        return std::unexpected(ApiError::decode(std::move(record.error())));
    }
    return std::move(*record);
}

template <typename T>
ApiCall<T> send_record(Client const& client, Request request, std::string_view token)
{
    return client.exchange(std::move(request.bearer(token))).map([](ApiResult<Response> reply) -> ApiResult<T> {
        ORLITH_TRY(reply);
        return decode_record<T>(reply->status, reply->body);
    });
}

}  // namespace api
