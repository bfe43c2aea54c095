#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "api/ids.h"
#include "api/scenes.h"
#include "realtime/error.h"
#include "realtime/tessaline/frame.h"
#include "ui/menu_host.h"
#include "vorn/app/app.h"
#include "connection/request_error.h"
#include "workspace/outline/footer.h"
#include "workspace/outline/scenes.h"

namespace workspace::library {
class Library;
}  // namespace workspace::library
namespace workspace::writing_settings {
class WritingSettings;
}  // namespace workspace::writing_settings
namespace realtime::tessaline {
struct ContinueFromHere;
}  // namespace realtime::tessaline
namespace vorn {
class AnyElement;
class Div;
}  // namespace vorn
namespace ui::anchors {
class Anchors;
}  // namespace ui::anchors
namespace workspace::outline {
class Links;
class ListScroll;
struct OutlineParts;
}  // namespace workspace::outline
namespace workspace::outline::drafting {
class Drafting;
}  // namespace workspace::outline::drafting
namespace workspace::outline::editing {
class OpenEdit;
class Saves;
enum class SceneField : std::uint8_t;
}  // namespace workspace::outline::editing
namespace workspace::outline::insert_slot {
class InsertSlot;
struct Row;
}  // namespace workspace::outline::insert_slot
namespace workspace::outline::insert_slot::continue_form {
struct Continue;
}  // namespace workspace::outline::insert_slot::continue_form
namespace workspace::outline::insert_slot::menu {
struct MenuFocus;
}  // namespace workspace::outline::insert_slot::menu
namespace workspace::outline::planning {
class Planning;
}  // namespace workspace::outline::planning
namespace workspace::outline::planning::recovery {
struct Resumable;
}  // namespace workspace::outline::planning::recovery
namespace workspace::outline::rewriting {
class Rewrite;
}  // namespace workspace::outline::rewriting
namespace workspace::outline::scene_row {
struct SceneFocus;
}  // namespace workspace::outline::scene_row
namespace workspace::outline::scenes {
class SceneList;
}  // namespace workspace::outline::scenes
namespace workspace::outline::settings {
class Current;
struct GenerationSettings;
}  // namespace workspace::outline::settings

// The page outline of one project, shown beside the open page: every scene of the project read
// from the service, drawn page by page, edited, deleted and added in place, one rewritten or
// continued by the AI. Each change goes to the service; the workspace keeps the entity while the
// panel is hidden and hears its two events.
namespace workspace::outline {

inline constexpr std::string_view log_target = "workspace::outline";
// Planning, continuing and rewriting need this much story, in words.
inline constexpr std::uint64_t enough_story = 100;
inline constexpr std::string_view needs_context = "This feature needs more story context. Write a couple paragraphs first.";
inline constexpr std::string_view context_advice =
    "Scenes work best once Orlith has enough context to understand your story. Write about 100 words, then try again.";
// Scenes are read again on showing the panel when the last read is this old.
inline constexpr std::chrono::seconds reread_after{30};

enum class OutlineEvent : std::uint8_t { Close, SessionEnded };

// A continuation's end: the scenes are in the list and saved, or the text the form shows.
using Continued = std::expected<void, std::string>;

namespace continuing {
// Where a continuation's scenes go: right after the anchor, or, without one, last on the page.
struct Placement {
    std::optional<scenes::SceneKey> anchor;
    std::uint32_t page_number = 0;
    std::optional<api::scenes::PageId> page_id;
};
}  // namespace continuing

class Outline : public ui::menu_slot::MenuHost<Outline, footer::SettingsMenu> {
public:
    Outline(OutlineParts parts, vorn::Context<Outline>& cx);

    Outline(Outline&&) noexcept;
    Outline& operator=(Outline&&) noexcept;
    ~Outline();

    ui::menu_slot::MenuSlot<footer::SettingsMenu>& menu_slot();
    vorn::FocusHandle menu_opener() const;

    api::projects::ProjectId const& project_id() const;
    vorn::Entity<library::Library> const& library() const;
    // The scenes in list order, as the outline holds them.
    std::span<scenes::OutlineScene const> scene_list() const;
    // Whether the scenes were read and no read of them runs.
    bool scenes_settled() const;
    // Whether no planning run goes and the insert slot drafts nothing.
    bool planning_over() const;
    // What the insert slot's form or the last planning run says went wrong; empty when nothing did.
    std::string run_failure() const;

    // ---- the panel shown and hidden, the open page (outline.cpp) ----
    void opened(vorn::Context<Outline>& cx);
    // Commits an open edit, then clears what belongs to the shown panel.
    void closed(vorn::Window& window, vorn::Context<Outline>& cx);
    void set_open_page(std::optional<std::pair<std::string, std::uint64_t>> page, vorn::Context<Outline>& cx);
    void read_scenes(vorn::Context<Outline>& cx);
    // The project's story in words: the pages' saved counts, the open page's live count in place
    // of its own.
    std::uint64_t readiness(vorn::App& app) const;

    // ---- editing and saving (editing.cpp) ----
    void edit(scenes::SceneKey const& key, editing::SceneField field, vorn::Window& window, vorn::Context<Outline>& cx);
    void finish_editing(vorn::Context<Outline>& cx);
    void delete_scene(scenes::SceneKey const& key, vorn::Context<Outline>& cx);

    // ---- the AI on existing scenes (rewriting.cpp, continuing.cpp) ----
    void rewrite_scene(scenes::SceneKey const& key, vorn::Context<Outline>& cx);
    // `outcome` is a `rewriting::Outcome`.
    void finish_rewrite(scenes::SceneKey const& key, std::variant<api::scenes::Scene, std::string> outcome, vorn::Context<Outline>& cx);
    [[nodiscard]] std::expected<vorn::Task<Continued>, std::string> continue_from(scenes::SceneKey const& anchor, std::string_view guidance,
                                                                    std::uint32_t count, vorn::Context<Outline>& cx);
    // The companion's plan for a page without scenes: new scenes first on that page, continuing
    // the story of the pages before it.
    [[nodiscard]] std::expected<vorn::Task<Continued>, std::string> plan_page(api::pages::PageId const& page_id, std::uint32_t page_number,
                                                                             std::string_view guidance, vorn::Context<Outline>& cx);
    vorn::Task<Continued> save_continued(continuing::Placement const& placement, std::vector<realtime::tessaline::PlannedScene> planned,
                                         vorn::Context<Outline>& cx);

    // ---- scene planning and its kept run (planning.cpp, planning/resume.cpp) ----
    // Plans the project's scenes, or says why not; an outline with scenes is planned again only
    // when forced.
    void plan_scenes(bool force_regenerate, vorn::Context<Outline>& cx);
    // One item of the current planning run.
    void planned(std::expected<realtime::tessaline::SceneEvent, realtime::RealtimeError> item, vorn::Context<Outline>& cx);
    void offer_for_editing(std::span<realtime::tessaline::PlannedScene const> planned, std::optional<std::string> message,
                           std::span<std::string const> warnings, vorn::Context<Outline>& cx);
    void follow_planning(vorn::Context<Outline>& cx);
    // Writes the run's record (with an id) or removes it (with none), after the writes before it.
    void keep_planning_run(std::optional<std::string> id, vorn::Context<Outline>& cx);

    // ---- drafting pages from the scenes (drafting.cpp) ----
    void draft_pages(vorn::Context<Outline>& cx);
    // One item of the current drafting run.
    void drafted(std::expected<realtime::tessaline::DraftEvent, realtime::RealtimeError> item, vorn::Context<Outline>& cx);
    void follow_drafting(vorn::Context<Outline>& cx);

    // ---- the generation settings and their popover (settings_saving.cpp, settings_popover.cpp) ----
    // Keeps `settings` and, once kept, makes them the outline's; the text for the writer when the
    // keep fails.
    vorn::Task<std::expected<void, std::string>> save_settings(settings::GenerationSettings settings, vorn::Context<Outline>& cx);
    void open_settings(vorn::Window& window, vorn::Context<Outline>& cx);

    // ---- the insert slot (insert_slot.cpp, insert_slot/*.cpp) ----
    void open_insert(scenes::SceneKey at, vorn::Window& window, vorn::Context<Outline>& cx);
    void close_insert(vorn::Window& window, vorn::Context<Outline>& cx);
    void write_blank(vorn::Window& window, vorn::Context<Outline>& cx);
    void open_continue(vorn::Window& window, vorn::Context<Outline>& cx);
    void submit_continue(vorn::Window& window, vorn::Context<Outline>& cx);
    // The companion's continuation: false when the form did not open; true otherwise, also when
    // the outline was busy and nothing started.
    bool continue_after(scenes::SceneKey const& anchor, std::string_view guidance, vorn::Window& window, vorn::Context<Outline>& cx);

    // ---- drawing (render.cpp, scene_row.cpp, insert_slot*.cpp, footer.cpp) ----
    vorn::AnyElement render(vorn::Window& window, vorn::Context<Outline>& cx);
    vorn::AnyElement render_list(vorn::Window& window, vorn::Context<Outline>& cx);
    // The scenes page by page into `list`, only the rows near its view laid out.
    vorn::Div render_rows(vorn::Div list, vorn::Window& window, vorn::Context<Outline>& cx);
    vorn::AnyElement render_empty(vorn::Window& window, vorn::Context<Outline>& cx);
    vorn::AnyElement render_scene(scenes::OutlineScene const& scene, std::optional<std::string> number, bool first,
                                  scene_row::SceneFocus const& stops, vorn::Window& window, vorn::Context<Outline>& cx);
    vorn::AnyElement render_field(scenes::OutlineScene const& scene, editing::SceneField field, std::string const& number,
                                  vorn::FocusHandle const& stop, vorn::Window& window, vorn::Context<Outline>& cx);
    vorn::AnyElement render_insert_slot(scenes::SceneKey const& at, insert_slot::Row row, scene_row::SceneFocus const& stops,
                                        vorn::Window& window, vorn::Context<Outline>& cx);
    vorn::AnyElement render_menu(insert_slot::menu::MenuFocus const& focus, bool first, vorn::Window& window,
                                 vorn::Context<Outline>& cx);
    vorn::AnyElement render_continue(insert_slot::continue_form::Continue const& form, bool first, vorn::Window& window,
                                     vorn::Context<Outline>& cx);
    vorn::AnyElement render_band(std::string_view label, std::vector<vorn::AnyElement> children, vorn::Context<Outline>& cx);
    vorn::AnyElement render_footer(vorn::Window& window, vorn::Context<Outline>& cx);

    // The failure line a row shows: its last rewrite's or its last save's.
    std::optional<std::string_view> failure_of(scenes::SceneKey const& key) const;

private:
    std::string kept_run_key() const;
    vorn::Task<void> resume_kept_planning(vorn::Context<Outline>& cx);
    vorn::Task<void> resume_planning(planning::recovery::Resumable kept, std::uint64_t number, vorn::Context<Outline>& cx);
    vorn::Task<void> read_settings(vorn::Context<Outline>& cx);
    void failed(std::string_view subject, connection::RequestError const& error, vorn::Context<Outline>& cx);
    void save_field(api::scenes::SceneId const& id, editing::SceneField field, std::string value, vorn::Context<Outline>& cx);
    void field_saved(api::scenes::SceneId const& id, editing::SceneField field, connection::RequestResult<api::scenes::Scene> result,
                     vorn::Context<Outline>& cx);
    void deleted(scenes::SceneKey const& key, vorn::Context<Outline>& cx);
    // Sends the sort orders of the saved scenes of page `page`, as the list holds them now.
    void save_page_orders(std::optional<std::uint32_t> page, vorn::Context<Outline>& cx);
    void save_orders(std::vector<api::scenes::SceneChange> changes, vorn::Context<Outline>& cx);
    // A blank scene the writer has written in: sent to the service unless it is already on its way.
    void keep_blank(std::uint64_t number, vorn::Context<Outline>& cx);
    void blank_kept(std::uint64_t number, api::scenes::NewScene sent, connection::RequestResult<api::scenes::Scene> result,
                    vorn::Context<Outline>& cx);
    // Keeps the task that waits for a request under the next save number until its result is
    // handled by `completion(Outline&, result, cx)`.
    template <typename T, typename F>
    void keep_saving(vorn::Task<connection::RequestResult<T>> request, F completion, vorn::Context<Outline>& cx);
    void continued(Continued outcome, vorn::Window& window, vorn::Context<Outline>& cx);
    [[nodiscard]] std::expected<vorn::Task<Continued>, std::string> run_continuation(realtime::tessaline::ContinueFromHere context,
                                                                       continuing::Placement placement, std::string_view guidance,
                                                                       std::uint32_t count, vorn::Context<Outline>& cx);

    friend struct OutlineTestView;
    // The outline's parts, each behind its own operations and in its own header, which only the
    // files of this folder include: a file pays for the parts it touches.
    std::unique_ptr<Links> links_;                                               // links.h
    std::unique_ptr<scenes::SceneList> scenes_;                                  // scene_list.h
    std::unique_ptr<ListScroll> scroll_;                                         // list_scroll.h
    std::unique_ptr<editing::OpenEdit> edit_;                                    // editing.h
    std::unique_ptr<editing::Saves> saves_;                                      // saves.h
    std::unique_ptr<rewriting::Rewrite> rewrite_;                                // rewriting.h
    std::unique_ptr<insert_slot::InsertSlot> insert_;                            // insert_slot.h
    std::unique_ptr<planning::Planning> planning_;                               // planning.h
    std::unique_ptr<drafting::Drafting> drafting_;                               // drafting.h
    std::unique_ptr<settings::Current> settings_;                                // settings.h
    std::unique_ptr<ui::anchors::Anchors> anchors_;                              // ui/anchors.h
    std::unique_ptr<ui::menu_slot::MenuSlot<footer::SettingsMenu>> menu_;       // ui/menu_slot.h
};

// `element` as the companion target `name` with `label` when `first`; unchanged otherwise.
vorn::AnyElement first_target(bool first, std::string_view name, std::string_view label, vorn::AnyElement element);

}  // namespace workspace::outline
