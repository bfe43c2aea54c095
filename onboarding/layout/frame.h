#pragma once

// The frame every sign-in screen but the entry screen shares, and the small building blocks the
// screens put in it. All of them draw with the light palette whatever the writer's appearance:
// the sign-in screens sit on the light writing texture.

#include <string_view>

#include "theme/theme.h"
#include "ui/link_text.h"
#include "util/shared_string.h"
#include "vorn/elements/div.h"

namespace onboarding::layout {

namespace type {
inline constexpr theme::TypeStyle title{1.5f, 500.0f, 1.2084f, -0.015f, theme::Face::Sans};
inline constexpr theme::TypeStyle text{0.875f, 400.0f, 1.4286f, -0.004f, theme::Face::Sans};
inline constexpr theme::TypeStyle body{0.8125f, 400.0f, 1.3847f, 0.0f, theme::Face::Sans};
}  // namespace type

// The product site the terms line links to; the two paths are the site's own.
inline constexpr std::string_view product_site = "https://orlith.com";

// The light palette of the active theme.
theme::Palette const& light(vorn::App const& app);

// A centred title at its balanced width above `content`, at most 24 rem wide.
vorn::Div screen(util::SharedString title, vorn::AnyElement content, vorn::Window& window, vorn::App& app);

// The narrowest width at which `text` keeps the lines it has at `max_width` (see `balance`).
float balanced_width(util::SharedString const& text, theme::TypeStyle const& style, theme::Theme const& theme,
                     vorn::Window& window, float max_width);

vorn::Div terms(vorn::App& app);
vorn::Div divider(vorn::App& app);
vorn::Div help_line(ui::link_text::LinkText link, vorn::App& app);
// A problem line read out as an alert.
vorn::AnyElement refusal_line(vorn::ElementId id, util::SharedString message, vorn::App& app);

// A flex column, full width, with `gap` rem between its children on both axes.
vorn::Div column(float gap);

}  // namespace onboarding::layout
