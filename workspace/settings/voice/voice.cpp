// The state behind the Voice & Style page.

#include "workspace/settings/voice/voice.h"

#include "ui/focus_events.h"
#include "util/log.h"
#include "workspace/ai_settings/catalog.h"
#include "connection/on_main.h"
#include "workspace/settings/section.h"
#include "workspace/writing_settings/writing_settings.h"

namespace workspace::settings::voice {

namespace {

using saved_preferences::SavedPreferences;

api::model_catalog::FeatureId catalog_id(ai_settings::Feature feature)
{
    return feature == ai_settings::Feature::VevuzUvorad ? api::model_catalog::FeatureId::vevuz_uvorad
                                                         : api::model_catalog::FeatureId::dari_vuzar;
}

}  // namespace

Voice::Voice(connection::Connection connection_, vorn::Entity<SavedPreferences> preferences_, local::LocalStore local,
             vorn::Entity<library::Library> library, vorn::Window& window, vorn::Context<Voice>& cx)
    : connection(std::move(connection_)),
      preferences(std::move(preferences_)),
      recovery(std::move(local), connection.signed_in().user_id()),
      instructions{instructions_field(ai_settings::Feature::VevuzUvorad, cx), instructions_field(ai_settings::Feature::DariVuzar, cx)},
      focus_handle(cx.focus_handle()),
      conditioning(cx.new_entity<conditioning::Conditioning>([&](vorn::Context<conditioning::Conditioning>& c) {
          return conditioning::Conditioning(std::move(library), connection, anchors_, c);
      })),
      preferences_changed(cx.observe(preferences, [](Voice& voice, vorn::Entity<SavedPreferences>, vorn::Context<Voice>& cx) {
          voice.sync(cx);
      })),
      preferences_events(cx.subscribe(preferences, [](Voice& voice, vorn::Entity<SavedPreferences>,
                                                       saved_preferences::SavedPreferencesEvent const& event, vorn::Context<Voice>& cx) {
          if (auto const* written = std::get_if<saved_preferences::Written>(&event)) {
              voice.written(*written, cx);
          }
      }))
{
    for (auto const feature : ai_settings::features) {
        auto const& area = instructions_of(feature).text_area;
        field_subscriptions.push_back(cx.subscribe(area, [feature](Voice& voice, vorn::Entity<ui::text_area::TextArea>,
                                                                   ui::text_area::TextAreaEvent const& event, vorn::Context<Voice>& cx) {
            if (event == ui::text_area::TextAreaEvent::Changed) {
                voice.instructions_edited(feature, cx);
            }
        }));
        field_subscriptions.push_back(ui::focus_events::after_blur(
            cx.read_entity(area).focus_handle, window, cx, [feature](Voice& voice, vorn::Window&, vorn::Context<Voice>& cx) {
                // Leaving the field saves what waits for the pause; with nothing waiting there is nothing new.
                if (voice.instructions_of(feature).pending_save) {
                    voice.save_instructions(feature, cx);
                }
            }));
    }
    field_subscriptions.push_back(cx.subscribe(conditioning, [](Voice&, vorn::Entity<conditioning::Conditioning>, SettingsEvent const& event,
                                                                vorn::Context<Voice>& cx) { cx.emit(event); }));
    read_recovery_copies(cx);
    sync(cx);
}

Shown Voice::shown(vorn::App& app) const
{
    auto const& document = app.read_entity(preferences);
    if (std::holds_alternative<saved_preferences::Loading>(document.document())) {
        return shown::Loading{};
    }
    if (std::holds_alternative<saved_preferences::Failed>(document.document())) {
        return shown::Unreadable{};
    }
    auto read = ai_settings::AiSettings::read(document.value(key));
    if (!read) {
        return shown::Unreadable{};
    }
    for (auto const& change : pending_changes) {
        read->apply(change);
    }
    return shown::Loaded{std::move(*read)};
}

void Voice::sync(vorn::Context<Voice>& cx)
{
    // Warned here rather than in `shown`, which every frame calls.
    auto const& document = cx.read_entity(preferences);
    auto const stored = document.value(key);
    if (std::holds_alternative<saved_preferences::Loaded>(document.document())) {
        auto read = ai_settings::AiSettings::read(stored);
        if (!read && warned != std::optional<std::string>(stored)) {
            util::log::warn(target, "{}: {}", ai_settings::Unreadable::text, read.error().reason);
            warned = stored ? std::optional<std::string>(*stored) : std::nullopt;
        } else if (read) {
            warned.reset();
        }
    }
    fill_fields(cx);
    cx.notify();
}

void Voice::change(ai_settings::AiChange change, vorn::Context<Voice>& cx)
{
    if (!std::holds_alternative<shown::Loaded>(shown(cx))) {
        return;
    }
    pending_changes.push_back(change);
    save_failed_ = false;
    preferences.update(cx, [&](SavedPreferences& document, vorn::Context<SavedPreferences>& c) {
        document.queue_change(key, [change = std::move(change)](std::optional<std::string_view> held) -> std::optional<std::string> {
            auto read = ai_settings::AiSettings::read(held);
            if (!read) {
                // Another client's value this one cannot read is left for that client.
                util::log::warn("workspace::ai_settings", "{}: {}", ai_settings::Unreadable::text, read.error().reason);
                return std::nullopt;
            }
            read->apply(change);
            return read->write();
        }, c);
    });
    cx.notify();
}

void Voice::written(saved_preferences::Written const& written, vorn::Context<Voice>& cx)
{
    if (written.key != key) {
        return;
    }
    if (written.saved) {
        if (!pending_changes.empty()) {
            if (auto const* saved = std::get_if<ai_settings::changes::Instructions>(&pending_changes.front())) {
                forget_recovery_copy(*saved, cx);
            }
            pending_changes.pop_front();
        }
    } else {
        // The document's value is the last saved one: what was shown over it goes.
        pending_changes.clear();
        save_failed_ = true;
    }
    cx.notify();
}

std::string Voice::effective_model(ai_settings::Feature feature, ai_settings::AiSettings const& settings) const
{
    if (!catalog.catalog) {
        return settings.model_id(feature);
    }
    return writing_settings::preferred_model(settings.model_id(feature), ai_settings::find_feature(*catalog.catalog, catalog_id(feature)));
}

void Voice::refresh(vorn::Context<Voice>& cx)
{
    auto const now = cx.background_executor().now();
    bool const fresh = !catalog.failed && catalog.read_at && now >= *catalog.read_at && now - *catalog.read_at < catalog_staleness;
    if (fresh || catalog.reading) {
        return;
    }
    auto read = connection::run(cx, connection, [](api::Client const& client, std::string const& token) { return client.model_catalog(token); });
    catalog.reading = cx.spawn([read = std::move(read)](vorn::WeakEntity<Voice> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(read);
        auto alive = self.update(cx, [&](Voice& voice, vorn::Context<Voice>& cx) { voice.catalog_read(std::move(outcome), cx); });
        if (!alive) {
            util::log::debug(target, "the settings closed while the model catalog loaded");
        }
    });
}

void Voice::catalog_read(connection::RequestResult<api::model_catalog::ModelCatalog> outcome, vorn::Context<Voice>& cx)
{
    catalog.reading.reset();
    if (outcome) {
        catalog.catalog = std::move(*outcome);
        catalog.read_at = cx.background_executor().now();
        catalog.failed = false;
    } else {
        util::log::warn(target, "the model catalog could not be read: {}", outcome.error());
        catalog.failed = true;
        if (outcome.error().session_ended()) {
            cx.emit(SettingsEvent::SessionEnded);
        }
    }
    cx.notify();
}

}  // namespace workspace::settings::voice
