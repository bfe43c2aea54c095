#pragma once

// The strict reader of the service's JSON replies and the compact writer of request bodies. Only
// .cpp files include this header: it brings in nlohmann::json.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/error.h"
#include "util/try.h"

namespace api::json {

// Objects keep their members in the order received, which the preferences document relies on.
using Value = nlohmann::ordered_json;

// Deepest nesting of arrays and objects a reply may have.
inline constexpr int max_depth = 128;

// Reads exactly one JSON value: white space may surround it, anything else after it is an error,
// as are an empty text, nesting deeper than `max_depth` and a member named twice in one object.
std::expected<Value, DecodeError> parse(std::string_view text);

// Compact JSON; fails (with the reason) when a text in the value is not valid UTF-8.
std::expected<std::string, std::string> write(Value const& value);

// "null", "boolean `true`", "integer `5`", "string \"x\"", "map", ...: what stands where
// something else was expected.
std::string describe(Value const& value);

DecodeError invalid_type(Value const& value, std::string_view expected);

// Reading a value of type T: specialise `Read<T>` with
//     static std::expected<T, DecodeError> read(Value const&);
template <typename T>
struct Read;

template <typename T>
std::expected<T, DecodeError> read(Value const& value)
{
    return Read<T>::read(value);
}

template <>
struct Read<std::string> {
    static std::expected<std::string, DecodeError> read(Value const& value);
};
template <>
struct Read<bool> {
    static std::expected<bool, DecodeError> read(Value const& value);
};
template <>
struct Read<std::uint64_t> {
    static std::expected<std::uint64_t, DecodeError> read(Value const& value);
};
template <>
struct Read<std::uint32_t> {
    static std::expected<std::uint32_t, DecodeError> read(Value const& value);
};
// Any JSON value at all.
template <>
struct Read<Value> {
    static std::expected<Value, DecodeError> read(Value const& value) { return value; }
};
// Null reads as none.
template <typename T>
struct Read<std::optional<T>> {
    static std::expected<std::optional<T>, DecodeError> read(Value const& value)
    {
        if (value.is_null()) {
            return std::optional<T>();
        }
        auto inner = json::read<T>(value);
        ORLITH_TRY(inner);
        return std::optional<T>(std::move(*inner));
    }
};

// An array reads element by element; the first element that cannot be read fails the whole.
template <typename T>
struct Read<std::vector<T>> {
    static std::expected<std::vector<T>, DecodeError> read(Value const& value)
    {
        if (!value.is_array()) {
            return std::unexpected(invalid_type(value, "a sequence"));
        }
        std::vector<T> elements;
        elements.reserve(value.size());
        for (auto const& element : value) {
            auto read = json::read<T>(element);
            ORLITH_TRY(read);
            elements.push_back(std::move(*read));
        }
        return elements;
    }
};

// A word of a fixed vocabulary (an enumeration on the wire).
template <typename E>
using Words = std::span<std::pair<std::string_view, E> const>;

DecodeError unknown_variant(std::string_view word, std::span<std::string_view const> words);

template <typename E>
std::expected<E, DecodeError> read_word(Value const& value, Words<E> words)
{
    if (!value.is_string()) {
        return std::unexpected(invalid_type(value, "variant identifier"));
    }
    auto const& text = value.get_ref<std::string const&>();
    for (auto const& [word, variant] : words) {
        if (word == text) {
            return variant;
        }
    }
    std::vector<std::string_view> names;
    for (auto const& entry : words) {
        names.push_back(entry.first);
    }
    return std::unexpected(unknown_variant(text, names));
}

// The members of one record, read in declaration order. A record is a JSON object (members in any
// order, members not asked for ignored) or an array of its members in declaration order. The first
// failure is kept and reported by `finish`; later reads then give default values.
class Fields {
public:
    // `record` names the record in messages, as in "struct Profile".
    Fields(Value const& value, std::string_view record);

    template <typename T>
    T required(std::string_view name)
    {
        Value const* member = next(name);
        if (!member) {
            fail_missing(name);
            return T{};
        }
        return take<T>(*member);
    }

    // Absent and null both read as none.
    template <typename T>
    std::optional<T> optional(std::string_view name)
    {
        Value const* member = next(name);
        if (!member) {
            return std::nullopt;
        }
        return take<std::optional<T>>(*member);
    }

    // Absent reads as `fallback`; a member that is present, null included, must read as T.
    template <typename T>
    T defaulted(std::string_view name, T fallback)
    {
        Value const* member = next(name);
        if (!member) {
            return fallback;
        }
        return take<T>(*member);
    }

    template <typename R>
    std::expected<R, DecodeError> finish(R record)
    {
        check_length();
        if (error_) {
            return std::unexpected(std::move(*error_));
        }
        return record;
    }

private:
    Value const* next(std::string_view name);
    void fail_missing(std::string_view name);
    void check_length();

    template <typename T>
    T take(Value const& member)
    {
        if (error_) {
            return T{};
        }
        auto read = json::read<T>(member);
        if (!read) {
            error_ = std::move(read.error());
            return T{};
        }
        return std::move(*read);
    }

    Value const& value_;
    std::string record_;
    std::size_t index_ = 0;
    std::optional<DecodeError> error_;
};

// A record that must be a JSON object but whose members are all ignored.
std::expected<void, DecodeError> read_any_object(Value const& value, std::string_view record);

}  // namespace api::json
