#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/ids.h"
#include "realtime/realtime.h"
#include "runtime/instant.h"
#include "ui/anchors.h"
#include "ui/menu_slot.h"
#include "vorn/app/app.h"
#include "vorn/elements/measured_list.h"
#include "vorn/elements/scroll_handle.h"
#include "workspace/connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/outline/drafting.h"
#include "workspace/outline/editing.h"
#include "workspace/outline/footer.h"
#include "workspace/outline/insert_slot.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/outline_parts.h"
#include "workspace/outline/planning.h"
#include "workspace/outline/planning/recovery.h"
#include "workspace/outline/rewriting.h"
#include "workspace/outline/scene_row.h"
#include "workspace/outline/scenes.h"
#include "workspace/outline/settings.h"

// The outline's state, for the files that define its members; every other file includes
// outline.h alone and goes through the outline's operations.
namespace workspace::outline {

struct Outline::State {
    State(vorn::FocusHandle focus_handle, OutlineParts parts)
        : focus_handle(std::move(focus_handle)),
          connection(std::move(parts.connection)),
          realtime(std::move(parts.realtime)),
          project_id(std::move(parts.project_id)),
          library(std::move(parts.library)),
          writing_settings(std::move(parts.writing_settings)),
          store(std::move(parts.store))
    {
    }

    vorn::FocusHandle focus_handle;
    connection::Connection connection;
    std::optional<realtime::Realtime> realtime;
    api::projects::ProjectId project_id;
    vorn::Entity<library::Library> library;
    vorn::Entity<writing_settings::WritingSettings> writing_settings;
    local::LocalStore store;
    std::optional<std::pair<std::string, std::uint64_t>> open_page;
    std::vector<scenes::OutlineScene> scenes;
    std::optional<vorn::Task<void>> reading;
    std::optional<scenes::SceneKey> selected;
    std::optional<editing::Editing> editing;
    planning::Planning planning;
    rewriting::Rewrite rewrite;
    std::optional<insert_slot::InsertSlot> insert;
    drafting::Drafting drafting;
    std::optional<vorn::Task<void>> settings_task;
    std::map<std::uint64_t, vorn::Task<void>> saves;
    vorn::ScrollHandle scroll;
    // The list lays out only the rows near the view; these are the heights of the others.
    vorn::MeasuredRows list_rows{vorn::px(120.0f)};
    // The scene whose row was last brought into view for holding the focus or the edit: only a
    // move to another row scrolls, so the writer can still scroll away from the one they are in.
    std::optional<scenes::SceneKey> revealed;
    // A row is being brought into view: the scroll lands at a frame's prepaint, after the rows were
    // chosen, so one more frame draws the rows it uncovered.
    bool settling = false;
    ui::menu_slot::MenuSlot<footer::SettingsMenu> menu;
    ui::anchors::Anchors anchors;
    std::pair<vorn::Subscription, vorn::Subscription> observers;
    std::optional<runtime::Instant> read_at;
    settings::GenerationSettings settings;
    std::vector<editing::FieldSave> field_saves;
    std::vector<editing::SaveFailure> save_failures;
    std::vector<editing::Blank> blanks;
    std::uint64_t next_key = 0;
    std::uint64_t next_save = 0;
    bool loading = true;

};

}  // namespace workspace::outline
