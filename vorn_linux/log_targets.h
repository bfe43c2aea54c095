#pragma once

// The targets vorn_linux's parts log under (util/log.h): module paths, so that ORLITH_LOG can turn
// on one part, or a part and everything beneath it.
namespace vorn_linux::log_targets {

inline constexpr char const* a11y = "vorn_linux::a11y";
inline constexpr char const* appearance = "vorn_linux::appearance";
inline constexpr char const* gl_renderer = "vorn_linux::gl_renderer";
inline constexpr char const* input_method = "vorn_linux::input_method";
inline constexpr char const* keyboard = "vorn_linux::keyboard";
inline constexpr char const* notifications = "vorn_linux::system_notifications";
inline constexpr char const* platform = "vorn_linux::platform";
inline constexpr char const* portal = "vorn_linux::portal";
inline constexpr char const* power = "vorn_linux::power";
inline constexpr char const* text_system = "vorn_linux::text_system";
inline constexpr char const* window = "vorn_linux::window";
inline constexpr char const* dnd = "vorn_linux::window::dnd";
inline constexpr char const* overlay = "vorn_linux::window::overlay";

}  // namespace vorn_linux::log_targets
