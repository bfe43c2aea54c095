#pragma once

// Records described once by a table of their fields, from which both the strict reader and the
// compact writer work, so that what the client reads and what it (or the stand-in) writes cannot
// drift apart.
//
// A record is read from the strict tree (util/json.h), or straight from the pull reader
// (util/json_reader.h) with the same faults at the same offsets, in one of two modes:
// - buffered: the value was parsed as a whole before the record was looked at (a realtime frame,
//   or the keys a flattened record set aside); errors carry no place;
// - text: the record is read from a whole text (a reply, a stored file); each fault keeps the offset
//   where reading stopped (the api's readers say it as " at line L column C"), and value lists and arrays follow the stricter rules of a reader that
//   walks the text token by token (see `read_name` and the array form below).
//
// Reading rules of every record: an object of its fields by name, in any order, read in the order
// the keys come (so a value of the wrong type is reported before a missing key), keys that name no
// field skipped with their value, a key given twice refused at its second occurrence; or an array
// of its fields in declaration order. After an object, the fields not given are settled in
// declaration order: a required one fails, an optional one is none, a defaulted one keeps the
// record's default. An array may end early only where every field after its end is defaulted.
//
// Writing: compact, keys in declaration order; required fields always, optional ones when they hold
// a value, defaulted lists when not empty, other defaulted values always, sparse ones when they
// differ from a fresh value; nothing written as null, unless the record is written whole (its
// `Schema` says `whole = true`), where an optional field that holds none is written as null.
// A table may also hold a constant (a key whose value is always the same text) and a flattened
// record, whose fields are written in its place; a table that holds one is written, never read.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "util/date_time.h"
#include "util/json.h"
#include "util/json_reader.h"
#include "util/json_writer.h"

namespace util::json {

using Node = Value;
using Cursor = Reader;

enum class Mode : std::uint8_t { buffered, text };

// What a reader sees besides the value: its mode and, in text mode, the whole text (for places).
struct Source {
    Mode mode = Mode::buffered;
    std::string_view text;

    bool is_text() const { return mode == Mode::text; }
};

// A reading failure and the offset in the text where reading stopped (text mode only).
struct Fault {
    std::string message;
    std::size_t offset = 0;
};

template <typename T>
using Got = std::expected<T, Fault>;

// The fault's message with its place in `text`, as a reader of a whole text says it:
// "… at line L column C".
std::string placed(Fault const& fault, std::string_view text);

// What stands where something else was expected: "null", "boolean `true`", "integer `5`",
// "string \"x\"", "map", ...
std::string describe(Node const& node);
// "unknown variant `x`, expected `a` or `b`" (or "one of `a`, `b`, `c`").
std::string unknown_variant_text(std::string_view name, std::span<std::string_view const> names);

// The texts of the failures, with the offset where a token reader would have stopped.
Fault wrong_type(Node const& node, std::string_view expected);
Fault wrong_value(Node const& node, std::string_view expected);
Fault unknown_variant(std::string_view name, std::span<std::string_view const> names, std::size_t offset);
Fault missing_field(std::string_view name, Node const& record);
// `end`: past the record's closing brace.
Fault missing_field(std::string_view name, std::size_t end);
// `member` is the second occurrence of the key.
Fault duplicate_field(util::json::Member const& member, Source const& source);
// `value_begin`: where the value of the key's second occurrence begins.
Fault duplicate_field(std::string_view key, std::size_t value_begin, Source const& source);
// "expected value" where a token reader peeks at the byte at `offset` (white space skipped).
Fault expected_value(Source const& source, std::size_t offset);
// "struct X with 3 elements", "1 element in sequence".
std::string elements(std::size_t count);

// The offset after the key of a member, where a token reader stands when it judges the key.
std::size_t after_key(util::json::Member const& member, Source const& source);
std::size_t after_key(std::size_t value_begin, Source const& source);

// Reading and writing one type: `static Got<T> read(Node const&, Source const&)` and
// `static void write(Writer&, T const&)`. A codec may also read straight from the pull reader,
// `static Got<T> read(Cursor&, Source const&)`, the value at the cursor with the faults the tree
// form says for it; one that does not is read there by its tree form, from the value read whole.
// A codec that pulls may read in place as well, `static std::optional<Fault> read(Cursor&, Source
// const&, T& into)`, where `into` holds a fresh `T{}` (strings, lists and optionals overwrite any
// value): a record nested five deep is then built where it ends up, not moved up through each
// level that holds it.
template <typename T>
struct Codec;

template <typename C>
concept Pulls = requires(Cursor& cursor, Source const& source) { C::read(cursor, source); };

template <typename C, typename T>
concept PullsInto = requires(Cursor& cursor, Source const& source, T& into) {
    { C::read(cursor, source, into) } -> std::same_as<std::optional<Fault>>;
};

template <typename C>
using ReadBy = decltype(C::read(std::declval<Node const&>(), std::declval<Source const&>()));

// The fault of a reading the reader ended: its text's own error is said instead (`read_text`).
inline Fault unread() { return {}; }

// Whether the value at the cursor is of `type`; false too where the reader fails, which a reading
// that goes on then meets at once.
inline bool holds(Cursor& cursor, Node::Type type)
{
    Node::Type at{};
    return cursor.peek(at) && at == type;
}

// The value at the cursor read whole, then by C's tree form: a codec's reading where it has no
// pull form, and a pull form's way to what it says of a value of the wrong type.
template <typename C>
[[nodiscard]] ReadBy<C> read_whole(Cursor& cursor, Source const& source)
{
    Node node;
    Node::Type type{};
    if (!cursor.peek(type)) {
        return std::unexpected(unread());
    }
    bool const read = type == Node::Type::Array || type == Node::Type::Object ? util::json::read_value(cursor, node)
                                                                                : cursor.scalar(node);
    if (!read) {
        return std::unexpected(unread());
    }
    return C::read(node, source);
}

// The value at the cursor read by C, from the bytes where C can.
template <typename C>
[[nodiscard]] ReadBy<C> pull(Cursor& cursor, Source const& source)
{
    if constexpr (Pulls<C>) {
        return C::read(cursor, source);
    } else {
        return read_whole<C>(cursor, source);
    }
}

// A value read, moved into `into`; or its fault.
template <typename V, typename T>
[[nodiscard]] std::optional<Fault> assigned(Got<V>&& read, T& into)
{
    if (!read) {
        return std::move(read.error());
    }
    into = std::move(*read);
    return std::nullopt;
}

// The same into `into` (a fresh value unless T overwrites, as a string, list or optional does),
// in place where C reads so.
template <typename C, typename T>
[[nodiscard]] std::optional<Fault> pull_into(Cursor& cursor, Source const& source, T& into)
{
    if constexpr (PullsInto<C, T>) {
        return C::read(cursor, source, into);
    } else {
        return assigned(pull<C>(cursor, source), into);
    }
}

// A pull form made of an into form.
template <typename C, typename T>
[[nodiscard]] Got<T> pulled(Cursor& cursor, Source const& source)
{
    T value{};
    if (auto fault = C::read(cursor, source, value)) {
        return std::unexpected(std::move(*fault));
    }
    return value;
}

template <>
struct Codec<std::string> {
    [[nodiscard]] static Got<std::string> read(Node const& node, Source const& source);
    [[nodiscard]] static Got<std::string> read(Cursor& cursor, Source const& source);
    [[nodiscard]] static std::optional<Fault> read(Cursor& cursor, Source const& source, std::string& into);
    static void write(Writer& writer, std::string const& text) { writer.string(text); }
};

// A text written as it is, for records that only write one (a label from a table).
template <>
struct Codec<std::string_view> {
    static void write(Writer& writer, std::string_view text) { writer.string(text); }
};

template <>
struct Codec<bool> {
    [[nodiscard]] static Got<bool> read(Node const& node, Source const& source);
    static void write(Writer& writer, bool value) { writer.boolean(value); }
};

template <>
struct Codec<std::uint8_t> {
    [[nodiscard]] static Got<std::uint8_t> read(Node const& node, Source const& source);
    [[nodiscard]] static Got<std::uint8_t> read(Cursor& cursor, Source const& source);
    static void write(Writer& writer, std::uint8_t value) { writer.number(std::uint32_t{value}); }
};

template <>
struct Codec<std::uint16_t> {
    [[nodiscard]] static Got<std::uint16_t> read(Node const& node, Source const& source);
    [[nodiscard]] static Got<std::uint16_t> read(Cursor& cursor, Source const& source);
    static void write(Writer& writer, std::uint16_t value) { writer.number(std::uint32_t{value}); }
};

template <>
struct Codec<std::uint32_t> {
    [[nodiscard]] static Got<std::uint32_t> read(Node const& node, Source const& source);
    [[nodiscard]] static Got<std::uint32_t> read(Cursor& cursor, Source const& source);
    static void write(Writer& writer, std::uint32_t value) { writer.number(value); }
};

template <>
struct Codec<std::uint64_t> {
    [[nodiscard]] static Got<std::uint64_t> read(Node const& node, Source const& source);
    [[nodiscard]] static Got<std::uint64_t> read(Cursor& cursor, Source const& source);
    static void write(Writer& writer, std::uint64_t value) { writer.number(value); }
};

template <>
struct Codec<std::int64_t> {
    [[nodiscard]] static Got<std::int64_t> read(Node const& node, Source const& source);
    [[nodiscard]] static Got<std::int64_t> read(Cursor& cursor, Source const& source);
    static void write(Writer& writer, std::int64_t value) { writer.number(value); }
};

template <>
struct Codec<std::int32_t> {
    [[nodiscard]] static Got<std::int32_t> read(Node const& node, Source const& source);
    [[nodiscard]] static Got<std::int32_t> read(Cursor& cursor, Source const& source);
    static void write(Writer& writer, std::int32_t value) { writer.number(value); }
};

// Any number: 12 reads as 12.0; a number past a double's range fails.
template <>
struct Codec<double> {
    [[nodiscard]] static Got<double> read(Node const& node, Source const& source);
    static void write(Writer& writer, double value) { writer.number(value); }
};

// A count of characters or bytes: 64 bits, named "usize" in its errors.
struct Usize {
    [[nodiscard]] static Got<std::uint64_t> read(Node const& node, Source const& source);
    [[nodiscard]] static Got<std::uint64_t> read(Cursor& cursor, Source const& source);
    static void write(Writer& writer, std::uint64_t value) { writer.number(value); }
};

// RFC 3339 text with its offset; written in UTC with "Z", the fraction only when not zero. A time
// whose year falls outside 0 to 9999 fails the whole body.
template <>
struct Codec<util::DateTime> {
    [[nodiscard]] static Got<util::DateTime> read(Node const& node, Source const& source);
    static void write(Writer& writer, util::DateTime const& time);
};

// A date-time written as it was given (its own offset, a fraction of three, six or nine digits):
// the lists kept on disk, whose files are written as they always were; read as any date-time.
struct GivenTime {
    [[nodiscard]] static Got<util::DateTime> read(Node const& node, Source const& source)
    {
        return Codec<util::DateTime>::read(node, source);
    }
    static void write(Writer& writer, util::DateTime const& time) { writer.date_time(time); }
};

// Null is none.
template <typename T>
struct Codec<std::optional<T>> {
    [[nodiscard]] static Got<std::optional<T>> read(Node const& node, Source const& source)
    {
        if (node.type == Node::Type::Null) {
            return std::optional<T>();
        }
        auto inner = Codec<T>::read(node, source);
        if (!inner) {
            return std::unexpected(std::move(inner.error()));
        }
        return std::optional<T>(std::move(*inner));
    }
    [[nodiscard]] static Got<std::optional<T>> read(Cursor& cursor, Source const& source)
    {
        return pulled<Codec, std::optional<T>>(cursor, source);
    }
    [[nodiscard]] static std::optional<Fault> read(Cursor& cursor, Source const& source, std::optional<T>& into)
    {
        if (holds(cursor, Node::Type::Null)) {
            Node null;
            if (!cursor.scalar(null)) {
                return unread();
            }
            into.reset();
            return std::nullopt;
        }
        return pull_into<Codec<T>>(cursor, source, into.emplace());
    }
    static void write(Writer& writer, std::optional<T> const& value)
    {
        if (value) {
            Codec<T>::write(writer, *value);
        } else {
            writer.null();
        }
    }
};

// An optional member read and written by codec C: null is none, as for `Codec<std::optional<T>>`.
template <typename C>
struct OrNull {
    using T = typename ReadBy<C>::value_type;
    [[nodiscard]] static Got<std::optional<T>> read(Node const& node, Source const& source)
    {
        if (node.type == Node::Type::Null) {
            return std::optional<T>();
        }
        auto inner = C::read(node, source);
        if (!inner) {
            return std::unexpected(std::move(inner.error()));
        }
        return std::optional<T>(std::move(*inner));
    }
    static void write(Writer& writer, std::optional<T> const& value)
    {
        if (value) {
            C::write(writer, *value);
        } else {
            writer.null();
        }
    }
};

// A member read as the other clients' readers take it: a value that does not read by C is none,
// and never fails its record. Written as `OrNull` writes.
template <typename C>
struct OrNone {
    using T = typename ReadBy<C>::value_type;
    [[nodiscard]] static Got<std::optional<T>> read(Node const& node, Source const& source)
    {
        auto inner = C::read(node, source);
        return inner ? std::optional<T>(std::move(*inner)) : std::optional<T>();
    }
    static void write(Writer& writer, std::optional<T> const& value) { OrNull<C>::write(writer, value); }
};

// An array only; elements in order, the first that fails ends the reading.
template <typename T>
struct Codec<std::vector<T>> {
    [[nodiscard]] static Got<std::vector<T>> read(Node const& node, Source const& source)
    {
        if (node.type != Node::Type::Array) {
            return std::unexpected(wrong_type(node, "a sequence"));
        }
        std::vector<T> items;
        items.reserve(node.items.size());
        for (auto const& item : node.items) {
            auto read = Codec<T>::read(item, source);
            if (!read) {
                return std::unexpected(std::move(read.error()));
            }
            items.push_back(std::move(*read));
        }
        return items;
    }
    [[nodiscard]] static Got<std::vector<T>> read(Cursor& cursor, Source const& source)
    {
        return pulled<Codec, std::vector<T>>(cursor, source);
    }
    [[nodiscard]] static std::optional<Fault> read(Cursor& cursor, Source const& source, std::vector<T>& items)
    {
        if (!holds(cursor, Node::Type::Array)) {
            return assigned(read_whole<Codec>(cursor, source), items);
        }
        if (!cursor.enter()) {
            return unread();
        }
        items.clear();
        while (cursor.item()) {
            if (auto fault = pull_into<Codec<T>>(cursor, source, items.emplace_back())) {
                return fault;
            }
        }
        if (cursor.failed()) {
            return unread();
        }
        return std::nullopt;
    }

    static void write(Writer& writer, std::vector<T> const& items)
    {
        writer.begin_array();
        for (auto const& item : items) {
            Codec<T>::write(writer, item);
        }
        writer.end_array();
    }
};

// A value the record only refers to, written as that value: a frame written around a request
// too large to copy into it.
template <typename T>
struct Codec<std::reference_wrapper<T const>> {
    static void write(Writer& writer, std::reference_wrapper<T const> value) { Codec<T>::write(writer, value.get()); }
};

// Any JSON value at all, discarded: a reply whose body only has to be well-formed.
struct Ignored {};

template <>
struct Codec<Ignored> {
    [[nodiscard]] static Got<Ignored> read(Node const&, Source const&) { return Ignored{}; }
};

// Any JSON value, kept as its compact text: for a record whose own reader lives elsewhere.
struct JsonText {
    std::string text;
    bool operator==(JsonText const&) const = default;
};

template <>
struct Codec<JsonText> {
    [[nodiscard]] static Got<JsonText> read(Node const& node, Source const& source);
    static void write(Writer& writer, JsonText const& value) { writer.raw(value.text); }
};

// An object of any keys, each value kept as its compact text and written back as it was read, in
// the order held: a map the service keeps as it was sent (a card's attributes, the interface
// state). A key given twice keeps its first place with its last value, as in any JSON object.
struct RawMembers {
    using Members = std::vector<std::pair<std::string, std::string>>;
    [[nodiscard]] static Got<Members> read(Node const& node, Source const& source);
    // Any range of key and JSON text pairs.
    template <typename Pairs>
    static void write(Writer& writer, Pairs const& members)
    {
        writer.begin_object();
        for (auto const& [key, json] : members) {
            writer.key(key).raw(json);
        }
        writer.end_object();
    }
};

// A string member that holds JSON text already, written as that value (a caret analysis the
// service reads back as it was made).
struct RawJson {
    static void write(Writer& writer, std::string_view json) { writer.raw(json); }
};

// An object without members, written {}: a capability offered with no options.
struct EmptyObject {};

template <>
struct Codec<EmptyObject> {
    static void write(Writer& writer, EmptyObject) { writer.begin_object().end_object(); }
};

// Value lists: an enumeration E whose `Names<E>::list` holds its wire names in declaration order,
// the enumerators numbered from 0 in the same order.
template <typename E>
struct Names;

template <typename E>
concept Named = std::is_enum_v<E> && requires { Names<E>::list; };

template <Named E>
constexpr std::string_view name_of(E value)
{
    return Names<E>::list[static_cast<std::size_t>(value)];
}

// The place of a value-list name: a string holding the name, or an object of that one key whose
// value is null (buffered: or an empty object). Text mode refuses any other token with "expected
// value" as a token reader does; buffered mode names what came.
[[nodiscard]] Got<std::size_t> read_name(Node const& node, std::span<std::string_view const> names, Source const& source);

template <Named E>
struct Codec<E> {
    [[nodiscard]] static Got<E> read(Node const& node, Source const& source)
    {
        auto place = read_name(node, Names<E>::list, source);
        if (!place) {
            return std::unexpected(std::move(place.error()));
        }
        return static_cast<E>(*place);
    }
    static void write(Writer& writer, E value) { writer.string(name_of(value)); }
};

// A value-list name taken only from a JSON string that names a value exactly, for records whose
// service never sends the object form.
template <Named E>
struct Word {
    [[nodiscard]] static Got<E> read(Node const& node, Source const&)
    {
        if (node.type != Node::Type::String) {
            return std::unexpected(wrong_type(node, "variant identifier"));
        }
        auto const& names = Names<E>::list;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == node.text) {
                return static_cast<E>(i);
            }
        }
        return std::unexpected(unknown_variant(node.text, names, node.begin));
    }
    static void write(Writer& writer, E value) { writer.string(name_of(value)); }
};

// How `StrictName` refuses a map of more or fewer members than one: by what it is ("invalid
// value: map", the chat's records) or by its length ("invalid length 2", the canvas's records).
enum class MapSize : std::uint8_t { by_value, by_length };

// A value-list name by the rule of the chat's records: a JSON string that names a value exactly,
// or an object of exactly one member whose key names a value and whose value is null. Nothing
// else, an empty object or one holding an empty object included, which `Codec<E>` takes in
// buffered mode.
template <Named E, MapSize size = MapSize::by_value>
struct StrictName {
    [[nodiscard]] static Got<E> read(Node const& node, Source const& source)
    {
        if (node.type != Node::Type::Object) {
            return Word<E>::read(node, source);
        }
        if (node.members.size() != 1) {
            if constexpr (size == MapSize::by_length) {
                return std::unexpected(Fault{
                    "invalid length " + std::to_string(node.members.size()) + ", expected map with a single key", node.begin});
            }
            return std::unexpected(Fault{"invalid value: map, expected map with a single key", node.begin});
        }
        auto const& member = node.members.front();
        auto const& names = Names<E>::list;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == member.key) {
                if (member.value.type != Node::Type::Null) {
                    return std::unexpected(wrong_type(member.value, "unit"));
                }
                return static_cast<E>(i);
            }
        }
        return std::unexpected(unknown_variant(member.key, names, member.value.begin));
    }
    static void write(Writer& writer, E value) { writer.string(name_of(value)); }
};

// A value-list name as a JSON string, or as its place in the list (0 for the first).
template <Named E>
struct NameOrPlace {
    [[nodiscard]] static Got<E> read(Node const& node, Source const& source)
    {
        if (node.type != Node::Type::Number) {
            return Word<E>::read(node, source);
        }
        auto const place = node.as_unsigned();
        if (!place) {
            return std::unexpected(wrong_type(node, "variant identifier"));
        }
        if (*place >= Names<E>::list.size()) {
            return std::unexpected(Fault{"invalid value: integer `" + std::to_string(*place) +
                                             "`, expected variant index 0 <= i < " + std::to_string(Names<E>::list.size()),
                                         node.end});
        }
        return static_cast<E>(*place);
    }
    static void write(Writer& writer, E value) { writer.string(name_of(value)); }
};

// The field table.

// `sparse` reads as `defaulted` does; it only differs in what is written.
enum class Presence : std::uint8_t { required, optional, defaulted, sparse };

// Whether a field may be absent and keep the record's default.
constexpr bool keeps_default(Presence presence) { return presence == Presence::defaulted || presence == Presence::sparse; }

template <typename R, typename M, typename C>
struct Field {
    using Record = R;
    using Member = M;
    using Reader = C;
    std::string_view name;
    M R::*member;
    Presence presence;
    // Other names the key is read under (what older writers called it); never written.
    std::array<std::string_view, 2> aliases{};
};

template <typename C, typename M>
using CodecOr = std::conditional_t<std::is_void_v<C>, Codec<M>, C>;

template <typename C = void, typename R, typename M>
constexpr Field<R, M, CodecOr<C, M>> required(std::string_view name, M R::*member)
{
    return {name, member, Presence::required};
}

// Absent or null is none; the array form must still hold the place (null or a value).
template <typename C = void, typename R, typename M>
constexpr Field<R, M, CodecOr<C, M>> optional(std::string_view name, M R::*member)
{
    return {name, member, Presence::optional};
}

// Absent, or past the end of the array form, keeps the record's default; a value given, null
// included, is read by the member's own type.
template <typename C = void, typename R, typename M>
constexpr Field<R, M, CodecOr<C, M>> defaulted(std::string_view name, M R::*member)
{
    return {name, member, Presence::defaulted};
}

// Read as `defaulted`; written only when it differs from a fresh value (a text not empty, a flag
// set, a number not zero): the keys a service takes as absent when they are empty.
template <typename C = void, typename R, typename M>
constexpr Field<R, M, CodecOr<C, M>> sparse(std::string_view name, M R::*member)
{
    return {name, member, Presence::sparse};
}

// The same field, also read under one or two other names.
template <typename F>
constexpr F also(F field, std::string_view alias, std::string_view other = {})
{
    field.aliases = {alias, other};
    return field;
}

// A key whose value is always `text` (the tag of a request's kind): written always, and on
// reading its value is skipped.
struct Constant {
    std::string_view name;
    std::string_view text;
    Presence presence = Presence::defaulted;
};

constexpr Constant constant(std::string_view name, std::string_view text) { return {name, text}; }

// A record (an optional one, a variant of records, or one the record only refers to) whose fields
// are written in the place of the member, as if they were the outer record's own: keys a request
// sends together or not at all, an action told by the constant its record begins with, or a
// record too large to copy into the one written around it.
template <typename R, typename M>
struct Flat {
    using Record = R;
    using Member = M;
    std::string_view name;
    M R::*member;
    Presence presence;
};

template <typename R, typename M>
constexpr Flat<R, M> flattened(M R::*member)
{
    return {"", member, Presence::defaulted};
}

// What a whole text must keep beyond what its record reads, which a record's table may name as
// `static constexpr TextRule document` (the api's readers of a reply judge it).
enum class TextRule : std::uint8_t {
    // Nothing: keys the record skips may repeat, and a number it skips may be past a double's range.
    as_read,
    // No object anywhere holds a key twice and no number anywhere is past a double's range: the
    // account's, sign-in's and settings' replies, which were judged whole before any field was read.
    every_value,
};

// A record's table: `static constexpr std::string_view name` ("WriteText") and
// `static constexpr auto fields = std::tuple{...}` in declaration order.
template <typename R>
struct Schema;

template <typename R>
concept Described = requires { Schema<R>::fields; };

// A record written whole: every key in order, an optional field that holds none as null.
template <typename R>
concept WrittenWhole = requires { requires Schema<R>::whole; };

// A record whose table says `closed = true` refuses a key that names no field of it (with
// `unknown_field`), where other records skip it.
template <typename R>
concept Closed = requires { requires Schema<R>::closed; };

// "unknown field `x`, expected `a` or `b`" (or "one of ...", or "there are no fields"), at
// `offset`: after the key.
Fault unknown_field(std::string_view key, std::span<std::string_view const> names, std::size_t offset);

namespace detail {

template <typename T>
struct is_optional : std::false_type {};
template <typename T>
struct is_optional<std::optional<T>> : std::true_type {};
template <typename T>
struct is_vector : std::false_type {};
template <typename T>
struct is_vector<std::vector<T>> : std::true_type {};
template <typename T>
struct is_variant : std::false_type {};
template <typename... T>
struct is_variant<std::variant<T...>> : std::true_type {};
template <typename T>
struct is_reference : std::false_type {};
template <typename T>
struct is_reference<std::reference_wrapper<T>> : std::true_type {};
template <typename F>
inline constexpr bool is_constant = std::is_same_v<F, Constant>;
template <typename F>
struct is_flat : std::false_type {};
template <typename R, typename M>
struct is_flat<Flat<R, M>> : std::true_type {};
template <typename F>
inline constexpr bool is_written_only = is_flat<F>::value;

template <typename R>
constexpr std::size_t field_count = std::tuple_size_v<std::remove_cvref_t<decltype(Schema<R>::fields)>>;

template <typename R, std::size_t... I>
constexpr std::array<std::string_view, sizeof...(I)> names_of(std::index_sequence<I...>)
{
    return {std::get<I>(Schema<R>::fields).name...};
}

template <typename R>
constexpr auto field_names = names_of<R>(std::make_index_sequence<field_count<R>>{});

template <typename F>
constexpr std::array<std::string_view, 2> aliases_of(F const& field)
{
    if constexpr (requires { field.aliases; }) {
        return field.aliases;
    } else {
        return {};
    }
}

template <typename R, std::size_t... I>
constexpr std::array<std::array<std::string_view, 2>, sizeof...(I)> aliases_table(std::index_sequence<I...>)
{
    return {aliases_of(std::get<I>(Schema<R>::fields))...};
}

template <typename R>
constexpr auto field_aliases = aliases_table<R>(std::make_index_sequence<field_count<R>>{});

template <typename R>
constexpr bool has_aliases = [] {
    for (auto const& aliases : field_aliases<R>) {
        if (!aliases[0].empty() || !aliases[1].empty()) {
            return true;
        }
    }
    return false;
}();

template <typename R, std::size_t... I>
constexpr std::array<Presence, sizeof...(I)> presences_of(std::index_sequence<I...>)
{
    return {std::get<I>(Schema<R>::fields).presence...};
}

template <typename R>
constexpr auto field_presences = presences_of<R>(std::make_index_sequence<field_count<R>>{});

// Reads field `index` of `record` by `read<C>()` for the field's reader C: from its node, or at the
// cursor.
template <typename R, typename Read, std::size_t... I>
std::optional<Fault> read_field(std::size_t index, R& record, Read const& read_by, std::index_sequence<I...>)
{
    std::optional<Fault> fault;
    auto one = [&](auto const& field) {
        using F = std::remove_cvref_t<decltype(field)>;
        static_assert(!is_written_only<F>, "a record with a flattened field is only written");
        if constexpr (!is_constant<F>) {
            auto read = read_by.template operator()<typename F::Reader>();
            if (!read) {
                fault = std::move(read.error());
            } else {
                record.*field.member = std::move(*read);
            }
        }
    };
    ((index == I ? (one(std::get<I>(Schema<R>::fields)), 0) : 0), ...);
    return fault;
}

// Whether reading a value in place overwrites all it held, so that it need not be fresh.
template <typename M>
constexpr bool overwrites = is_optional<M>::value || is_vector<M>::value || std::is_same_v<M, std::string>;

// Reads field I of `record` at the cursor, in place where its reader can.
template <typename R, std::size_t I>
std::optional<Fault> read_field_at(R& record, Cursor& cursor, Source const& source)
{
    auto const& field = std::get<I>(Schema<R>::fields);
    using F = std::remove_cvref_t<decltype(field)>;
    static_assert(!is_written_only<F>, "a record with a flattened field is only written");
    if constexpr (is_constant<F>) {
        return cursor.skip() ? std::nullopt : std::optional<Fault>(unread());
    } else if constexpr (!PullsInto<typename F::Reader, typename F::Member> || overwrites<typename F::Member>) {
        return pull_into<typename F::Reader>(cursor, source, record.*field.member);
    } else {
        // The record's default for the member may not be a fresh value.
        typename F::Member fresh{};
        auto fault = pull_into<typename F::Reader>(cursor, source, fresh);
        if (!fault) {
            record.*field.member = std::move(fresh);
        }
        return fault;
    }
}

// Reads field `index` at the cursor: through a table, so that each field's fault is returned
// where it is made rather than moved through a shared one.
template <typename R, std::size_t... I>
std::optional<Fault> read_field_at(std::size_t index, R& record, Cursor& cursor, Source const& source,
                                   std::index_sequence<I...>)
{
    using Read = std::optional<Fault> (*)(R&, Cursor&, Source const&);
    static constexpr std::array<Read, sizeof...(I)> fields{&read_field_at<R, I>...};
    return fields[index](record, cursor, source);
}

// The field named `key`, or the count of fields. Writers send the fields in declaration order, so
// the one after the last found (`next`) is tried first.
template <typename R>
constexpr std::size_t field_index(std::string_view key, std::size_t next = 0)
{
    constexpr auto& names = field_names<R>;
    // Keys are a few letters: compared byte by byte in place, not through a library call each.
    auto same = [key](std::string_view name) {
        if (name.size() != key.size()) {
            return false;
        }
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (name[i] != key[i]) {
                return false;
            }
        }
        return true;
    };
    if (next < names.size() && same(names[next])) {
        return next;
    }
    std::size_t index = 0;
    while (index < names.size() && !same(names[index])) {
        ++index;
    }
    if constexpr (has_aliases<R>) {
        // Only a key no name matched pays for the aliases.
        for (std::size_t i = 0; index == names.size() && i < names.size(); ++i) {
            for (auto const alias : field_aliases<R>[i]) {
                if (!alias.empty() && same(alias)) {
                    return i;
                }
            }
        }
    }
    return index;
}

std::string struct_name(std::string_view record);
std::string struct_with(std::string_view record, std::size_t count);
// The text for an array longer than its record: buffered "invalid length N, expected K elements
// in sequence"; text "trailing characters" at the first element too many.
Fault too_long(Node const& array, std::size_t count, Source const& source);
// The same at the cursor, which stands at the first element too many; reads past the array.
Fault too_long(Cursor& cursor, std::size_t count, Source const& source);
Fault too_short(Node const& array, std::size_t field, std::string_view record, std::size_t count);
// `end`: past the array's closing bracket.
Fault too_short(std::size_t end, std::size_t field, std::string_view record, std::size_t count);

}  // namespace detail

template <Described R>
[[nodiscard]] Got<R> read_record(Node const& node, Source const& source)
{
    constexpr std::size_t count = detail::field_count<R>;
    constexpr auto& names = detail::field_names<R>;
    constexpr auto& presences = detail::field_presences<R>;
    constexpr auto sequence = std::make_index_sequence<count>{};
    auto by_tree = [&](Node const& value) { return [&]<typename C>() { return C::read(value, source); }; };
    R record{};
    if (node.type == Node::Type::Object) {
        std::array<bool, count> seen{};
        std::size_t next = 0;
        for (auto const& member : node.members) {
            std::size_t const index = detail::field_index<R>(member.key, next);
            if (index == count) {
                if constexpr (Closed<R>) {
                    return std::unexpected(unknown_field(member.key, names, after_key(member, source)));
                }
                continue;
            }
            next = index + 1;
            if (seen[index]) {
                return std::unexpected(duplicate_field(member, source));
            }
            seen[index] = true;
            if (auto fault = detail::read_field(index, record, by_tree(member.value), sequence)) {
                return std::unexpected(std::move(*fault));
            }
        }
        for (std::size_t index = 0; index < count; ++index) {
            if (!seen[index] && presences[index] == Presence::required) {
                return std::unexpected(missing_field(names[index], node));
            }
        }
        return record;
    }
    if (node.type == Node::Type::Array) {
        for (std::size_t index = 0; index < count; ++index) {
            if (index >= node.items.size()) {
                if (keeps_default(presences[index])) {
                    continue;
                }
                return std::unexpected(detail::too_short(node, index, Schema<R>::name, count));
            }
            if (auto fault = detail::read_field(index, record, by_tree(node.items[index]), sequence)) {
                return std::unexpected(std::move(*fault));
            }
        }
        if (node.items.size() > count) {
            return std::unexpected(detail::too_long(node, count, source));
        }
        return record;
    }
    return std::unexpected(wrong_type(node, detail::struct_name(Schema<R>::name)));
}

namespace detail {

template <Described R>
struct TreeRecord {
    [[nodiscard]] static Got<R> read(Node const& node, Source const& source) { return read_record<R>(node, source); }
};

}  // namespace detail

// The record at the cursor, by the same rules and with the same faults as from the tree, read
// into `record`, which holds a fresh `R{}`.
template <Described R>
[[nodiscard]] std::optional<Fault> read_record(Cursor& cursor, Source const& source, R& record)
{
    constexpr std::size_t count = detail::field_count<R>;
    constexpr auto& names = detail::field_names<R>;
    constexpr auto& presences = detail::field_presences<R>;
    constexpr auto sequence = std::make_index_sequence<count>{};
    Node::Type type{};
    if (!cursor.peek(type)) {
        return unread();
    }
    if (type != Node::Type::Object && type != Node::Type::Array) {
        return assigned(read_whole<detail::TreeRecord<R>>(cursor, source), record);
    }
    if (!cursor.enter()) {
        return unread();
    }
    if (type == Node::Type::Object) {
        std::array<bool, count> seen{};
        std::string_view key;
        std::size_t next = 0;
        while (cursor.member(key)) {
            std::size_t const index = detail::field_index<R>(key, next);
            if (index == count) {
                if constexpr (Closed<R>) {
                    return unknown_field(key, names, after_key(cursor.offset(), source));
                }
                if (!cursor.skip()) {
                    return unread();
                }
                continue;
            }
            next = index + 1;
            if (seen[index]) {
                return duplicate_field(key, cursor.offset(), source);
            }
            seen[index] = true;
            if (auto fault = detail::read_field_at(index, record, cursor, source, sequence)) {
                return fault;
            }
        }
        if (cursor.failed()) {
            return unread();
        }
        for (std::size_t index = 0; index < count; ++index) {
            if (!seen[index] && presences[index] == Presence::required) {
                return missing_field(names[index], cursor.offset());
            }
        }
        return std::nullopt;
    }
    bool ended = false;
    for (std::size_t index = 0; index < count; ++index) {
        if (!ended && !cursor.item()) {
            if (cursor.failed()) {
                return unread();
            }
            ended = true;
        }
        if (ended) {
            if (keeps_default(presences[index])) {
                continue;
            }
            return detail::too_short(cursor.offset(), index, Schema<R>::name, count);
        }
        if (auto fault = detail::read_field_at(index, record, cursor, source, sequence)) {
            return fault;
        }
    }
    if (!ended && cursor.item()) {
        return detail::too_long(cursor, count, source);
    }
    if (cursor.failed()) {
        return unread();
    }
    return std::nullopt;
}

template <Described R>
[[nodiscard]] Got<R> read_record(Cursor& cursor, Source const& source)
{
    R record{};
    if (auto fault = read_record(cursor, source, record)) {
        return std::unexpected(std::move(*fault));
    }
    return record;
}

template <Described R>
void write_members(Writer& writer, R const& record);

namespace detail {

template <typename R, std::size_t I>
void write_field(Writer& writer, R const& record)
{
    // The table is a constant, so what each field's presence asks is settled when compiling.
    static constexpr auto const& field = std::get<I>(Schema<R>::fields);
    using F = std::remove_cvref_t<decltype(field)>;
    if constexpr (is_constant<F>) {
        writer.key(field.name).string(field.text);
    } else if constexpr (is_flat<F>::value) {
        auto const& value = record.*field.member;
        if constexpr (is_optional<typename F::Member>::value) {
            if (value) {
                write_members(writer, *value);
            }
        } else if constexpr (is_variant<typename F::Member>::value) {
            std::visit([&](auto const& held) { write_members(writer, held); }, value);
        } else if constexpr (is_reference<typename F::Member>::value) {
            write_members(writer, value.get());
        } else {
            write_members(writer, value);
        }
    } else {
        using M = typename F::Member;
        M const& value = record.*field.member;
        if constexpr (field.presence == Presence::sparse) {
            if (value == M{}) {
                return;
            }
        } else if constexpr (field.presence != Presence::required) {
            if constexpr (is_optional<M>::value) {
                if (!value) {
                    if constexpr (WrittenWhole<R>) {
                        writer.key(field.name).null();
                    }
                    return;
                }
            } else if constexpr (is_vector<M>::value) {
                if (value.empty()) {
                    return;
                }
            }
        }
        writer.key(field.name);
        F::Reader::write(writer, value);
    }
}

}  // namespace detail

// The record's keys and values without the braces around them: a request written flat into the
// frame that carries it.
template <Described R>
void write_members(Writer& writer, R const& record)
{
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (detail::write_field<R, I>(writer, record), ...);
    }(std::make_index_sequence<detail::field_count<R>>{});
}

template <Described R>
void write_record(Writer& writer, R const& record)
{
    writer.begin_object();
    write_members(writer, record);
    writer.end_object();
}

template <Described R>
struct Codec<R> {
    [[nodiscard]] static Got<R> read(Node const& node, Source const& source) { return read_record<R>(node, source); }
    [[nodiscard]] static Got<R> read(Cursor& cursor, Source const& source) { return read_record<R>(cursor, source); }
    [[nodiscard]] static std::optional<Fault> read(Cursor& cursor, Source const& source, R& into)
    {
        return read_record(cursor, source, into);
    }
    static void write(Writer& writer, R const& record) { write_record(writer, record); }
};

// A record read from an object only, its array form refused as "struct " and its name: give a
// record this reading with `template <> struct Codec<R> : ObjectOnly<R> {};`.
template <Described R>
struct ObjectOnly {
    [[nodiscard]] static Got<R> read(Node const& node, Source const& source)
    {
        if (node.type != Node::Type::Object) {
            return std::unexpected(wrong_type(node, detail::struct_name(Schema<R>::name)));
        }
        return read_record<R>(node, source);
    }
    [[nodiscard]] static Got<R> read(Cursor& cursor, Source const& source) { return pulled<ObjectOnly, R>(cursor, source); }
    [[nodiscard]] static std::optional<Fault> read(Cursor& cursor, Source const& source, R& into)
    {
        if (!holds(cursor, Node::Type::Object)) {
            return assigned(read_whole<ObjectOnly>(cursor, source), into);
        }
        return read_record(cursor, source, into);
    }
    static void write(Writer& writer, R const& record) { write_record(writer, record); }
};

// One of several records, each told apart by what it writes (a constant its table begins with):
// written only, as the record it holds.
template <Described... R>
struct Codec<std::variant<R...>> {
    static void write(Writer& writer, std::variant<R...> const& value)
    {
        std::visit([&](auto const& held) { write_record(writer, held); }, value);
    }
};

// A record without fields, such as an acknowledgement: any object (its members skipped) or an
// empty array; anything else is refused as "struct " and `name`.
std::optional<Fault> read_fieldless(Node const& node, Source const& source, std::string_view name);

// A record without fields that must be an object, its members skipped: anything else is refused
// as "struct " and `name`.
std::optional<Fault> read_object(Node const& node, std::string_view name);

// A record or value written alone, compact; a line to a peer replaces text that is not UTF-8
// (`Writer::BadText`).
template <typename T>
[[nodiscard]] Body write_json(T const& value, Writer::BadText bad = Writer::BadText::refuse)
{
    Writer writer(bad);
    Codec<T>::write(writer, value);
    return std::move(writer).finish();
}

// Reads a value that a flattened record set aside: by the buffered rules, its fault placed where
// the record around it ended (where a token reader stood when it got to the set-aside keys).
template <typename T>
[[nodiscard]] Got<T> read_set_aside(Node const& value, Node const& record, Source const& source)
{
    auto read = Codec<T>::read(value, Source{Mode::buffered, source.text});
    if (!read) {
        read.error().offset = record.end;
    }
    return read;
}

// The same at the cursor, which stands at the value set aside, into `into` (fresh); `record_end`
// is past the record's closing brace.
template <typename T>
[[nodiscard]] std::optional<Fault> read_set_aside(Cursor& cursor, std::size_t record_end, Source const& source, T& into)
{
    auto fault = pull_into<Codec<T>>(cursor, Source{Mode::buffered, source.text}, into);
    if (fault) {
        fault->offset = record_end;
    }
    return fault;
}

}  // namespace util::json
