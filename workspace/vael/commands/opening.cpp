// Showing the writer the control that leads where the companion goes.

#include "workspace/vael/commands/opening.h"

#include "util/log.h"
#include "workspace/navigation/history.h"
#include "workspace/vael/actions/returning.h"
#include "workspace/vael/commands/app.h"
#include "workspace/vael/commands/deletion.h"
#include "companion/vael.h"
#include "workspace/workspace.h"

namespace workspace::vael::opening {

namespace {

using navigation::Place;

// The bounds stay empty here; `Workspace::opener` fills them in once the control is found among
// the drawn ones.
Opener named(std::string_view id, std::optional<std::string> key = std::nullopt) { return Opener{std::string(id), std::move(key), {}}; }

// Whether the figure has reached the control; a companion gone away is waited for no longer.
bool arrived(std::optional<vorn::WeakEntity<Vael>> const& companion, vorn::Window const& window, vorn::App const& app)
{
    auto const figure = companion ? companion->upgrade() : std::nullopt;
    // An empty handle counts as arrived as well, so a press without a companion goes straight on
    // to the hover.
    return !figure || figure->read(app).has_arrived(window, app);
}

}  // namespace

std::optional<vorn::Bounds<vorn::Pixels>> on_screen(std::span<ui::vael_target::Drawn const> drawn, Opener const& opener,
                                                     vorn::Size<vorn::Pixels> viewport)
{
    // The first match in drawing order wins, but a match that lies outside the viewport is passed
    // over, so a later control with the same id and key can still be found.
    for (auto const& target : drawn) {
        if (target.id != opener.id || target.writer_only) {
            continue;
        }
        // Keys match when both are missing or both are equal. An opener for page "p2" doesn't take
        // the control of "p1", and an opener without a key doesn't take one that has a key.
        bool const same_key = target.of ? (opener.key && std::string_view(*target.of) == *opener.key) : !opener.key;
        if (!same_key) {
            continue;
        }
        auto const centre = target.bounds.center();
        // The centre decides because the pointer is sent there; a control cut off at the edge
        // still counts while its centre is inside. The range leaves out the far edge: in a
        // viewport 800 wide, 799 is inside and 800 is not.
        if (centre.x >= vorn::Pixels(0) && centre.y >= vorn::Pixels(0) && centre.x < viewport.width && centre.y < viewport.height) {
            return target.bounds;
        }
    }
    return std::nullopt;
}

// Names the controls that would lead from one place to the other, without looking at whether they
// are drawn. An empty choice means there is nothing to show, and the caller then navigates
// directly.
Choice choose(Place const& current, Place const& target)
{
    if (target == current) {
        return {};
    }
    // Null when the current place belongs to no project; the tests below then treat every project
    // as another one.
    auto const* here = current.project();
    auto to_project = [&](navigation::ProjectId const& project) -> Choice {
        if (here && *here == project) {
            return {};
        }
        // Both controls carry the project as their key; the second is for when the first isn't on
        // screen.
        return {named("library.project", project), named("library.recent", project)};
    };
    if (target.is<Place::Library>()) {
        return {named("app.library"), std::nullopt};
    }
    if (auto const* project = target.as<Place::Project>()) {
        return to_project(project->project);
    }
    if (auto const* page = target.as<Place::Page>()) {
        // A page has its own control only within the open project. From project "a" to a page of
        // "b" the choice is the control of "b", and the later navigation still goes to the page
        // itself.
        if (here && *here == page->project) {
            return {named("project.page", page->page), std::nullopt};
        }
        return to_project(page->project);
    }
    // A canvas of another project falls through to the empty choice, unlike a page, which falls
    // back to the project's control.
    if (auto const* canvas = target.as<Place::Canvas>()) {
        if (here && *here == canvas->project) {
            return {named("app.canvas"), std::nullopt};
        }
    }
    return {};
}

vorn::Task<std::expected<void, std::unique_ptr<actions::Refused>>> press(std::optional<vorn::Entity<Vael>> companion, Opener opener,
                                                                          vorn::Window& window, vorn::Context<Workspace>& cx)
{
    using Pressed = std::expected<void, std::unique_ptr<actions::Refused>>;
    // Held weakly so that the wait for the figure doesn't keep a companion alive that the
    // workspace has let go.
    std::optional<vorn::WeakEntity<Vael>> figure;
    if (companion) {
        figure = companion->downgrade();
    }
    return cx.spawn_in(window, [figure = std::move(figure), opener = std::move(opener)](
                                   vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx) -> vorn::Task<Pressed> {
        auto const deadline = cx.app().background_executor().now() + arrival_limit;
        for (;;) {
            auto here = cx.update([&](vorn::Window& window, vorn::App& app) { return arrived(figure, window, app); });
            // Three things end the wait: the window is gone, the figure has arrived, or the limit
            // has passed. None is a refusal yet: a late figure only means that the hover starts
            // without it, and a closed window is reported by the next update.
            if (!here || *here || cx.app().background_executor().now() >= deadline) {
                break;
            }
            co_await cx.app().background_executor().timer(arrival_poll);
        }
        // A pointer move over the control shows its hover state; nothing is clicked. The moves go
        // to the window outside any update of the workspace, since the hovered control's own
        // handlers update it.
        auto moved = cx.update([&](vorn::Window& window, vorn::App& app) {
            // The pointer's position is kept before the first move and returned through `moved`,
            // so that it can be put back after the hover.
            auto const before = window.mouse_position();
            // The control is looked up again because the layout may have changed while the figure
            // travelled, so the bounds stored in `opener` aren't used. If it is no longer on
            // screen, no move is sent and the steps go on as before.
            auto const drawn = ui::vael_target::VaelTargets::on_screen(window, app);
            if (auto bounds = on_screen(drawn, opener, window.viewport_size())) {
                window.dispatch_event(vorn::PlatformInput{vorn::MouseMoveEvent{bounds->center(), std::nullopt, {}}}, app);
            }
            return before;
        });
        if (!moved) {
            co_return std::unexpected(deletion::closed(moved.error()));
        }
        // The pause keeps the hover state visible. The figure's pointer and the mouse position are
        // reset only after it, or the writer would hardly see the control light up.
        co_await cx.app().background_executor().timer(hover);
        deletion::stop_pointing(self, cx);
        auto back = cx.update([&](vorn::Window& window, vorn::App& app) {
            window.dispatch_event(vorn::PlatformInput{vorn::MouseMoveEvent{*moved, std::nullopt, {}}}, app);
            return true;
        });
        if (!back) {
            co_return std::unexpected(deletion::closed(back.error()));
        }
        co_return Pressed{};
    });
}

std::optional<vorn::Entity<Vael>> press_control(Opener const& opener, Workspace& workspace, vorn::Window& window,
                                                vorn::Context<Workspace>& cx)
{
    auto companion = workspace.vael();
    // The companion is returned only when it was really sent, so an empty result tells the caller
    // not to start `press`. The control is checked here too, so a caller needn't have looked for
    // it first.
    if (!companion || !window.active || !workspace.opener(opener.id, opener.key, window, cx)) {
        return std::nullopt;
    }
    std::optional<util::SharedString> label;
    if (opener.key) {
        label = util::SharedString(*opener.key);
    }
    companion->update(cx, [&](Vael& v, vorn::Context<Vael>& vc) { v.go_to_press(opener.id, std::move(label), vc); });
    return companion;
}

}  // namespace workspace::vael::opening

namespace workspace {

std::optional<vael::opening::Opener> Workspace::opener(std::string_view id, std::optional<std::string> key, vorn::Window const& window,
                                                       vorn::App const& app) const
{
    // Built before the search because `on_screen` compares against its id and key; the bounds are
    // added only on success, so a returned opener always has those of a control on screen.
    vael::opening::Opener found{std::string(id), std::move(key), {}};
    auto const bounds = vael::opening::on_screen(ui::vael_target::VaelTargets::on_screen(window, app), found, window.viewport_size());
    if (!bounds) {
        return std::nullopt;
    }
    found.bounds = *bounds;
    return found;
}

void Workspace::point_vael(std::string_view target, std::string_view sentence, vorn::Context<Workspace>& cx)
{
    // Without a companion nothing is pointed at and the caller isn't told, so its own steps must
    // not depend on the pointer.
    if (auto companion = vael()) {
        companion->update(cx, [&](vael::Vael& v, vorn::Context<vael::Vael>& vc) {
            v.point_at(std::string(target), util::SharedString(sentence), vc);
        });
    }
}

vorn::Task<vael::actions::Carried> Workspace::vael_open(api::vael::command::Navigation const& navigation, vorn::Window& window,
                                                      vorn::Context<Workspace>& cx)
{
    using vael::opening::Opener;
    auto const place = vael::app::vael_place(navigation);
    std::optional<Opener> chosen;
    // The showing is skipped when the place can't be worked out, the window isn't active, or the
    // writer is already there. `chosen` then stays empty and the action navigates directly.
    if (place && window.active && *place != history().current) {
        auto const choice = vael::opening::choose(history().current, *place);
        if (choice.first) {
            chosen = opener(choice.first->id, choice.first->key, window, cx);
        }
        // The fallback is tried only when the first control isn't on screen: if "library.project"
        // isn't found, "library.recent" for the same project may be.
        if (!chosen && choice.fallback) {
            chosen = opener(choice.fallback->id, choice.fallback->key, window, cx);
        }
    }
    auto companion = chosen ? vael::opening::press_control(*chosen, *this, window, cx) : std::nullopt;
    if (!companion) {
        return vael_navigate(navigation, window, cx);
    }
    // This only shows the control as hovered. The move to the new place is made by `vael_navigate`
    // afterwards, so it doesn't depend on what the control itself would do.
    auto pressing = vael::opening::press(companion, std::move(*chosen), window, cx);
    return cx.spawn_in(window, [navigation, pressing = std::move(pressing)](vorn::WeakEntity<Workspace> self,
                                                                          vorn::AsyncWindowContext cx) mutable -> vorn::Task<vael::actions::Carried> {
        auto pressed = co_await std::move(pressing);
        if (!pressed) {
            co_return std::unexpected(std::move(pressed.error()));
        }
        // The callback only starts the navigation and hands back its task. That task is awaited
        // after the callback has returned, so the workspace isn't held in an update while the page
        // opens.
        auto going = vael::actions::in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            return w.vael_navigate(navigation, window, c);
        });
        if (!going) {
            co_return std::unexpected(vael::deletion::closed(going.error()));
        }
        co_return co_await std::move(*going);
    });
}

}  // namespace workspace
