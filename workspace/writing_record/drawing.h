#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/heading.h"
#include "ui/type_styled.h"
#include "util/shared_string.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "workspace/writing_record/presentation.h"

// What every drawing of the writing record writes its texts with: one of its five styles at a
// weight, in a colour of its roles.
namespace workspace::writing_record::view {

inline vorn::Div text(std::string content, theme::TypeStyle style, float weight, vorn::Hsla color, theme::Theme const& theme)
{
    return ui::type_style(vorn::div(), presentation::style::weighted(style, weight), theme)
        .text_color(color)
        .child(util::SharedString(std::move(content)));
}

// A section's heading: its id is "heading-" and its text.
inline vorn::Div heading(std::string_view content, theme::TypeStyle style, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    util::SharedString const label{std::string(content)};
    vorn::Div div = vorn::div().id(vorn::ElementId(util::SharedString(fmt::format("heading-{}", content))));
    return ui::type_style(ui::heading(std::move(div), label, 2), style, theme).text_color(presentation::colors(theme).text).child(label);
}

}  // namespace workspace::writing_record::view
