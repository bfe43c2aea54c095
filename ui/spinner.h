#pragma once

// The spinner icon turning once every 420 ms. It leaves reduced motion to the framework's
// animation element, which draws it unturned and asks for no frames.

#include <string_view>

#include "vorn/elements/svg.h"

namespace ui::spinner {

// The embedded drawing the spinner turns.
inline constexpr std::string_view icon_path = "icons/spinner.svg";

class Spinner {
public:
    // `size` is the icon's width and height in rems.
    Spinner(vorn::Hsla color, float size) : color_(color), size_(size) {}

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;

private:
    vorn::Hsla color_;
    float size_;
};

}  // namespace ui::spinner
