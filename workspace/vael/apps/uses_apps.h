#pragma once

#include "workspace/local/local_store.h"
#include "workspace/vael/computer_use/consent.h"

namespace workspace::vael::apps {

// "Any app" in the companion's settings: whether Vael may use other applications.
inline constexpr computer_use::Switch uses_apps_switch{"desktop:vael-uses-apps", "workspace::vael::apps", "Vael uses apps"};

// Only the writer's explicit "on" counts. Blocks on the store.
bool uses_apps(local::LocalStore const& local);

}  // namespace workspace::vael::apps
