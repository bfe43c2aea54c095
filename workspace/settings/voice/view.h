#pragma once

#include "util/shared_string.h"
#include "vorn/element/element.h"
#include "vorn/elements/div.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

// The pieces the Voice & Style page and its conditioning card draw with.
namespace workspace::settings::voice {

// A titled column: the title as a heading, the section's card below it.
vorn::Div section(util::SharedString const& title, vorn::App& app);

namespace view {

// One status line; its text is its id, so two lines never share one.
vorn::AnyElement message(util::SharedString const& text, vorn::App& app);
// Two bars standing for a row's title and description: `id`-title and `id`-body.
vorn::AnyElement skeleton_copy(std::string_view id, vorn::Window& window, vorn::App& app);
// The placeholder card of a feature while its settings load.
vorn::AnyElement loading_shell(std::string_view feature, vorn::Window& window, vorn::App& app);

}  // namespace view

}  // namespace workspace::settings::voice
