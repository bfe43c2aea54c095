#pragma once

// The type scale of the application's own screens: each entry names a size, a weight, a line
// height, a letter spacing and one of the theme's three faces, so that a screen names one style
// for a label instead of five settings. The values are stored exactly as written (1.3334, not
// 16/12), which gives the whole-pixel line heights at 16 pixels per rem.

#include <cstdint>

namespace theme {

// Which of the theme's faces a style sets its text in; the order of the theme's faces.
enum class Face : std::uint8_t { Sans, Serif, Mono };

struct TypeStyle {
    float size = 0.0f;         // rems
    float weight = 400.0f;     // 100 to 900
    float line_height = 1.0f;  // a multiple of the size
    float tracking = 0.0f;     // letter spacing, carried unchanged into the text style
    Face face = Face::Sans;

    friend bool operator==(TypeStyle const&, TypeStyle const&) = default;
};

namespace type_scale {

inline constexpr TypeStyle caption{0.75f, 500.0f, 1.3334f, 0.01f, Face::Sans};
inline constexpr TypeStyle small{0.8125f, 400.0f, 1.3847f, 0.0f, Face::Sans};
inline constexpr TypeStyle small_medium{0.8125f, 500.0f, 1.2308f, 0.0f, Face::Sans};
inline constexpr TypeStyle body{0.875f, 400.0f, 1.4286f, -0.004f, Face::Sans};
inline constexpr TypeStyle body_medium{0.875f, 500.0f, 1.4286f, -0.004f, Face::Sans};
inline constexpr TypeStyle label{0.875f, 500.0f, 1.2858f, -0.004f, Face::Sans};
inline constexpr TypeStyle body_large{1.0f, 400.0f, 1.5f, -0.008f, Face::Sans};
inline constexpr TypeStyle title{1.0f, 500.0f, 1.375f, -0.008f, Face::Sans};
inline constexpr TypeStyle serif_title{1.0f, 400.0f, 1.25f, -0.021875f, Face::Serif};
inline constexpr TypeStyle heading{1.5f, 500.0f, 1.2084f, -0.015f, Face::Sans};
inline constexpr TypeStyle serif_heading{1.5f, 400.0f, 1.2084f, -0.015f, Face::Serif};
inline constexpr TypeStyle display{1.75f, 500.0f, 1.2143f, -0.02f, Face::Sans};

}  // namespace type_scale

}  // namespace theme
