#pragma once

#include <cstdint>
#include <deque>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A strict JSON parser into a small tree that keeps what the stored-form readers need and a general
// parser hides: every member of an object in order, repeated keys included, and whether a number
// was written as an integer.
namespace document::json {

struct Member;

struct Value {
    enum class Type : std::uint8_t { Null, Bool, Number, String, Array, Object };

    Type type = Type::Null;
    bool boolean = false;
    // Numbers: the token as written, and its value as a double.
    std::string_view token;
    double number = 0;
    // Strings: the decoded text.
    std::string_view string;
    std::vector<Value> items;
    // A named pair type rather than std::pair: the pair's constructor traits ask whether Value is
    // complete while it is still being declared, which some compilers refuse.
    std::vector<Member> members;

    bool is(Type t) const { return type == t; }
    // Whether a number token has neither a fraction nor an exponent.
    bool is_integer_token() const;
    // A number written as a non-negative integer that fits 64 bits.
    std::optional<std::uint64_t> as_unsigned() const;
};

struct Member {
    std::string_view key;
    Value value;
};

// The parsed text with the storage its decoded strings live in.
class Dom {
public:
    Dom() = default;
    Dom(Dom&&) = default;
    Dom& operator=(Dom&&) = default;

    Value const& root() const { return root_; }

private:
    friend std::expected<Dom, std::string> parse(std::string_view text);
    Value root_;
    std::deque<std::string> strings_;
};

// The whole text as one JSON value with nothing but white space after it. Refuses ill-formed
// UTF-8, lone surrogates and nesting of 128 or more arrays and objects.
std::expected<Dom, std::string> parse(std::string_view text);

inline constexpr int max_nesting = 128;

}  // namespace document::json
