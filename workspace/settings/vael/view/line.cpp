// The companion pane's status and problem lines.

#include "workspace/settings/vael/view/line.h"

#include "theme/theme.h"
#include "ui/heading.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"

namespace workspace::settings::vael::view {

// Builds the pane's small text lines in layers: news wraps line in a status, and line styles a div
// and passes it through labelled. The text is both drawn as a child and set as the accessible
// label, so the two cannot differ.
vorn::Div labelled(vorn::Div div, util::SharedString const& text)
{
    return std::move(div).role(vorn::A11yRole::Label).aria_label(text).child(text);
}

vorn::Div line(std::string_view id, util::SharedString const& text, vorn::Hsla colour, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    vorn::Div div = ui::type_style(vorn::div().id(vorn::ElementId(util::SharedString(id))).text_color(colour), theme::type_scale::small, theme);
    // Returned without role or label, so the caller's own children are not hidden behind an empty
    // name.
    if (text.view().empty()) {
        return div;
    }
    return labelled(std::move(div), text);
}

vorn::Div news(std::string_view id, util::SharedString const& text, vorn::Hsla colour, vorn::App& app)
{
    return ui::status(line(id, text, colour, app), text);
}

}  // namespace workspace::settings::vael::view
