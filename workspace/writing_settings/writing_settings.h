#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/model_catalog.h"
#include "assist/host/assist_host.h"
#include "assist/host/host_request.h"
#include "runtime/instant.h"
#include "vorn/app/app.h"
#include "workspace/ai_settings/ai_settings.h"
#include "connection/connection.h"
#include "workspace/reading/reading.h"

// The workspace's copy of the writer's AI writing settings and of the two catalog features the
// assist features offer models of. It reads on demand, within freshness limits, and publishes one
// condensed value into the assist host; it never writes the settings (the Voice & Style pane does).
namespace workspace::writing_settings {

inline constexpr std::string_view target = "workspace::writing_settings";

// A settings read this old or older is read again when something needs the settings; the catalog
// changes far less often than the writer's own choices.
inline constexpr std::chrono::seconds settings_staleness{300};
inline constexpr std::chrono::seconds catalog_staleness{1800};

struct CatalogFeatures {
    std::optional<api::model_catalog::ModelFeature> caret_assist;
    std::optional<api::model_catalog::ModelFeature> chat;

    bool operator==(CatalogFeatures const&) const = default;
};

// The assist layer's list of the entry's models, in catalog order; empty for none.
std::vector<assist::host::CatalogModel> catalog_models(api::model_catalog::ModelFeature const* feature);
// `key` when not empty; else the entry's default key when one of its models has it; else empty.
std::string preferred_model(std::string_view key, api::model_catalog::ModelFeature const* feature);

class WritingSettings {
public:
    // Makes the workspace's assist host and answers its settings requests. Nothing is read yet.
    WritingSettings(connection::Connection connection, vorn::Context<WritingSettings>& cx);

    // Reads what is unread or stale.
    void refresh(vorn::Context<WritingSettings>& cx);
    // Each starts its read unless one is under way, whose result then serves.
    void read_settings(vorn::Context<WritingSettings>& cx);
    void read_catalog(vorn::Context<WritingSettings>& cx);
    // The settings window was shown: the writer may have changed them there, so the next refresh
    // reads them whatever their age.
    void forget_settings_read() { settings_read_at.reset(); }

    vorn::Entity<assist::host::AssistHost> const& assist_host() const { return host; }
    reading::Reading<ai_settings::VevuzUvoradSettings> const& caret() const { return caret_assist; }
    reading::Reading<ai_settings::DariVuzarSettings> const& dari_vuzar() const { return page_draft; }
    reading::Reading<CatalogFeatures> const& catalog_features() const { return catalog; }

private:
    void settings_read(connection::RequestResult<std::optional<api::preferences::Preferences>> outcome,
                       vorn::Context<WritingSettings>& cx);
    void catalog_read(connection::RequestResult<CatalogFeatures> outcome, vorn::Context<WritingSettings>& cx);
    void on_request(assist::host::HostRequest const& request, vorn::Context<WritingSettings>& cx);
    // Hands the host the snapshot of the readings when it differs from what the host holds.
    void publish(vorn::Context<WritingSettings>& cx);

    connection::Connection connection;
    reading::Reading<ai_settings::VevuzUvoradSettings> caret_assist;
    reading::Reading<ai_settings::DariVuzarSettings> page_draft;
    reading::Reading<CatalogFeatures> catalog;
    std::optional<runtime::Instant> settings_read_at;
    std::optional<runtime::Instant> catalog_read_at;
    std::optional<vorn::Task<void>> settings_task;
    std::optional<vorn::Task<void>> catalog_task;
    vorn::Entity<assist::host::AssistHost> host;
    vorn::Subscription host_requests;
};

}  // namespace workspace::writing_settings
