// What the workspace reads again after a companion action.

#include "workspace/parts/parts.h"

#include <variant>

#include "vorn/window/window.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace {

void Workspace::refresh_after_vael(api::vael::run::Receipt const& receipt, bool service_side, vorn::Context<Workspace>& cx)
{
    vael::refresh::Shown shown;
    auto const view = open_view();
    if (auto const* page = std::get_if<Place::Page>(&history().current.value); page && view) {
        shown.page = page->page;
        shown.live_page_held = cx.read_entity(*view).held_live();
    }
    if (auto kept = kept_canvas()) {
        shown.canvas = cx.read_entity(*kept).project_id();
    }
    auto const plan = vael::refresh::plan(receipt, service_side, shown);
    if (plan.read_settings && session_->writing_settings) {
        session_->writing_settings->update(cx, [](auto& settings, auto& c) { settings.read_settings(c); });
    }
    if (plan.reload_profile) {
        session_->account.update(cx, [](account::Account& account, auto& c) { account.reload_profile(c); });
    }
    if (plan.made_cards) {
        companion_->made_cards = std::pair{*plan.made_cards, cx.background_executor().now()};
    }
    if (plan.refresh_cards) {
        kept_canvas()->update(cx, [](canvas::Canvas& c, vorn::Context<canvas::Canvas>& ccx) { c.refresh_cards(ccx); });
    }
    if (plan.hand_over_cards) {
        hand_over_made_cards(cx);
    }
    auto& library = views_->library;
    switch (plan.library) {
    case vael::refresh::Library::projects:
        library.update(cx, [](library::Library& l, auto& c) { l.retry_projects(c); });
        break;
    case vael::refresh::Library::pages:
        library.update(cx, [](library::Library& l, auto& c) { l.refresh_pages(c); });
        break;
    case vael::refresh::Library::none:
        break;
    }
    if (plan.outdate_contents) {
        views_->page_contents.update(cx, [&](page_contents::PageContents& contents, auto&) { contents.outdate(*plan.outdate_contents); });
        // The library step: the projects and the open project's pages again.
        library.update(cx, [](library::Library& l, auto& c) {
            l.retry_projects(c);
            l.refresh_pages(c);
        });
    }
    if (plan.reload_page) {
        // The receipt arrives inside an update of the companion, not of the window; the page view
        // needs its window to open the content, so the reload waits for the end of this cycle.
        if (auto const window = cx.app().entity_window(view->entity_id())) {
            cx.app().defer([self = cx.weak_entity(), window = *window](vorn::App& app) {
                (void)app.update_window_id(window, [&](vorn::Window& w, vorn::App& a) {
                    (void)self.update(a, [&](Workspace& workspace, vorn::Context<Workspace>& c) { workspace.reload_page_for_vael(w, c); });
                });
            });
        }
    }
}

}  // namespace workspace
