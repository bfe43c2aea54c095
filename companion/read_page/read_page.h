#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "realtime/vael/reading/answers.h"
#include "vorn/app/app.h"

// Reading the whole page on the writer's request: the reactions go into the margin, and the
// companion walks down them one pause at a time.
namespace workspace::vael::read_page {

inline constexpr std::string_view log_target = "workspace::vael::read_page";
inline constexpr std::chrono::nanoseconds pause{1'600'000'000};
// Under reduced motion a walk of three reactions takes one ordinary pause in all.
inline constexpr std::chrono::nanoseconds reduced_pause{533'333'333};

struct Walk {
    std::vector<realtime::vael::reading::Comment> comments;  // never empty
    // Dropping it stops the walk's timer.
    vorn::Task<void> pause;
    std::size_t index = 0;
};

// What the walk says once it has been down every reaction.
std::string walked(std::size_t count);

}  // namespace workspace::vael::read_page
