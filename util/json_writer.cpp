// The compact JSON writer, key by key and item by item.

#include "util/json_writer.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "util/json.h"
#include "util/utf8.h"

namespace util::json {

// Value methods call this first, so a value supplies its own comma and then marks itself as an
// item. In `[1,2]` the 1 finds the flag cleared by `begin_array`, and the 2 finds it set.
void Writer::before_value()
{
    if (after_item_) {
        out_ += ',';
    }
    after_item_ = true;
}

void Writer::fail(std::string reason)
{
    // Only the first reason is kept. Writing goes on after it, and `finish` drops the text.
    if (!error_) {
        error_ = std::move(reason);
    }
}

Writer& Writer::begin_object()
{
    before_value();
    out_ += '{';
    after_item_ = false;
    return *this;
}

Writer& Writer::end_object()
{
    out_ += '}';
    // The closed object is itself an item of its parent. Setting the flag here also covers an
    // empty object, where `begin_object` left it false.
    after_item_ = true;
    return *this;
}

Writer& Writer::begin_array()
{
    before_value();
    out_ += '[';
    after_item_ = false;
    return *this;
}

Writer& Writer::end_array()
{
    out_ += ']';
    after_item_ = true;
    return *this;
}

Writer& Writer::key(std::string_view name)
{
    // `before_value` would leave the flag set and put a comma between the colon and the value.
    if (after_item_) {
        out_ += ',';
    }
    util::json::write_string(out_, name);
    out_ += ':';
    // The value that follows takes no comma.
    after_item_ = false;
    return *this;
}

Writer& Writer::string(std::string_view text)
{
    before_value();
    if (!util::utf8::is_valid(text)) {
        if (bad_ == BadText::replace) {
            util::json::write_string(out_, util::utf8::lossy(text));
            return *this;
        }
        fail("a text is not valid UTF-8");
    }
    util::json::write_string(out_, text);
    return *this;
}

Writer& Writer::null()
{
    before_value();
    out_ += "null";
    return *this;
}

Writer& Writer::boolean(bool value)
{
    before_value();
    out_ += value ? "true" : "false";
    return *this;
}

Writer& Writer::signed_number(std::int64_t value)
{
    before_value();
    // The longest value, -9223372036854775808, takes 20 characters, so `to_chars` can't run out of
    // room.
    char digits[24];
    auto const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, end);
    return *this;
}

Writer& Writer::unsigned_number(std::uint64_t value)
{
    before_value();
    char digits[24];
    auto const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, end);
    return *this;
}

Writer& Writer::number(double value)
{
    // Tested before `before_value`, because `null` calls that itself and a second call would add a
    // stray comma.
    if (!std::isfinite(value)) {
        return null();
    }
    before_value();
    char digits[32];
    auto const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, end);
    return *this;
}

Writer& Writer::date_time(util::DateTime const& value)
{
    // Formatted first, so a failure has written nothing when `null` takes the value's place.
    auto text = util::format_rfc3339(value);
    if (!text) {
        fail(std::move(text.error()));
        return null();
    }
    before_value();
    out_ += '"';
    out_ += *text;
    out_ += '"';
    return *this;
}

Writer& Writer::raw(std::string_view json)
{
    // Appended unchecked: the caller must pass exactly one complete JSON value.
    before_value();
    out_ += json;
    return *this;
}

Body Writer::finish() &&
{
    if (error_) {
        return std::unexpected(std::move(*error_));
    }
    return std::move(out_);
}

}  // namespace util::json
