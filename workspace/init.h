#pragma once

namespace vorn {
class App;
}

namespace workspace {

// Registers the workspace's actions with the program; start-up runs it before the application is
// made.
void register_actions();

// Adds the workspace's key bindings to the keymap, after the kit's and the editor's, so that the
// workspace's win where they bind the same keys. Called once per run; it installs no handler.
void init(vorn::App& app);

}  // namespace workspace
