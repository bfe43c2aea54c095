// Reading and writing records through the tables of their fields.

#include "util/json_record.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

namespace util::json {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A token reader consumes a scalar it judges but only peeks at the bracket of an array or object.
std::size_t judged_at(Node const& node)
{
    return node.type == Node::Type::Array || node.type == Node::Type::Object ? node.begin : node.end;
}

// A whole number of I's range, named `range` in errors ("u32", "i64"). A number written with a
// fraction or an exponent is refused as a float, and so is an integer past 64 bits, which only a
// float could hold; an integer outside I's range is the wrong value.
template <typename I>
[[nodiscard]] Got<I> whole(Node const& node, std::string_view range)
{
    if (node.type != Node::Type::Number) {
        return std::unexpected(wrong_type(node, range));
    }
    if (node.text.starts_with('-')) {
        auto const value = node.as_signed();
        if (!value) {
            return std::unexpected(wrong_type(node, range));
        }
        if (!std::in_range<I>(*value)) {
            return std::unexpected(wrong_value(node, range));
        }
        return static_cast<I>(*value);
    }
    auto const value = node.as_unsigned();
    if (!value) {
        return std::unexpected(wrong_type(node, range));
    }
    if (!std::in_range<I>(*value)) {
        return std::unexpected(wrong_value(node, range));
    }
    return static_cast<I>(*value);
}

// A token of digits, with a minus for a signed I, that I holds; none for any other token, which
// `whole` then judges. Short enough that no digit overflows 64 bits.
template <typename I>
std::optional<I> plain_integer(std::string_view token)
{
    bool const minus = std::is_signed_v<I> && token.starts_with('-');
    std::string_view const digits = token.substr(minus ? 1 : 0);
    if (digits.empty() || digits.size() > 18) {
        return std::nullopt;
    }
    std::int64_t magnitude = 0;
    for (char const c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
    }
    std::int64_t const value = minus ? -magnitude : magnitude;
    if (!std::in_range<I>(value)) {
        return std::nullopt;
    }
    return static_cast<I>(value);
}

// C's reading of I at the cursor: a plain integer straight from its token, anything else read
// whole and judged by C's tree form, so that the faults are the tree's.
template <typename I, typename C>
[[nodiscard]] Got<I> whole_at(Cursor& cursor, Source const& source)
{
    if (holds(cursor, Node::Type::Number)) {
        Cursor::Place const at = cursor.place();
        std::string_view token;
        if (!cursor.number(token)) {
            return std::unexpected(unread());
        }
        if (auto const value = plain_integer<I>(token)) {
            return *value;
        }
        cursor.seek(at);
    }
    return read_whole<C>(cursor, source);
}

// An integer token that fits 64 bits, signed or not; other numbers are told as floating point.
bool whole_64(Node const& node)
{
    return node.text.starts_with('-') ? node.as_signed().has_value() : node.as_unsigned().has_value();
}

}  // namespace

std::string describe(Node const& node)
{
    switch (node.type) {
    case Node::Type::Null:
        return "null";
    case Node::Type::Bool:
        return fmt::format("boolean `{}`", node.boolean);
    case Node::Type::Number:
        if (whole_64(node)) {
            return fmt::format("integer `{}`", node.text);
        }
        return fmt::format("floating point `{}`", node.text);
    case Node::Type::String: {
        std::string text = "string ";
        util::json::write_string(text, node.text);
        return text;
    }
    case Node::Type::Array:
        return "sequence";
    case Node::Type::Object:
        return "map";
    }
    return "value";
}

std::string unknown_variant_text(std::string_view word, std::span<std::string_view const> words)
{
    std::string list;
    if (words.size() == 2) {
        list = fmt::format("`{}` or `{}`", words[0], words[1]);
    } else {
        list = "one of ";
        for (std::size_t i = 0; i < words.size(); ++i) {
            list += fmt::format("{}`{}`", i == 0 ? "" : ", ", words[i]);
        }
    }
    return fmt::format("unknown variant `{}`, expected {}", word, list);
}

Fault unknown_field(std::string_view key, std::span<std::string_view const> names, std::size_t offset)
{
    if (names.empty()) {
        return {fmt::format("unknown field `{}`, there are no fields", key), offset};
    }
    if (names.size() == 1) {
        return {fmt::format("unknown field `{}`, expected `{}`", key, names[0]), offset};
    }
    // The list as a value list's is said.
    std::string text = unknown_variant_text(key, names);
    text.replace(0, std::string_view("unknown variant").size(), "unknown field");
    return {std::move(text), offset};
}

Fault wrong_type(Node const& node, std::string_view expected)
{
    return {fmt::format("invalid type: {}, expected {}", describe(node), expected), judged_at(node)};
}

Fault wrong_value(Node const& node, std::string_view expected)
{
    return {fmt::format("invalid value: {}, expected {}", describe(node), expected), judged_at(node)};
}

Fault unknown_variant(std::string_view name, std::span<std::string_view const> names, std::size_t offset)
{
    return {unknown_variant_text(name, names), offset};
}

Fault missing_field(std::string_view name, Node const& record) { return missing_field(name, record.end); }

Fault missing_field(std::string_view name, std::size_t end) { return {fmt::format("missing field `{}`", name), end}; }

std::size_t after_key(util::json::Member const& member, Source const& source)
{
    return after_key(member.value.begin, source);
}

std::size_t after_key(std::size_t value_begin, Source const& source)
{
    if (source.text.empty() || value_begin > source.text.size()) {
        return value_begin;
    }
    // Back from the value over white space, the colon and white space to the key's closing quote.
    std::size_t at = value_begin;
    while (at > 0 && is_space(source.text[at - 1])) {
        --at;
    }
    if (at > 0 && source.text[at - 1] == ':') {
        --at;
    }
    while (at > 0 && is_space(source.text[at - 1])) {
        --at;
    }
    return at;
}

Fault duplicate_field(util::json::Member const& member, Source const& source)
{
    return duplicate_field(member.key, member.value.begin, source);
}

Fault duplicate_field(std::string_view key, std::size_t value_begin, Source const& source)
{
    return {fmt::format("duplicate field `{}`", key), after_key(value_begin, source)};
}

Fault expected_value(Source const& source, std::size_t offset)
{
    while (offset < source.text.size() && is_space(source.text[offset])) {
        ++offset;
    }
    return {"expected value", std::min(offset + 1, source.text.size())};
}

std::string elements(std::size_t count) { return fmt::format("{} element{}", count, count == 1 ? "" : "s"); }

namespace detail {

std::string struct_name(std::string_view record) { return fmt::format("struct {}", record); }

std::string struct_with(std::string_view record, std::size_t count)
{
    return fmt::format("struct {} with {}", record, elements(count));
}

namespace {

Fault too_long(std::size_t length, std::size_t count, std::size_t end)
{
    return {fmt::format("invalid length {}, expected {} in sequence", length, elements(count)), end};
}

Fault trailing(std::size_t element, Source const& source)
{
    return {"trailing characters", std::min(element + 1, source.text.size())};
}

}  // namespace

Fault too_long(Node const& array, std::size_t count, Source const& source)
{
    if (source.is_text()) {
        return trailing(array.items[count].begin, source);
    }
    return too_long(array.items.size(), count, array.end);
}

Fault too_long(Cursor& cursor, std::size_t count, Source const& source)
{
    if (source.is_text()) {
        return trailing(cursor.offset(), source);
    }
    std::size_t length = count;
    do {
        ++length;
        if (!cursor.skip()) {
            return unread();
        }
    } while (cursor.item());
    if (cursor.failed()) {
        return unread();
    }
    return too_long(length, count, cursor.offset());
}

Fault too_short(Node const& array, std::size_t field, std::string_view record, std::size_t count)
{
    return too_short(array.end, field, record, count);
}

Fault too_short(std::size_t end, std::size_t field, std::string_view record, std::size_t count)
{
    return {fmt::format("invalid length {}, expected {}", field, struct_with(record, count)), end};
}

}  // namespace detail

std::optional<Fault> read_fieldless(Node const& node, Source const& source, std::string_view name)
{
    if (node.type == Node::Type::Object) {
        return std::nullopt;
    }
    if (node.type == Node::Type::Array) {
        if (!node.items.empty()) {
            return detail::too_long(node, 0, source);
        }
        return std::nullopt;
    }
    return wrong_type(node, detail::struct_name(name));
}

std::optional<Fault> read_object(Node const& node, std::string_view name)
{
    if (node.type != Node::Type::Object) {
        return wrong_type(node, detail::struct_name(name));
    }
    return std::nullopt;
}

Got<std::string> Codec<std::string>::read(Node const& node, Source const&)
{
    if (node.type != Node::Type::String) {
        return std::unexpected(wrong_type(node, "a string"));
    }
    return std::string(node.text);
}

Got<std::string> Codec<std::string>::read(Cursor& cursor, Source const& source)
{
    return pulled<Codec, std::string>(cursor, source);
}

std::optional<Fault> Codec<std::string>::read(Cursor& cursor, Source const& source, std::string& into)
{
    if (!holds(cursor, Node::Type::String)) {
        return assigned(read_whole<Codec>(cursor, source), into);
    }
    std::string_view text;
    if (!cursor.string(text)) {
        return unread();
    }
    // A fresh string made whole rather than assigned: assigning takes the general path that
    // allows for the text overlapping the string.
    into = std::string(text);
    return std::nullopt;
}

Got<bool> Codec<bool>::read(Node const& node, Source const&)
{
    if (node.type != Node::Type::Bool) {
        return std::unexpected(wrong_type(node, "a boolean"));
    }
    return node.boolean;
}

Got<std::uint8_t> Codec<std::uint8_t>::read(Node const& node, Source const&) { return whole<std::uint8_t>(node, "u8"); }

Got<std::uint16_t> Codec<std::uint16_t>::read(Node const& node, Source const&)
{
    return whole<std::uint16_t>(node, "u16");
}

Got<std::uint32_t> Codec<std::uint32_t>::read(Node const& node, Source const&)
{
    return whole<std::uint32_t>(node, "u32");
}

Got<std::uint64_t> Codec<std::uint64_t>::read(Node const& node, Source const&)
{
    return whole<std::uint64_t>(node, "u64");
}

Got<std::int64_t> Codec<std::int64_t>::read(Node const& node, Source const&) { return whole<std::int64_t>(node, "i64"); }

Got<std::int32_t> Codec<std::int32_t>::read(Node const& node, Source const&) { return whole<std::int32_t>(node, "i32"); }

Got<std::uint64_t> Usize::read(Node const& node, Source const&) { return whole<std::uint64_t>(node, "usize"); }

Got<std::uint8_t> Codec<std::uint8_t>::read(Cursor& cursor, Source const& source)
{
    return whole_at<std::uint8_t, Codec>(cursor, source);
}

Got<std::uint16_t> Codec<std::uint16_t>::read(Cursor& cursor, Source const& source)
{
    return whole_at<std::uint16_t, Codec>(cursor, source);
}

Got<std::uint32_t> Codec<std::uint32_t>::read(Cursor& cursor, Source const& source)
{
    return whole_at<std::uint32_t, Codec>(cursor, source);
}

Got<std::uint64_t> Codec<std::uint64_t>::read(Cursor& cursor, Source const& source)
{
    return whole_at<std::uint64_t, Codec>(cursor, source);
}

Got<std::int64_t> Codec<std::int64_t>::read(Cursor& cursor, Source const& source)
{
    return whole_at<std::int64_t, Codec>(cursor, source);
}

Got<std::int32_t> Codec<std::int32_t>::read(Cursor& cursor, Source const& source)
{
    return whole_at<std::int32_t, Codec>(cursor, source);
}

Got<std::uint64_t> Usize::read(Cursor& cursor, Source const& source) { return whole_at<std::uint64_t, Usize>(cursor, source); }

Got<double> Codec<double>::read(Node const& node, Source const&)
{
    if (node.type != Node::Type::Number) {
        return std::unexpected(wrong_type(node, "f64"));
    }
    if (std::isinf(node.number)) {
        return std::unexpected(Fault{fmt::format("number out of range: `{}`", node.text), node.end});
    }
    return node.number;
}

Got<util::DateTime> Codec<util::DateTime>::read(Node const& node, Source const&)
{
    if (node.type != Node::Type::String) {
        return std::unexpected(wrong_type(node, "an RFC 3339 date-time"));
    }
    auto time = util::parse_rfc3339(node.text);
    if (!time) {
        return std::unexpected(Fault{std::move(time.error()), node.end});
    }
    return *time;
}

void Codec<util::DateTime>::write(Writer& writer, util::DateTime const& time)
{
    util::DateTime utc = time;
    utc.offset = std::chrono::seconds(0);
    auto text = util::format_rfc3339(utc);
    if (!text) {
        writer.date_time(utc);  // fails the body with the reason
        return;
    }
    // The fraction without its trailing zeros: ".5", not ".500".
    if (auto const point = text->find('.'); point != std::string::npos) {
        std::size_t end = text->size() - 1;  // the "Z"
        while (end > point + 1 && (*text)[end - 1] == '0') {
            --end;
        }
        text->erase(end, text->size() - 1 - end);
    }
    writer.string(*text);
}

Got<JsonText> Codec<JsonText>::read(Node const& node, Source const&)
{
    JsonText value;
    write_compact(value.text, node);
    return value;
}

std::string placed(Fault const& fault, std::string_view text)
{
    auto const at = line_column(text, std::min(fault.offset, text.size()));
    return fmt::format("{} at line {} column {}", fault.message, at.line, at.column);
}

Got<RawMembers::Members> RawMembers::read(Node const& node, Source const&)
{
    if (node.type != Node::Type::Object) {
        return std::unexpected(wrong_type(node, "a map"));
    }
    Members members;
    members.reserve(node.members.size());
    for (auto const& member : node.members) {
        std::string value;
        write_compact(value, member.value);
        auto same = std::ranges::find(members, member.key, &Members::value_type::first);
        if (same != members.end()) {
            same->second = std::move(value);
        } else {
            members.emplace_back(std::string(member.key), std::move(value));
        }
    }
    return members;
}

Got<std::size_t> read_name(Node const& node, std::span<std::string_view const> names, Source const& source)
{
    auto match = [&](std::string_view name, std::size_t offset) -> Got<std::size_t> {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) {
                return i;
            }
        }
        return std::unexpected(unknown_variant(name, names, offset));
    };
    if (node.type == Node::Type::String) {
        return match(node.text, node.end);
    }
    bool const text = source.is_text();
    if (node.type != Node::Type::Object) {
        if (text) {
            return std::unexpected(expected_value(source, node.begin));
        }
        return std::unexpected(wrong_type(node, "string or map"));
    }
    if (text) {
        // A token reader takes the key, its value and then wants the closing brace.
        if (node.members.empty()) {
            return std::unexpected(expected_value(source, node.begin + 1));
        }
        auto const& member = node.members.front();
        auto place = match(member.key, after_key(member, source));
        if (!place) {
            return place;
        }
        if (member.value.type != Node::Type::Null) {
            return std::unexpected(wrong_type(member.value, "unit"));
        }
        if (node.members.size() > 1) {
            return std::unexpected(expected_value(source, member.value.end));
        }
        return place;
    }
    if (node.members.size() != 1) {
        return std::unexpected(Fault{"invalid value: map, expected map with a single key", node.begin});
    }
    auto const& member = node.members.front();
    auto place = match(member.key, node.end);
    if (!place) {
        return place;
    }
    bool const unit = member.value.type == Node::Type::Null ||
                      (member.value.type == Node::Type::Object && member.value.members.empty());
    if (!unit) {
        return std::unexpected(wrong_type(member.value, "unit"));
    }
    return place;
}

}  // namespace util::json
