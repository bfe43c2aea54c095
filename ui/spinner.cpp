// The turning spinner icon.

#include "ui/spinner.h"

#include <chrono>
#include <numbers>

#include "vorn/elements/animation.h"
#include "vorn/window/window.h"

namespace ui::spinner {

vorn::AnyElement Spinner::render(vorn::Window&, vorn::App&) &&
{
    vorn::Svg icon = vorn::svg().path(util::SharedString(icon_path)).flex_none().size(vorn::rems(size_)).text_color(color_);
    // Every spinner animates under the same id; each one's run is kept under its own id path.
    return vorn::into_any_element(vorn::with_animation(
        std::move(icon), vorn::ElementId("spinner"), vorn::Animation::make(std::chrono::milliseconds(420)).repeat(),
        [](vorn::Svg s, float x) {
            return std::move(s).with_transformation(vorn::Transformation::rotated(x * std::numbers::pi_v<float> * 2.0f));
        }));
}

}  // namespace ui::spinner
