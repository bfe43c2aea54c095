// The settings view and its panes.

#include "workspace/settings/settings.h"

#include "vorn/elements/text.h"
#include "ui/vael_target.h"
#include "vorn/window/window.h"
#include "workspace/account/account.h"
#include "workspace/settings/layout.h"
#include "workspace/settings/notifications/notifications.h"
#include "workspace/settings/preferences/preferences.h"
#include "workspace/settings/profile/profile.h"
#include "workspace/settings/saved_preferences.h"
#include "workspace/settings/security/security.h"
#include "workspace/settings/support.h"
#include "workspace/settings/vael/vael.h"
#include "workspace/settings/voice/voice.h"

namespace workspace::settings {

namespace {

using saved_preferences::SavedPreferences;
using saved_preferences::SavedPreferencesEvent;

// A pane's report passes on unchanged.
template <typename Pane>
vorn::Subscription pass_on(vorn::Entity<Pane> const& pane, vorn::Context<Settings>& cx)
{
    // The handler uses neither the settings nor the pane it is given. It emits from the view's own
    // context, so whoever subscribes to the view, as the workspace does, hears a pane's event as
    // the view's and needs no handle to the pane.
    return cx.subscribe(pane, [](Settings&, vorn::Entity<Pane>, SettingsEvent const& event, vorn::Context<Settings>& cx) {
        cx.emit(event);
    });
}

}  // namespace

// Runs inside the creation of the view's entity. The order matters: the shared preferences
// document comes before the panes that take it, and the scroll handle and the weak workspace are
// passed on before anything is moved away.
Settings Settings::build(SettingsSection first, connection::Connection const& connection, local::LocalStore const& local,
                         vorn::Entity<library::Library> const& library, vorn::Entity<account::Account> const& account,
                         std::optional<realtime::Realtime> const& realtime, vorn::WeakEntity<Workspace> workspace,
                         vorn::Window& window, vorn::Context<Settings>& cx)
{
    // Copied into the Vael pane's services first and moved into the view last. Moving it earlier
    // would leave the pane with an emptied handle.
    vorn::ScrollHandle scroll;
    // Notifications and Voice are both given this one entity, so they work on the same document
    // and share its single load.
    auto saved = cx.new_entity<SavedPreferences>([&](vorn::Context<SavedPreferences>& c) {
        SavedPreferences preferences(connection);
        // Called on a local that is then returned as the entity's value, so whatever the load
        // starts has to come back through `c` and not through this object's address.
        preferences.load(c);
        return preferences;
    });
    auto profile = cx.new_entity<profile::Profile>(
        [&](vorn::Context<profile::Profile>& c) { return profile::Profile(connection, account, window, c); });
    auto security = cx.new_entity<security::Security>([&](vorn::Context<security::Security>&) { return security::Security(connection); });

    std::vector<vorn::Subscription> subscriptions;
    subscriptions.push_back(pass_on(security, cx));
    subscriptions.push_back(pass_on(profile, cx));
    // The document has an event type of its own, so pass_on, which expects a SettingsEvent, does
    // not fit. Only the session's end is translated; its other events stop here as far as the view
    // is concerned.
    subscriptions.push_back(cx.subscribe(saved, [](Settings&, vorn::Entity<SavedPreferences>, SavedPreferencesEvent const& event,
                                                   vorn::Context<Settings>& cx) {
        if (std::holds_alternative<saved_preferences::SessionEnded>(event)) {
            cx.emit(SettingsEvent::SessionEnded);
        }
    }));

    auto preferences = cx.new_entity<preferences::Preferences>([](vorn::Context<preferences::Preferences>& c) { return preferences::Preferences(c); });
    auto notifications = cx.new_entity<notifications::Notifications>(
        [&](vorn::Context<notifications::Notifications>& c) { return notifications::Notifications(connection, saved, c); });
    auto voice = cx.new_entity<voice::Voice>([&](vorn::Context<voice::Voice>& c) { return voice::Voice(connection, saved, local, library, window, c); });
    subscriptions.push_back(pass_on(voice, cx));
    // The workspace handle is weak because the workspace keeps this view: a strong one would tie
    // the two in a cycle.
    auto vael = cx.new_entity<vael::VaelSettings>([&](vorn::Context<vael::VaelSettings>& c) { 
        return vael::VaelSettings(vael::Services{local, connection, realtime, std::move(workspace), library, scroll}, c);
    });
    subscriptions.push_back(pass_on(vael, cx));

    // The view takes the subscriptions along with the panes, so the handlers registered above live
    // as long as it does.
    Settings settings(std::move(profile), std::move(security), std::move(preferences), std::move(notifications), std::move(voice),
                      std::move(vael), std::move(subscriptions), first, std::move(scroll));
    // Called directly, because show() returns early when asked for the section already held, and
    // `first` is that section by now.
    settings.visit(cx);
    return settings;
}

void Settings::show(SettingsSection section, vorn::Context<Settings>& cx)
{
    // Choosing the current section again keeps the scroll position and starts no new read.
    if (section == section_) {
        return;
    }
    // Set before visit(), which picks the pane to refresh from section_.
    section_ = section;
    // One handle serves each section in turn. Without the reset a new section would open as far
    // down as the last one was scrolled.
    scroll_.set_offset({});
    visit(cx);
    cx.notify();
}

void Settings::visit(vorn::Context<Settings>& cx)
{
    // Only the companion's and the voice and style panes read again on a visit; the others follow
    // what they loaded or subscribed to when they were built.
    if (section_ == SettingsSection::VoiceAndStyle) {
        voice_.update(cx, [](voice::Voice& voice, vorn::Context<voice::Voice>& c) { voice.refresh(c); });
    } else if (section_ == SettingsSection::Vael) {
        vael_.update(cx, [](vael::VaelSettings& pane, vorn::Context<vael::VaelSettings>& c) { pane.refresh(c); });
    }
}

vorn::AnyElement Settings::render_content(vorn::Window& window, vorn::Context<Settings>& cx)
{
    // Without a default label the compiler can warn when a new section has no case here.
    switch (section_) {
    case SettingsSection::Preferences: return vorn::into_any_element(vorn::AnyView(preferences_));
    case SettingsSection::Profile: return vorn::into_any_element(vorn::AnyView(profile_));
    case SettingsSection::Security: return vorn::into_any_element(vorn::AnyView(security_));
    case SettingsSection::Notifications: return vorn::into_any_element(vorn::AnyView(notifications_));
    // Support has no entity and keeps no state: a free function draws it anew each time.
    case SettingsSection::Support: return support::render(window, cx);
    case SettingsSection::VoiceAndStyle: return vorn::into_any_element(vorn::AnyView(voice_));
    case SettingsSection::Vael: return vorn::into_any_element(vorn::AnyView(vael_));
    }
    // Reached only by a value that matches no case. It yields a titled page with nothing added to
    // it.
    return vorn::into_any_element(layout::page(util::SharedString(facts_of(section_).title), cx));
}

vorn::AnyElement Settings::render(vorn::Window& window, vorn::Context<Settings>& cx)
{
    // The target wraps the whole section, so a companion press on it lands on whatever lies under
    // its middle: on Security that would be the log-out or the deletion row.
    ui::vael_target::VaelTarget content("settings.content", render_content(window, cx));
    content = std::move(content)
                  .label(util::SharedString(facts_of(section_).title))
                  .writer_only(section_ == SettingsSection::Security);
    // In this row items_start keeps a short section at the top, while justify_center centres it
    // across the width.
    return vorn::into_any_element(vorn::div()
                                      .id("settings")
                                      .track_scroll(scroll_)
                                      .size_full()
                                      .overflow_y_scroll()
                                      .flex()
                                      .flex_row()
                                      .items_start()
                                      .justify_center()
                                      .p_x(vorn::rems(2.0f))
                                      .child(std::move(content)));
}

}  // namespace workspace::settings
