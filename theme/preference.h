#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace theme {

// The writer's theme choice: follow the desktop, or force light or dark. Kept on this computer as
// "system", "light" or "dark".
class ThemePreference {
public:
    enum Value : std::uint8_t { System = 0, Light = 1, Dark = 2 };

    constexpr ThemePreference(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The choice a kept text names: trimmed of white space and of any number of trailing
    // "-theme"s, then exactly "system", "light" or "lumina", "dark" or "umbra"; none otherwise.
    static std::optional<ThemePreference> parse(std::string_view text);

private:
    Value value_;
};

}  // namespace theme
