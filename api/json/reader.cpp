#include "api/json/reader.h"

#include <limits>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

namespace api::json {

namespace {

// Builds the value while refusing doubled members and nesting past the limit. nlohmann's own
// parser would keep the last of two equal members and has no depth limit.
class StrictBuilder : public nlohmann::json_sax<Value> {
public:
    bool null() override { return put(Value(nullptr)); }
    bool boolean(bool value) override { return put(Value(value)); }
    bool number_integer(number_integer_t value) override { return put(Value(value)); }
    bool number_unsigned(number_unsigned_t value) override { return put(Value(value)); }
    bool number_float(number_float_t value, string_t const&) override { return put(Value(value)); }
    bool string(string_t& value) override { return put(Value(std::move(value))); }
    bool binary(binary_t&) override { return fail("binary values are not JSON"); }

    bool start_object(std::size_t) override { return open(Value::object()); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Value::array()); }
    bool end_array() override { return close(); }

    bool key(string_t& key) override
    {
        if (!stack_.back().keys.insert(key).second) {
            return fail(fmt::format("duplicate field `{}`", key));
        }
        key_ = std::move(key);
        return true;
    }

    bool parse_error(std::size_t, std::string const&, nlohmann::detail::exception const& error) override
    {
        if (!error_) {
            error_ = clean(error.what());
        }
        return false;
    }

    std::optional<std::string> error_;
    Value root_;

private:
    static std::string clean(std::string_view what)
    {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." loses its tag.
        if (auto end = what.find("] "); what.starts_with("[json.exception") && end != std::string_view::npos) {
            what.remove_prefix(end + 2);
        }
        return std::string(what);
    }

    bool fail(std::string message)
    {
        error_ = std::move(message);
        return false;
    }

    bool put(Value value)
    {
        if (stack_.empty()) {
            root_ = std::move(value);
            return true;
        }
        Value& parent = *stack_.back().value;
        if (parent.is_object()) {
            parent.emplace(std::move(key_), std::move(value));
        } else {
            parent.push_back(std::move(value));
        }
        return true;
    }

    bool open(Value container)
    {
        if (static_cast<int>(stack_.size()) >= max_depth) {
            return fail("recursion limit exceeded");
        }
        Value* placed = nullptr;
        if (stack_.empty()) {
            root_ = std::move(container);
            placed = &root_;
        } else {
            Value& parent = *stack_.back().value;
            if (parent.is_object()) {
                placed = &parent.emplace(std::move(key_), std::move(container)).first.value();
            } else {
                parent.push_back(std::move(container));
                placed = &parent.back();
            }
        }
        stack_.push_back(Open{placed, {}});
        return true;
    }

    bool close()
    {
        stack_.pop_back();
        return true;
    }

    // The containers still open, innermost last, each with the member names it has seen (the
    // object's own lookup is linear, too slow for a reply with many members).
    struct Open {
        Value* value;
        std::unordered_set<std::string> keys;
    };
    std::vector<Open> stack_;
    string_t key_;
};

}  // namespace

std::expected<Value, DecodeError> parse(std::string_view text)
{
    StrictBuilder builder;
    bool const ok = Value::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                     /*strict=*/true, /*ignore_comments=*/false);
    if (!ok || builder.error_) {
        return std::unexpected(DecodeError{builder.error_.value_or("the reply is not JSON")});
    }
    return std::move(builder.root_);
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
