/*
 * Carries out what a companion run's receipt calls for in the workspace's own views. It notes
 * which page and canvas are open, has the refresh plan work out from those and the receipt what is
 * out of date, and then runs each step the plan names, from settings and account to canvas cards,
 * library and page contents.
 */
#include "workspace/parts/parts.h"

#include <variant>

namespace workspace {

void Workspace::refresh_after_vael(api::vael::run::Receipt const& receipt, bool service_side, vorn::Context<Workspace>& cx)
{
    // A field left unset tells the plan that nothing of that kind is open. The page counts only
    // when the history stands at a page and a view is open as well.
    vael::refresh::Shown shown;
    if (auto const* page = std::get_if<Place::Page>(&history().current.value); page && open_view()) {
        shown.page = page->page;
    }
    if (auto kept = kept_canvas()) {
        shown.canvas = cx.read_entity(*kept).project_id;
    }
    auto const plan = vael::refresh::plan(receipt, service_side, shown);
    if (plan.read_settings && session_->writing_settings) {
        session_->writing_settings->update(cx, [](auto& settings, auto& c) { settings.read_settings(c); });
    }
    if (plan.reload_profile) {
        session_->account.update(cx, [](account::Account& account, auto& c) { account.reload_profile(c); });
    }
    if (plan.made_cards) {
        // Stored with its time before the hand-over step below, so a plan that names both finds
        // the new cards already in place.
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
}

}  // namespace workspace
