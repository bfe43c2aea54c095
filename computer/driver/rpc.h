#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "computer/driver/arguments.h"
#include "computer/driver/outcome.h"

// The daemon's side of the Model Context Protocol: one compact JSON-RPC 2.0 message a line.
namespace computer::driver {

inline constexpr std::string_view protocol_version = "2025-06-18";

// Carries out one tool of the list with its arguments (an object).
using ToolRunner = std::function<Outcome(std::string_view name, Arguments const& arguments)>;

// The answer line to one request line (without its line feed); none for a notification.
std::optional<std::string> answer(std::string_view line, ToolRunner const& run);

// A tool's outcome as the "tools/call" result's JSON text: "content" (its text, then its picture as
// "image/png"), "isError" and "structuredContent".
std::string call_result(Outcome const& outcome);

}  // namespace computer::driver
