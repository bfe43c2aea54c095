#pragma once

#include <concepts>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "util/date_time.h"

// The compact writer of JSON texts (request bodies, kept records, lines to peers): members are
// written key by key in the order the caller gives, with no white space. A text that is not UTF-8,
// or a date-time that RFC 3339 cannot express, fails the whole text; `finish` reports the first
// such problem, so a body that cannot be written is never sent.
namespace util::json {

// A finished JSON text, or why it could not be written.
using Body = std::expected<std::string, std::string>;

class Writer {
public:
    // What becomes of a text that is not UTF-8: it fails the body (a body the service keeps must not
    // be altered), or each bad sequence is written as U+FFFD (a line to a peer must always go out).
    enum class BadText : std::uint8_t { refuse, replace };

    explicit Writer(BadText bad = BadText::refuse) : bad_(bad) { out_.reserve(128); }

    Writer& begin_object();
    Writer& end_object();
    Writer& begin_array();
    Writer& end_array();
    // The key of the next member of the open object.
    Writer& key(std::string_view name);

    Writer& string(std::string_view text);
    Writer& null();
    Writer& boolean(bool value);
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    Writer& number(I value)
    {
        if constexpr (std::is_signed_v<I>) {
            return signed_number(value);
        } else {
            return unsigned_number(value);
        }
    }
    // The shortest decimal form that reads back to the same double; an infinity or NaN is null.
    Writer& number(double value);
    // RFC 3339 text, UTC as "Z".
    Writer& date_time(util::DateTime const& value);
    // A value that is JSON text already (a document written by its own writer).
    Writer& raw(std::string_view json);

    // A string, or null when none.
    template <typename Text>
    Writer& optional_string(std::optional<Text> const& value)
    {
        return value ? string(*value) : null();
    }
    template <typename T>
    Writer& optional_number(std::optional<T> const& value)
    {
        return value ? number(*value) : null();
    }
    Writer& optional_date_time(std::optional<util::DateTime> const& value)
    {
        return value ? date_time(*value) : null();
    }

    [[nodiscard]] Body finish() &&;

private:
    Writer& signed_number(std::int64_t value);
    Writer& unsigned_number(std::uint64_t value);
    void before_value();
    void fail(std::string reason);

    std::string out_;
    BadText bad_ = BadText::refuse;
    // Whether the next key or value follows another and needs a comma.
    bool after_item_ = false;
    std::optional<std::string> error_;
};

}  // namespace util::json
