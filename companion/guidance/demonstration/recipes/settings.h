#pragma once

// The recipes of the settings window: opening it, the Voice & Style controls of Caret and Dari
// Vuzar, the theme, where the writer's name is changed, and a short tour of its sections. They
// never change a setting.

#include "util/shared_string.h"
#include "companion/guidance/demonstration/step.h"

namespace workspace::vael::guidance::demonstration::recipes::settings {

// Settings opened, then the name fields (`profile_name`) or a tour of the sections.
Recipe settings(bool profile_name);
RecipeStep open_settings();
RecipeStep open_voice_style();
// One control of the Voice & Style pane with its caption.
RecipeStep voice_style_control(util::SharedString target, util::SharedString caption);
// Caret's controls, then Dari Vuzar's.
Recipe voice_style_sections();
RecipeStep theme();

}  // namespace workspace::vael::guidance::demonstration::recipes::settings
