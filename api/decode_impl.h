#pragma once

// The definition of `api::decode`, for the .cpp files that read a record (each instantiates it for
// its own records, next to the record's `json::Schema` or `json::Codec`).

#include "api/client.h"
#include "api/json/reader.h"
#include "api/json/record.h"
#include "api/json/writer.h"

namespace api {

template <typename T>
[[nodiscard]] ApiResult<T> decode(std::uint16_t status, std::string_view body)
{
    // Informational and redirect statuses that reach here are refusals too.
    if (static_cast<std::uint16_t>(status - 200) >= 100) {
        return std::unexpected(ApiError::rejected(Rejection::from_response(status, body)));
    }
    auto record = json::read_reply<T>(body);
    if (!record) {
        return std::unexpected(ApiError::decode(std::move(record.error())));
    }
    return std::move(*record);
}

// Sets the request's JSON body, or marks the request as not buildable when the body could not be
// written: nothing is sent then.
inline Request& with_body(Request& request, json::Body body)
{
    if (!body) {
        return request.fail(fmt::format("the JSON body could not be written: {}", body.error()));
    }
    return request.json_body(std::move(*body));
}

// The body "{}", for the requests that send an empty object.
[[nodiscard]] inline json::Body empty_object() { return std::string("{}"); }

}  // namespace api
