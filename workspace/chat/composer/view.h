#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/model_catalog.h"
#include "ui/context_menu.h"
#include "util/shared_string.h"

// The composer drawn: the card with its context rows, the draft and the controls, the lens row
// under it and its popups; and the model menu's rows.
namespace workspace::chat::composer::view {

struct ModelChoice {
    std::string key;
    util::SharedString label;
    bool chosen = false;
};

// The label of an effort in menus and on the model control.
std::string_view effort_label(api::model_catalog::ReasoningEffort effort);

// One row per choice, each choosing its model and closing the menu.
ui::context_menu::ContextMenu model_options(ui::context_menu::ContextMenu menu, std::vector<ModelChoice> const& choices);

// The model menu: the featured models, the "Effort" submenu and "More models"; with no models at
// all (the catalog could not be read), a disabled line and "Try again".
ui::context_menu::ContextMenu model_menu(ui::context_menu::ContextMenu menu, std::vector<ModelChoice> const& featured,
                                         std::vector<ModelChoice> const& others,
                                         std::vector<api::model_catalog::ReasoningEffort> const& levels,
                                         std::optional<api::model_catalog::ReasoningEffort> current, bool no_models);

}  // namespace workspace::chat::composer::view
