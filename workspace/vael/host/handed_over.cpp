// What the workspace hands its companion as it changes, rather than being asked every frame: the
// page it shows, for reading along; what the dock's place depends on; and whether the menu slot
// holds the companion's menu.

#include "vorn/window/window.h"
#include "workspace/navigation/history.h"
#include "workspace/navigation/place.h"
#include "workspace/parts/parts.h"
#include "workspace/side_panel/beside.h"
#include "companion/dock/placement.h"
#include "companion/follow/follow.h"
#include "companion/vael.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace {

void Workspace::vael_follow_page(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto companion = vael();
    if (!companion) {
        return;
    }
    std::optional<vael::follow::OpenPage> open;
    if (auto page = vael_page(cx)) {
        auto const& shown = page->view.read(cx).page();
        open = vael::follow::OpenPage{shown.project_id, shown.id, page->editor};
    }
    companion->update(cx, [&](vael::Vael& v, vorn::Context<vael::Vael>& c) { v.follow_page(std::move(open), window, c); });
}

void Workspace::vael_surroundings(vorn::Window const& window, vorn::Context<Workspace>& cx)
{
    auto companion = vael();
    if (!companion) {
        return;
    }
    auto const& place = history().current;
    vael::dock::Surroundings around;
    around.canvas = place.is<navigation::Place::Canvas>();
    around.page = place.is<navigation::Place::Page>();
    around.writing_record = place.is<navigation::Place::WritingRecord>();
    around.minimal_page = minimal_mode && open_view().has_value();
    auto const& panel = beside().read(cx);
    if (panel.shown) {
        around.panel = vael::dock::Panel{panel.width.effective(side_panel::resize::bounds_in(window, panel.sidebar_open)), panel.motion};
    }
    if (companion_->surroundings == around) {
        return;
    }
    companion_->surroundings = around;
    companion->update(cx, [&](vael::Vael& v, vorn::Context<vael::Vael>&) { v.set_surroundings(std::move(around)); });
}

void Workspace::vael_menu_shown(bool shown, vorn::Context<Workspace>& cx)
{
    auto companion = vael();
    if (!companion || companion_->menu_shown == shown) {
        return;
    }
    companion_->menu_shown = shown;
    // The companion's own press opens its menu, from within the companion's update: it hears of
    // the change once that update is done.
    cx->defer([companion = companion->downgrade(), shown](vorn::App& app) {
        (void)companion.update(app, [&](vael::Vael& v, vorn::Context<vael::Vael>&) { v.set_menu_shown(shown); });
    });
}

}  // namespace workspace
