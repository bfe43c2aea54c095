#pragma once

#include <string>

#include "editor/tests/random_page.h"
#include "editor/typography.h"
#include "vorn/text/window_text_system.h"

// Random pages laid out and placed, for the property test and the fuzz target: the blocks a change
// leaves agree with blocks built afresh, every position and byte converts both ways, placement
// stays in bounds under any overlays, and a caret found for a position leads back to its block.
namespace editor::random_view {

// Places `doc` in a view, appearance and overlays chosen by `next`, after rebuilding `blocks` from
// it; an error text names the first property that broke (empty when all held).
std::string check(document::Document const& doc, blocks::Blocks& blocks, random_page::Source const& next,
                  typography::EditorFonts const& fonts, vorn::WindowTextSystem& text_system);

}  // namespace editor::random_view
