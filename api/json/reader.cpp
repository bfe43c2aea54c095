#include "api/json/reader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "util/json.h"

namespace api::json {

namespace {

// The reader's tree as the records' value, refusing a member named twice: the tree keeps both,
// and nlohmann's object would keep one.
std::expected<Value, DecodeError> value_of(util::json::Value const& read, std::string_view text)
{
    using Type = util::json::Value::Type;
    switch (read.type) {
    case Type::Null: return Value(nullptr);
    case Type::Bool: return Value(read.boolean);
    case Type::String: return Value(std::string(read.text));
    case Type::Number: {
        // Whole numbers keep their kind (`2` is no `2.0`); those past 64 bits read as doubles.
        std::string_view const token = read.text;
        if (read.is_integer_token()) {
            if (token.starts_with('-')) {
                std::int64_t integer = 0;
                if (std::from_chars(token.data(), token.data() + token.size(), integer).ec == std::errc()) {
                    return Value(integer);
                }
            } else if (auto const whole = read.as_unsigned()) {
                return Value(*whole);
            }
        }
        // A double too small is zero, one too large no number at all.
        if (std::isinf(read.number)) {
            util::json::Error const overflow{util::json::Error::Kind::NumberOutOfRange, read.end};
            return std::unexpected(DecodeError{util::json::message(overflow, text)});
        }
        return Value(read.number);
    }
    case Type::Array: {
        Value array = Value::array();
        for (auto const& item : read.items) {
            auto element = value_of(item, text);
            if (!element) {
                return element;
            }
            array.push_back(std::move(*element));
        }
        return array;
    }
    case Type::Object: {
        Value object = Value::object();
        // The object's own lookup is linear, too slow for a reply with many members.
        std::unordered_set<std::string_view> keys;
        for (auto const& member : read.members) {
            if (!keys.insert(member.key).second) {
                return std::unexpected(DecodeError{fmt::format("duplicate field `{}`", member.key)});
            }
            auto element = value_of(member.value, text);
            if (!element) {
                return element;
            }
            object.emplace(std::string(member.key), std::move(*element));
        }
        return object;
    }
    }
    return Value(nullptr);
}

}  // namespace

std::expected<Value, DecodeError> parse(std::string_view text)
{
    util::json::Options options;
    options.max_depth = max_depth;
    options.keep_numbers_out_of_range = true;
    auto const read = util::json::parse(text, options);
    if (!read) {
        if (read.error().kind == util::json::Error::Kind::TooDeep) {
            return std::unexpected(DecodeError{"recursion limit exceeded"});
        }
        return std::unexpected(DecodeError{util::json::message(read.error(), text)});
    }
    return value_of(read->root(), text);
}

std::expected<std::string, std::string> write(Value const& value)
{
    try {
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (nlohmann::json::exception const& error) {
        return std::unexpected(std::string(error.what()));
    }
}

std::string describe(Value const& value)
{
    switch (value.type()) {
    case Value::value_t::null:
        return "null";
    case Value::value_t::boolean:
        return fmt::format("boolean `{}`", value.get<bool>());
    case Value::value_t::number_integer:
        return fmt::format("integer `{}`", value.get<std::int64_t>());
    case Value::value_t::number_unsigned:
        return fmt::format("integer `{}`", value.get<std::uint64_t>());
    case Value::value_t::number_float:
        return fmt::format("floating point `{}`", value.dump());
    case Value::value_t::string:
        return fmt::format("string {}", value.dump());
    case Value::value_t::array:
        return "sequence";
    case Value::value_t::object:
        return "map";
    default:
        return "value";
    }
}

DecodeError invalid_type(Value const& value, std::string_view expected)
{
    return DecodeError{fmt::format("invalid type: {}, expected {}", describe(value), expected)};
}

DecodeError unknown_variant(std::string_view word, std::span<std::string_view const> words)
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
    return DecodeError{fmt::format("unknown variant `{}`, expected {}", word, list)};
}

std::expected<std::string, DecodeError> Read<std::string>::read(Value const& value)
{
    if (!value.is_string()) {
        return std::unexpected(invalid_type(value, "a string"));
    }
    return value.get<std::string>();
}

std::expected<bool, DecodeError> Read<bool>::read(Value const& value)
{
    if (!value.is_boolean()) {
        return std::unexpected(invalid_type(value, "a boolean"));
    }
    return value.get<bool>();
}

std::expected<std::uint64_t, DecodeError> Read<std::uint64_t>::read(Value const& value)
{
    // Whole numbers only: 2.0 is not an unsigned integer, and neither is -1.
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>();
    }
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    }
    if (value.is_number_integer()) {
        return std::unexpected(DecodeError{fmt::format("invalid value: integer `{}`, expected u64", value.get<std::int64_t>())});
    }
    return std::unexpected(invalid_type(value, "u64"));
}

std::expected<std::uint32_t, DecodeError> Read<std::uint32_t>::read(Value const& value)
{
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        if (value.get<std::int64_t>() < 0) {
            return std::unexpected(
                DecodeError{fmt::format("invalid value: integer `{}`, expected u32", value.get<std::int64_t>())});
        }
    }
    if (!value.is_number_integer()) {
        return std::unexpected(invalid_type(value, "u32"));
    }
    auto const wide = value.get<std::uint64_t>();
    if (wide > std::numeric_limits<std::uint32_t>::max()) {
        return std::unexpected(DecodeError{fmt::format("invalid value: integer `{}`, expected u32", wide)});
    }
    return static_cast<std::uint32_t>(wide);
}

Fields::Fields(Value const& value, std::string_view record) : value_(value), record_(record)
{
    if (!value.is_object() && !value.is_array()) {
        error_ = invalid_type(value, record_);
    }
}

Value const* Fields::next(std::string_view name)
{
    std::size_t const position = index_++;
    if (error_) {
        return nullptr;
    }
    if (value_.is_array()) {
        return position < value_.size() ? &value_[position] : nullptr;
    }
    auto found = value_.find(name);
    return found == value_.end() ? nullptr : &*found;
}

void Fields::fail_missing(std::string_view name)
{
    if (error_) {
        return;
    }
    if (value_.is_array()) {
        error_ = DecodeError{fmt::format("invalid length {}, expected {} with {} elements", value_.size(), record_, index_)};
    } else {
        error_ = DecodeError{fmt::format("missing field `{}`", name)};
    }
}

void Fields::check_length()
{
    if (!error_ && value_.is_array() && value_.size() > index_) {
        error_ = DecodeError{fmt::format("invalid length {}, expected {} with {} elements", value_.size(), record_, index_)};
    }
}

std::expected<void, DecodeError> read_any_object(Value const& value, std::string_view record)
{
    if (!value.is_object()) {
        return std::unexpected(invalid_type(value, record));
    }
    return {};
}

}  // namespace api::json
