// The workspace's copy of the AI writing settings.

#include "workspace/writing_settings/writing_settings.h"

#include "util/log.h"
#include "util/overloaded.h"
#include "workspace/ai_settings/catalog.h"
#include "connection/on_main.h"
#include "workspace/settings/saved_preferences.h"

namespace workspace::writing_settings {

namespace {

using api::model_catalog::FeatureId;
using api::model_catalog::ModelFeature;

// Keeps the writer's AI settings and two catalog features as readings, and folds them into one
// value held by the assist host. A host request or a refresh starts a read; its coroutine awaits
// the answer and hands it to settings_read or catalog_read, which stores a value or a failure and
// then publishes. The two reads run independently, so a snapshot may join fresh settings with a
// catalog that is still unread or has failed.
constexpr std::string_view ai_settings_key = "aiSettings";

// The entries are copied out, so the result owns them and the full catalog can be dropped. The
// order of the two initialisers must follow the fields of CatalogFeatures: caret_assist, then
// chat.
CatalogFeatures features_of(api::model_catalog::ModelCatalog const& catalog)
{
    auto copy = [](ModelFeature const* feature) { return feature ? std::optional<ModelFeature>(*feature) : std::nullopt; };
    return {copy(ai_settings::find_feature(catalog, FeatureId::vevuz_uvorad)), copy(ai_settings::find_feature(catalog, FeatureId::chat))};
}

// Whether `since` lies `limit` or more behind `now`; a clock that reads earlier is not stale.
bool stale(std::optional<runtime::Instant> since, runtime::Instant now, std::chrono::seconds limit)
{
    // No time means never read or forgotten, so a read is due. With a limit of 300 seconds, a read
    // made at second 1000 is fresh at 1299 and stale at 1300.
    return !since || (now >= *since && now - *since >= limit);
}

}  // namespace

std::vector<assist::host::CatalogModel> catalog_models(ModelFeature const* feature)
{
    std::vector<assist::host::CatalogModel> models;
    if (!feature) {
        return models;
    }
    models.reserve(feature->models.size());
    for (auto const& model : feature->models) {
        models.push_back({model.key, model.display_name, model.short_name()});
    }
    return models;
}

std::string preferred_model(std::string_view key, ModelFeature const* feature)
{
    // A stored key is returned without a look at the entry, so the writer's choice stands while
    // the catalog is unread or failed.
    if (!key.empty()) {
        return std::string(key);
    }
    if (!feature || !feature->default_model_key) {
        return {};
    }
    auto const& fallback = *feature->default_model_key;
    // A default outside the entry's own list would name a model the host cannot offer: default "b"
    // with models "a" and "c" gives an empty string.
    bool const listed = std::ranges::any_of(feature->models, [&](auto const& model) { return model.key == fallback; });
    return listed ? fallback : std::string{};
}

// Members are initialised in the order the class declares them, so host must stay declared ahead
// of host_requests, which subscribes to it.
WritingSettings::WritingSettings(connection::Connection connection_, vorn::Context<WritingSettings>& cx)
    : connection(std::move(connection_)),
      host(cx.new_entity<assist::host::AssistHost>([](auto&) { return assist::host::AssistHost{}; })),
      host_requests(cx.subscribe(host, [](WritingSettings& self, vorn::Entity<assist::host::AssistHost>,
                                          assist::host::HostRequest const& request,
                                          vorn::Context<WritingSettings>& cx) { self.on_request(request, cx); }))
{
}

void WritingSettings::on_request(assist::host::HostRequest const& request, vorn::Context<WritingSettings>& cx)
{
    if (std::holds_alternative<assist::host::requests::RefreshSettings>(request)) {
        refresh(cx);
    } else if (std::holds_alternative<assist::host::requests::RetrySettings>(request)) {
        // A retry reads the settings whatever their age, but leaves a catalog that is not in the
        // failed state alone.
        read_settings(cx);
        if (catalog.is_failed()) {
            read_catalog(cx);
        }
    }
}

void WritingSettings::refresh(vorn::Context<WritingSettings>& cx)
{
    auto const now = cx.background_executor().now();
    if (stale(settings_read_at, now, settings_staleness)) {
        read_settings(cx);
    }
    if (stale(catalog_read_at, now, catalog_staleness)) {
        read_catalog(cx);
    }
}

void WritingSettings::read_settings(vorn::Context<WritingSettings>& cx)
{
    // A held task means a read is under way. settings_read clears it, and what it publishes serves
    // this caller too.
    if (settings_task) {
        return;
    }
    auto read = connection::run(cx, connection, [](api::Client const& client, std::string const& token) { return client.preferences(token); });
    settings_task = cx.spawn([read = std::move(read)](vorn::WeakEntity<WritingSettings> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(read);
        // The coroutine holds the entity weakly, so a pending read does not keep it alive; if it
        // is gone, the outcome is dropped.
        auto alive = self.update(cx, [&](WritingSettings& settings, vorn::Context<WritingSettings>& cx) {
            settings.settings_read(std::move(outcome), cx);
        });
        if (!alive) {
            util::log::debug(target, "the workspace closed while the writing settings loaded");
        }
    });
}

void WritingSettings::settings_read(connection::RequestResult<std::optional<api::preferences::Preferences>> outcome,
                                    vorn::Context<WritingSettings>& cx)
{
    // Cleared ahead of the outcome checks, so that a failure also lets the next read start.
    settings_task.reset();
    // Both readings come from one request, so they fail together, and values read earlier are
    // replaced.
    auto fail = [&] {
        caret_assist = reading::Reading<ai_settings::VevuzUvoradSettings>::failed();
        page_draft = reading::Reading<ai_settings::DariVuzarSettings>::failed();
    };
    if (!outcome) {
        reading::warn_unread("writing settings", outcome.error().display());
        fail();
    } else {
        // An answer without preferences is not treated as a failure: stored stays unset and
        // AiSettings::read decides what that means.
        std::optional<std::string_view> stored;
        if (*outcome) {
            stored = settings::saved_preferences::value_of((*outcome)->ui_state, ai_settings_key);
        }
        auto read = ai_settings::AiSettings::read(stored);
        if (!read) {
            util::log::warn(target, "the writing settings cannot be read: {}: {}", ai_settings::Unreadable::text, read.error().reason);
            fail();
        } else {
            // Stamped once the settings have parsed. A failure leaves the old time, so a read that
            // was due stays due at the next refresh.
            settings_read_at = cx.background_executor().now();
            caret_assist = reading::Reading<ai_settings::VevuzUvoradSettings>::read(std::move(read->vevuz_uvorad));
            page_draft = reading::Reading<ai_settings::DariVuzarSettings>::read(std::move(read->dari_vuzar));
        }
    }
    publish(cx);
    cx.notify();
}

void WritingSettings::read_catalog(vorn::Context<WritingSettings>& cx)
{
    if (catalog_task) {
        return;
    }
    auto read = connection::run(cx, connection, [](api::Client const& client, std::string const& token) {
        // The catalog is cut down to the two features before the result reaches the entity; an
        // error passes through unchanged.
        return client.model_catalog(token).map([](api::ApiResult<api::model_catalog::ModelCatalog> read) -> api::ApiResult<CatalogFeatures> {
            if (!read) {
                return std::unexpected(std::move(read.error()));
            }
            return features_of(*read);
        });
    });
    catalog_task = cx.spawn([read = std::move(read)](vorn::WeakEntity<WritingSettings> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(read);
        auto alive = self.update(cx, [&](WritingSettings& settings, vorn::Context<WritingSettings>& cx) {
            settings.catalog_read(std::move(outcome), cx);
        });
        if (!alive) {
            util::log::debug(target, "the workspace closed while the model catalog loaded");
        }
    });
}

void WritingSettings::catalog_read(connection::RequestResult<CatalogFeatures> outcome, vorn::Context<WritingSettings>& cx)
{
    catalog_task.reset();
    if (!outcome) {
        reading::warn_unread("model catalog", outcome.error().display());
        // This discards features read earlier, so the publish below empties the model lists. The
        // failed state is also what makes a retry read the catalog again.
        catalog = reading::Reading<CatalogFeatures>::failed();
    } else {
        catalog_read_at = cx.background_executor().now();
        catalog = reading::Reading<CatalogFeatures>::read(std::move(*outcome));
    }
    publish(cx);
    cx.notify();
}

void WritingSettings::publish(vorn::Context<WritingSettings>& cx)
{
    // Built from defaults each time, so nothing from an earlier snapshot lingers in a field that
    // is not set below.
    assist::host::AssistHost snapshot;
    auto const* features = catalog.value();
    auto const* caret_entry = features && features->caret_assist ? &*features->caret_assist : nullptr;
    auto const* chat_entry = features && features->chat ? &*features->chat : nullptr;
    // Before the first answer the lists keep their defaults; after a failure the entries are null
    // and the lists are set empty.
    if (!catalog.is_not_read()) {
        snapshot.writing_models = catalog_models(caret_entry);
        snapshot.chat_models = catalog_models(chat_entry);
    }
    auto const* caret = caret_assist.value();
    // The writer's model wins over the catalog's default. Chat passes no key, so it takes the
    // default of its entry.
    snapshot.writing_model = preferred_model(caret ? std::string_view(caret->model_id) : std::string_view{}, caret_entry);
    snapshot.chat_model = preferred_model({}, chat_entry);
    if (caret) {
        snapshot.caret = {ai_settings::wire(caret->length_preset), ai_settings::wire(caret->base_style), caret->custom_instructions};
    }
    // The caret reading can stand for the settings as a whole because settings_read moves it and
    // page_draft together.
    snapshot.settings = caret_assist.is_read()     ? assist::host::SettingsState::Read
                        : caret_assist.is_failed() ? assist::host::SettingsState::Failed
                                                   : assist::host::SettingsState::NotRead;
    cx.update_entity(host, [&](assist::host::AssistHost& held, vorn::Context<assist::host::AssistHost>& host_cx) {
        // A read that brought the same values ends here, without notifying the host's observers.
        if (held == snapshot) {
            return;
        }
        held = std::move(snapshot);
        host_cx.notify();
    });
}

}  // namespace workspace::writing_settings
