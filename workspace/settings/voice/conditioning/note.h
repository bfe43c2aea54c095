#pragma once

#include <optional>

#include "util/shared_string.h"
#include "vorn/element/element.h"

namespace vorn {
class App;
}

namespace workspace::settings::voice::conditioning::view {

// One line of small secondary text under a field, with a button after it when given; its id is
// "voice-note: " and the text.
vorn::AnyElement note(util::SharedString const& text, std::optional<vorn::AnyElement> button, vorn::App& app);

}  // namespace workspace::settings::voice::conditioning::view
