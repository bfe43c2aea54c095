#pragma once

// The recipes of the writing view's own features: the editorial checks and the page's appearance
// controls, and the import and export windows reached through the page's Options.

#include <optional>

#include "api/vael/command.h"
#include "companion/guidance/demonstration/step.h"

namespace workspace::vael::guidance::demonstration::recipes::writing {

// The checks panel opened, the spelling and grammar check run once, and its result pointed at.
Recipe checks();
// Font, size and width shown, none of them chosen; the page's Options are open before it.
Recipe appearance();
// The import window (`exporting` false) or the export window opened through the Options menu
// `open_options` opens; an export then takes the format and pages asked for, or shows their
// choices, and points at the Export button.
Recipe transfer(bool exporting, std::optional<api::vael::command::ExportFormat> format,
                std::optional<api::vael::command::ExportScope> scope, RecipeStep open_options);

}  // namespace workspace::vael::guidance::demonstration::recipes::writing
