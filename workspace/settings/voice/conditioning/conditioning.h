/*
 * Declares a settings card that edits one text record of the chosen project. choose_project()
 * points both the card and its inner field at a project, while ProjectRecord carries out the reads
 * and saves and hands results back through private hooks. Those hooks look at the returned refresh
 * status and keep or drop a timer task, whose firing starts the next read. The draft state decides
 * what editable() and dirty() answer, and sync() carries the outcome into the text area, so it has
 * to run after that state changes.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "api/voice.h"
#include "ui/anchors.h"
#include "ui/menu_host.h"
#include "ui/menu_slot.h"
#include "ui/text_area/text_area.h"
#include "vorn/app/app.h"
#include "vorn/input/action.h"
#include "connection/connection.h"
#include "workspace/settings/voice/conditioning/project_record.h"
#include "workspace/settings/voice/conditioning/project_voice/project_voice.h"

namespace workspace::library {
class Library;
}

// The voice conditioning card: per project, a writing sample of 600 to 2,000 of the writer's own
// words that the service matches the writer's voice with, read again every 5 s while the service
// prepares that voice; and the project voice field, which follows the project chosen here.
namespace workspace::settings::voice::conditioning {

inline constexpr std::string_view target = "workspace::settings::voice::conditioning";
// Both limits are inclusive and counted in words of the area's current text, not of the saved
// sample; sync() uses them to mark the area invalid.
inline constexpr std::uint64_t min_words = 600;
inline constexpr std::uint64_t max_words = 2000;
inline constexpr std::chrono::seconds preparation_poll{5};

struct ChooseVoiceProject : vorn::TypedAction<ChooseVoiceProject> {
    static constexpr std::string_view action_name = "workspace::ChooseVoiceProject";
    static constexpr std::string_view documentation = "Chooses the project whose sample is shown, or none.";
    static constexpr bool json_buildable = false;
    // An empty value is a real choice, meaning no project, and is also what a default-made action
    // carries.
    std::optional<std::string> project;

    ChooseVoiceProject() = default;
    explicit ChooseVoiceProject(std::optional<std::string> project) : project(std::move(project)) {}
    friend bool operator==(ChooseVoiceProject const& a, ChooseVoiceProject const& b) { return a.project == b.project; }
};

// The card's one popup: the project menu.
struct ProjectMenu {
    // Carries no data, so any two compare equal.
    friend bool operator==(ProjectMenu const&, ProjectMenu const&) = default;
};

// Passes itself to both bases as a template argument, so ProjectRecord can call this class's hooks
// and read its calls table without virtual functions.
class Conditioning : public ui::menu_slot::MenuHost<Conditioning, ProjectMenu>,
                     public ProjectRecord<Conditioning, api::voice_seed::VoiceSeed> {
public:
    Conditioning(vorn::Entity<library::Library> library, connection::Connection connection, ui::anchors::Anchors anchors,
                 vorn::Context<Conditioning>& cx);

    void choose_project(std::optional<std::string> project, vorn::Context<Conditioning>& cx);
    // With removing set, an empty text is sent in place of whatever the area holds.
    void save(bool removing, vorn::Context<Conditioning>& cx);
    void sync(vorn::Context<Conditioning>& cx);
    void open_projects(vorn::Window& window, vorn::Context<Conditioning>& cx);

    // A draft differing from the stored sample.
    bool dirty(vorn::App& app) const;
    bool editable() const;
    std::uint64_t word_count(vorn::App& app) const;

    std::optional<std::string> const& chosen() const { return project; }
    std::optional<api::voice_seed::VoiceSeed> const& saved_seed() const { return draft.saved; }
    // True while the timer waits, not during the read it starts: the task clears polling before
    // calling read().
    bool polling_now() const { return polling.has_value(); }
    vorn::Entity<project_voice::ProjectVoiceField> const& project_voice_field() const { return project_voice; }

    ui::menu_slot::MenuSlot<ProjectMenu>& menu_slot() { return menu; }
    vorn::FocusHandle menu_opener() const { return focus_handle; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Conditioning>& cx);

private:
    // Lets the base reach the private calls table and the hooks below.
    friend class ProjectRecord<Conditioning, api::voice_seed::VoiceSeed>;
    // Tells the shared record code which client calls to use and how this record behaves. A
    // refusal matching conflict_code becomes a Conflict in the draft instead of the error's
    // message, and the draft stays either way.
    static constexpr RecordCalls<api::voice_seed::VoiceSeed> calls{
        .read = &api::Client::voice_seed,
        .save = &api::Client::save_voice_seed,
        .target = target,
        .noun = "writing sample",
        .conflict_code = "voice_seed_conflict",
        .reads_during_save = false,
    };
    // Runs with a record that was read, and saved_back with one that was saved; both pass the
    // status on, so either can start or stop the polling.
    void read_back(api::voice_seed::VoiceSeed const& seed, vorn::Context<Conditioning>& cx);
    void read_refused(vorn::Context<Conditioning>& cx);
    void saved_back(api::voice_seed::VoiceSeed const& kept, vorn::Context<Conditioning>& cx);
    void poll_while_preparing(api::voice_seed::RefreshStatus status, vorn::Context<Conditioning>& cx);
    bool select_disabled(vorn::App& app) const;

    vorn::AnyElement render_project(vorn::Window& window, vorn::Context<Conditioning>& cx);
    std::optional<vorn::AnyElement> render_project_notes(vorn::Window& window, vorn::Context<Conditioning>& cx);
    vorn::AnyElement render_seed_notes(vorn::Window& window, vorn::Context<Conditioning>& cx);
    vorn::AnyElement render_actions(vorn::Window& window, vorn::Context<Conditioning>& cx);

    ui::menu_slot::MenuSlot<ProjectMenu> menu;
    vorn::FocusHandle focus_handle;
    // What the save under way sends: an empty sample, which takes the stored one away.
    bool removing = false;
    // Owns the waiting timer; empty when none is due. Choosing another project, saving or a
    // refused read clears it.
    std::optional<vorn::Task<void>> polling;
    vorn::Entity<library::Library> library;
    vorn::Entity<project_voice::ProjectVoiceField> project_voice;
    ui::anchors::Anchors anchors;
    // Held for the card's whole life, as the library and the field have to keep reaching it.
    std::vector<vorn::Subscription> subscriptions;
};

}  // namespace workspace::settings::voice::conditioning
