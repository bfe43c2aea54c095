#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "util/json.h"

// A tool call's arguments: the members of its JSON object, viewed in the request line's parsed
// tree, which must outlive them.
namespace computer::driver {

class Arguments {
public:
    // No arguments, as an empty object.
    Arguments() = default;
    // The members of `object`, a JSON object.
    explicit Arguments(util::json::Value const& object) : own_(&object) {}

    // A step's own arguments (an object; none for an empty one), over the keys that name the app,
    // window and session in these: a step acts where its run does unless it says otherwise.
    Arguments step(util::json::Value const* object) const;

    // The members given, in order (a step's own only).
    std::span<util::json::Member const> members() const;

    // The key's value, as `member` finds it; none when absent.
    util::json::Value const* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // The key's value when it is a string.
    std::optional<std::string> text(std::string_view key) const;
    // The key's value when it is true or false.
    std::optional<bool> flag(std::string_view key) const;

private:
    util::json::Value const* own_ = nullptr;
    // The call's arguments a step's fall back on, for the naming keys only.
    Arguments const* run_ = nullptr;
};

// The value of an object's key; none when absent. A key given twice counts at its last, as most
// JSON readers take it.
util::json::Value const* member(util::json::Value const& object, std::string_view key);

// A number written as a whole number that fits 64 bits with a sign; none for any other value
// (a fraction, an exponent, a string).
std::optional<std::int64_t> whole_number(util::json::Value const& value);

// A number that is finite; none for any other value.
std::optional<double> finite_number(util::json::Value const& value);

}  // namespace computer::driver
