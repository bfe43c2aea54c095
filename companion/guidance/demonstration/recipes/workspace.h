#pragma once

// The recipes of the main window: the library and a new project, the project's pages, getting
// back to the writing, Minimal Mode and the page's Options, the canvas and the chat. They point and
// open; they never create, rename, delete or move anything, nor send a message.

#include "companion/guidance/demonstration/step.h"

namespace workspace::vael::guidance::demonstration::recipes::workspace {

// The library opened, then its projects (unless `create`) and the New Project menu's New draft.
Recipe library(bool create);
Recipe page();
// The canvas opened, its character and location tools, then the Note tool (`cards`) or the view
// controls and the way back to the pages.
Recipe canvas(bool cards);
// The project's name (`project`) or the page's title.
Recipe rename(bool project);
RecipeStep delete_page();
RecipeStep move_page();
Recipe navigation();
// Minimal Mode on through the Options menu `open_options` opens, then off again.
Recipe minimal_mode(RecipeStep open_options);
RecipeStep open_library();
RecipeStep open_options();
RecipeStep open_canvas();
RecipeStep canvas_link();
RecipeStep card_edit();
Recipe chat();

}  // namespace workspace::vael::guidance::demonstration::recipes::workspace
