#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "api/client.h"
#include "api/json/record.h"

// How the companion's REST replies are read: a 2xx body by the companion records' strict reader,
// any other status as the service's refusal.
namespace api::vael {

template <typename T>
[[nodiscard]] ApiResult<T> decode_reply(std::uint16_t status, std::string_view body)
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
ApiCall<T> send(Client const& client, Request request, std::string_view token)
{
    return client.exchange(std::move(request.bearer(token))).map([](ApiResult<Response> reply) -> ApiResult<T> {
        ORLITH_TRY(reply);
        return decode_reply<T>(reply->status, reply->body);
    });
}

}  // namespace api::vael
