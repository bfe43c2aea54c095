// The tinted scan of the page while the checks read it.

#include "editor/scan.h"

#include <algorithm>
#include <cmath>

#include "editor/tinting.h"
#include "theme/canvas.h"
#include "theme/easing.h"

namespace editor::scan {

namespace {

constexpr theme::Easing pulse_curve{0.2f, 0.0f, 0.0f, 1.0f};
constexpr theme::Easing settle_curve{0.4f, 0.0f, 1.0f, 1.0f};

// Seconds from `from` to `to`; none elapsed when the clock reads earlier.
double seconds_between(vorn::Instant from, vorn::Instant to)
{
    return to < from ? 0.0 : std::chrono::duration<double>(to - from).count();
}

// The strength of a pulse at a phase of its period: rising through the first half, falling
// through the second.
float strength(double phase)
{
    if (phase < 0.5) {
        return pulse_curve.ease(static_cast<float>(std::clamp(2.0 * phase, 0.0, 1.0)));
    }
    return 1.0f - pulse_curve.ease(static_cast<float>(std::clamp(2.0 * phase - 1.0, 0.0, 1.0)));
}

}  // namespace

std::vector<typography::TintedRange> scan_tints(Scan const& scan, blocks::Block const& block, vorn::Instant now,
                                                theme::Palette const& palette)
{
    using typography::Tint;
    std::vector<typography::TintedRange> tints;
    double const period = std::chrono::duration<double>(pulse_period).count();
    double const offset = std::chrono::duration<double>(pulse_offset).count();
    for (std::size_t i = 0; i < scan.ranges.size(); ++i) {
        auto const bytes = block.text_range(scan.ranges[i].from, scan.ranges[i].to);
        if (!bytes) {
            continue;
        }
        if (!scan.resolved) {
            double const t = seconds_between(scan.started, now) + static_cast<double>(i % 3) * offset;
            double const cycles = t / period;
            float const g = strength(cycles - std::floor(cycles));
            // The muted colour toward the ordinary one by g: `mix` weighs its first colour by g.
            vorn::Hsla const colour = theme::canvas::mix(palette.text, palette.text_muted, g);
            tints.push_back({*bytes, Tint{Tint::Kind::Scanning, colour, 0.68f + 0.32f * g}});
        } else {
            double const settled = seconds_between(*scan.resolved, now) / std::chrono::duration<double>(settle).count();
            float const level = 1.0f - 0.18f * settle_curve.ease(static_cast<float>(std::min(settled, 1.0)));
            tints.push_back({*bytes, Tint{Tint::Kind::Resolved, {}, level}});
        }
    }
    return tints;
}

}  // namespace editor::scan
