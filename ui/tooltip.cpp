// The kit's tooltip bubble.

#include "ui/tooltip.h"

#include <chrono>

#include "theme/theme.h"
#include "ui/motion/motion.h"
#include "ui/roles.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace ui::tooltip {

// A control stores the builder from `tooltip`, and calling it makes a `Tooltip` entity whose
// `render` draws the themed bubble and wraps it in a fade. The text travels by value from builder
// to entity, so neither depends on the control that supplied it.
vorn::AnyElement Tooltip::render(vorn::Window&, vorn::Context<Tooltip>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx.app());
    theme::Palette const& palette = theme.palette();
    vorn::Div bubble = vorn::div()
                           .id("tooltip")
                           .pt(vorn::rems(0.125f))
                           .pb(vorn::rems(0.125f))
                           .pl(vorn::rems(0.5f))
                           .pr(vorn::rems(0.5f))
                           .rounded(vorn::rems(0.5f))
                           .bg(palette.*roles::tooltip_background)
                           .shadow(palette.shadow_popover)
                           .text_color(palette.*roles::tooltip_text);
    // Without wrapping, the bubble grows as wide as its text and stays on one line.
    bubble = type_style(std::move(bubble), theme::type_scale::caption, theme).whitespace_nowrap().child(text_);
    // Only the first value differs between the two ends, so nothing but the fade itself moves
    // during the 180 ms.
    motion::Motion const fade{{0.0f, 1.0f, 0.0f, motion::Origin::Center}, {1.0f, 1.0f, 0.0f, motion::Origin::Center}};
    motion::Timing const timing{theme::Easing{0.2f, 0.0f, 0.0f, 1.0f}, std::chrono::milliseconds(180)};
    return motion::animate("tooltip-fade", std::move(bubble), fade, timing, cx.app().reduced_motion);
}

std::function<vorn::AnyView(vorn::Window&, vorn::App&)> tooltip(util::SharedString text)
{
    // The captured text is copied into each bubble, not moved, because the same builder can be
    // called again.
    return [text = std::move(text)](vorn::Window&, vorn::App& app) {
        return vorn::AnyView(app.new_entity<Tooltip>([&](vorn::Context<Tooltip>&) { return Tooltip(text); }));
    };
}

}  // namespace ui::tooltip
