#pragma once

#include <chrono>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "api/vael/memory.h"
#include "realtime/error.h"
#include "realtime/realtime.h"
#include "realtime/vael/reading/answers.h"
#include "runtime/instant.h"
#include "ui/anchors.h"
#include "ui/menu_host.h"
#include "ui/menu_slot.h"
#include "vorn/app/app.h"
#include "vorn/element/element.h"
#include "vorn/elements/measured_list.h"
#include "vorn/elements/scroll_handle.h"
#include "connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/settings/section.h"
#include "workspace/settings/vael/forgetting/forgetting.h"
#include "workspace/settings/vael/note_edit/note_edit.h"
#include "workspace/settings/vael/remembered.h"

namespace workspace {
class Workspace;
}

// The companion's pane of the settings: whether Vael learns from the writing, kept in the
// preferences document on the service; what it may use on this computer, kept in the local
// store; and what it remembers, the notes the writer asked it to keep (REST) and the story notes
// it kept on its own (realtime channel), shown as one timeline. It reads nothing until the
// settings first show it.
namespace workspace::settings::vael {

inline constexpr std::string_view target = "workspace::settings::vael";
// Showing the pane again sooner than this after it last read reads nothing.
inline constexpr std::chrono::seconds refresh_gap{30};

// Whether showing the pane at `now` reads it again, having last read at `read_at`: never read, or
// `refresh_gap` or more since; a clock that reads earlier than then reads nothing.
bool refresh_due(std::optional<runtime::Instant> read_at, runtime::Instant now);

enum class Learns { Loading, On, Off, Failed };
// A computer-use switch: not yet read, then on or off.
enum class Allowed { NotRead, On, Off };
enum class ComputerUseKind { Apps, Files };

struct LearnsSaving {
    bool value = false;
    vorn::Task<void> task;
};

// A list read from the service: loading, loaded with the list as it came, or failed.
template <typename T>
struct Listed {
    enum class State { Loading, Loaded, Failed };
    State state = State::Loading;
    std::vector<T> list;

    bool loaded() const { return state == State::Loaded; }
    bool failed() const { return state == State::Failed; }
};

// The pane's popups: the edited note's scope menu and the clear menu.
enum class VaelMenu { NoteScope, Clear };

inline constexpr std::string_view memory_unreachable = "Vael's memory couldn't be reached just now. Try again.";

struct Services {
    local::LocalStore local;
    connection::Connection connection;
    // None where the workspace runs without the channel: story notes then fail as out of reach.
    std::optional<realtime::Realtime> realtime;
    vorn::WeakEntity<Workspace> workspace;
    vorn::Entity<workspace::library::Library> library;
    // The settings window's scroll container, which the pane scrolls to bring its memories in.
    vorn::ScrollHandle scroll;
};

class VaelSettings : public ui::menu_slot::MenuHost<VaelSettings, VaelMenu> {
public:
    VaelSettings(Services services, vorn::Context<VaelSettings>& cx);

    // Reads every section again, unless the pane read less than `refresh_gap` ago (or the clock
    // reads earlier than then); shows nothing new until the results arrive.
    void refresh(vorn::Context<VaelSettings>& cx);
    // Reads again each section whose read failed.
    void retry(vorn::Context<VaelSettings>& cx);

    // ---- learning (learning.cpp) ----
    void read_learns(vorn::Context<VaelSettings>& cx);
    void set_learning(bool value, vorn::Context<VaelSettings>& cx);

    // ---- computer use (computer.cpp) ----
    void read_computer_use(vorn::Context<VaelSettings>& cx);
    // Keeps the writer's choice; writes run in the order of the presses. A write that fails reads
    // the store again, so the switch shows what is in force rather than what was wished.
    void switch_computer_use(ComputerUseKind kind, bool on, vorn::Context<VaelSettings>& cx);

    // Logs a failure of the story notes' channel and gives the writer's sentence for it; an ended
    // session is reported to the settings.
    std::string realtime_failed(realtime::RealtimeError const& error, vorn::Context<VaelSettings>& cx);
    // Scrolls the memories into view once they are laid out.
    void show_memories(vorn::Context<VaelSettings>& cx);

    // ---- the notes the writer asked Vael to keep (asked.cpp) ----
    void read_asked(vorn::Context<VaelSettings>& cx);
    void forget_asked(std::string id, std::uint64_t revision, vorn::Context<VaelSettings>& cx);
    void save_note(vorn::Context<VaelSettings>& cx);

    // ---- the note editor (note_edit/) ----
    void edit_note(std::string const& id, vorn::Window& window, vorn::Context<VaelSettings>& cx);
    void cancel_note_edit(vorn::Context<VaelSettings>& cx);
    void open_scope_menu(vorn::Window& window, vorn::Context<VaelSettings>& cx);
    void choose_scope(note_edit::ChooseNoteScope const& action, vorn::Context<VaelSettings>& cx);
    // Whether the edited note changed elsewhere: refused as stale, or the list holds another revision.
    bool note_conflict() const;
    bool can_save_note(vorn::App& app) const;

    // ---- story notes and forgetting (forgetting/) ----
    void read_learned(vorn::Context<VaelSettings>& cx);
    void forget_learned(std::string id, vorn::Context<VaelSettings>& cx);
    void open_clear_menu(vorn::Window& window, vorn::Context<VaelSettings>& cx);
    void clear_stories(forgetting::ClearStories const& action, vorn::Window& window, vorn::Context<VaelSettings>& cx);

    // ---- the timeline (view/timeline.cpp) ----
    void toggle_day(std::chrono::sys_days day, vorn::Context<VaelSettings>& cx);

    Learns learns() const { return learns_; }
    std::optional<bool> learns_saving() const { return learns_saving_ ? std::optional(learns_saving_->value) : std::nullopt; }
    bool learns_save_failed() const { return learns_save_failed_; }
    Allowed uses_apps() const { return uses_apps_; }
    Allowed reads_files() const { return reads_files_; }
    Listed<api::vael::memory::Memory> const& asked() const { return asked_; }
    Listed<realtime::vael::reading::StoryNote> const& learned() const { return learned_; }
    std::optional<note_edit::NoteEdit> const& note_edit() const { return note_edit_; }
    bool forgetting() const { return forgetting_.has_value(); }
    std::optional<std::string> const& memories_problem() const { return memories_problem_; }
    std::optional<std::string> const& notice() const { return notice_; }
    std::set<std::chrono::sys_days> const& collapsed_days() const { return collapsed_days_; }
    bool reveal_memories() const { return reveal_memories_; }

    ui::menu_slot::MenuSlot<VaelMenu>& menu_slot() { return menu_; }
    ui::menu_slot::MenuSlot<VaelMenu> const& menu_slot() const { return menu_; }
    vorn::FocusHandle menu_opener() const { return focus_handle_; }
    ui::anchors::Anchors const& anchors() const { return anchors_; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<VaelSettings>& cx);

private:
    void learns_read(connection::RequestResult<std::optional<api::preferences::Preferences>> outcome, vorn::Context<VaelSettings>& cx);
    void learns_written(connection::RequestResult<std::optional<api::preferences::Preferences>> outcome,
                        vorn::Context<VaelSettings>& cx);
    // Logs a REST failure about `what` and reports an ended session.
    void failed(std::string_view what, connection::RequestError const& error, vorn::Context<VaelSettings>& cx);
    Allowed& allowed(ComputerUseKind kind) { return kind == ComputerUseKind::Apps ? uses_apps_ : reads_files_; }

    vorn::AnyElement render_learning(vorn::Window& window, vorn::Context<VaelSettings>& cx);
    vorn::AnyElement render_computer(vorn::Window& window, vorn::Context<VaelSettings>& cx);
    vorn::AnyElement render_memories(bool keyboard_last, vorn::Window& window, vorn::Context<VaelSettings>& cx);
    // The days' headers and the rows of the open days, only those near the view laid out.
    vorn::AnyElement render_timeline(std::span<remembered::Day const> days, bool keyboard_last, vorn::Window& window,
                                     vorn::Context<VaelSettings>& cx);
    // A day's header, which folds and opens the day.
    vorn::AnyElement render_day(remembered::Day const& day, std::chrono::sys_days today, vorn::Window& window, vorn::Context<VaelSettings>& cx);
    vorn::AnyElement render_row(remembered::Remembered const& row, bool first, bool last, std::chrono::seconds offset, bool busy,
                                bool keyboard_last, vorn::Window& window, vorn::Context<VaelSettings>& cx);
    vorn::AnyElement render_note_editor(vorn::Window& window, vorn::Context<VaelSettings>& cx);
    // Scrolls the memories' header to the top of the settings once it has been laid out.
    void reveal(vorn::Context<VaelSettings>& cx);

    void asked_listed(connection::RequestResult<std::vector<api::vael::memory::Memory>> outcome, vorn::Context<VaelSettings>& cx);
    void note_edited(vorn::Context<VaelSettings>& cx);
    void note_saved(std::string const& id, connection::RequestResult<api::vael::memory::Memory> outcome, vorn::Context<VaelSettings>& cx);

    local::LocalStore local_;
    connection::Connection connection_;
    std::optional<realtime::Realtime> realtime_;
    vorn::WeakEntity<Workspace> workspace_;
    vorn::Entity<library::Library> library_;
    vorn::ScrollHandle scroll_;
    Listed<api::vael::memory::Memory> asked_;
    std::optional<vorn::Task<void>> asked_read_;
    Listed<realtime::vael::reading::StoryNote> learned_;
    std::optional<vorn::Task<void>> learned_read_;
    std::optional<note_edit::NoteEdit> note_edit_;
    // The one forget or clearing under way for the whole pane.
    std::optional<vorn::Task<void>> forgetting_;
    std::optional<std::string> memories_problem_;
    std::optional<std::string> notice_;
    std::set<std::chrono::sys_days> collapsed_days_;
    // The heights of the timeline's rows away from the view, which are not laid out.
    vorn::MeasuredRows timeline_rows_{vorn::px(64.0f)};
    // The row last brought into view for holding the focus: only a move to another row scrolls,
    // so the writer can still scroll away from the one they are on.
    std::optional<std::uint64_t> focused_row_;
    bool reveal_memories_ = false;
    ui::anchors::Anchors anchors_;
    ui::menu_slot::MenuSlot<VaelMenu> menu_;
    Learns learns_ = Learns::Loading;
    std::optional<vorn::Task<void>> learns_read_;
    std::optional<LearnsSaving> learns_saving_;
    bool learns_save_failed_ = false;
    Allowed uses_apps_ = Allowed::NotRead;
    Allowed reads_files_ = Allowed::NotRead;
    std::optional<vorn::Task<void>> computer_read_;
    std::optional<vorn::Task<void>> computer_write_;
    std::optional<runtime::Instant> refreshed_at_;
    vorn::FocusHandle focus_handle_;
};

}  // namespace workspace::settings::vael
