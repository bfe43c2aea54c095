#pragma once

#include <span>
#include <string>
#include <vector>

#include "orlith/deep_link.h"
#include "orlith/instance/activation.h"

namespace orlith {

// Launch links are longer than no sign-in ticket would make them.
inline constexpr std::size_t launch_link_limit = 8192;

// The launch's activations from its arguments (the program's path left out): one `open_url` for
// each accepted callback link of `protocol`, in order, or one `activate` when no argument was a
// callback link of either deployment. Empty when every callback link was refused.
std::vector<instance::Activation> read_launch_arguments(std::span<std::string const> arguments,
                                                        deep_link::Protocol protocol);

}  // namespace orlith
