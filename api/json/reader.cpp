#include "api/json/reader.h"

#include <limits>
#include <vector>

#include <fmt/format.h>

#include "api/json/record.h"
#include "util/json.h"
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
            object.emplace(std::string(member.key), to_value(member.value));
        }
        return object;
    }
    }
    return Value(nullptr);
}

util::json::Options tree_options()
{
    util::json::Options options;
    options.max_depth = max_depth;
    options.keep_numbers_out_of_range = true;
    return options;
}

DecodeError tree_error(util::json::Error const& error, std::string_view text)
{
    if (error.kind == util::json::Error::Kind::TooDeep) {
        return DecodeError{"recursion limit exceeded"};
    }
    return DecodeError{util::json::message(error, text)};
}

std::expected<util::json::Document, DecodeError> parse_tree(std::string_view text)
{
    auto read = util::json::parse(text, tree_options());
    if (!read) {
        return std::unexpected(tree_error(read.error(), text));
    }
    // Numbers past a double's range are kept: the tree's readers refuse them where a record reads
    // one, and `value_of` wherever they stand.
    return std::move(*read);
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

namespace {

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

}  // namespace api::json
