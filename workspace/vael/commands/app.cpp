// The companion's navigation.

#include "workspace/vael/commands/app.h"

#include "util/log.h"
#include "vorn/window/window.h"
#include "workspace/navigation/history.h"
#include "workspace/settings/section.h"
#include "workspace/vael/actions/returning.h"
#include "workspace/vael/commands/deletion.h"
#include "workspace/workspace.h"

namespace workspace::vael::app {

namespace {

namespace command = api::vael::command;
using navigation::Place;
using settings::SettingsSection;

}  // namespace

// Names are matched exactly: "vael" is found, while "Vael" or no section at all gives preferences.
// The enum goes out as its number, the form Place::Settings is built from here.
std::uint8_t settings_section(std::optional<std::string> const& section)
{
    auto is = [&](std::string_view name) { return section && *section == name; };
    SettingsSection chosen = SettingsSection::Preferences;
    if (is("vael")) {
        chosen = SettingsSection::Vael;
    } else if (is("profile") || is("account")) {
        chosen = SettingsSection::Profile;
    } else if (is("models")) {
        // The model picker lives in the AI writing, voice and style section.
        chosen = SettingsSection::VoiceAndStyle;
    } else if (is("security")) {
        chosen = SettingsSection::Security;
    } else if (is("notifications")) {
        chosen = SettingsSection::Notifications;
    } else if (is("support")) {
        chosen = SettingsSection::Support;
    }
    return static_cast<std::uint8_t>(chosen);
}

// Only decides the place and changes nothing; vael_navigate does the moving and turns an empty
// result into a refusal.
std::optional<Place> vael_place(command::Navigation const& navigation)
{
    using D = command::Destination;
    switch (navigation.destination) {
    case D::library:
        return Place::Library{};
    case D::project:
    case D::outline:
        // A page needs both ids. A project id alone opens the project, and a page id without its
        // project gives no place.
        if (navigation.project_id && navigation.page_id) {
            return Place::Page{*navigation.project_id, *navigation.page_id};
        }
        if (navigation.project_id) {
            return Place::Project{*navigation.project_id};
        }
        return std::nullopt;
    case D::canvas:
        if (navigation.project_id) {
            return Place::Canvas{*navigation.project_id};
        }
        return std::nullopt;
    case D::settings:
        return Place::Settings{settings_section(navigation.section)};
    // Going back has no fixed place, so vael_navigate handles it before it asks here.
    case D::back:
        return std::nullopt;
    }
    // Reached only by a value that is none of the enumerators.
    return std::nullopt;
}

// Looks before it waits, so a page that is already open is answered at once. Otherwise it looks up
// to 400 times with 50 ms between, and a window that closes meanwhile ends the wait early.
vorn::Task<actions::Carried> page_opened(api::projects::ProjectId project, std::optional<api::pages::PageId> page,
                                         vorn::Window& window, vorn::Context<Workspace>& cx)
{
    return cx.spawn_in(window, [project = std::move(project), page = std::move(page)](
                                   vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx) -> vorn::Task<actions::Carried> {
        for (int tried = 0; tried < page_tries; ++tried) {
            // The answer has two layers: an error means the window is gone, an empty optional
            // means not yet, and a result inside ends the wait.
            auto open = actions::in_workspace(self, cx, [&](Workspace& w, vorn::Window& window,
                                                            vorn::Context<Workspace>& c) -> std::optional<api::vael::run::ActionResult> {
                auto const document = w.vael_document(c);
                auto const* at = w.history().current.project();
                // The editor must hold a document, the named page's if one was given, and the
                // window's current place must belong to `project`. Anything else counts as not
                // yet.
                if (!document || (page && document->page_id != *page) || !at || *at != project) {
                    return std::nullopt;
                }
                return w.shown(opened_sentence, window, c);
            });
            if (!open) {
                // A window that closed is not an editor that failed to load.
                util::log::debug("workspace::vael::app", "the window closed as Vael opened a page: {}", open.error());
                co_return std::unexpected(deletion::closed(open.error()));
            }
            if (*open) {
                co_return std::move(**open);
            }
            co_await cx.app().background_executor().timer(page_poll);
        }
        // The navigation itself has happened, so the refusal is marked as shown, though the editor
        // never became ready.
        auto refusal = actions::refused(not_ready, std::nullopt);
        refusal->result.stage = api::vael::run::Stage::shown;
        co_return std::unexpected(std::move(refusal));
    });
}

}  // namespace workspace::vael::app

namespace workspace {

// Answers at once for back, the library, settings and the canvas. A project or outline is answered
// by page_opened, since its editor may still be loading after navigate returns.
vorn::Task<vael::actions::Carried> Workspace::vael_navigate(api::vael::command::Navigation const& navigation, vorn::Window& window,
                                                            vorn::Context<Workspace>& cx)
{
    using Ready = vorn::Task<vael::actions::Carried>;
    using D = api::vael::command::Destination;
    if (navigation.destination == D::back) {
        // Tested before go_back, so an empty history gives a refusal instead of a claim to have
        // gone back.
        if (history().back.empty()) {
            return Ready::ready(std::unexpected(vael::actions::refused("There's no earlier screen in this window.", "no_history")));
        }
        go_back(window, cx);
        return Ready::ready(shown("Went back.", window, cx));
    }
    auto place = vael::app::vael_place(navigation);
    if (!place) {
        return Ready::ready(std::unexpected(vael::actions::refused("Select an existing project before navigating.", std::nullopt)));
    }
    navigate(*place, window, cx);
    // The call is a toggle: with the outline already shown it would hide it.
    if (navigation.destination == D::outline && !shown_outline()) {
        toggle_outline(window, cx);
    }
    if ((navigation.destination == D::project || navigation.destination == D::outline) && navigation.project_id) {
        return vael::app::page_opened(*navigation.project_id, navigation.page_id, window, cx);
    }
    return Ready::ready(shown(vael::app::opened_sentence, window, cx));
}

}  // namespace workspace
