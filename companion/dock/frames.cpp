// The frames every companion surface is drawn in.

#include "companion/dock/frames.h"

#include "theme/theme.h"
#include "ui/roles.h"
#include "ui/shimmer.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "companion/saying/saying.h"

namespace workspace::vael::dock {

namespace {

// Looked up from the app on each call and never stored here, so a frame built after a theme change
// takes the new colours.
theme::Theme const& active(vorn::App& app) { return theme::ActiveTheme::theme(app); }

// Gives an element the companion's type under the active theme. The bubble and the answer panel
// pass through here; the pill and the caption's column do not, so text put straight into those two
// needs its own type.
vorn::Div typed(vorn::Div element, vorn::App& app) { return ui::type_style(std::move(element), type, active(app)); }

}  // namespace

Colours colours(theme::Palette const& palette)
{
    // The values are matched by position to the fields of `Colours`. All seven are of one type, so
    // a swapped pair would still compile and only show as wrong colours: the third,
    // `palette.text`, becomes `text`, and the sixth, `palette.surface`, becomes `page`.
    return Colours{palette.surface_raised, palette.surface_secondary, palette.text,         palette.text_muted,
                   palette.border,         palette.surface,           palette.accent_bright};
}

vorn::Div shell(vorn::App& app)
{
    auto const& palette = active(app).palette();
    return vorn::div()
        .flex()
        .flex_row()
        .items_end()
        .justify_end()
        .p(vorn::rems(0.25f))
        // 9999 px at the default rem: a pill at any height.
        .rounded(vorn::rems(624.9375f))
        .bg(colours(palette).raised)
        .shadow(ui::roles::raised_shadows(palette));
}

vorn::Div speech(vorn::App& app)
{
    return typed(vorn::div()
                     .max_w(vorn::rems(24.0f))
                     .rounded(vorn::rems(1.0f))
                     .p_y(vorn::rems(0.5f))
                     .p_x(vorn::rems(0.75f))
                     .bg(colours(active(app).palette()).muted),
                 app);
}

vorn::Div answer_panel(vorn::App& app)
{
    Colours const c = colours(active(app).palette());
    // With a rem of 16 px the left padding is 18 px and the right 12 px. The text colour is set
    // here, whereas `speech` leaves it to its caller.
    return typed(vorn::div()
                     .max_w(vorn::rems(24.0f))
                     .rounded(vorn::rems(1.25f))
                     .pt(vorn::rems(0.875f))
                     .pr(vorn::rems(0.75f))
                     .pb(vorn::rems(0.875f))
                     .pl(vorn::rems(1.125f))
                     .bg(c.muted)
                     .text_color(c.text),
                 app);
}

vorn::Div brief(util::SharedString text, vorn::Window& window, vorn::App& app)
{
    vorn::Hsla const colour = colours(active(app).palette()).text;
    // Narrows the bubble from the 24 rem of `speech` to 12 rem, so this call has to come after
    // `speech`. The colour goes to the bubble and to the revealed text alike.
    return speech(app).max_w(vorn::rems(12.0f)).text_color(colour).child(saying::speaking(std::move(text), colour, window, app));
}

vorn::Div status(util::SharedString text, vorn::Window& window, vorn::App& app)
{
    vorn::Hsla const colour = colours(active(app).palette()).secondary;
    return speech(app).child(ui::shimmer::Shimmer(vorn::ElementId("vael-status"), std::move(text), colour, type).render(window, app));
}

vorn::Div thread(bool plain, vorn::App& app)
{
    vorn::Div column = vorn::div()
                           .flex()
                           .flex_col()
                           .items_start()
                           .max_w(vorn::rems(24.0f))
                           .gap(vorn::rems(0.5f))
                           .rounded(vorn::rems(1.0f));
    // Returns before the palette is read, since only the glow needs a colour.
    if (plain) {
        return column;
    }
    // The spread carries the page colour 12 px past the column's edges, and the blur softens where
    // it ends.
    vorn::BoxShadow glow;
    glow.color = colours(active(app).palette()).page;
    glow.blur_radius = vorn::px(12);
    glow.spread_radius = vorn::px(12);
    return std::move(column).shadow({glow});
}

}  // namespace workspace::vael::dock
