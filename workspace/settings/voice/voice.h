#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "api/model_catalog.h"
#include "runtime/instant.h"
#include "ui/anchors.h"
#include "ui/menu_host.h"
#include "ui/menu_slot.h"
#include "ui/text_area/text_area.h"
#include "vorn/app/app.h"
#include "workspace/ai_settings/ai_settings.h"
#include "connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/settings/saved_preferences.h"
#include "workspace/settings/voice/conditioning/conditioning.h"
#include "workspace/settings/voice/recovery/recovery.h"

// The state behind the settings window's "Voice & Style" page: the writer's AI writing settings as
// the window's preferences document holds them, with the changes not yet confirmed laid over them,
// and the pane's own copy of the model catalog; the two custom-instruction fields, saved 350 ms
// after the last edit or when the field is left, with copies on this computer until the service
// confirms them.
namespace workspace::settings::voice {

struct ChooseLength;
struct ChooseBaseStyle;

inline constexpr std::string_view target = "workspace::settings::voice";
inline constexpr std::string_view key = "aiSettings";
// A catalog read this recent serves another visit of the page.
inline constexpr std::chrono::seconds catalog_staleness{1800};
// How long the writer may pause typing before the instructions go to the service.
inline constexpr std::chrono::milliseconds instructions_debounce{350};

// The select a popup of the pane was opened from. The Length row is Vevuz Uvorad's only, so its
// popup is the same whichever feature names it.
enum class RowKind : std::uint8_t { BaseStyle = 0, Model = 1, Length = 2 };
struct VoiceMenu {
    RowKind row = RowKind::BaseStyle;
    ai_settings::Feature feature = ai_settings::Feature::VevuzUvorad;

    friend bool operator==(VoiceMenu const& a, VoiceMenu const& b)
    {
        return a.row == b.row && (a.row == RowKind::Length || a.feature == b.feature);
    }
};

// The name a row's select records its bounds under.
std::string_view anchor_of(VoiceMenu menu);

// One custom-instruction field.
struct Instructions {
    // The recovery copy found when the pane opened, until the field takes it.
    std::optional<std::string> recovery_copy;
    // The debounced save; replacing it cancels the earlier wait.
    std::optional<vorn::Task<void>> pending_save;
    vorn::Entity<ui::text_area::TextArea> text_area;
    // Given its first text: later document changes never overwrite what the writer sees.
    bool filled = false;
};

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

// A characteristic's thumb slides from the leaning before a change to the new one this long.
inline constexpr std::chrono::milliseconds leaning_slide{260};

class Voice;
// A custom-instruction field for the feature, empty and not filled yet.
Instructions instructions_field(ai_settings::Feature feature, vorn::Context<Voice>& cx);

class Voice : public ui::menu_slot::MenuHost<Voice, VoiceMenu> {
public:
    // Reads the recovery copies at once; the catalog waits for the first visit.
    Voice(connection::Connection connection, vorn::Entity<saved_preferences::SavedPreferences> preferences, local::LocalStore local,
          vorn::Entity<library::Library> library, vorn::Window& window, vorn::Context<Voice>& cx);

    // The stored settings with the pending changes applied, oldest first.
    Shown shown(vorn::App& app) const;
    // Shows `change` at once and hands the document one write of it; dropped unless loaded.
    void change(ai_settings::AiChange change, vorn::Context<Voice>& cx);
    // The feature's chosen model, else the catalog's listed default for it, else empty.
    std::string effective_model(ai_settings::Feature feature, ai_settings::AiSettings const& settings) const;
    // Reads the catalog when it is failed or stale and no read runs; the window calls it on a visit.
    void refresh(vorn::Context<Voice>& cx);
    // After the document changed or the copies were read: fills each field once and enables it.
    void sync(vorn::Context<Voice>& cx);

    // An edit of the feature's field: keep a copy, and save 350 ms after the last edit.
    void instructions_edited(ai_settings::Feature feature, vorn::Context<Voice>& cx);
    // Saves the field's text now, as typed.
    void save_instructions(ai_settings::Feature feature, vorn::Context<Voice>& cx);
    void choose_length(ChooseLength const& action, vorn::Context<Voice>& cx);
    void choose_base_style(ChooseBaseStyle const& action, vorn::Context<Voice>& cx);

    // The Base style and Length rows' choice menu.
    void open_choices(VoiceMenu menu, vorn::Window& window, vorn::Context<Voice>& cx);
    // A choice was made: its menu closes, as any menu does once an entry is chosen.
    void close_choices(vorn::Window& window, vorn::Context<Voice>& cx);
    // The Model row's picker over the catalog's models for the feature.
    void open_model_picker(ai_settings::Feature feature, vorn::Window& window, vorn::Context<Voice>& cx);
    // The slot closed a popup: a closed picker's choice no longer reaches the pane.
    void menu_closed(VoiceMenu const& menu, vorn::Context<Voice>& cx);
    // A press on a characteristic's segment.
    void lean(ai_settings::Trait trait, ai_settings::Leaning leaning, vorn::Context<Voice>& cx);

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Voice>& cx);

    Catalog const& catalog_state() const { return catalog; }
    std::deque<ai_settings::AiChange> const& pending() const { return pending_changes; }
    bool save_failed() const { return save_failed_; }
    Instructions const& instructions_of(ai_settings::Feature feature) const { return instructions[static_cast<std::size_t>(feature)]; }
    bool recovery_read_running() const { return recovery_read.has_value(); }

    ui::menu_slot::MenuSlot<VoiceMenu>& menu_slot() { return menu_slot_; }
    ui::menu_slot::MenuSlot<VoiceMenu> const& menu_slot() const { return menu_slot_; }
    vorn::FocusHandle menu_opener() const { return focus_handle; }
    ui::anchors::Anchors const& anchors() const { return anchors_; }
    vorn::Entity<conditioning::Conditioning> const& conditioning_card() const { return conditioning; }

private:
    Instructions& instructions_of(ai_settings::Feature feature) { return instructions[static_cast<std::size_t>(feature)]; }
    void read_recovery_copies(vorn::Context<Voice>& cx);
    void recovered(recovery::Recovered copies, vorn::Context<Voice>& cx);
    void fill_fields(vorn::Context<Voice>& cx);
    void forget_recovery_copy(ai_settings::changes::Instructions const& saved, vorn::Context<Voice>& cx) const;

    vorn::AnyElement render_unreadable(vorn::Window& window, vorn::Context<Voice>& cx);
    vorn::AnyElement render_feature(ai_settings::Feature feature, api::model_catalog::ModelFeature const& entry,
                                    ai_settings::AiSettings const& settings, vorn::Window& window, vorn::Context<Voice>& cx);
    vorn::AnyElement select_row(RowKind row, ai_settings::Feature feature, util::SharedString title, util::SharedString description,
                                util::SharedString label, util::SharedString value, bool disabled, vorn::Window& window,
                                vorn::Context<Voice>& cx);
    vorn::AnyElement render_characteristics(ai_settings::AiSettings const& settings, vorn::Window& window, vorn::Context<Voice>& cx);
    vorn::AnyElement render_leaning(ai_settings::Trait trait, ai_settings::Leaning current, vorn::Window& window,
                                    vorn::Context<Voice>& cx);

    void written(saved_preferences::Written const& written, vorn::Context<Voice>& cx);
    void catalog_read(connection::RequestResult<api::model_catalog::ModelCatalog> outcome, vorn::Context<Voice>& cx);

    connection::Connection connection;
    vorn::Entity<saved_preferences::SavedPreferences> preferences;
    recovery::InstructionsRecovery recovery;
    std::array<Instructions, 2> instructions;
    std::optional<vorn::Task<void>> recovery_read;
    Catalog catalog;
    // Handed to the document and not yet confirmed, in the order the document writes them.
    std::deque<ai_settings::AiChange> pending_changes;
    bool save_failed_ = false;
    // The unreadable value last warned about, so each stored value is reported once.
    std::optional<std::string> warned;
    vorn::FocusHandle focus_handle;
    ui::anchors::Anchors anchors_;
    vorn::Entity<conditioning::Conditioning> conditioning;
    ui::menu_slot::MenuSlot<VoiceMenu> menu_slot_;
    // The slide of a characteristic's thumb from the leaning before its last change; one per
    // characteristic, numbered so that each change plays once.
    struct LeaningTransition {
        ai_settings::Leaning previous;
        ai_settings::Trait trait;
        std::uint64_t id;
    };
    std::vector<LeaningTransition> leaning_transitions;
    std::uint64_t leaning_counter = 0;
    vorn::Subscription preferences_changed;
    vorn::Subscription preferences_events;
    std::vector<vorn::Subscription> field_subscriptions;
    std::optional<vorn::Subscription> model_chosen;
};

}  // namespace workspace::settings::voice
