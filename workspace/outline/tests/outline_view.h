#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/menu_slot.h"
#include "vorn/elements/scroll_handle.h"
#include "connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/outline/current_settings.h"
#include "workspace/outline/drafting.h"
#include "workspace/outline/editing.h"
#include "workspace/outline/insert_slot.h"
#include "workspace/outline/links.h"
#include "workspace/outline/list_scroll.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/planning.h"
#include "workspace/outline/rewriting.h"
#include "workspace/outline/saves.h"
#include "workspace/outline/scene_list.h"
#include "workspace/outline/settings.h"

namespace workspace::outline {

// What the outline keeps, for the tests and benchmarks that set up or check a state no operation
// reaches or shows (the scenes as read, an edit or a run under way, the saves still waiting): each
// name is the part's own field, reached past its operations.
struct OutlineTestView {
    struct Run {
        progress_card::RunState& run;
        std::string& message;
        progress_card::ProgressCard& card;
        std::optional<vorn::Task<void>>& task;
    };
    struct PlanningRun : Run {
        bool& failed;
        bool& delivered;
        planning::Planning& part;
    };
    struct Rewrite {
        std::optional<rewriting::Rewrite::Running>& running;
        std::optional<rewriting::Rewrite::Failure>& failure;
    };
    struct Kept {
        vorn::FocusHandle const& focus_handle;
        connection::Connection& connection;
        local::LocalStore& store;
        api::projects::ProjectId& project_id;
        vorn::Entity<writing_settings::WritingSettings> const& writing_settings;
        std::optional<std::pair<std::string, std::uint64_t>>& open_page;
        std::vector<scenes::OutlineScene>& scenes;
        std::optional<scenes::SceneKey>& selected;
        std::optional<vorn::Task<void>>& reading;
        bool& loading;
        vorn::ScrollHandle& scroll;
        std::optional<editing::OpenEdit::Open>& editing;
        std::map<std::uint64_t, vorn::Task<void>>& saves;
        std::vector<editing::Saves::FieldSave>& field_saves;
        Rewrite rewrite;
        // The slot is reached through its operations: what it holds is its menu's or form's.
        insert_slot::InsertSlot& insert;
        PlanningRun planning;
        Run drafting;
        settings::GenerationSettings& settings;
        std::optional<vorn::Task<void>>& settings_task;
        ui::menu_slot::MenuSlot<footer::SettingsMenu>& menu;
    };

    static Run run_of(progress_card::FollowedRun& run) { return Run{run.run_, run.message_, run.card_, run.task_}; }

    static Kept of(Outline& outline)
    {
        auto& scenes = *outline.scenes_;
        auto& planning = *outline.planning_;
        auto& drafting = *outline.drafting_;
        auto& links = *outline.links_;
        return Kept{.focus_handle = links.focus_,
                    .connection = *links.connection_,
                    .store = *links.store_,
                    .project_id = links.project_id_,
                    .writing_settings = links.writing_settings_,
                    .open_page = links.open_page_,
                    .scenes = scenes.scenes_,
                    .selected = scenes.selected_,
                    .reading = scenes.reading_,
                    .loading = scenes.loading_,
                    .scroll = *outline.scroll_->scroll_,
                    .editing = outline.edit_->open_,
                    .saves = outline.saves_->requests_,
                    .field_saves = outline.saves_->field_saves_,
                    .rewrite = {outline.rewrite_->running_, outline.rewrite_->failure_},
                    .insert = *outline.insert_,
                    .planning = {run_of(planning), planning.failed_, planning.delivered_, planning},
                    .drafting = run_of(drafting),
                    .settings = outline.settings_->settings_,
                    .settings_task = outline.settings_->reading_,
                    .menu = *outline.menu_};
    }
    // The tests only read through a view of an outline they hold as const.
    static Kept of(Outline const& outline) { return of(const_cast<Outline&>(outline)); }
};

}  // namespace workspace::outline
