#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "realtime/vael/reading/answers.h"
#include "vorn/geometry/geometry.h"

namespace workspace::vael::margin {

// A round mark in the page's right margin, level with the first passage it stands for.
struct Mark {
    std::vector<realtime::vael::reading::Comment> comments;  // notes first
    vorn::Bounds<vorn::Pixels> bounds;
};

inline constexpr float mark_size = 24.0f;
// Marks whose tops lie closer than this share one.
inline constexpr float mark_grouping = 48.0f;

// The marks of `comments` on a laid-out page: each placed by `first_rect` (the first on-screen
// rectangle of its passage, none when not laid out), beside the column, inside the frame.
std::vector<Mark> place_marks(std::vector<realtime::vael::reading::Comment> const& comments,
                              std::function<std::optional<vorn::Bounds<vorn::Pixels>>(realtime::vael::reading::Comment const&)> const& first_rect,
                              float column_right, float frame_top, float frame_height);

}  // namespace workspace::vael::margin
