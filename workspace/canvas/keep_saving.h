#pragma once

#include <utility>

#include "util/log.h"
#include "workspace/canvas/canvas.h"
#include "workspace/canvas/saves.h"

namespace workspace::canvas {

// Every save runs here: the canvas owns its task under a number, so the save ends with the canvas,
// and its continuation runs on the canvas when the answer arrives. Saves are not queued, merged or
// ordered; each continuation puts back only what its own save showed.
template <typename T>
void Canvas::keep_saving(vorn::Task<connection::RequestResult<T>> work, Then<T> then, vorn::Context<Canvas>& cx)
{
    std::uint64_t const n = saves_->number();
    saves_->keep(n, cx.spawn([work = std::move(work), then = std::move(then), n](
                                                vorn::WeakEntity<Canvas> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto result = co_await std::move(work);
        bool const alive = self.update(cx, [&](Canvas& canvas, vorn::Context<Canvas>& cx) {
                                   canvas.saves_->done(n);
                                   then(canvas, std::move(result), cx);
                               }).has_value();
        if (!alive) {
            util::log::debug(log_target, "the canvas closed as a change was saved");
        }
    }));
}

}  // namespace workspace::canvas
