#pragma once

namespace vorn {
class App;
}

namespace ui {

// Registers the kit's actions with the program; start-up runs it before the application is made.
void register_actions();

// Binds the keys the kit's controls rely on. Called once at start-up, after the theme and before
// the editor and the workspace, whose bindings then win where they bind the same keys.
void init(vorn::App& app);

}  // namespace ui
