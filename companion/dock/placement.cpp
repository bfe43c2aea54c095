// Where the dock stands.

#include "companion/dock/placement.h"
#include "vorn/window/window.h"

#include "ui/vael_target.h"
#include "vorn/elements/div.h"
#include "companion/host/host.h"
#include "companion/links.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace dock {

namespace {

// What stands right of the page: the gap before the side panel and the panel as drawn now.
float beside_page(Beside const& beside) { return (beside.minimal_page ? 0.0f : 4.0f) + beside.panel_width; }

}  // namespace

Beside beside_at(Surroundings const& around, vorn::Instant now)
{
    // The panel counts with the part of its width that has slid in by `now`: 300 px at a progress
    // of 0.5 gives 150 px. Without a panel the width is 0.
    return Beside{around.page, around.minimal_page, around.panel ? around.panel->width * around.panel->slide.progress(now) : 0.0f};
}

// With a rem of 16 px and a 300 px panel this gives 16 + 4 + 300 = 320 px, or 316 px for a minimal
// page. While a page shows, the gap counts even when the panel's width is 0; without a page only
// the rem remains.
float right_offset(float rem, Beside const& beside) { return beside.page ? rem + beside_page(beside) : rem; }

std::optional<float> page_right_edge(float viewport_width, Beside const& beside)
{
    // A panel that has not begun to slide in sets no limit. At 300 px in a 1200 px window the edge
    // lies at 896 px.
    if (!beside.page || beside.panel_width <= 0.0f) {
        return std::nullopt;
    }
    return viewport_width - beside_page(beside);
}

float bottom_offset(float rem, bool canvas) { return canvas ? 4.5f * rem : rem; }

float width(float rem, float grown)
{
    // At a rem of 16 px the launcher is 67 px, so `grown` 0, 0.5 and 1 give 67, 161.5 and 256 px.
    // The launcher scales with the rem but the 256 px do not, and `grown` is not clamped.
    float const launcher = 4.0f * rem + 3.0f;
    return launcher + grown * (256.0f - launcher);
}

}  // namespace dock

void Vael::set_surroundings(dock::Surroundings around) { dock_->surround(std::move(around)); }

void Vael::set_menu_shown(bool shown) { dock_->show_menu(shown); }

vorn::AnyElement Vael::place_dock(vorn::AnyElement content, vorn::Window& window, vorn::App& app) const
{
    float const rem = window.rem_size().value;
    dock::Beside beside;
    bool canvas = false;
    // Until surroundings are handed over the defaults hold: no page and no canvas, which puts the
    // dock one rem from both edges.
    if (auto const& around = dock_->surroundings()) {
        beside = dock::beside_at(*around, app.background_executor().now());
        canvas = around->canvas;
    }
    return vorn::into_any_element(vorn::div()
                                      .id("vael-dock")
                                      .absolute()
                                      .right(vorn::px(dock::right_offset(rem, beside)))
                                      .bottom(vorn::px(dock::bottom_offset(rem, canvas)))
                                      .occlude()
                                      .child(ui::vael_target::VaelTarget("vael.dock", std::move(content))));
}

}  // namespace workspace::vael
