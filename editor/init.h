#pragma once

namespace vorn {
class App;
}

namespace editor {

// Installs the editor's globals at start-up, after the UI kit and before any editor exists: the
// fonts resolved against what the text system knows, the default appearance and its six action
// handlers. The editor's key bindings join them with the editing actions.
void init(vorn::App& app);

// Adds the editor's action types to the program's registrations, before the application is made.
void register_actions();

}  // namespace editor
