#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "api/model_catalog.h"
#include "runtime/instant.h"
#include "vorn/app/app.h"
#include "workspace/ai_settings/ai_settings.h"
#include "workspace/connection/connection.h"
#include "workspace/settings/saved_preferences.h"

// The state behind the settings window's "Voice & Style" page: the writer's AI writing settings as
// the window's preferences document holds them, with the changes not yet confirmed laid over them,
// and the pane's own copy of the model catalog.
namespace workspace::settings::voice {

inline constexpr std::string_view target = "workspace::settings::voice";
inline constexpr std::string_view key = "aiSettings";
// A catalog read this recent serves another visit of the page.
inline constexpr std::chrono::seconds catalog_staleness{1800};

struct Catalog {
    // None until the first read that succeeded; kept through later failures.
    std::optional<api::model_catalog::ModelCatalog> catalog;
    std::optional<runtime::Instant> read_at;
    std::optional<vorn::Task<void>> reading;
    bool failed = false;
};

namespace shown {
struct Loading {};
struct Unreadable {};
struct Loaded {
    ai_settings::AiSettings settings;
};
}  // namespace shown
using Shown = std::variant<shown::Loading, shown::Unreadable, shown::Loaded>;

class Voice {
public:
    Voice(connection::Connection connection, vorn::Entity<saved_preferences::SavedPreferences> preferences,
          vorn::Context<Voice>& cx);

    // The stored settings with the pending changes applied, oldest first.
    Shown shown(vorn::App& app) const;
    // Shows `change` at once and hands the document one write of it; dropped unless loaded.
    void change(ai_settings::AiChange change, vorn::Context<Voice>& cx);
    // The feature's chosen model, else the catalog's listed default for it, else empty.
    std::string effective_model(ai_settings::Feature feature, ai_settings::AiSettings const& settings) const;
    // Reads the catalog when it is failed or stale and no read runs; the window calls it on a visit.
    void refresh(vorn::Context<Voice>& cx);
    // After the document changed.
    void sync(vorn::Context<Voice>& cx);

    Catalog const& catalog_state() const { return catalog; }
    std::deque<ai_settings::AiChange> const& pending() const { return pending_changes; }
    bool save_failed() const { return save_failed_; }

private:
    void written(saved_preferences::Written const& written, vorn::Context<Voice>& cx);
    void catalog_read(connection::RequestResult<api::model_catalog::ModelCatalog> outcome, vorn::Context<Voice>& cx);

    connection::Connection connection;
    vorn::Entity<saved_preferences::SavedPreferences> preferences;
    Catalog catalog;
    // Handed to the document and not yet confirmed, in the order the document writes them.
    std::deque<ai_settings::AiChange> pending_changes;
    bool save_failed_ = false;
    // The unreadable value last warned about, so each stored value is reported once.
    std::optional<std::string> warned;
    vorn::Subscription preferences_changed;
    vorn::Subscription preferences_events;
};

}  // namespace workspace::settings::voice
