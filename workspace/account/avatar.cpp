// The writer's small round picture.

#include "workspace/account/avatar.h"

#include "theme/theme.h"
#include "vorn/elements/div.h"
#include "vorn/elements/img.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace workspace::account::avatar {

vorn::AnyElement ProfileAvatar::render(vorn::Window&, vorn::App& app) &&
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& palette = theme.palette();
    // The avatar reads as a quiet control beside the sidebar's rows: a field's fill, the border
    // every card has, and secondary text for the letter.
    vorn::Div circle = vorn::div()
                           .size(vorn::rems(1.5f))
                           .rounded_full()
                           .flex()
                           .flex_row()
                           .items_center()
                           .justify_center()
                           .overflow_hidden()
                           .bg(palette.field)
                           .border_1()
                           .border_color(palette.border)
                           .text_color(palette.text_secondary)
                           .font(theme.faces.sans)
                           .font_weight(vorn::font_weight_medium)
                           .text_size(vorn::rems(0.75f))
                           .line_height(vorn::relative(1.3334f))
                           .letter_spacing(0.01f);
    if (photo_) {
        return vorn::into_any_element(std::move(circle).child(
            vorn::img(vorn::ImageSource(std::move(photo_))).size_full().rounded_full().object_fit(vorn::ObjectFit::Cover)));
    }
    return vorn::into_any_element(std::move(circle).child(std::move(initial_)));
}

}  // namespace workspace::account::avatar
