// The settings' sidebar.

#include "workspace/sidebars/settings_sidebar.h"

#include <algorithm>

#include "workspace/parts/parts.h"
#include "workspace/settings/section.h"
#include "workspace/shell/nav_row.h"
#include "workspace/workspace.h"

namespace workspace::sidebars::settings {

navigation::Place back_to_app_target(navigation::History const& history)
{
    // The newest entry is at the end of the list, hence the reverse search. With Library, Project,
    // Settings in the list, it skips Settings and stops at Project.
    auto const newest = std::find_if(history.back.rbegin(), history.back.rend(),
                                     [](navigation::Place const& place) { return !place.is<navigation::Place::Settings>(); });
    if (newest == history.back.rend()) {
        // Reached when the list is empty or holds settings places alone.
        return navigation::Place::Library{};
    }
    return *newest;
}

std::optional<Leaving> back_to_app(navigation::History& history, Leaving const& pending)
{
    // The snapshot reads the history, so it has to come before `current` is overwritten; taken
    // later, it would record the target as the place being left. An empty snapshot returns here
    // with the history untouched.
    auto before = snapshot(pending, history);
    if (!before) {
        return std::nullopt;
    }
    // The target is copied and not taken off the back list, so it is then both the current place
    // and still an entry there.
    history.current = back_to_app_target(history);
    return Leaving::Navigate{history.current, std::move(*before)};
}

}  // namespace workspace::sidebars::settings

namespace workspace {

namespace {

using navigation::Place;
using util::SharedString;

}  // namespace

vorn::AnyElement Workspace::render_settings_sidebar(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    shell::NavRow back("back-to-app", SharedString::from_static("Back to app"), ui::icon::IconName::ArrowLeft);
    back.target = std::pair{"settings.back", "Back to app"};
    back.on_click = cx.listener<vorn::ClickEvent>(
        [](Workspace& w, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<Workspace>& cx) { w.back_to_app(window, cx); });

    // Null when the current place is not a settings place; in that case no section row is
    // selected.
    auto const* place = navigation_->history.current.as<Place::Settings>();
    vorn::Div sections = vorn::div()
                             .id("settings-sections")
                             .aria_label(SharedString::from_static("Settings sections"))
                             .flex()
                             .flex_col()
                             .flex_none()
                             .gap(vorn::px(1))
                             .mt(vorn::rems(0.375f))
                             .p_x(vorn::rems(0.625f))
                             .pt(vorn::px(1));
    for (auto const& section : settings::sections) {
        auto const byte = settings::byte_of(section.section);
        shell::NavRow row(vorn::ElementId(SharedString(section.title)), SharedString(section.title), section.icon);
        row.selected = place && place->section == byte;
        // The section on show gets no target, as there is nowhere to go, though its click listener
        // is still set below.
        if (!row.selected) {
            row.target = std::pair{section.target, section.title};
        }
        // The listener runs after this loop is over, so it keeps the section's byte by value.
        row.on_click = cx.listener<vorn::ClickEvent>(
            [byte](Workspace& w, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<Workspace>& cx) {
                w.show_settings_section(byte, window, cx);
            });
        sections = std::move(sections).child(std::move(row).render(window, cx));
    }
    return vorn::into_any_element(vorn::div()
                                      .flex()
                                      .flex_col()
                                      .flex_1()
                                      .min_h(vorn::px(0))
                                      .child(vorn::div().p_x(vorn::rems(0.625f)).child(std::move(back).render(window, cx)))
                                      .child(std::move(sections)));
}

// Serves both a switch inside the settings and an arrival from elsewhere. From the library,
// opening section 1 and then section 2 navigates once and then replaces the current place, so
// section 1 never enters the back list.
void Workspace::show_settings_section(std::uint8_t section, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    if (navigation_->history.current.is<Place::Settings>()) {
        // Switching sections is not a move: no history entry.
        navigation_->history.current = Place::Settings{section};
        // navigate is bypassed on this path, so the section has to be shown from here, after
        // `current` already names it.
        show_settings(section, window, cx);
        return;
    }
    navigate(Place::Settings{section}, window, cx);
}

void Workspace::back_to_app(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // By the time leave runs, the history already stands at the target, and the Leaving carries
    // the snapshot from before the move. With none, the click does nothing.
    if (auto next = sidebars::settings::back_to_app(navigation_->history, navigation_->leaving)) {
        leave(std::move(*next), window, cx);
    }
}

}  // namespace workspace
