#pragma once

// The JSON reads of the identity service's records, for the .cpp files of this folder (they bring
// in the JSON reader).

#include "api/json/reader.h"
#include "auth/session.h"
#include "util/try.h"

namespace auth {

// `auth::seconds`: the identity service's lifetimes, whole seconds written as a JSON string.
[[nodiscard]] std::expected<Seconds, api::DecodeError> seconds(api::json::Value const& value);

// Parses `body` as exactly one JSON value and reads it as T.
template <typename T>
[[nodiscard]] std::expected<T, api::DecodeError> read_body(std::string_view body)
{
    auto value = api::json::parse(body);
    ORLITH_TRY(value);
    return api::json::read<T>(*value);
}

}  // namespace auth

template <>
struct api::json::Read<auth::Seconds> {
    [[nodiscard]] static std::expected<auth::Seconds, DecodeError> read(Value const& value) { return auth::seconds(value); }
};
