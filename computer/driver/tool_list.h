#pragma once

#include <string>
#include <string_view>

#include "computer/driver/outcome.h"

// The tools the driver offers, as "tools/list" describes them to the host.
namespace computer::driver {

// The 18 tools the companion calls and the two session tools before them.
bool is_tool(std::string_view name);

// "tools/list"'s result as JSON text: every tool with its description and the JSON schema of its
// arguments.
std::string tool_list();

}  // namespace computer::driver
