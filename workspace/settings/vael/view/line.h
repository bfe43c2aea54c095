#pragma once

#include <string_view>

#include "vorn/elements/div.h"

namespace vorn {
class App;
}

namespace workspace::settings::vael::view {

// The pane's status and problem lines: small type in `colour`, under the id `id`.
vorn::Div line(std::string_view id, vorn::Hsla colour, vorn::App& app);

}  // namespace workspace::settings::vael::view
