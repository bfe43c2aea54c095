#pragma once

#include "document/document.h"
#include "editor/tests/random_page.h"

// The companion's changes with passages, replacements, formats (links with any address) and
// placements chosen at random over random pages, for the property test and the fuzz target.
namespace editor::random_companion {

// Runs one randomly chosen companion change on `doc`: each builds its whole change or refuses,
// leaves the page it was given as it was, and builds a page that reads back through the stored
// form; links it adds never carry an address that is not allowed. The page after the change (or
// the same one) is left in `doc`; `broken` names the property that failed.
random_page::Outcome run_change(document::Document& doc, random_page::Source const& next);

}  // namespace editor::random_companion
