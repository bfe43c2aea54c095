#pragma once

#include <optional>
#include <utility>

#include "vorn/app/app.h"
#include "runtime/instant.h"
#include "workspace/vael/actions/executors.h"
#include "companion/dock/placement.h"
#include "companion/turn/refresh.h"
#include "companion/vael.h"

namespace workspace::parts {

// The companion, made with the workspace when the application holds `vael::ShowVael`.
struct Companion {
    std::optional<vorn::Entity<vael::Vael>> vael;
    // The cards the companion made last, kept for the canvas of their project to take up.
    std::optional<std::pair<vael::refresh::MadeCards, runtime::Instant>> made_cards;
    // What the companion was last handed of the dock's surroundings and of the menu slot, so that
    // it is handed them again only when they change.
    std::optional<vael::dock::Surroundings> surroundings;
    bool menu_shown = false;
    // The rows of its dispatcher that the features outside it carry out.
    vael::actions::Executors rows = vael::actions::every_row();
};

}  // namespace workspace::parts
