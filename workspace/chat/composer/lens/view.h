#pragma once

#include <optional>

#include "theme/theme.h"
#include "util/shared_string.h"
#include "vorn/elements/div.h"

namespace workspace::chat::composer {
class Composer;
}  // namespace workspace::chat::composer

// The lens drawn: the row under the composer card (end button, personas or audience, response
// mode) and the chips above the draft with the "@" mention's menu.
namespace workspace::chat::composer::lens::view {

// The common chip frame.
vorn::Div chip(theme::Theme const& theme);
// The common frame of the lens row's buttons.
vorn::Div mode_button(vorn::ElementId id, util::SharedString label, bool selected, theme::Theme const& theme);

vorn::AnyElement render_lens_row(Composer& composer, theme::Theme const& theme, vorn::Context<Composer>& cx);
// None while the lens is not active and no mention is open.
std::optional<vorn::AnyElement> render_lens_chips(Composer& composer, vorn::Window& window, vorn::Context<Composer>& cx);

}  // namespace workspace::chat::composer::lens::view
