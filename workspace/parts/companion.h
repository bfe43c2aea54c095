#pragma once

#include <optional>
#include <utility>

#include "vorn/app/app.h"
#include "runtime/instant.h"
#include "workspace/vael/turn/refresh.h"
#include "workspace/vael/vael.h"

namespace workspace::parts {

// The companion, made with the workspace when the application holds `vael::ShowVael`.
struct Companion {
    std::optional<vorn::Entity<vael::Vael>> vael;
    // The cards the companion made last, kept for the canvas of their project to take up.
    std::optional<std::pair<vael::refresh::MadeCards, runtime::Instant>> made_cards;
};

}  // namespace workspace::parts
