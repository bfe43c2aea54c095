#pragma once

#include <optional>
#include <vector>

#include "vorn/app/app.h"
#include "vorn/element/element.h"
#include "vorn/elements/scroll_handle.h"
#include "realtime/realtime.h"
#include "connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/settings/section.h"

namespace workspace {
class Workspace;
}
namespace workspace::account {
class Account;
}
namespace workspace::library {
class Library;
}
namespace workspace::settings::notifications {
class Notifications;
}
namespace workspace::settings::preferences {
class Preferences;
}
namespace workspace::settings::profile {
class Profile;
}
namespace workspace::settings::security {
class Security;
}
namespace workspace::settings::voice {
class Voice;
}
namespace workspace::settings::vael {
class VaelSettings;
}

// The settings view: one pane per section, the current one drawn in a scrolling surface beside the
// settings sidebar. Made once per workspace; its panes, and what they loaded, outlive leaving it.
namespace workspace::settings {

class Settings {
public:
    // Builds every pane at once, in a fixed order, and starts the preferences document's one read;
    // then visits the first section before it is first drawn.
    static Settings build(SettingsSection first, connection::Connection const& connection, local::LocalStore const& local,
                          vorn::Entity<library::Library> const& library, vorn::Entity<account::Account> const& account,
                          std::optional<realtime::Realtime> const& realtime, vorn::WeakEntity<Workspace> workspace,
                          vorn::Window& window, vorn::Context<Settings>& cx);

    SettingsSection section() const { return section_; }
    // Shows `section`: a new one starts at the top and is visited; the one shown already is left as it is.
    void show(SettingsSection section, vorn::Context<Settings>& cx);
    // Asks the current section's pane to read again what it shows.
    void visit(vorn::Context<Settings>& cx);

    vorn::ScrollHandle const& scroll() const { return scroll_; }
    vorn::Entity<preferences::Preferences> const& preferences() const { return preferences_; }
    vorn::Entity<profile::Profile> const& profile() const { return profile_; }
    vorn::Entity<security::Security> const& security() const { return security_; }
    vorn::Entity<notifications::Notifications> const& notifications() const { return notifications_; }
    vorn::Entity<voice::Voice> const& voice() const { return voice_; }
    vorn::Entity<vael::VaelSettings> const& vael() const { return vael_; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Settings>& cx);

private:
    Settings(vorn::Entity<profile::Profile> profile, vorn::Entity<security::Security> security,
             vorn::Entity<preferences::Preferences> preferences, vorn::Entity<notifications::Notifications> notifications,
             vorn::Entity<voice::Voice> voice, vorn::Entity<vael::VaelSettings> vael, std::vector<vorn::Subscription> subscriptions,
             SettingsSection section, vorn::ScrollHandle scroll)
        : scroll_(std::move(scroll)),
          profile_(std::move(profile)),
          security_(std::move(security)),
          preferences_(std::move(preferences)),
          notifications_(std::move(notifications)),
          voice_(std::move(voice)),
          vael_(std::move(vael)),
          subscriptions_(std::move(subscriptions)),
          section_(section)
    {
    }

    vorn::AnyElement render_content(vorn::Window& window, vorn::Context<Settings>& cx);

    vorn::ScrollHandle scroll_;
    vorn::Entity<profile::Profile> profile_;
    vorn::Entity<security::Security> security_;
    vorn::Entity<preferences::Preferences> preferences_;
    vorn::Entity<notifications::Notifications> notifications_;
    vorn::Entity<voice::Voice> voice_;
    vorn::Entity<vael::VaelSettings> vael_;
    std::vector<vorn::Subscription> subscriptions_;
    SettingsSection section_ = SettingsSection::Preferences;
};

}  // namespace workspace::settings
