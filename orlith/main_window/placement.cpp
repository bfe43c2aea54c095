#include "orlith/main_window/main_window.h"
#include "orlith/window_placement/window_placement.h"
#include "util/log.h"

// The window's place is kept while it moves, at most once per `window_placement::wait` and once
// more at its end, so a drag does not write at every step.
namespace orlith::main_window {

void MainWindow::window_moved(vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    if (placement_waiting_) {
        return;
    }
    placement_waiting_ = true;
    placement_task_ = cx.spawn_in(window, [](vorn::WeakEntity<MainWindow> self, vorn::AsyncWindowContext acx) -> vorn::Task<void> {
        co_await acx.app().background_executor().timer(window_placement::wait);
        auto kept = acx.update([&](vorn::Window& window, vorn::App& app) {
            return self.update(app, [&](MainWindow& main, vorn::Context<MainWindow>& cx) {
                // The finished task stays held until the next move replaces it: it is running now.
                main.placement_waiting_ = false;
                main.keep_placement(window, cx);
            });
        });
        if (!kept || !*kept) {
            util::log::debug(target, "the window closed while it moved");
        }
    });
}

void MainWindow::keep_placement(vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    if (!services_ || !services_->store.store()) {
        return;
    }
    window_placement::keep(cx, services_->store, window_placement::of_window(window, cx));
}

}  // namespace orlith::main_window
