// The Notifications section.

#include "workspace/settings/notifications/notifications.h"


#include "vorn/elements/text.h"
#include "theme/theme.h"
#include "ui/link_text.h"
#include "ui/switch.h"
#include "ui/type_styled.h"
#include "util/log.h"
#include "vorn/window/window.h"
#include "connection/on_main.h"
#include "workspace/settings/layout.h"

namespace workspace::settings::notifications {

namespace {

using saved_preferences::SavedPreferences;
using util::SharedString;

constexpr std::string_view notifications_log = "workspace::settings::notifications";

}  // namespace

// Starts the newsletter read at once; the preferences are loaded by their own entity and only
// watched here. The pane therefore has two sources that can load, fail and recover independently.
Notifications::Notifications(connection::Connection connection, vorn::Entity<SavedPreferences> preferences,
                             vorn::Context<Notifications>& cx)
    : connection_(std::move(connection)), preferences_(std::move(preferences))
{
    written_ = cx.subscribe(preferences_, [](Notifications& pane, vorn::Entity<SavedPreferences>,
                                             saved_preferences::SavedPreferencesEvent const& event, vorn::Context<Notifications>& cx) {
        auto const* written = std::get_if<saved_preferences::Written>(&event);
        // Writes of other keys arrive through the same event. Letting them through would end a
        // pending change of this pane with another key's result.
        if (!written || written->key != ui_state_key) {
            return;
        }
        // Cleared on success and failure alike, which unlocks the switches. After a failure the
        // row goes back to what the document holds, and the notice explains why.
        pane.pending_.reset();
        pane.not_saved_ = !written->saved;
        cx.notify();
    });
    // Redraws on changes that are no write of this pane, such as the document finishing its load,
    // because the rows read the document afresh on each render.
    observed_ = cx.observe(preferences_, [](Notifications&, vorn::Entity<SavedPreferences>, vorn::Context<Notifications>& cx) {
        cx.notify();
    });
    read_newsletter(cx);
}

void Notifications::read_newsletter(vorn::Context<Notifications>& cx)
{
    auto read = connection::run(cx, connection_, [](api::Client const& client, std::string const& token) { return client.newsletter(token); });
    // Holds the pane weakly, so a reply that comes after the settings closed is logged and
    // dropped.
    auto task = cx.spawn([read = std::move(read)](vorn::WeakEntity<Notifications> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(read);
        auto alive = self.update(cx, [&](Notifications& pane, vorn::Context<Notifications>& cx) {
            if (outcome) {
                pane.newsletters_ = *outcome;
            } else {
                util::log::warn(notifications_log, "the newsletter subscriptions could not be read: {}", outcome.error());
                pane.newsletters_ = Failed{};
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(notifications_log, "the settings closed while the newsletters were read");
        }
    });
    // The loading state owns the task that will replace it with the loaded preferences or with
    // Failed.
    newsletters_ = Loading{std::move(task)};
}

// Allows one change at a time across all rows, newsletter and in-app alike: while one is pending,
// another toggle is ignored. Setting pending_ before the write starts makes the switch show its
// new position without waiting for the answer.
void Notifications::toggle(Row const& row, bool on, vorn::Context<Notifications>& cx)
{
    if (pending_) {
        return;
    }
    pending_ = Pending{row.key, on};
    not_saved_ = false;
    // A row with a topic is stored by the newsletter service; one without is a boolean in the
    // preferences document.
    if (row.topic) {
        subscribe(*row.topic, on, cx);
    } else {
        set_in_app(row.key, on, cx);
    }
    cx.notify();
}

void Notifications::subscribe(api::newsletter::Topic topic, bool on, vorn::Context<Notifications>& cx)
{
    auto write = connection::run(cx, connection_, [topic, on](api::Client const& client, std::string const& token) {
        return client.set_newsletter(token, topic, on);
    });
    subscribing_ = cx.spawn([write = std::move(write)](vorn::WeakEntity<Notifications> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(write);
        auto alive = self.update(cx, [&](Notifications& pane, vorn::Context<Notifications>& cx) {
            // Runs for either outcome, so a failed write does not leave the switches locked. On
            // failure newsletters_ keeps its last known value and the switch returns to it.
            pane.pending_.reset();
            pane.subscribing_.reset();
            if (outcome) {
                // The reply is the service's word on both topics.
                pane.newsletters_ = *outcome;
            } else {
                util::log::warn(notifications_log, "a newsletter subscription could not be saved: {}", outcome.error());
                pane.not_saved_ = true;
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(notifications_log, "the settings closed while a newsletter was saved");
        }
    });
}

// Queues a function instead of finished text, so the new value is built from the held one and the
// other boolean is carried over. With nothing held, switching "tasks" off writes "tasks" false and
// "sidebar-updates" true. The result comes back as the Written event the constructor subscribes
// to. The key is captured as a view, so its text must outlive the queued change.
void Notifications::set_in_app(std::string_view key, bool on, vorn::Context<Notifications>& cx)
{
    preferences_.update(cx, [&](SavedPreferences& preferences, vorn::Context<SavedPreferences>& c) {
        preferences.queue_change(ui_state_key, [key, on](std::optional<std::string_view> held) {
            return std::optional<std::string>(apply_in_app(held, key, on));
        }, c);
    });
}

// Repeats only the part that failed: if the newsletters failed and the document loaded, just the
// newsletters are read again.
void Notifications::retry(vorn::Context<Notifications>& cx)
{
    if (std::holds_alternative<Failed>(newsletters_)) {
        read_newsletter(cx);
    }
    if (std::holds_alternative<saved_preferences::Failed>(cx.read_entity(preferences_).document())) {
        preferences_.update(cx, [](SavedPreferences& preferences, vorn::Context<SavedPreferences>& c) { preferences.retry(c); });
    }
    cx.notify();
}

// A pending change wins over the stored value. After that the defaults differ: a newsletter row
// shows off until its subscriptions are loaded, while an in-app row without a stored boolean shows
// on, the same default apply_in_app writes.
bool Notifications::shown(Row const& row, vorn::App& app) const
{
    if (pending_ && pending_->key == row.key) {
        return pending_->on;
    }
    if (row.topic) {
        auto const* loaded = std::get_if<api::newsletter::NewsletterPreferences>(&newsletters_);
        if (!loaded) {
            return false;
        }
        // Every topic but Changelog reads tips_offers, so a further topic needs its own case here.
        return *row.topic == api::newsletter::Topic::Changelog ? loaded->changelog : loaded->tips_offers;
    }
    return stored_in_app(app.read_entity(preferences_).value(ui_state_key), row.key).value_or(true);
}

bool Notifications::switches_enabled(vorn::App& app) const
{
    // Needs both sources loaded, although a row uses only one: a failed newsletter read disables
    // the in-app rows as well. The pending check matches the guard in toggle.
    return !pending_ && std::holds_alternative<api::newsletter::NewsletterPreferences>(newsletters_) &&
           std::holds_alternative<saved_preferences::Loaded>(app.read_entity(preferences_).document());
}

vorn::AnyElement Notifications::render_row(Row const& row, bool last, vorn::Window& window, vorn::Context<Notifications>& cx)
{
    ui::switch_::Switch toggle(vorn::ElementId(SharedString(row.key)), SharedString(row.title), shown(row, cx));
    toggle.disabled = !switches_enabled(cx);
    // The handler keeps a pointer to the row, so render_row must be given a row that outlives the
    // element, not a temporary. The pane is held weakly, and a change after it closed does
    // nothing.
    toggle.on_change = std::make_shared<std::function<void(bool const&, vorn::Window&, vorn::App&)>>(
        [self = cx.weak_entity(), row = &row](bool const& on, vorn::Window&, vorn::App& app) {
            (void)self.update(app, [&](Notifications& pane, vorn::Context<Notifications>& cx) { pane.toggle(*row, on, cx); });
        });
    return vorn::into_any_element(layout::row(last, cx)
                                      .child(layout::row_copy(SharedString(row.title), SharedString(row.description), cx))
                                      .child(std::move(toggle).render(window, cx)));
}

vorn::AnyElement Notifications::render(vorn::Window& window, vorn::Context<Notifications>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const& document = cx.read_entity(preferences_).document();
    // One failed source is enough for the failure line, and it is tested before loading: with the
    // document failed and the newsletters still loading, the writer sees the retry link.
    bool const failed = std::holds_alternative<saved_preferences::Failed>(document) || std::holds_alternative<Failed>(newsletters_);
    bool const loading = std::holds_alternative<saved_preferences::Loading>(document) || std::holds_alternative<Loading>(newsletters_);

    vorn::Div column = vorn::div().flex().flex_col().gap(vorn::rems(0.75f));
    auto line = [&](std::string_view id, vorn::Hsla colour) {
        return ui::type_style(vorn::div().id(vorn::ElementId(SharedString(id))).text_color(colour), theme::type_scale::small, theme);
    };
    if (failed) {
        auto retry = std::make_shared<std::function<void(vorn::Window&, vorn::App&)>>([self = cx.weak_entity()](vorn::Window&, vorn::App& app) {
            auto alive = self.update(app, [](Notifications& pane, vorn::Context<Notifications>& cx) { pane.retry(cx); });
            if (!alive) {
                util::log::debug(notifications_log, "the settings closed before the retry");
            }
        });
        column = std::move(column).child(line("notifications-failed", theme.palette().danger_text)
                                             .child(ui::link_text::LinkText(vorn::ElementId("notifications-retry"))
                                                        .text(SharedString::from_static("Unable to load notification settings. "))
                                                        .link(SharedString::from_static("Try again"), std::move(retry))
                                                        .render(window, cx)));
    } else if (loading) {
        column = std::move(column).child(
            line("notifications-loading", theme.palette().text_secondary).child(SharedString::from_static("Loading notification settings...")));
    }
    // Independent of the lines above, so it can stand under either of them; the next accepted
    // toggle clears it.
    if (not_saved_) {
        column = std::move(column).child(line("notifications-not-saved", theme.palette().danger_text)
                                             .child(SharedString::from_static("Unable to save notification settings. Try again.")));
    }
    vorn::Div card = layout::card(SharedString::from_static("Notification preferences"), cx);
    // The rows are drawn in every state, with their switches disabled until both sources are
    // loaded. The last index is marked so that its row gets no divider.
    for (std::size_t index = 0; index < rows.size(); ++index) {
        card = std::move(card).child(render_row(rows[index], index + 1 == rows.size(), window, cx));
    }
    return vorn::into_any_element(
        layout::page(SharedString::from_static("Notifications"), cx).child(std::move(column).child(std::move(card))));
}

}  // namespace workspace::settings::notifications
