#pragma once

#include <optional>
#include <utility>

#include "vorn/app/app.h"
#include "runtime/instant.h"
#include "workspace/vael/actions/executors.h"
#include "workspace/vael/turn/refresh.h"
#include "workspace/vael/vael.h"

namespace workspace::parts {

// The companion, made with the workspace when the application holds `vael::ShowVael`.
struct Companion {
    std::optional<vorn::Entity<vael::Vael>> vael;
    // The cards the companion made last, kept for the canvas of their project to take up.
    std::optional<std::pair<vael::refresh::MadeCards, runtime::Instant>> made_cards;
    // The rows of its dispatcher that the features outside it carry out.
    vael::actions::Executors rows = vael::actions::every_row();
};

}  // namespace workspace::parts
