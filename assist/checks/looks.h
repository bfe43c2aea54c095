#pragma once

#include "assist/checks/catalog.h"
#include "theme/palette.h"
#include "theme/type_scale.h"

// The type styles and category colours the checks' panel and issue card share.
namespace assist::checks::looks {

inline constexpr theme::TypeStyle small{0.8125f, 400.0f, 1.3847f, 0.0f};
inline constexpr theme::TypeStyle body{0.875f, 400.0f, 1.4286f, -0.004f};
inline constexpr theme::TypeStyle title{0.875f, 500.0f, 1.4286f, -0.004f};
inline constexpr theme::TypeStyle header_label{0.75f, 500.0f, 1.3334f, 0.01f};
inline constexpr theme::TypeStyle heading{0.8125f, 500.0f, 1.2308f, 0.0f};

// The three marker colours of the panel's rows; the first is also the colour of problems.
inline vorn::Hsla marker(catalog::Check check, theme::Palette const& palette)
{
    switch (check.value()) {
    case catalog::Check::CriticalMistakes:
        return palette.danger;
    case catalog::Check::AccuracyClarity:
        return palette.warning;
    default:
        return palette.accent;
    }
}

// The card's dot: the first marker colour, a colour of its own for accuracy and clarity, and the
// second marker colour for the rest.
inline vorn::Hsla dot(catalog::Check check, theme::Palette const& palette)
{
    if (check == catalog::Check::AccuracyClarity) {
        return palette.indigo;
    }
    return marker(check == catalog::Check::CriticalMistakes ? check : catalog::Check::AccuracyClarity, palette);
}

}  // namespace assist::checks::looks
