#include "workspace/settings/vael/view/line.h"

#include "theme/theme.h"
#include "ui/type_styled.h"

namespace workspace::settings::vael::view {

vorn::Div line(std::string_view id, vorn::Hsla colour, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    return ui::type_style(vorn::div().id(vorn::ElementId(util::SharedString(id))).text_color(colour), theme::type_scale::small, theme);
}

}  // namespace workspace::settings::vael::view
