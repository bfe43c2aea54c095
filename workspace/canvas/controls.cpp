/*
 * Lists the canvas's gestures for the legend and carries its dismissal between the canvas and the
 * local store. read_legend fetches the kept setting in the background, and until it answers the
 * legend shows only if it was opened by hand. The first dismissal is written back under the same
 * key, while later ones merely close the legend. Opening it with the help button works whatever
 * the stored answer was.
 */
#include "workspace/canvas/controls.h"

#include "util/log.h"
#include "workspace/canvas/canvas.h"
#include "workspace/canvas/links.h"
#include "workspace/canvas/loaded.h"
#include "workspace/local/background.h"
#include "workspace/local/local_store.h"

// The legend's kept dismissal: read once when the canvas is made, written once when the writer
// (or the canvas's first card) dismisses it.
namespace workspace::canvas {

namespace controls {

namespace {

constexpr std::string_view controls_target = "workspace::canvas::controls";

using Kind = Part::Kind;

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned span
// stays valid.
std::span<Row const> rows()
{
    static std::vector<Row> const table{
        {"Pan", {{Kind::Key, "Space"}, {Kind::Text, "+ drag"}, {Kind::Or, "or"}, {Kind::Key, "MMB"}, {Kind::Text, "+ drag"}}},
        {"Select cards", {{Kind::Text, "Drag empty area"}}},
        {"Add or remove", {{Kind::Key, "Shift"}, {Kind::Text, "+ click card"}}},
        {"Move selection", {{Kind::Text, "Drag selected card"}}},
        {"Delete selection", {{Kind::Key, "Delete"}, {Kind::Or, "or"}, {Kind::Key, "Backspace"}}},
        {"Zoom",
         {{Kind::Key, "Ctrl / ⌘"}, {Kind::Text, "+ scroll"}, {Kind::Or, "or"}, {Kind::Key, "Ctrl / ⌘"}, {Kind::Text, "+ pinch"}}},
    };
    return table;
}

}  // namespace controls

bool Canvas::legend_shows() const
{
    auto const* shown = loaded();
    return legend_->shows(shown != nullptr, shown ? shown->cards.size() : 0);
}

void Canvas::read_legend(vorn::Context<Canvas>& cx)
{
    auto reading_store = local::in_background(cx->background_executor(), [store = links_->store()] {
        return store.setting(controls::dismissed_key);
    });
    legend_->reading(cx.spawn([reading_store = std::move(reading_store)](vorn::WeakEntity<Canvas> self,
                                                                           vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto kept = co_await std::move(reading_store);
        // The task holds the canvas weakly: if it has gone by now, the update yields no value and
        // the answer is dropped.
        bool const alive = self.update(cx, [&](Canvas& canvas, vorn::Context<Canvas>& cx) {
                                   // Three outcomes are told apart: a kept "1" means dismissed,
                                   // while a missing or different value and a failed read both
                                   // count as not dismissed. Only the failure is logged.
                                   if (kept && *kept == std::optional<std::string>("1")) {
                                       canvas.legend_->read(true);
                                       cx.notify();
                                       return;
                                   }
                                   if (!kept) {
                                       util::log::warn(controls::controls_target, "whether the canvas legend was dismissed is unknown: {}",
                                                       kept.error().message());
                                   }
                                   canvas.legend_->read(false);
                                   // Cards already on the canvas count as a dismissal, so emptying
                                   // it later does not bring the legend back. This has to follow
                                   // read(false), which would otherwise overwrite the dismissed
                                   // state.
                                   if (auto const* shown = canvas.loaded(); shown && !shown->cards.empty()) {
                                       canvas.dismiss_legend(cx);
                                   }
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug(controls::controls_target, "the canvas closed as its legend was read");
        }
    }));
}

void Canvas::dismiss_legend(vorn::Context<Canvas>& cx)
{
    // False means it was dismissed before, as when a legend opened by the help button is closed
    // again. That needs a redraw but no second write.
    if (!legend_->dismiss()) {
        cx.notify();
        return;
    }
    auto keeping = local::in_background(cx->background_executor(), [store = links_->store()] {
        // The value has to stay the one read_legend compares with, or the dismissal would be
        // forgotten at the next start.
        return store.keep_setting(std::string(controls::dismissed_key), "1");
    });
    legend_->keeping(cx.spawn([keeping = std::move(keeping)](vorn::WeakEntity<Canvas>, vorn::AsyncApp) mutable -> vorn::Task<void> {
        auto kept = co_await std::move(keeping);
        // The legend stays closed on this canvas even if the write fails; the failure is only
        // logged.
        if (!kept) {
            util::log::warn(controls::controls_target, "the canvas legend's dismissal could not be kept: {}", kept.error().message());
        }
    }));
    cx.notify();
}

void Canvas::press_help(vorn::Context<Canvas>& cx)
{
    // Closing a legend that had opened by itself is a lasting dismissal too. The next press then
    // opens it through the separate open flag, which shows it even on a canvas with cards.
    if (legend_shows()) {
        dismiss_legend(cx);
    } else {
        legend_->open();
        cx.notify();
    }
}

}  // namespace workspace::canvas
