#pragma once

#include <optional>
#include <string>
#include <string_view>

// The in-app notices' value in the preferences document: an object of the booleans "tasks" and
// "sidebar-updates". Other clients write the same key, so any stored text must be answered.
namespace workspace::settings::notifications {

// The stored in-app value with `key` set to `on`: the two known booleans carried over (true when
// absent or not a boolean), nothing else. Any stored text gives an answer.
std::string apply_in_app(std::optional<std::string_view> held, std::string_view key, bool on);
// An in-app row's stored boolean, if the stored value has one.
std::optional<bool> stored_in_app(std::optional<std::string_view> held, std::string_view key);

}  // namespace workspace::settings::notifications
