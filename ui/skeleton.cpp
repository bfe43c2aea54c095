// The pulsing placeholder block.

#include "ui/skeleton.h"

#include <chrono>
#include <cmath>

#include "theme/theme.h"
#include "vorn/elements/animation.h"
#include "vorn/window/window.h"

namespace ui::skeleton {

namespace {

// Draws a rounded block whose background follows a triangle wave between two palette colours, or
// stands still in the highlight colour under reduced motion. The animation hands its progress to
// pulse_color, which weighs the two colours.
constexpr auto loop = std::chrono::seconds(2);
constexpr float corner_rems = 0.5f;

float mix(float from, float to, float w) { return from + (to - from) * w; }

}  // namespace

vorn::Hsla pulse_color(vorn::Hsla base, vorn::Hsla pulse, float x)
{
    // x = 0.25 gives 1 - |0.5 - 1| = 0.5 and x = 0.5 gives 1; x = 0 and x = 1 both give 0, so the
    // loop repeats without a jump.
    float const w = 1.0f - std::abs(2.0f * x - 1.0f);
    return {mix(base.h, pulse.h, w), mix(base.s, pulse.s, w), mix(base.l, pulse.l, w), mix(base.a, pulse.a, w)};
}

vorn::AnyElement Skeleton::render(vorn::Window&, vorn::App& app) &&
{
    theme::Palette const& palette = theme::ActiveTheme::theme(app).palette();
    vorn::Div block = vorn::div().rounded(vorn::rems(corner_rems)).refine_style(style_);
    if (app.reduced_motion) {
        return vorn::into_any_element(std::move(block).bg(palette.skeleton_highlight));
    }
    return vorn::into_any_element(vorn::with_animation(
        std::move(block).bg(palette.skeleton), std::move(id_), vorn::Animation::make(loop).repeat(),
        [base = palette.skeleton, pulse = palette.skeleton_highlight](vorn::Div d, float x) {
            return std::move(d).bg(pulse_color(base, pulse, x));
        }));
}

}  // namespace ui::skeleton
