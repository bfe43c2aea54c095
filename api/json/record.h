#pragma once

// The service's replies read as records by their field tables (util/json_record.h, which every
// floor shares): the faults as the api's decoding errors, in text mode with their place, and the
// rules a reply's whole text must keep beyond what its record reads.

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <utility>

#include "api/error.h"
#include "util/json.h"
#include "util/json_record.h"

namespace api::json {

// The api's readers and writers name the tables as their own: a record's table is a
// specialisation in util::json, and everything the tables offer is reached through api::json too.
using namespace util::json;
// The fault as the reader's error: in text mode with the place appended.
DecodeError decode_error(Fault fault, Source const& source);

// Parses `text` as exactly one JSON value (white space may follow; nesting deeper than 128 and any
// other text fail).
[[nodiscard]] std::expected<util::json::Document, DecodeError> parse_reply(std::string_view text);

// The reader of a reply's text, with the rules `parse_reply` reads by.
Cursor reply_cursor(std::string_view text);

// What `parse_reply` says of `text` where a pull reading of it stopped, with `cursor` as it left
// it: the cursor's own error, or the first the rest of the text holds (none when it is JSON). A
// text that is not JSON says so before anything a record says, as when it was parsed first.
std::optional<DecodeError> reply_refused(Cursor const& cursor, std::string_view text);

namespace detail {

// `placed`: a record's fault ends with its place in the text.
template <typename T>
[[nodiscard]] std::expected<T, DecodeError> pull_reply(std::string_view text, bool placed)
{
    Source const source{Mode::text, text};
    Cursor cursor = reply_cursor(text);
    auto read = pull<Codec<T>>(cursor, source);
    if (read && cursor.finish()) {
        return std::move(*read);
    }
    if (auto refused = reply_refused(cursor, text)) {
        return std::unexpected(std::move(*refused));
    }
    if (!placed) {
        return std::unexpected(DecodeError{std::move(read.error().message)});
    }
    return std::unexpected(decode_error(std::move(read.error()), source));
}

}  // namespace detail

// Reads `text` as exactly one JSON value, read as T in text mode: straight from the bytes, and
// with what the text would say parsed first and read from its tree.
template <typename T>
[[nodiscard]] std::expected<T, DecodeError> read_text(std::string_view text)
{
    return detail::pull_reply<T>(text, true);
}

namespace detail {

// The rule a record's table or its own codec names as `static constexpr TextRule document`.
template <typename T>
constexpr TextRule declared_rule()
{
    if constexpr (requires { Schema<T>::document; }) {
        return Schema<T>::document;
    } else if constexpr (requires { Codec<T>::document; }) {
        return Codec<T>::document;
    } else {
        return TextRule::as_read;
    }
}

}  // namespace detail

// A record's rule: the one its table or its codec names, else `as_read`; a record may also
// specialise this (or its reader pass the rule).
template <typename T>
inline constexpr TextRule document_rule = detail::declared_rule<T>();

// What `TextRule::every_value` refuses in the tree under `node`, the first in the text's order:
// "duplicate field `k`", or the reader's "number out of range" with its place.
std::optional<DecodeError> refused_anywhere(Node const& node, std::string_view text);

// Parses `text` and reads it as T by the text rules, but its fault without a place: the REST
// replies that were read before places were kept, whose callers show and compare the bare text.
template <typename T>
[[nodiscard]] std::expected<T, DecodeError> read_reply(std::string_view text, TextRule rule = document_rule<T>)
{
    if (rule == TextRule::as_read) {
        return detail::pull_reply<T>(text, false);
    }
    auto document = parse_reply(text);
    if (!document) {
        return std::unexpected(std::move(document.error()));
    }
    if (rule == TextRule::every_value) {
        if (auto refused = refused_anywhere(document->root(), text)) {
            return std::unexpected(std::move(*refused));
        }
    }
    auto read = Codec<T>::read(document->root(), Source{Mode::text, text});
    if (!read) {
        return std::unexpected(DecodeError{std::move(read.error().message)});
    }
    return std::move(*read);
}

// Reads an already parsed value as T.
template <typename T>
[[nodiscard]] std::expected<T, DecodeError> read_buffered(Node const& node)
{
    Source const source{Mode::buffered, {}};
    auto read = Codec<T>::read(node, source);
    if (!read) {
        return std::unexpected(decode_error(std::move(read.error()), source));
    }
    return std::move(*read);
}

}  // namespace api::json
