#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "collab/yjs/encoding.h"

namespace collab::yjs {

class Any;
using AnyArray = std::vector<Any>;
// Keys in the order a JavaScript object would enumerate them (see js_key_order).
using AnyMap = std::vector<std::pair<std::string, Any>>;

// A value as Yjs stores it in maps, arrays, attributes and formats: the JSON-like values of
// JavaScript. Arrays and maps are shared and immutable, so that copying a value keeps its identity:
// the text algorithms compare attribute values by identity where JavaScript does.
class Any {
public:
    struct Undefined {
        bool operator==(Undefined const&) const = default;
    };
    struct Null {
        bool operator==(Null const&) const = default;
    };
    struct BigInt {
        std::int64_t value;
        bool operator==(BigInt const&) const = default;
    };
    using Array = std::shared_ptr<AnyArray const>;
    using Map = std::shared_ptr<AnyMap const>;
    using Value = std::variant<Undefined, Null, bool, std::int64_t, double, BigInt, std::string, Bytes, Array, Map>;

    Any() : value_(Undefined{}) {}
    Any(Null) : value_(Null{}) {}
    Any(std::nullptr_t) : value_(Null{}) {}
    Any(bool value) : value_(value) {}
    Any(int value) : value_(std::int64_t{value}) {}
    Any(std::int64_t value) : value_(value) {}
    Any(double value) : value_(value) {}
    Any(BigInt value) : value_(value) {}
    Any(std::string value) : value_(std::move(value)) {}
    Any(char const* value) : value_(std::string(value)) {}
    Any(Bytes value) : value_(std::move(value)) {}
    Any(AnyArray value) : value_(std::make_shared<AnyArray const>(std::move(value))) {}
    Any(AnyMap value);

    static Any null() { return Any(Null{}); }

    Value const& value() const { return value_; }
    bool is_undefined() const { return std::holds_alternative<Undefined>(value_); }
    bool is_null() const { return std::holds_alternative<Null>(value_); }
    bool is_string() const { return std::holds_alternative<std::string>(value_); }
    bool is_map() const { return std::holds_alternative<Map>(value_); }
    bool is_array() const { return std::holds_alternative<Array>(value_); }
    std::string const* string() const { return std::get_if<std::string>(&value_); }
    AnyMap const* map() const;
    AnyArray const* array() const;
    // A number of either kind as a double.
    std::optional<double> number() const;

    // JavaScript's ===: primitives by value, arrays, maps and bytes by identity.
    bool same(Any const& other) const;
    // Deep structural equality (numbers compare by value across both kinds).
    bool operator==(Any const& other) const;

    void write(Encoder& encoder) const;
    static util::Result<Any> read(Decoder& decoder, int depth = 0);

    // The compact JSON text, as JSON.stringify writes it.
    std::string to_json() const;

private:
    Value value_;
};

// Yjs's equalAttrs: the same value, or two maps (or arrays) whose entries are the same.
bool equal_attrs(Any const& a, Any const& b);

// Reorders keys as a JavaScript object would enumerate them: array-index keys ascending, then the
// other keys in insertion order; a key given twice keeps its first place and its last value.
AnyMap js_key_order(AnyMap map);

}  // namespace collab::yjs
