// The interface zoom and its kept level.

#include "orlith/zoom/zoom.h"

#include <algorithm>

#include "orlith/keeping/in_order.h"
#include "orlith/kept.h"
#include "util/log.h"
#include "vorn/app/app.h"
#include "vorn/input/action_registry.h"
#include "vorn/input/keymap.h"
#include "vorn/window/window.h"

namespace orlith::zoom {

namespace {

// Steps one application-wide zoom index through a fixed table and turns it into every window's rem
// size. Each key handler works out a neighbouring or default index and hands it to set_zoom, which
// updates the global, defers the window changes and queues the level's text for the store.
// set_zoom and the handlers read the global that init sets, so init has to come first.
constexpr char const* target = "orlith::zoom";
// The same index picks the kept text from zoom_level_texts, so both tables need the same order and
// length. Index 5, the default in Zoom, is level 1.
constexpr float levels[] = {0.5f, 0.67f, 0.75f, 0.8f, 0.9f, 1.0f, 1.1f, 1.25f, 1.5f, 1.75f, 2.0f};
constexpr std::size_t last = std::size(levels) - 1;

}  // namespace

// Index 7 gives 16 * 1.25 = 20 pixels.
float rem_size(std::size_t index) { return 16.0f * (index <= last ? levels[index] : 1.0f); }

void register_actions() { vorn::register_actions<ZoomIn, ZoomOut, ResetZoom>(); }

void set_zoom(workspace::local::LocalStore const& store, std::size_t index, vorn::App& app)
{
    // At either end of the table the handlers ask for the index already set, and this return
    // spares a redraw and a write.
    if (app.global<Zoom>().index == index) {
        return;
    }
    // Set before the deferred work, so a second key press steps from the new index even if the
    // windows have yet to follow.
    app.set_global(Zoom{index});
    // A zoom key or menu item runs inside the update of the window it was pressed in, which is
    // out of the application's reach until that update ends: the windows are zoomed after it.
    app.defer([index](vorn::App& app) {
        for (auto const& handle : app.windows()) {
            auto zoomed = app.update_window_id<vorn::Window>(handle.window_id(), [&](vorn::Window& window, vorn::App&) {
                window.set_rem_size(vorn::px(rem_size(index)));
                window.refresh();
            });
            if (!zoomed) {
                util::log::debug(target, "a window closed while it zoomed: {:#}", zoomed.error());
            }
        }
    });
    if (store.store()) {
        // The task captures its own store and text because it can run after this call has
        // returned.
        keeping::in_order(app, [store, level = std::string(zoom_level_texts[std::min(index, last)])] {
            if (auto kept = store.keep_setting("desktop:zoom", level); !kept) {
                util::log::warn(target, "the zoom could not be kept: {}", kept.error().message());
            }
        });
    }
}

void init(vorn::App& app, workspace::local::LocalStore store, std::size_t index)
{
    // Set directly rather than through set_zoom, so starting up writes nothing back to the store.
    app.set_global(Zoom{index});
    app.bind_keys({
        vorn::KeyBinding::make("secondary-0", ResetZoom{}),
        vorn::KeyBinding::make("secondary-=", ZoomIn{}),
        vorn::KeyBinding::make("secondary-+", ZoomIn{}),
        vorn::KeyBinding::make("secondary--", ZoomOut{}),
    });
    app.on_action<ResetZoom>([store](ResetZoom const&, vorn::App& app) { set_zoom(store, default_zoom_index, app); });
    app.on_action<ZoomIn>([store](ZoomIn const&, vorn::App& app) {
        set_zoom(store, std::min(app.global<Zoom>().index + 1, last), app);
    });
    app.on_action<ZoomOut>([store](ZoomOut const&, vorn::App& app) {
        std::size_t const index = app.global<Zoom>().index;
        // The index is unsigned: 0 - 1 would wrap to a huge value, so the lowest step stays at 0.
        set_zoom(store, index == 0 ? 0 : index - 1, app);
    });
}

}  // namespace orlith::zoom
