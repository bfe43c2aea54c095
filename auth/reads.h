#pragma once

// The JSON reads of the identity service's records, for the .cpp files of this folder (they bring
// in the JSON reader).

#include <string_view>

#include "api/json/record.h"
#include "auth/session.h"

namespace auth {

// `auth::Seconds` from the text of its JSON string.
[[nodiscard]] std::expected<Seconds, api::DecodeError> seconds(std::string_view text);

// Parses `body` as exactly one JSON value and reads it as T. The identity service's replies and
// the stored session are judged whole: a key given twice anywhere fails them.
template <typename T>
[[nodiscard]] std::expected<T, api::DecodeError> read_body(std::string_view body)
{
    return api::json::read_reply<T>(body, api::json::TextRule::every_value);
}

}  // namespace auth

template <>
struct api::json::Codec<auth::Seconds> {
    [[nodiscard]] static Got<auth::Seconds> read(Node const& node, Source const&)
    {
        if (node.type != Node::Type::String) {
            return std::unexpected(wrong_type(node, "a string"));
        }
        auto read = auth::seconds(node.text);
        if (!read) {
            return std::unexpected(Fault{std::move(read.error().message), node.end});
        }
        return *read;
    }
};
