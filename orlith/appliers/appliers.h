#pragma once

#include "storage/store.h"
#include "workspace/local/local_store.h"

namespace editor::appearance {
struct Appearance;
}
namespace vorn {
class App;
}

// The handlers that apply the writer's look at once and keep it on this computer for the next
// start. Without a store (or with one that did not open) they still apply and keep nothing.
namespace orlith {

struct PageAppearance;

namespace appearance {
// The editor's appearance of a kept page look.
editor::appearance::Appearance of_kept(PageAppearance const& kept);
// The six "settings:" pairs of a page appearance, in their kept order.
storage::SettingPairs settings_of(editor::appearance::Appearance const& appearance);
// Keeps every change of the editor's appearance global, all six values in one write.
void follow(vorn::App& app, workspace::local::LocalStore store);
}  // namespace appearance

namespace theme_choice {
// Handles `theme::SetTheme`: a new choice is applied, then kept under "theme".
void init(vorn::App& app, workspace::local::LocalStore store);
}  // namespace theme_choice

namespace translucent_sidebar {
// Handles `theme::SetTranslucentSidebar`: a new value is applied, then kept under
// "desktop:translucent-sidebar". On Linux the window stays opaque whatever it says.
void init(vorn::App& app, workspace::local::LocalStore store);
}  // namespace translucent_sidebar

}  // namespace orlith
