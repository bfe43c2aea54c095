// The workspace's library home.

#include <memory>

#include "util/utf8.h"
#include "workspace/commands/actions.h"
#include "workspace/home/home.h"
#include "workspace/home/layout.h"
#include "workspace/home/local_offset.h"
#include "workspace/home/project_menu.h"
#include "workspace/parts/parts.h"
#include "workspace/transfers/actions.h"
#include "workspace/workspace.h"

namespace workspace {

namespace {

// A handler that runs `f` in an update of the workspace; nothing once it is gone.
template <typename F>
auto in_workspace(vorn::Context<Workspace>& cx, F f)
{
    // The handlers' last argument is always the application.
    return [self = cx.weak_entity(), f = std::move(f)](auto&&... args) {
        // The tuple holds references, so picking its last element yields the caller's application
        // and not a copy. It is needed before `f` runs, because the weak handle can only be
        // updated through it.
        vorn::App& app = std::get<sizeof...(args) - 1>(std::forward_as_tuple(args...));
        (void)self.update(app, [&](Workspace& workspace, vorn::Context<Workspace>& cx) { f(workspace, args..., cx); });
    };
}

// The card's text: the page preview, else the description, else the fallback.
util::SharedString preview_text(api::projects::Project const& project, previews::Previews const& previews)
{
    // A preview counts only if it has text that is not all white space; a blank one falls through
    // to the description.
    if (auto const* preview = previews.find(project.id); preview && preview->text &&
                                                         !util::utf8::trim_white_space(preview->text->view()).empty()) {
        return *preview->text;
    }
    if (project.description) {
        if (auto const description = util::utf8::trim_white_space(*project.description); !description.empty()) {
            // The description is shown trimmed, so "  A tale " reads "A tale", whereas a preview
            // is returned just as it was stored.
            return util::SharedString(description);
        }
    }
    return util::SharedString("No pages yet.");
}

}  // namespace

// Gathers the facts afresh on each draw and passes them to render_home with the handlers. The
// facts point at projects owned by the library, so they are good for this draw only; the handlers
// name a project by its id instead.
vorn::AnyElement Workspace::render_library_home(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    using home::HomeFacts;
    auto const& library = cx.read_entity(views_->library);
    // Read once, so the greeting and the ages in the same frame are reckoned from the same
    // instant.
    auto const now = std::chrono::system_clock::now();

    HomeFacts facts;
    facts.notice = views_->library_notice;
    facts.greeting = home::greeting_text(home::local_hour(now, cx.app()), cx.read_entity(session_->account).name());
    if (auto const* failure = library.projects().asking.failure()) {
        facts.problem = *failure;
    }
    // Tests the pointer and not the list behind it: an empty library is known too, and that is
    // what brings up the start cards.
    facts.projects_known = library.projects().known() != nullptr;
    for (auto const* project : library.pinned_projects()) {
        facts.pinned.push_back({project, views_->covers.image_for(*project), preview_text(*project, views_->previews)});
    }
    facts.recent = library.recent_projects();
    facts.menu_project = home::open_project_menu_of(*this);
    // The start cards say whether an import can start now; they ask the service again as the
    // menus that offer transfers do, once the last answer is a minute old.
    bool const start_cards = facts.projects_known && facts.recent.empty();
    // transfers_lock can lead to a request, so it is called only while the start cards show.
    // Otherwise the last answer is read as it stands, and drawing a library with projects asks
    // nothing.
    facts.transfers_available = start_cards ? !transfers_lock(cx).has_value() : cx.read_entity(*panels_->transfers).available();
    facts.now = now;
    facts.anchors = panels_->anchors;
    facts.scroll = views_->home_scroll;
    // Captures the workspace directly, without the weak handle the handlers use, so it must not be
    // called once the workspace is gone.
    facts.cover_image = [this](api::projects::Project const& project) { return views_->covers.image_for(project); };

    using api::projects::ProjectId;
    using vorn::App;
    using vorn::Window;
    // Handlers of two kinds: those made by in_workspace act on the workspace directly and do
    // nothing once it is gone, the others dispatch an action from the window and hold no
    // workspace.
    home::HomeHandlers handlers;
    handlers.dismiss_notice = in_workspace(cx, [](Workspace& w, Window&, App&, vorn::Context<Workspace>& cx) {
        w.views_->library_notice.reset();
        // Clearing the notice does not redraw by itself; without this call the block could stay on
        // screen until something else caused a frame.
        cx.notify();
    });
    handlers.retry_projects = in_workspace(cx, [](Workspace& w, Window&, App&, vorn::Context<Workspace>& cx) {
        // The retry runs in an update of the library, nested in that of the workspace, because
        // retry_projects needs the library's own context.
        w.views_->library.update(cx, [](library::Library& library, vorn::Context<library::Library>& c) { library.retry_projects(c); });
    });
    handlers.new_project = [](Window& window, App& app) { window.dispatch_action(std::make_unique<commands::NewProject>(), app); };
    handlers.import_manuscript = [](Window& window, App& app) {
        window.dispatch_action(std::make_unique<transfers::ImportManuscript>(std::nullopt), app);
    };
    handlers.open = in_workspace(cx, [](Workspace& w, ProjectId const& id, Window& window, App&, vorn::Context<Workspace>& cx) {
        w.navigate(Place::Project{id}, window, cx);
    });
    handlers.read_ahead = in_workspace(
        cx, [](Workspace& w, ProjectId const& id, Window&, App&, vorn::Context<Workspace>& cx) { w.read_project_ahead(id, cx); });
    // Pinning goes out as an action carrying the id, so the home does not touch the list of pinned
    // projects itself.
    handlers.toggle_pin = [](ProjectId const& id, Window& window, App& app) {
        window.dispatch_action(std::make_unique<commands::TogglePin>(id), app);
    };
    // Opens the same menu as menu_at below, but passes no point, since a press on the button has
    // no pointer position to offer.
    handlers.menu_button = in_workspace(cx, [](Workspace& w, ProjectId const& id, Window& window, App&, vorn::Context<Workspace>& cx) {
        home::open_project_menu(w, id, std::nullopt, window, cx);
    });
    handlers.menu_at = in_workspace(cx, [](Workspace& w, ProjectId const& id, vorn::Point<vorn::Pixels> at, Window& window, App&,
                                           vorn::Context<Workspace>& cx) { home::open_project_menu(w, id, at, window, cx); });
    return home::render_home(facts, handlers, window, cx.app());
}

}  // namespace workspace
