// The furniture every settings pane draws with.

#include "workspace/settings/layout.h"

#include "vorn/elements/text.h"
#include "theme/theme.h"
#include "ui/heading.h"
#include "ui/type_styled.h"

namespace workspace::settings::layout {

namespace {

using vorn::px;
using vorn::rems;

constexpr theme::TypeStyle page_title = theme::type_scale::heading;
// Shared by row_title and row_copy, so a title looks the same with or without a description under
// it.
constexpr theme::TypeStyle row_title_style = theme::type_scale::body_medium;
constexpr theme::TypeStyle row_description = theme::type_scale::small;

}  // namespace

// The title is used twice: ui::heading gets it with level 1, and the text child added at the end
// is what gets drawn. The column fills a narrow parent and stops growing at its maximum width; the
// zero minimum lets it shrink below its content's width.
vorn::Div page(util::SharedString const& title, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    vorn::Div heading = ui::heading(vorn::div().id("settings-title"), title, 1).text_color(theme.palette().text);
    return vorn::div()
        .flex()
        .flex_col()
        .gap(rems(2.5f))
        .w_full()
        .max_w(rems(44.5f))
        .min_w(px(0))
        .pt(rems(4.5f))
        .pb(rems(6.0f))
        .child(ui::type_style(std::move(heading), page_title, theme).child(title));
}

vorn::Div card(util::SharedString const& title, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    // The id comes from the title, so cards that are drawn side by side need different titles.
    return vorn::div()
        .id(vorn::ElementId(title))
        .role(vorn::A11yRole::Group)
        .aria_label(title)
        .flex()
        .flex_col()
        .w_full()
        .rounded(rems(1.0f))
        .bg(theme.palette().surface_raised)
        .shadow(theme.palette().shadow_card);
}

// Neither grows nor shrinks along the card's column, so a row keeps the height its content needs,
// down to the minimum. For three rows the caller passes false, false and true, which gives two
// dividers.
vorn::Div row(bool last, vorn::App& app)
{
    vorn::Div row = vorn::div()
                        .flex()
                        .flex_row()
                        .items_center()
                        .justify_between()
                        .flex_grow(0.0f)
                        .flex_shrink(0.0f)
                        .min_h(rems(3.75f))
                        .p_y(rems(0.625f))
                        .p_x(rems(1.0f))
                        .gap(rems(1.5f));
    if (last) {
        return row;
    }
    // Only a divider needs the theme: a card shows dividers between its rows, none under the last.
    return std::move(row).border_b(px(1)).border_color(theme::ActiveTheme::theme(app).palette().divider);
}

vorn::Div row_title(util::SharedString const& title, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    // Takes the width the control leaves over. The zero minimum lets a long title give way instead
    // of pushing the control out of the row.
    return ui::type_style(vorn::div().flex_1().min_w(px(0)).text_color(theme.palette().text), row_title_style, theme).child(title);
}

vorn::Div row_copy(util::SharedString const& title, util::SharedString const& description, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    // Sizes itself in the row as row_title does, with the description stacked under the title in
    // the smaller, secondary style.
    return vorn::div()
        .flex()
        .flex_col()
        .flex_1()
        .min_w(px(0))
        .gap(rems(0.125f))
        .child(ui::type_style(vorn::div().text_color(theme.palette().text), row_title_style, theme).child(title))
        .child(ui::type_style(vorn::div().text_color(theme.palette().text_secondary), row_description, theme).child(description));
}

}  // namespace workspace::settings::layout
