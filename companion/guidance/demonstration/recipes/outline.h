#pragma once

// The outline recipes: Dari Vuzar, Scenes, and where a scene is changed, moved or deleted. Each
// opens the page's outline and points at its controls; none writes into the outline, and the
// Draft Page button is never pressed.

#include <string_view>

#include "companion/guidance/demonstration/step.h"

namespace workspace::vael::guidance::demonstration::recipes::outline {

// Opens the outline after `caption`, unless it is open already. The caption is a literal.
RecipeStep open_outline(std::string_view caption);
// Done once the outline shows its first scene or its empty state; refused after 10 s.
Acted scenes_shown(Flow flow);
// Selects the first scene between two captions, unless it is selected already.
Acted select_first_scene(Flow flow, std::string_view intro, std::string_view after);

// The whole recipes, the outline's opening step first.
Recipe page_draft();
Recipe scene_draft();
Recipe scene_edit();
Recipe scene_move();
Recipe scene_delete();

}  // namespace workspace::vael::guidance::demonstration::recipes::outline
