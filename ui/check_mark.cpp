// The check mark box.

#include "ui/check_mark.h"

#include "theme/theme.h"
#include "ui/icon/icon.h"
#include "ui/roles.h"
#include "vorn/window/window.h"

namespace ui::check_mark {

// Draws a bordered box of fixed pixel size from the theme global, filled and given a check icon
// when checked, with `disabled` changing only the colours used.
vorn::AnyElement CheckMark::render(vorn::Window&, vorn::App& app) &&
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    // Without an explicit appearance the box follows the palette in force; with one it keeps that
    // palette even when the theme flips.
    theme::Palette const& palette = !appearance ? theme.palette() : *appearance == Appearance::Dark ? theme.dark : theme.light;
    vorn::Hsla const edge = disabled ? palette.*roles::text_disabled : palette.*roles::text_faint;
    vorn::Hsla const checked_colour = disabled ? palette.*roles::text_disabled : palette.*roles::accent_strong;
    vorn::Div box = vorn::div()
                        .ml(vorn::px(4))
                        .mr(vorn::px(3))
                        .flex()
                        .flex_none()
                        .items_center()
                        .justify_center()
                        .w(vorn::px(13))
                        .h(vorn::px(13))
                        .rounded(vorn::px(2))
                        .border_1();
    if (checked) {
        // Border and fill share one colour, and the check is drawn in `surface`, the unchecked
        // box's background, so it reads as cut out of the fill.
        box = std::move(box).border_color(checked_colour).bg(checked_colour).child(icon::Icon{icon::IconName::Check, 0.625f, palette.*roles::surface});
    } else {
        box = std::move(box).border_color(edge).bg(palette.*roles::surface);
    }
    return vorn::into_any_element(std::move(box));
}

}  // namespace ui::check_mark
