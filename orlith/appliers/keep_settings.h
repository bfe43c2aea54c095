#pragma once

#include <string_view>

#include "storage/store.h"
#include "workspace/local/local_store.h"

namespace vorn {
class App;
}

namespace orlith::appliers {

// Keeps `pairs` in one write, after every keep asked for before; a failure is a warning under
// `target` that reads `failure` with the store's error.
void keep_settings(vorn::App& app, workspace::local::LocalStore const& store, storage::SettingPairs pairs,
                   char const* target, char const* failure);

}  // namespace orlith::appliers
