/*
 * Turns JSON text into nlohmann's ordered value and back. Reading goes through a tree: parse
 * builds it, has refused_anywhere walk it for repeated keys and numbers past a double's range, and
 * only then lets to_value copy it. That order matters because to_value makes no checks and cannot
 * fail. The wording of type errors comes from describe, which invalid_type completes with what was
 * expected.
 */
#include "api/json/value.h"

#include <fmt/format.h>

#include "api/json/record.h"
#include "util/try.h"

namespace api::json {

Value to_value(Node const& read)
{
    using Type = util::json::Value::Type;
    switch (read.type) {
    case Type::Null: return Value(nullptr);
    case Type::Bool: return Value(read.boolean);
    case Type::String: return Value(std::string(read.text));
    case Type::Number: {
        // Whole numbers keep their kind (`2` is no `2.0`); those past 64 bits read as doubles.
        if (read.is_integer_token()) {
            // The sign picks the 64-bit type: 18446744073709551615 stays exact as unsigned, while
            // 18446744073709551616 fits neither type and falls through to the double below.
            if (read.text.starts_with('-')) {
                if (auto const integer = read.as_signed()) {
                    return Value(*integer);
                }
            } else if (auto const whole = read.as_unsigned()) {
                return Value(*whole);
            }
        }
        return Value(read.number);
    }
    case Type::Array: {
        Value array = Value::array();
        for (auto const& item : read.items) {
            array.push_back(to_value(item));
        }
        return array;
    }
    case Type::Object: {
        Value object = Value::object();
        for (auto const& member : read.members) {
            // On a key already present, emplace keeps the first value and silently drops the new
            // one, so repeats have to be refused before this copy.
            object.emplace(std::string(member.key), to_value(member.value));
        }
        return object;
    }
    }
    return Value(nullptr);
}

std::expected<Value, DecodeError> parse(std::string_view text)
{
    auto read = parse_tree(text);
    ORLITH_TRY(read);
    if (auto refused = refused_anywhere(read->root(), text)) {
        return std::unexpected(std::move(*refused));
    }
    return to_value(read->root());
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
        // The value's own dump keeps the fraction, so 2.0 is not mistaken for an integer in the
        // message.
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

}  // namespace api::json
