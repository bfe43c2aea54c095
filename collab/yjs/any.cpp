// Yjs's JSON-like values: their binary encoding, their JSON and their key order.

#include "collab/yjs/any.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "util/json.h"
#include "util/try.h"

namespace collab::yjs {
namespace {

// Nesting deeper than this is refused when reading, so that hostile input cannot exhaust the stack.
constexpr int max_depth = 256;

// The keys JavaScript enumerates in numeric order: plain decimal integers from 0 to 4294967294. So
// "0" and "42" pass, while "", "01", "-1" and "4294967295" do not. js_key_order relies on passing
// keys having no leading zeros.
bool is_array_index(std::string_view key)
{
    if (key.empty() || key.size() > 10 || (key.size() > 1 && key[0] == '0')) {
        return false;
    }
    // Ten digits reach at most 9999999999, which overflows 32 bits but not these 64, so the limit
    // can be checked once, after the loop.
    std::uint64_t value = 0;
    for (char c : key) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value < 0xFFFF'FFFFu;
}

// JavaScript's Number::toString for finite numbers: the shortest digits that read back the same,
// in decimal notation between 1e-7 and 1e21 and in exponent notation outside.
std::string js_number(double value)
{
    if (std::isnan(value) || std::isinf(value)) {
        return "null";  // JSON.stringify writes non-finite numbers as null
    }
    if (value == 0) {
        return "0";
    }
    char buffer[64];
    // The shortest scientific form of a double takes at most 24 characters, as in
    // -2.2250738585072014e-308, so it fits the buffer. The steps below rely on its layout: an
    // optional minus, digits with perhaps a point, then e and a signed exponent.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::string out;
    if (text.front() == '-') {
        out.push_back('-');
        text.remove_prefix(1);
    }
    auto const e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    int exponent = 0;
    // std::from_chars accepts a minus sign but not a plus, so the plus is stepped over; otherwise
    // the parse would fail and leave the exponent at 0.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    int const k = static_cast<int>(digits.size());
    int const n = exponent + 1;  // the decimal point sits after n digits
    // Whole numbers: 1e20 has k = 1 and n = 21 and gets 20 zeros appended. A fraction takes the
    // next branch: 1234.5 is read as 1.2345e+03, so the digits are 12345, k = 5 and n = 4, which
    // gives "1234", the point and "5".
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, static_cast<std::size_t>(n));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        // Numbers below 1: 0.000001 has exponent -6, so n is -5 and five zeros go between the
        // point and the 1. For 1e-7, n is -6 and the exponent branch takes over.
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        out += digits.substr(0, 1);
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        // The plus is written by hand because std::to_string would leave it out: 1e21 has n = 22
        // and becomes 1e+21, while 1e-7 has n = -6 and becomes 1e-7.
        out += n - 1 >= 0 ? '+' : '-';
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

// Appends to `out`, so that nested values build one string. It recurses once per level of nesting,
// which for values that came from Any::read is bounded by max_depth.
void write_json(std::string& out, Any const& any)
{
    std::visit(
        [&](auto const& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Any::Undefined> || std::is_same_v<T, Any::Null>) {
                out += "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                out += v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                out += std::to_string(v);
            } else if constexpr (std::is_same_v<T, double>) {
                out += js_number(v);
            } else if constexpr (std::is_same_v<T, Any::BigInt>) {
                out += std::to_string(v.value);
            } else if constexpr (std::is_same_v<T, std::string>) {
                util::json::write_string(out, v);
            } else if constexpr (std::is_same_v<T, Bytes>) {
                out += "{}";
            } else if constexpr (std::is_same_v<T, Any::Array>) {
                out.push_back('[');
                for (std::size_t i = 0; i < v->size(); ++i) {
                    if (i) {
                        out.push_back(',');
                    }
                    auto const& item = (*v)[i];
                    if (item.is_undefined()) {
                        out += "null";
                    } else {
                        write_json(out, item);
                    }
                }
                out.push_back(']');
            } else if constexpr (std::is_same_v<T, Any::Map>) {
                out.push_back('{');
                // A flag instead of an index test, because undefined entries are left out: with a
                // undefined and b = 1 the result is {"b":1}, without a leading comma.
                bool first = true;
                for (auto const& [key, item] : *v) {
                    if (item.is_undefined()) {
                        continue;
                    }
                    if (!first) {
                        out.push_back(',');
                    }
                    first = false;
                    util::json::write_string(out, key);
                    out.push_back(':');
                    write_json(out, item);
                }
                out.push_back('}');
            }
        },
        any.value());
}

}  // namespace

// Every map held by an Any comes in through here, so its keys are unique and in JavaScript's
// order. operator== and equal_attrs count on that uniqueness.
Any::Any(AnyMap value) : value_(std::make_shared<AnyMap const>(js_key_order(std::move(value)))) {}

// Null when the value is not a map. The pointer is borrowed: it stays valid only while some Any
// still shares this map.
AnyMap const* Any::map() const
{
    auto const* map = std::get_if<Map>(&value_);
    return map ? map->get() : nullptr;
}

AnyArray const* Any::array() const
{
    auto const* array = std::get_if<Array>(&value_);
    return array ? array->get() : nullptr;
}

// An int64 beyond 2^53 is rounded, as in JavaScript: 9007199254740993 becomes 9007199254740992. A
// BigInt yields nothing here, so same and operator== take the BigInt 1 and the number 1 to be
// different.
std::optional<double> Any::number() const
{
    if (auto const* i = std::get_if<std::int64_t>(&value_)) {
        return static_cast<double>(*i);
    }
    if (auto const* d = std::get_if<double>(&value_)) {
        return *d;
    }
    return std::nullopt;
}

bool Any::same(Any const& other) const
{
    // Numbers have to be tried before the index check, since 1 as int64 and 1.0 as double are
    // different alternatives. Comparing doubles also gives JavaScript's results for the odd cases:
    // NaN differs from itself, and 0 equals -0.
    if (auto a = number(), b = other.number(); a && b) {
        return *a == *b;
    }
    if (value_.index() != other.value_.index()) {
        return false;
    }
    if (auto const* a = std::get_if<Array>(&value_)) {
        // Compares the shared pointers, not the elements: a copied Any shares its array and is the
        // same, while an equal array built separately is not.
        return *a == std::get<Array>(other.value_);
    }
    if (auto const* a = std::get_if<Map>(&value_)) {
        return *a == std::get<Map>(other.value_);
    }
    // Bytes are held by value, not shared, so the only identity they have is that of the Any
    // itself; a copy does not count as the same.
    if (std::holds_alternative<Bytes>(value_)) {
        return this == &other;
    }
    return value_ == other.value_;
}

bool Any::operator==(Any const& other) const
{
    if (auto a = number(), b = other.number(); a && b) {
        return *a == *b;
    }
    if (value_.index() != other.value_.index()) {
        return false;
    }
    if (auto const* a = array()) {
        // The vectors compare element by element with this same operator, which is what makes the
        // comparison deep. Order matters here, unlike for maps.
        return *a == *other.array();
    }
    if (auto const* a = map()) {
        auto const* b = other.map();
        if (a->size() != b->size()) {
            return false;
        }
        // Key order is ignored. Both sides have the same number of keys and no duplicates, so
        // finding each key of `a` in `b` also proves that `b` has no extra ones.
        for (auto const& [key, value] : *a) {
            auto it = std::find_if(b->begin(), b->end(), [&](auto const& entry) { return entry.first == key; });
            if (it == b->end() || !(it->second == value)) {
                return false;
            }
        }
        return true;
    }
    return value_ == other.value_;
}

// A value is one tag byte followed by its payload, and read must know the same tags. Map entries
// that are undefined are written too, unlike in to_json, so the count equals the map's size.
void Any::write(Encoder& encoder) const
{
    std::visit(
        [&](auto const& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Undefined>) {
                encoder.write_u8(127);
            } else if constexpr (std::is_same_v<T, Null>) {
                encoder.write_u8(126);
            } else if constexpr (std::is_same_v<T, bool>) {
                encoder.write_u8(v ? 120 : 121);
            } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>) {
                // JavaScript has one number type: small integers go as var-ints, the rest as the
                // narrowest float that holds them exactly.
                auto const d = static_cast<double>(v);
                // 5 and 5.0 both become var-ints, 0.5 a float32 and 0.1 a float64. 2147483648 is
                // past the limit but a power of two, so it goes as a float32. NaN equals nothing,
                // fails both tests and ends up as a float64.
                if (std::trunc(d) == d && std::fabs(d) <= 2147483647.0) {
                    encoder.write_u8(125);
                    // An int64 cannot carry the sign of -0, so it is passed separately; read turns
                    // it back into the double -0.0.
                    encoder.write_var_int(static_cast<std::int64_t>(d), std::signbit(d) && d == 0);
                } else if (static_cast<double>(static_cast<float>(d)) == d) {
                    encoder.write_u8(124);
                    encoder.write_float32(static_cast<float>(d));
                } else {
                    encoder.write_u8(123);
                    encoder.write_float64(d);
                }
            } else if constexpr (std::is_same_v<T, BigInt>) {
                encoder.write_u8(122);
                encoder.write_big_int64(v.value);
            } else if constexpr (std::is_same_v<T, std::string>) {
                encoder.write_u8(119);
                encoder.write_var_string(v);
            } else if constexpr (std::is_same_v<T, Bytes>) {
                encoder.write_u8(116);
                encoder.write_var_bytes(v);
            } else if constexpr (std::is_same_v<T, Array>) {
                encoder.write_u8(117);
                encoder.write_var_uint(v->size());
                for (auto const& item : *v) {
                    item.write(encoder);
                }
            } else if constexpr (std::is_same_v<T, Map>) {
                encoder.write_u8(118);
                encoder.write_var_uint(v->size());
                for (auto const& [key, item] : *v) {
                    encoder.write_var_string(key);
                    item.write(encoder);
                }
            }
        },
        value_);
}

// The inverse of write, except that whole doubles come back as int64, which same and operator==
// treat as equal. `depth` counts the containers around the value, so the outermost has 0 and a
// value inside 256 containers is still read.
util::Result<Any> Any::read(Decoder& decoder, int depth)
{
    if (depth > max_depth) {
        return util::fail("values nested too deeply");
    }
    auto tag = decoder.read_u8();
    ORLITH_TRY(tag);
    switch (*tag) {
    case 127: return Any();
    case 126: return Any::null();
    case 125: {
        auto v = decoder.read_var_int();
        ORLITH_TRY(v);
        if (v->negative_zero) {
            return Any(-0.0);
        }
        return Any(v->value);
    }
    case 124: {
        auto v = decoder.read_float32();
        ORLITH_TRY(v);
        return Any(static_cast<double>(*v));
    }
    case 123: {
        auto v = decoder.read_float64();
        ORLITH_TRY(v);
        return Any(*v);
    }
    case 122: {
        auto v = decoder.read_big_int64();
        ORLITH_TRY(v);
        return Any(BigInt{*v});
    }
    case 121: return Any(false);
    case 120: return Any(true);
    case 119: {
        auto v = decoder.read_var_string();
        ORLITH_TRY(v);
        return Any(std::move(*v));
    }
    case 118: {
        auto count = decoder.read_var_uint();
        ORLITH_TRY(count);
        AnyMap map;
        // The count comes from the input and nothing is reserved for it, so a huge one costs no
        // memory up front; the loop ends at the first read that fails.
        for (std::uint64_t i = 0; i < *count; ++i) {
            auto key = decoder.read_var_string();
            ORLITH_TRY(key);
            auto value = read(decoder, depth + 1);
            ORLITH_TRY(value);
            map.emplace_back(std::move(*key), std::move(*value));
        }
        // The constructor puts the keys in order, so a key that occurs twice in the input ends up
        // once, with its last value.
        return Any(std::move(map));
    }
    case 117: {
        auto count = decoder.read_var_uint();
        ORLITH_TRY(count);
        AnyArray array;
        for (std::uint64_t i = 0; i < *count; ++i) {
            auto value = read(decoder, depth + 1);
            ORLITH_TRY(value);
            array.push_back(std::move(*value));
        }
        return Any(std::move(array));
    }
    case 116: {
        auto bytes = decoder.read_var_bytes();
        ORLITH_TRY(bytes);
        return Any(Bytes(bytes->begin(), bytes->end()));
    }
    default: return util::fail(fmt::format("unknown value tag {}", *tag));
    }
}

std::string Any::to_json() const
{
    std::string out;
    write_json(out, *this);
    return out;
}

// Looks one level deep, where operator== goes all the way down. Two separate maps {a: 1} are
// equal, but two separate maps {a: {}} are not, because the inner maps are compared by identity.
bool equal_attrs(Any const& a, Any const& b)
{
    if (a.same(b)) {
        return true;
    }
    if (auto const *ma = a.map(), *mb = b.map(); ma && mb) {
        if (ma->size() != mb->size()) {
            return false;
        }
        for (auto const& [key, value] : *ma) {
            auto it = std::find_if(mb->begin(), mb->end(), [&](auto const& entry) { return entry.first == key; });
            if (it == mb->end() || !it->second.same(value)) {
                return false;
            }
        }
        return true;
    }
    if (auto const *aa = a.array(), *ab = b.array(); aa && ab) {
        if (aa->size() != ab->size()) {
            return false;
        }
        for (std::size_t i = 0; i < aa->size(); ++i) {
            if (!(*aa)[i].same((*ab)[i])) {
                return false;
            }
        }
        return true;
    }
    return false;
}

// For example, the keys b, 10, 2, b come out as 2, 10, b, with b holding its second value.
AnyMap js_key_order(AnyMap map)
{
    AnyMap unique;
    unique.reserve(map.size());
    for (auto& entry : map) {
        auto it = std::find_if(unique.begin(), unique.end(), [&](auto const& e) { return e.first == entry.first; });
        if (it != unique.end()) {
            it->second = std::move(entry.second);
        } else {
            unique.push_back(std::move(entry));
        }
    }
    // The partition must be stable to keep the other keys in insertion order. The index keys may
    // land in any order, as they are sorted next.
    std::stable_partition(unique.begin(), unique.end(), [](auto const& e) { return is_array_index(e.first); });
    auto const indices = std::find_if(unique.begin(), unique.end(), [](auto const& e) { return !is_array_index(e.first); });
    // Without leading zeros a shorter key is a smaller number, and keys of equal length sort as
    // text: 9 comes before 10, and 10 before 12. Nothing has to be parsed.
    std::sort(unique.begin(), indices, [](auto const& a, auto const& b) {
        return a.first.size() != b.first.size() ? a.first.size() < b.first.size() : a.first < b.first;
    });
    return unique;
}

}  // namespace collab::yjs
