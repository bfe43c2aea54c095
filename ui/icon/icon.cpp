// The icon element in its square.

#include "ui/icon/icon.h"

#include "vorn/elements/svg.h"
#include "vorn/window/window.h"

namespace ui {

namespace {

// A square cell that centres what it holds.
vorn::Div square(float size)
{
    return vorn::div().flex().flex_none().items_center().justify_center().w(vorn::rems(size)).h(vorn::rems(size));
}

}  // namespace

namespace icon {

vorn::Svg fitted_svg(IconName name, float size)
{
    vorn::Size<float> const fit = fitted(name, size);
    return vorn::svg().path(util::SharedString::from_static(path(name))).flex_none().w(vorn::rems(fit.width)).h(vorn::rems(fit.height));
}

vorn::AnyElement Icon::render(vorn::Window&, vorn::App&) &&
{
    return vorn::into_any_element(square(size).child(fitted_svg(name, size).text_color(color)));
}

}  // namespace icon

namespace menu_row {

vorn::AnyElement slot(std::optional<icon::Icon> icon, float size)
{
    vorn::Div cell = square(size);
    if (icon) {
        cell = std::move(cell).child(std::move(*icon));
    }
    return vorn::into_any_element(std::move(cell));
}

}  // namespace menu_row

}  // namespace ui
