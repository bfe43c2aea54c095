#pragma once

// The palette an input draws in.

#include <optional>

namespace theme {
struct Palette;
}  // namespace theme

namespace vorn {
class App;
}  // namespace vorn

namespace ui::text_editing {

// The palette `appearance` forces (true the dark one, false the light one), else the theme's in
// force: an input that fixes its appearance keeps it whatever the writer chose.
theme::Palette const& palette_of(std::optional<bool> appearance, vorn::App const& app);

}  // namespace ui::text_editing
