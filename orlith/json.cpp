// The strict reader of the records start-up reads from outside.

#include "orlith/json.h"
#include "util/try.h"

#include <charconv>

#include <fmt/format.h>

namespace orlith::json {

namespace {

using util::json::Value;
using Type = Value::Type;

// Lists the known fields for the unknown-field error: two give "expected `a` or `b`", three give
// "expected one of `a`, `b`, `c`".
std::string expected_fields(std::span<std::string_view const> fields)
{
    if (fields.empty()) {
        return "there are no fields";
    }
    if (fields.size() == 1) {
        return fmt::format("expected `{}`", fields[0]);
    }
    if (fields.size() == 2) {
        return fmt::format("expected `{}` or `{}`", fields[0], fields[1]);
    }
    std::string out = "expected one of ";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        out += fmt::format("{}`{}`", i == 0 ? "" : ", ", fields[i]);
    }
    return out;
}

bool white_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where a member's key ends: only white space and the colon stand between it and its value.
std::size_t key_end(std::string_view text, util::json::Member const& member)
{
    // In `{"x" : 1}` the value begins at offset 7. The walk back passes the space to 6, the colon
    // to 5 and the other space to 4, just past the key's closing quote.
    std::size_t at = member.value.begin;
    while (at > 0 && white_space(text[at - 1])) {
        --at;
    }
    --at;  // the colon
    while (at > 0 && white_space(text[at - 1])) {
        --at;
    }
    return at;
}

// The magnitude of an integer token when it fits 64 bits; a larger one reads as floating point.
std::optional<std::uint64_t> integer_magnitude(Value const& value)
{
    if (!value.is_integer_token()) {
        return std::nullopt;
    }
    // The sign is dropped because from_chars takes no minus sign for an unsigned type. Both "5"
    // and "-5" give 5, so a caller that cares must look at the text's sign itself.
    std::string_view digits = value.text;
    if (digits.starts_with('-')) {
        digits.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    // 18446744073709551615 still fits; one more is out of range and gives nothing.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), magnitude).ec != std::errc()) {
        return std::nullopt;
    }
    return magnitude;
}

}  // namespace

// Only a view is kept, so the text must outlive the reader. Parsing waits for the first read,
// which is where a syntax error shows up.
Reader::Reader(std::string_view text) : text_(text) {}

util::Error Reader::error_at(std::size_t offset, std::string_view message) const
{
    auto const at = util::json::line_column(text_, offset);
    return util::Error(fmt::format("{} at line {} column {}", message, at.line, at.column));
}

util::Error Reader::error(std::string_view message) const { return error_at(pos_, message); }

util::Result<Value const*> Reader::next()
{
    if (!document_) {
        // The records are small and flat; deeper nesting than this is no record of ours.
        util::json::Options options;
        options.max_depth = 128;
        options.keep_numbers_out_of_range = true;
        // Text after the root value is left for finish() to find, so a caller that skips finish()
        // accepts it.
        options.allow_trailing_text = true;
        document_ = util::json::parse(text_, options);
        if (*document_) {
            // Points into the tree that `document_` owns, so `document_` must stay in place while
            // values are read.
            next_ = &(*document_)->root();
        }
    }
    // A failed parse stays in `document_`, so each later read returns the same error without
    // parsing again.
    if (!*document_) {
        return std::unexpected(util::Error(util::json::message(document_->error(), text_)));
    }
    return next_;
}

util::Error Reader::invalid_type(Value const& value, std::string_view expected) const
{
    std::string what;
    switch (value.type) {
    case Type::Null: what = "null"; break;
    case Type::Bool: what = fmt::format("boolean `{}`", value.boolean); break;
    case Type::Number:
        what = fmt::format("{} `{}`", integer_magnitude(value) ? "integer" : "floating point", value.text);
        break;
    case Type::String: what = fmt::format("string \"{}\"", value.text); break;
    case Type::Array: what = "sequence"; break;
    case Type::Object: what = "map"; break;
    }
    return error_at(value.begin, fmt::format("invalid type: {}, expected {}", what, expected));
}

// Before each call of `read_field`, `next_` is set to that field's value, so the callback must
// read through this same reader. It may call `object` again for a nested record, because the loop
// walks its own member list and doesn't depend on `next_`. Members come in the text's order, not
// in that of `fields`.
util::Result<void> Reader::object(std::string_view record, std::span<std::string_view const> fields,
                                  bool all_required,
                                  std::function<util::Result<void>(std::size_t)> const& read_field)
{
    auto value = next();
    ORLITH_TRY(value);
    Value const& object = **value;
    if (!object.is(Type::Object)) {
        return std::unexpected(invalid_type(object, record));
    }
    std::vector<bool> seen(fields.size(), false);
    for (auto const& member : object.members) {
        std::size_t index = 0;
        // The position in `fields` is the index passed to `read_field`: with fields `a` and `b`,
        // member `b` gives 1.
        while (index < fields.size() && fields[index] != member.key) {
            ++index;
        }
        if (index == fields.size()) {
            return std::unexpected(
                error_at(key_end(text_, member), fmt::format("unknown field `{}`, {}", member.key, expected_fields(fields))));
        }
        // Tested before the value is read, so a repeated field never reaches `read_field` a second
        // time.
        if (seen[index]) {
            return std::unexpected(error_at(key_end(text_, member), fmt::format("duplicate field `{}`", member.key)));
        }
        seen[index] = true;
        next_ = &member.value;
        if (auto read = read_field(index); !read) {
            return read;
        }
    }
    // Reading the fields left `pos_` after the last value read; it now moves to the object's end,
    // which is the place a missing-field error reports.
    pos_ = object.end;
    if (all_required) {
        // The first missing field in the order of `fields` is the one named.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!seen[i]) {
                return std::unexpected(error(fmt::format("missing field `{}`", fields[i])));
            }
        }
    }
    return {};
}

util::Result<std::string> Reader::string()
{
    auto value = next();
    ORLITH_TRY(value);
    if (!(*value)->is(Type::String)) {
        return std::unexpected(invalid_type(**value, "a string"));
    }
    // `pos_` moves only once the value is accepted, so a caller that then rejects the content can
    // use error() to report the place just after it.
    pos_ = (*value)->end;
    return std::string((*value)->text);
}

util::Result<std::optional<std::string>> Reader::optional_string()
{
    auto value = next();
    ORLITH_TRY(value);
    if ((*value)->is(Type::Null)) {
        pos_ = (*value)->end;
        return std::optional<std::string>();
    }
    if (!(*value)->is(Type::String)) {
        return std::unexpected(invalid_type(**value, "a string or null"));
    }
    pos_ = (*value)->end;
    return std::optional(std::string((*value)->text));
}

// A value that is no integer, such as a string or 1.5, is an invalid type, and so is an integer
// beyond 64 bits. An integer outside the range, such as -5, or 300 with a `max` of 255, is an
// invalid value.
util::Result<std::uint64_t> Reader::unsigned_integer(std::string_view type, std::uint64_t max)
{
    auto value = next();
    ORLITH_TRY(value);
    Value const& number = **value;
    auto const magnitude = number.is(Type::Number) ? integer_magnitude(number) : std::nullopt;
    if (!magnitude) {
        return std::unexpected(invalid_type(number, type));
    }
    // "-0" is zero, as a reader of integers takes it.
    if ((number.text.starts_with('-') && *magnitude != 0) || *magnitude > max) {
        return std::unexpected(
            error_at(number.begin, fmt::format("invalid value: integer `{}`, expected {}", number.text, type)));
    }
    pos_ = number.end;
    return *magnitude;
}

util::Result<std::vector<std::uint8_t>> Reader::bytes()
{
    auto value = next();
    ORLITH_TRY(value);
    Value const& array = **value;
    if (!array.is(Type::Array)) {
        return std::unexpected(invalid_type(array, "a sequence"));
    }
    std::vector<std::uint8_t> out;
    for (auto const& item : array.items) {
        // Aims the next read at this item, so an error carries the item's own place: [1, 256]
        // fails at the 256.
        next_ = &item;
        auto byte = unsigned_integer("u8", 255);
        ORLITH_TRY(byte);
        out.push_back(static_cast<std::uint8_t>(*byte));
    }
    // Past the whole array, not just its last item; an empty array gives an empty vector.
    pos_ = array.end;
    return out;
}

util::Result<void> Reader::finish()
{
    // Parses the text if nothing was read before, and returns early on a bad one, so the document
    // below is there to use.
    auto value = next();
    ORLITH_TRY(value);
    std::size_t const end = (*document_)->root().end;
    std::size_t const rest = text_.find_first_not_of(" \t\n\r", end);
    if (rest != std::string_view::npos) {
        return std::unexpected(error_at(rest, "trailing characters"));
    }
    return {};
}

}  // namespace orlith::json
