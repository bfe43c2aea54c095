#pragma once

// The Rewrite recipe: a passage chosen or kept, the menu holding the option asked about opened,
// one suggestion requested, and the comparison and the Apply choice pointed at. Nothing is
// applied or deleted.

#include <optional>
#include <string_view>

#include "companion/guidance/demonstration/step.h"

namespace workspace::vael::guidance::demonstration::recipes::rewrite {

// `label` names the menu in captions ("Rewrite", "Polish", "Deepen", "Enhance"); `key` is the
// option asked about and `group` the menu that holds it. The texts are the program's literals.
Recipe rewrite(std::string_view label, std::optional<std::string_view> key, std::optional<RewriteMenu> group);

}  // namespace workspace::vael::guidance::demonstration::recipes::rewrite
