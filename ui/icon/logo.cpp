// The three logos.

#include "ui/icon/logo.h"

#include "vorn/elements/img.h"
#include "vorn/elements/svg.h"
#include "vorn/window/window.h"

namespace ui::icon {

// Finds a logo's file by name and draws it at exactly the width and height given, without the
// shrinking that fitted does for icons.
std::string_view path(LogoName name)
{
    switch (name) {
    case LogoName::Product:
        return "images/orlith-logo-app.svg";
    case LogoName::Google:
        return "images/google.svg";
    case LogoName::Apple:
        return "images/apple.svg";
    }
    // Reached only by a value that is none of the three enumerators; the result is then an empty
    // path.
    return {};
}

vorn::AnyElement Logo::render(vorn::Window&, vorn::App&) &&
{
    // An image element takes no text colour, so `color` has no effect on this branch.
    if (name == LogoName::Google) {
        return vorn::into_any_element(
            vorn::img(vorn::ImageSource(path(name))).flex_none().w(vorn::rems(width)).h(vorn::rems(height)));
    }
    return vorn::into_any_element(vorn::svg()
                                      .path(util::SharedString::from_static(path(name)))
                                      .flex_none()
                                      .w(vorn::rems(width))
                                      .h(vorn::rems(height))
                                      .text_color(color));
}

}  // namespace ui::icon
