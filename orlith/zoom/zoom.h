#pragma once

#include <cstddef>
#include <string_view>

#include "vorn/input/action.h"
#include "workspace/local/local_store.h"

namespace vorn {
class App;
}

// The interface zoom: eleven steps that scale every rem-based length in every window, kept on this
// computer under "desktop:zoom".
namespace orlith::zoom {

// The index into the levels; only the zoom commands change it after start-up.
struct Zoom {
    std::size_t index = 5;
};

struct ZoomIn : vorn::TypedAction<ZoomIn> {
    static constexpr std::string_view action_name = "orlith::ZoomIn";
};
struct ZoomOut : vorn::TypedAction<ZoomOut> {
    static constexpr std::string_view action_name = "orlith::ZoomOut";
};
struct ResetZoom : vorn::TypedAction<ResetZoom> {
    static constexpr std::string_view action_name = "orlith::ResetZoom";
    static constexpr std::string_view documentation = "Zooms back to the actual size.";
};

// The window's rem size at `index`: 16 logical pixels times its level (level 1 beyond the table).
float rem_size(std::size_t index);

void register_actions();

// Sets the global to `index`, binds the keys and registers the three handlers, which keep each
// new level in `store`.
void init(vorn::App& app, workspace::local::LocalStore store, std::size_t index);

// Applies `index` to every window and keeps its level; nothing happens when it is the current one.
void set_zoom(workspace::local::LocalStore const& store, std::size_t index, vorn::App& app);

}  // namespace orlith::zoom
