// Text faded out toward its box's right edge.

#include "ui/faded_end.h"

#include "vorn/app/app.h"
#include "vorn/window/window.h"

namespace ui::faded_end {

// The fade's width, in rems of the window's rem size in force.
constexpr float fade_rems = 1.5f;

std::pair<vorn::LayoutId, FadedEnd::LayoutState> FadedEnd::request_layout(vorn::GlobalElementId const*,
                                                                          vorn::Window& window, vorn::App& app)
{
    return {child_.request_layout(window, app), {}};
}

FadedEnd::PaintState FadedEnd::prepaint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels>, LayoutState&,
                                        vorn::Window& window, vorn::App& app)
{
    child_.prepaint(window, app);
    return {};
}

void FadedEnd::paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&, PaintState&,
                     vorn::Window& window, vorn::App& app)
{
    // The window puts back the fade in force before, so an outer fade applies again to what follows.
    vorn::WindowSpriteFade const fade{bounds.origin.x + bounds.size.width, vorn::px(fade_rems * window.rem_size().value)};
    window.with_sprite_fade(fade, [&] { child_.paint(window, app); });
}

}  // namespace ui::faded_end
