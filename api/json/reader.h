#pragma once

// The strict reader of the service's JSON replies and the compact writer of request bodies. Only
// .cpp files include this header: it brings in nlohmann::json.
//
// Records are read from one of two kinds of value. `Value` is nlohmann's ordered object, parsed by
// `parse`, which refuses any key given twice. `Node` is the strict tree of util/json.h, parsed once
// by `parse_tree`: it keeps every member as it came, so a key given twice fails only the record
// that reads that key, and skipped keys may repeat. The records of the writer's material (projects,
// pages, canvas, search, transfers) are read from `Node`; `decode` takes whichever a record reads.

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
#include "util/date_time.h"
#include "util/json.h"
#include "util/try.h"

namespace api::json {

// Objects keep their members in the order received, which the preferences document relies on.
using Value = nlohmann::ordered_json;
using Node = util::json::Value;

// Deepest nesting of arrays and objects a reply may have.
inline constexpr int max_depth = 128;

// Reads exactly one JSON value: white space may surround it, anything else after it is an error,
// as are an empty text, nesting deeper than `max_depth` and a member named twice in one object.
[[nodiscard]] std::expected<Value, DecodeError> parse(std::string_view text);

// The same rules, but a member named twice is kept for the record to judge. The nodes view `text`,
// which must outlive the document.
[[nodiscard]] std::expected<util::json::Document, DecodeError> parse_tree(std::string_view text);

// A node as nlohmann's value, for a tree that `refused_anywhere` (api/json/record.h) has passed.
Value to_value(Node const& node);

// Compact JSON; fails (with the reason) when a text in the value is not valid UTF-8.
[[nodiscard]] std::expected<std::string, std::string> write(Value const& value);

// A node written back as compact JSON; numbers keep the token they arrived as.
void write_compact(std::string& out, Node const& node);

// "null", "boolean `true`", "integer `5`", "string \"x\"", "map", ...: what stands where
// something else was expected.
std::string describe(Value const& value);
std::string describe(Node const& node);

DecodeError invalid_type(Value const& value, std::string_view expected);
DecodeError invalid_type(Node const& node, std::string_view expected);

// What the generic readers need of either kind of value.
inline bool is_null(Value const& value) { return value.is_null(); }
inline bool is_null(Node const& node) { return node.type == Node::Type::Null; }
inline bool is_array(Value const& value) { return value.is_array(); }
inline bool is_array(Node const& node) { return node.type == Node::Type::Array; }
inline bool is_object(Value const& value) { return value.is_object(); }
inline bool is_object(Node const& node) { return node.type == Node::Type::Object; }
inline std::size_t size(Value const& value) { return value.size(); }
inline std::size_t size(Node const& node) { return is_array(node) ? node.items.size() : node.members.size(); }
// The elements of an array, for a range-for.
inline Value const& elements(Value const& value) { return value; }
inline std::vector<Node> const& elements(Node const& node) { return node.items; }
inline std::optional<std::string_view> as_string(Value const& value)
{
    return value.is_string() ? std::optional<std::string_view>(value.get_ref<std::string const&>()) : std::nullopt;
}
inline std::optional<std::string_view> as_string(Node const& node)
{
    return node.type == Node::Type::String ? std::optional<std::string_view>(node.text) : std::nullopt;
}

// Reading a value of type T: specialise `Read<T>` with
//     static std::expected<T, DecodeError> read(Value const&);   or   read(Node const&);
template <typename T>
struct Read;

template <typename T, typename V>
[[nodiscard]] std::expected<T, DecodeError> read(V const& value)
{
    return Read<T>::read(value);
}

// Whether T is read from the strict tree.
template <typename T>
concept ReadsNode = requires(Node const& node) { Read<T>::read(node); };

template <>
struct Read<std::string> {
    [[nodiscard]] static std::expected<std::string, DecodeError> read(Value const& value);
    [[nodiscard]] static std::expected<std::string, DecodeError> read(Node const& node);
};
template <>
struct Read<bool> {
    [[nodiscard]] static std::expected<bool, DecodeError> read(Value const& value);
    [[nodiscard]] static std::expected<bool, DecodeError> read(Node const& node);
};
// Whole numbers only: 2.0 is no integer. Each names its range ("u64", "i32") when a number is
// outside it.
template <>
struct Read<std::uint64_t> {
    [[nodiscard]] static std::expected<std::uint64_t, DecodeError> read(Value const& value);
    [[nodiscard]] static std::expected<std::uint64_t, DecodeError> read(Node const& node);
};
template <>
struct Read<std::uint32_t> {
    [[nodiscard]] static std::expected<std::uint32_t, DecodeError> read(Value const& value);
    [[nodiscard]] static std::expected<std::uint32_t, DecodeError> read(Node const& node);
};
template <>
struct Read<std::int64_t> {
    [[nodiscard]] static std::expected<std::int64_t, DecodeError> read(Node const& node);
};
template <>
struct Read<std::int32_t> {
    [[nodiscard]] static std::expected<std::int32_t, DecodeError> read(Node const& node);
};
// Any number: 12 reads as 12.0.
template <>
struct Read<double> {
    [[nodiscard]] static std::expected<double, DecodeError> read(Node const& node);
};
// RFC 3339 text with its offset.
template <>
struct Read<util::DateTime> {
    [[nodiscard]] static std::expected<util::DateTime, DecodeError> read(Value const& value);
    [[nodiscard]] static std::expected<util::DateTime, DecodeError> read(Node const& node);
};
// Any JSON value at all.
template <>
struct Read<Value> {
    [[nodiscard]] static std::expected<Value, DecodeError> read(Value const& value) { return value; }
};
// Null reads as none.
template <typename T>
struct Read<std::optional<T>> {
    template <typename V>
    [[nodiscard]] static std::expected<std::optional<T>, DecodeError> read(V const& value)
    {
        if (is_null(value)) {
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
    template <typename V>
    [[nodiscard]] static std::expected<std::vector<T>, DecodeError> read(V const& value)
    {
        if (!is_array(value)) {
            return std::unexpected(invalid_type(value, "a sequence"));
        }
        std::vector<T> elements;
        elements.reserve(size(value));
        for (auto const& element : json::elements(value)) {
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
DecodeError unknown_word(std::string_view word, Words<E> words)
{
    std::vector<std::string_view> names;
    names.reserve(words.size());
    for (auto const& entry : words) {
        names.push_back(entry.first);
    }
    return unknown_variant(word, names);
}

template <typename E>
[[nodiscard]] std::expected<E, DecodeError> match_word(std::string_view text, Words<E> words)
{
    for (auto const& [word, variant] : words) {
        if (word == text) {
            return variant;
        }
    }
    return std::unexpected(unknown_word(text, words));
}

// The word as a string, matched exactly.
template <typename E, typename V>
[[nodiscard]] std::expected<E, DecodeError> read_word(V const& value, Words<E> words)
{
    auto const text = as_string(value);
    if (!text) {
        return std::unexpected(invalid_type(value, "variant identifier"));
    }
    return match_word(*text, words);
}

// The word as a string, or as an object of exactly one key, the word, whose value is null:
// {"lore": null} reads as lore.
template <typename E>
[[nodiscard]] std::expected<E, DecodeError> read_word_or_unit(Node const& node, Words<E> words)
{
    if (node.type != Node::Type::Object) {
        return read_word(node, words);
    }
    if (node.members.size() != 1) {
        return std::unexpected(DecodeError{fmt::format("invalid length {}, expected map with a single key", node.members.size())});
    }
    auto word = match_word(node.members.front().key, words);
    ORLITH_TRY(word);
    if (!is_null(node.members.front().value)) {
        return std::unexpected(invalid_type(node.members.front().value, "unit"));
    }
    return *word;
}

// The word as a string, or as its place in the vocabulary (0 for the first).
template <typename E>
[[nodiscard]] std::expected<E, DecodeError> read_word_or_index(Node const& node, Words<E> words)
{
    if (node.type != Node::Type::Number) {
        return read_word(node, words);
    }
    auto const index = node.as_unsigned();
    if (!index) {
        return std::unexpected(invalid_type(node, "variant identifier"));
    }
    if (*index >= words.size()) {
        return std::unexpected(DecodeError{
            fmt::format("invalid value: integer `{}`, expected variant index 0 <= i < {}", *index, words.size())});
    }
    return words[*index].second;
}

// Whether a record may also arrive as an array of its members in declaration order.
enum class Shape { object_or_array, object_only };

// The members of one record, read in declaration order. A record is a JSON object (members in any
// order, members not asked for ignored) or, unless `object_only`, an array of its members in
// declaration order. The first failure is kept and reported by `finish`; later reads then give
// default values.
template <typename V>
class Fields {
public:
    // `record` names the record in messages, as in "struct Profile".
    Fields(V const& value, std::string_view record, Shape shape = Shape::object_or_array);

    template <typename T>
    T required(std::string_view name)
    {
        V const* member = next(name);
        if (!member) {
            fail_missing(name);
            return T{};
        }
        return take<T>(*member);
    }

    // Absent and null both read as none; in the array form the value must be there, null or not.
    template <typename T>
    std::optional<T> optional(std::string_view name)
    {
        V const* member = next(name);
        if (!member) {
            if (is_array(value_)) {
                fail_missing(name);
            }
            return std::nullopt;
        }
        return take<std::optional<T>>(*member);
    }

    // Absent (or past the end of the array form) reads as `fallback`; a member that is present,
    // null included, must read as T.
    template <typename T>
    T defaulted(std::string_view name, T fallback)
    {
        V const* member = next(name);
        if (!member) {
            return fallback;
        }
        return take<T>(*member);
    }

    // A member read by a reader of the caller's own (a tag, a word in another form).
    template <typename T, typename Reader>
    T required_with(std::string_view name, Reader reader)
    {
        V const* member = next(name);
        if (!member) {
            fail_missing(name);
            return T{};
        }
        return keep(reader(*member));
    }

    template <typename R>
    [[nodiscard]] std::expected<R, DecodeError> finish(R record)
    {
        check_length();
        if (error_) {
            return std::unexpected(std::move(*error_));
        }
        return record;
    }

private:
    V const* next(std::string_view name);
    void fail_missing(std::string_view name);
    void check_length();

    template <typename T>
    T take(V const& member)
    {
        if (error_) {
            return T{};
        }
        return keep(json::read<T>(member));
    }

    template <typename T>
    T keep(std::expected<T, DecodeError> read)
    {
        if (error_) {
            return T{};
        }
        if (!read) {
            error_ = std::move(read.error());
            return T{};
        }
        return std::move(*read);
    }

    V const& value_;
    std::string record_;
    std::size_t index_ = 0;
    // The array form ran out of values; how many it should have had is known at `finish`.
    bool short_ = false;
    std::optional<DecodeError> error_;
};

extern template class Fields<Value>;
extern template class Fields<Node>;

// A record of one required member, such as the envelope {"card": …} of a reply.
template <typename Record, typename T, typename V>
[[nodiscard]] std::expected<Record, DecodeError> read_one(V const& value, std::string_view record, std::string_view name,
                                            T Record::*member)
{
    Fields fields(value, record);
    Record read{};
    read.*member = fields.template required<T>(name);
    return fields.finish(std::move(read));
}

// A record that must be a JSON object but whose members are all ignored.
[[nodiscard]] std::expected<void, DecodeError> read_any_object(Value const& value, std::string_view record);

}  // namespace api::json
