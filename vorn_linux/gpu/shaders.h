#pragma once

#include <string>
#include <string_view>

namespace vorn_linux {

// The GLSL text of one stage of one pipeline: the record declarations generated from the C++
// layouts, then the shared functions and the section chosen by `kind_define` (for example
// "KIND_QUADS"), narrowed by `variant_define` when one is given (for example "QUADS_FLAT").
std::string shader_source(std::string_view kind_define, bool vertex, std::string_view variant_define = {});

}  // namespace vorn_linux
