// Reading a tool call's arguments.

#include "computer/driver/arguments.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace computer::driver {

namespace {

// Looks up values in a parsed JSON object by pointer, copying nothing but the strings that text()
// returns. A lookup tries the object's own members first; a step then asks the Arguments it was
// made from, but just for the keys listed here. That parent is held by address, so it must stay in
// place while the step is used. text() and flag() treat a value of the wrong type like a missing
// one.
constexpr std::array<std::string_view, 5> inherited_keys{"session", "pid", "app", "bundle_id", "window_id"};

}  // namespace

Arguments Arguments::step(util::json::Value const* object) const
{
    Arguments step;
    step.own_ = object;
    step.run_ = this;
    return step;
}

std::span<util::json::Member const> Arguments::members() const
{
    return own_ != nullptr ? own_->members : std::span<util::json::Member const>();
}

util::json::Value const* Arguments::find(std::string_view key) const
{
    if (own_ != nullptr) {
        // A key present in the step ends the search even when its value is null or of the wrong
        // type, so it hides the run's value.
        if (auto const* value = member(*own_, key)) {
            return value;
        }
    }
    if (run_ != nullptr && std::ranges::find(inherited_keys, key) != inherited_keys.end()) {
        return run_->find(key);
    }
    return nullptr;
}

std::optional<std::string> Arguments::text(std::string_view key) const
{
    auto const* value = find(key);
    return value != nullptr && value->is(util::json::Value::Type::String) ? std::optional(std::string(value->text)) : std::nullopt;
}

std::optional<bool> Arguments::flag(std::string_view key) const
{
    auto const* value = find(key);
    return value != nullptr && value->is(util::json::Value::Type::Bool) ? std::optional(value->boolean) : std::nullopt;
}

util::json::Value const* member(util::json::Value const& object, std::string_view key)
{
    // Searching from the back makes the last duplicate win: {"a":1,"a":2} gives 2.
    for (auto at = object.members.rbegin(); at != object.members.rend(); ++at) {
        if (at->key == key) {
            return &at->value;
        }
    }
    return nullptr;
}

std::optional<std::int64_t> whole_number(util::json::Value const& value)
{
    return value.is_integer_token() ? value.as_signed() : std::nullopt;
}

std::optional<double> finite_number(util::json::Value const& value)
{
    return value.is(util::json::Value::Type::Number) && std::isfinite(value.number) ? std::optional(value.number) : std::nullopt;
}

}  // namespace computer::driver
