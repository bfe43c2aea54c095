/*
 * Holds the state behind one list of switches whose values live in two places. Row::topic tells
 * the two kinds apart: set_in_app works from a row's key, subscribe from its topic. The newsletter
 * values are a variant of loading, loaded or failed, so a reader has to handle all three before it
 * can show a newsletter switch. Beside that sit at most one pending change and a not-saved flag,
 * which the pane exposes read-only.
 */
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "api/sharing.h"
#include "vorn/app/app.h"
#include "vorn/element/element.h"
#include "connection/connection.h"
#include "workspace/settings/notifications/in_app.h"
#include "workspace/settings/saved_preferences.h"

// The Notifications section: two in-app notices kept in the preferences document, and the two
// newsletters the service's newsletter area keeps.
namespace workspace::settings::notifications {

inline constexpr std::string_view ui_state_key = "notificationPreferences";

// The views own no text. The entries of rows point at string literals, which live as long as the
// program; a Row built from a temporary string would dangle.
struct Row {
    std::string_view key;
    std::string_view title;
    std::string_view description;
    // An in-app row is on while nothing is stored; a newsletter row has its topic.
    std::optional<api::newsletter::Topic> topic;
};

inline constexpr std::array<Row, 4> rows{{
    {"tasks", "Tasks", "Get notified when Orlith responds to requests that take time", std::nullopt},
    {"sidebar-updates", "Show updates in the sidebar", "See the latest features and fixes in the sidebar", std::nullopt},
    {"changelog", "Changelog newsletter", "Receive occasional emails with Orlith news and product updates",
     api::newsletter::Topic::Changelog},
    {"tips-offers", "Tips & offers by email",
     "Occasional guides, templates, and offers to help you get more from Orlith. Unsubscribe at any time.",
     api::newsletter::Topic::TipsOffers},
}};


// One toggle under way: the row's key and the value asked for. The key is a view, so it has to
// point at lasting text such as a key in rows, not at a local string.
struct Pending {
    std::string_view key;
    bool on = false;
};
// The task lives inside the variant, so assigning preferences or Failed to newsletters_ also
// destroys the task held here.
struct Loading {
    vorn::Task<void> task;
};
struct Failed {};
using Newsletters = std::variant<Loading, api::newsletter::NewsletterPreferences, Failed>;

class Notifications {
public:
    Notifications(connection::Connection connection, vorn::Entity<saved_preferences::SavedPreferences> preferences,
                  vorn::Context<Notifications>& cx);

    void read_newsletter(vorn::Context<Notifications>& cx);
    void toggle(Row const& row, bool on, vorn::Context<Notifications>& cx);
    void retry(vorn::Context<Notifications>& cx);

    // What a row's switch shows, and whether the switches take a toggle.
    bool shown(Row const& row, vorn::App& app) const;
    bool switches_enabled(vorn::App& app) const;
    std::optional<Pending> const& pending() const { return pending_; }
    bool not_saved() const { return not_saved_; }
    Newsletters const& newsletters() const { return newsletters_; }
    vorn::Entity<saved_preferences::SavedPreferences> const& preferences() const { return preferences_; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Notifications>& cx);

private:
    void subscribe(api::newsletter::Topic topic, bool on, vorn::Context<Notifications>& cx);
    void set_in_app(std::string_view key, bool on, vorn::Context<Notifications>& cx);
    vorn::AnyElement render_row(Row const& row, bool last, vorn::Window& window, vorn::Context<Notifications>& cx);

    connection::Connection connection_;
    vorn::Entity<saved_preferences::SavedPreferences> preferences_;
    vorn::Subscription written_;
    vorn::Subscription observed_;
    std::optional<Pending> pending_;
    // Empty until a task is stored. It is separate from the read's task in Loading, so storing one
    // does not replace the other.
    std::optional<vorn::Task<void>> subscribing_;
    Newsletters newsletters_ = Failed{};  // Loading from construction on
    bool not_saved_ = false;
};

}  // namespace workspace::settings::notifications
