#pragma once

// The palette's colours in field order, light and dark side by side, so that a colour's name and
// its two values can only change together: X(index, name, light 0xRRGGBB, light alpha, dark
// 0xRRGGBB, dark alpha). The blended entries (canvas_accent and the canvas tints) carry the hex
// their blend rounds to; the palette computes them from their bases (palette.cpp).

// clang-format off
#define ORLITH_THEME_COLOURS(X) \
    X(  0, accent,              0x2B6EF5, 1.0f,   0x3D82FF, 1.0f)   \
    X(  1, danger,              0xC92A37, 1.0f,   0xFF9696, 1.0f)   \
    X(  2, border,              0xE8E8E8, 1.0f,   0x333333, 1.0f)   \
    X(  3, border_subtle,       0xE8E8E8, 1.0f,   0x242424, 1.0f)   \
    X(  4, divider,             0xE8E8E8, 1.0f,   0x181818, 1.0f)   \
    X(  5, accent_bright,       0x358DF5, 1.0f,   0x4F9CF6, 1.0f)   \
    X(  6, indigo,              0x5B6CF8, 1.0f,   0x8D9CFF, 1.0f)   \
    X(  7, icon,                0x888888, 1.0f,   0x6B6B6B, 1.0f)   \
    X(  8, row_hover,           0xEEEEEE, 1.0f,   0x242424, 1.0f)   \
    X(  9, success,             0x168443, 1.0f,   0x59D98E, 1.0f)   \
    X( 10, warning,             0xA95C0B, 1.0f,   0xF4C15D, 1.0f)   \
    X( 11, selected,            0x0C70E5, 1.0f,   0x4F9CF6, 1.0f)   \
    X( 12, danger_text,         0xB4232F, 1.0f,   0xFF9696, 1.0f)   \
    X( 13, control,             0xA0A0A0, 1.0f,   0x6B6B6B, 1.0f)   \
    X( 14, drop_accent,         0x1750C7, 1.0f,   0x3D82FF, 1.0f)   \
    X( 15, on_primary,          0xFFFFFF, 1.0f,   0x0E0E0E, 1.0f)   \
    X( 16, trace_link,          0x0C70E5, 1.0f,   0x4F9CF6, 1.0f)   \
    X( 17, trace_link_hover,    0x0C70E5, 1.0f,   0x4F9CF6, 1.0f)   \
    X( 18, nav_active,          0x0E0E0E, 1.0f,   0xB8B8B8, 1.0f)   \
    X( 19, tone_19,             0x888888, 1.0f,   0x888888, 1.0f)   \
    X( 20, tone_20,             0xFFFFFF, 1.0f,   0x0A0A0A, 1.0f)   \
    X( 21, on_accent,           0xFFFFFF, 1.0f,   0xFFFFFF, 1.0f)   \
    X( 22, placeholder,         0x6F6F6F, 1.0f,   0x888888, 1.0f)   \
    X( 23, text,                0x0E0E0E, 1.0f,   0xFCFCFC, 1.0f)   \
    X( 24, text_secondary,      0x4D4D4D, 1.0f,   0xB8B8B8, 1.0f)   \
    X( 25, success_strong,      0x14743B, 1.0f,   0x59D98E, 1.0f)   \
    X( 26, text_muted,          0x6F6F6F, 1.0f,   0xA0A0A0, 1.0f)   \
    X( 27, tooltip_text,        0xFFFFFF, 1.0f,   0xFFFFFF, 1.0f)   \
    X( 28, warning_strong,      0x8A4A0F, 1.0f,   0xF4C15D, 1.0f)   \
    X( 29, scrim,               0x080808, 0.478f, 0x000000, 0.639f) \
    X( 30, scrim_strong,        0x080808, 0.702f, 0x000000, 0.82f)  \
    X( 31, veil,                0xFFFFFF, 0.741f, 0x0E0E0E, 0.741f) \
    X( 32, switch_on,           0x2B6EF5, 1.0f,   0x3D82FF, 1.0f)   \
    X( 33, accent_soft,         0xE9EDFF, 1.0f,   0x171A2F, 1.0f)   \
    X( 34, selection,           0xE8E8E8, 1.0f,   0x333333, 1.0f)   \
    X( 35, app_background,      0xFAFAFA, 1.0f,   0x0A0A0A, 1.0f)   \
    X( 36, destructive,         0xDC2626, 1.0f,   0xB91C1C, 1.0f)   \
    X( 37, destructive_hover,   0xA31919, 1.0f,   0xE03030, 1.0f)   \
    X( 38, destructive_pressed, 0xB91C1C, 1.0f,   0xDC2626, 1.0f)   \
    X( 39, danger_soft,         0xFEE2E2, 1.0f,   0x2D161A, 1.0f)   \
    X( 40, field,               0xF3F3F3, 1.0f,   0x181818, 1.0f)   \
    X( 41, switch_knob,         0xFFFFFF, 1.0f,   0xFFFFFF, 1.0f)   \
    X( 42, control_hover,       0xEEEEEE, 1.0f,   0x242424, 1.0f)   \
    X( 43, primary,             0x0E0E0E, 1.0f,   0xFCFCFC, 1.0f)   \
    X( 44, primary_hover,       0x3F3F3F, 1.0f,   0xD4D4D4, 1.0f)   \
    X( 45, primary_pressed,     0x343434, 1.0f,   0xE4E4E4, 1.0f)   \
    X( 46, skeleton,            0x6F6F6F, 0.102f, 0xA0A0A0, 0.102f) \
    X( 47, skeleton_highlight,  0x6F6F6F, 0.18f,  0xA0A0A0, 0.18f)  \
    X( 48, switch_off,          0xC7C7C7, 1.0f,   0x5C5C5C, 1.0f)   \
    X( 49, tone_49,             0xEEEEEE, 1.0f,   0x1E1E1E, 1.0f)   \
    X( 50, surface,             0xFFFFFF, 1.0f,   0x0F0F0F, 1.0f)   \
    X( 51, surface_raised,      0xFFFFFF, 1.0f,   0x1E1E1E, 1.0f)   \
    X( 52, item_hover,          0xEEEEEE, 1.0f,   0x333333, 1.0f)   \
    X( 53, surface_muted,       0xFAFAFA, 1.0f,   0x181818, 1.0f)   \
    X( 54, success_soft,        0xDCFCE7, 1.0f,   0x132A1B, 1.0f)   \
    X( 55, inset,               0xF3F3F3, 1.0f,   0x0A0A0A, 1.0f)   \
    X( 56, surface_secondary,   0xF3F3F3, 1.0f,   0x242424, 1.0f)   \
    X( 57, tooltip_background,  0x242424, 1.0f,   0x242424, 1.0f)   \
    X( 58, warning_soft,        0xFEF3C7, 1.0f,   0x2B2111, 1.0f)   \
    X( 59, tone_59,             0xFAFAFA, 1.0f,   0x0A0A0A, 1.0f)   \
    X( 60, tone_60,             0xEEEEEE, 1.0f,   0x1E1E1E, 1.0f)   \
    X( 61, tone_61,             0xEEEEEE, 1.0f,   0x1E1E1E, 1.0f)   \
    X( 62, tone_62,             0xFAFAFA, 0.75f,  0x0F0F0F, 0.8f)   \
    X( 63, tone_63,             0x000000, 0.031f, 0xFFFFFF, 0.039f) \
    X( 64, tone_64,             0x000000, 0.051f, 0xFFFFFF, 0.059f) \
    X( 65, link,                0x4F86D1, 1.0f,   0x6396DD, 1.0f)   \
    X( 66, ink,                 0x4F9CF6, 1.0f,   0x4F9CF6, 1.0f)   \
    X( 67, text_selection,      0x4091F0, 0.122f, 0x4091F0, 0.122f) \
    X( 68, tone_68,             0x4091F0, 0.161f, 0x4091F0, 0.18f)  \
    X( 69, scene,               0xF6F5F2, 1.0f,   0x1E1E1E, 1.0f)   \
    X( 70, tone_70,             0xA0A0A0, 1.0f,   0xA0A0A0, 1.0f)   \
    X( 71, tone_71,             0xFAFAFA, 1.0f,   0x0F0F0F, 1.0f)   \
    X( 72, tone_72,             0xDBDBDB, 1.0f,   0x333333, 1.0f)   \
    X( 73, tone_73,             0xC7C7C7, 0.4f,   0xFCFCFC, 0.16f)  \
    X( 74, tone_74,             0xC7C7C7, 0.6f,   0xFCFCFC, 0.24f)  \
    X( 75, tone_75,             0xF3F3F3, 1.0f,   0x131313, 1.0f)   \
    X( 76, tone_76,             0xFFFFFF, 1.0f,   0x1E1E1E, 1.0f)   \
    X( 77, tone_77,             0xEFEBE5, 1.0f,   0x201B18, 1.0f)   \
    X( 78, tone_78,             0xF9F5EF, 1.0f,   0x2B2622, 1.0f)   \
    X( 79, tone_79,             0xEAE6D7, 1.0f,   0x252116, 1.0f)   \
    X( 80, tone_80,             0xFFF9E5, 1.0f,   0x302B1E, 1.0f)   \
    X( 81, canvas_background,   0xFAFAFA, 1.0f,   0x0F0F0F, 1.0f)   \
    X( 82, tone_82,             0xA0A0A0, 0.36f,  0x6B6B6B, 0.48f)  \
    X( 83, tone_83,             0xF5F0E8, 1.0f,   0x26211D, 1.0f)   \
    X( 84, canvas_line,         0x6F6F6F, 0.44f,  0xA0A0A0, 0.44f)  \
    X( 85, canvas_line_strong,  0x6F6F6F, 0.68f,  0xA0A0A0, 0.68f)  \
    X( 86, canvas_accent,       0x3465C9, 1.0f,   0x5D90ED, 1.0f)   \
    X( 87, tone_87,             0x888888, 1.0f,   0x888888, 1.0f)   \
    X( 88, canvas_tint_1_fill,  0xFDF2F0, 1.0f,   0x473C3A, 1.0f)   \
    X( 89, canvas_tint_1_ink,   0x957A76, 1.0f,   0xF9DEDA, 1.0f)   \
    X( 90, canvas_tint_2_fill,  0xFDF0F7, 1.0f,   0x473A41, 1.0f)   \
    X( 91, canvas_tint_2_ink,   0x957687, 1.0f,   0xF9DAEB, 1.0f)   \
    X( 92, canvas_tint_3_fill,  0xF0F2FD, 1.0f,   0x3A3B47, 1.0f)   \
    X( 93, canvas_tint_3_ink,   0x767A95, 1.0f,   0xDADEF9, 1.0f)   \
    X( 94, canvas_tint_4_fill,  0xF1F1F1, 1.0f,   0x3B3B3B, 1.0f)   \
    X( 95, canvas_tint_4_ink,   0x787878, 1.0f,   0xDCDCDC, 1.0f)   \
    X( 96, canvas_tint_5_fill,  0xF0F8FD, 1.0f,   0x3A4147, 1.0f)   \
    X( 97, canvas_tint_5_ink,   0x768895, 1.0f,   0xDAECF9, 1.0f)   \
    X( 98, canvas_tint_6_fill,  0xF0FDF9, 1.0f,   0x3A4743, 1.0f)   \
    X( 99, canvas_tint_6_ink,   0x76958C, 1.0f,   0xDAF9F0, 1.0f)   \
    X(100, tone_100,            0xF3F3F3, 1.0f,   0x181818, 1.0f)   \
    X(101, tone_101,            0xE8E8E8, 1.0f,   0x242424, 1.0f)   \
    X(102, tone_102,            0xE8E8E8, 1.0f,   0x242424, 1.0f)   \
    X(103, tone_103,            0xDBDBDB, 1.0f,   0x333333, 1.0f)
// clang-format on
