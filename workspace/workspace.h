#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/ids.h"
#include "ui/menu_host.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "workspace/library/event.h"
#include "workspace/menus/owner.h"
#include "workspace/navigation/place.h"
#include "workspace/search/palette_event.h"
#include "workspace/shell/modes.h"
#include "workspace/writing_view/event.h"

// Named here, defined in their own headers: a file that includes this one pays only for what it
// uses of the workspace.
namespace workspace::vael::menu {
struct Flags;
}  // namespace workspace::vael::menu
namespace api::chat_sessions {
struct ChatSession;
struct ChatSessionWithMessages;
}  // namespace api::chat_sessions
namespace api::pages {
struct CreatedPage;
}  // namespace api::pages
namespace api::projects {
struct CreatedProject;
}  // namespace api::projects
namespace api::document_transfers::operations {
struct ImportResult;
}  // namespace api::document_transfers::operations
namespace api::vael::run {
struct Receipt;
struct ActionResult;
struct Action;
enum class Outcome : std::uint8_t;
}  // namespace api::vael::run
namespace api::vael::context {
struct Context;
struct Document;
}  // namespace api::vael::context
namespace api::vael::command {
struct Command;
struct Navigation;
struct PageDeletion;
struct ProjectDeletion;
struct ExportDocument;
struct ImportDocument;
struct ImportFile;
struct ImportNote;
}  // namespace api::vael::command
namespace editor {
class Editor;
}  // namespace editor
namespace editor::agent {
struct AgentError;
}  // namespace editor::agent
namespace workspace::vael::actions {
struct Refused;
}  // namespace workspace::vael::actions
namespace assist::scenes {
class CaretScenes;
}  // namespace assist::scenes
namespace assist::host::requests {
struct ContinueInChat;
}  // namespace assist::host::requests
namespace collab::session {
class Session;
}  // namespace collab::session
namespace realtime {
class Realtime;
}  // namespace realtime
namespace ui::anchors {
class Anchors;
}  // namespace ui::anchors
namespace vorn {
class AnyElement;
class Div;
class ScrollHandle;
}  // namespace vorn
namespace vorn::platform {
class Image;
}  // namespace vorn::platform
namespace workspace {
class Leaving;
}  // namespace workspace
namespace workspace::account {
class Account;
}  // namespace workspace::account
namespace workspace::canvas {
class Canvas;
}  // namespace workspace::canvas
namespace workspace::settings {
class Settings;
}  // namespace workspace::settings
namespace workspace::commands::projects {
struct Duplicating;
}  // namespace workspace::commands::projects
namespace workspace::commands::transfers {
struct TransferRequest;
}  // namespace workspace::commands::transfers
namespace workspace::confirmation {
struct Confirmation;
struct Question;
}  // namespace workspace::confirmation
namespace connection {
class Connection;
class RequestError;
}  // namespace connection
namespace workspace::covers {
class Covers;
}  // namespace workspace::covers
namespace workspace::library {
class Library;
}  // namespace workspace::library
namespace workspace::local {
class LocalStore;
}  // namespace workspace::local
namespace workspace::navigation {
struct History;
}  // namespace workspace::navigation
namespace workspace::outline {
class Outline;
}  // namespace workspace::outline
namespace workspace::page_contents {
class PageContents;
}  // namespace workspace::page_contents
namespace workspace::page_options {
struct ShareProject;
}  // namespace workspace::page_options
namespace workspace::previews {
class Previews;
}  // namespace workspace::previews
namespace workspace::search {
struct Reveal;
}  // namespace workspace::search
namespace workspace::search::palette {
class SearchPalette;
}  // namespace workspace::search::palette
namespace workspace::provenance {
class Provenance;
}  // namespace workspace::provenance
namespace workspace::writing_settings {
class WritingSettings;
}  // namespace workspace::writing_settings
namespace workspace::sharing {
class Sharing;
}  // namespace workspace::sharing
namespace workspace::shell::feedback {
class FeedbackDialog;
}  // namespace workspace::shell::feedback
namespace workspace::side_panel {
struct SidePanel;
}  // namespace workspace::side_panel
namespace workspace::side_panel::beside {
class Beside;
}  // namespace workspace::side_panel::beside
namespace workspace::transfers::export_ {
class ExportDialog;
}  // namespace workspace::transfers::export_
namespace workspace::transfers::import_ {
class ImportDialog;
struct ImportEvent;
}  // namespace workspace::transfers::import_
namespace workspace::transfers {
class Transfers;
}  // namespace workspace::transfers
namespace workspace::unopened {
struct Unopened;
}  // namespace workspace::unopened
namespace workspace::vael {
class Vael;
}  // namespace workspace::vael
namespace workspace::vael::guidance::instructions {
struct Glance;
}  // namespace workspace::vael::guidance::instructions
namespace workspace::vael::opening {
struct Opener;
}  // namespace workspace::vael::opening
namespace workspace::vael::importing {
struct Made;
}  // namespace workspace::vael::importing
namespace workspace::writing_record {
class WritingRecordView;
}  // namespace workspace::writing_record
namespace workspace::writing_view {
class WritingView;
}  // namespace workspace::writing_view
namespace workspace::writing_view::unlisted_drafts {
class UnlistedDrafts;
}  // namespace workspace::writing_view::unlisted_drafts

// The entity behind a signed-in main window: it owns the connection to the service, the local
// store handle, the library and the account, moves between places, lets the open page save before
// leaving it, and ends the session without losing text.
namespace workspace {

namespace parts {
struct Assist;
struct Companion;
struct ProjectCommands;
struct Panels;
struct Writing;
struct LibraryViews;
struct Navigation;
struct Session;
struct Settings;
struct WritingRecord;
}  // namespace parts

using writing_view::unlisted_drafts::UnlistedDrafts;

// What the workspace tells the main window; it never closes the window or signs out by itself.
enum class WorkspaceEvent : std::uint8_t {
    Left,              // a departure finished: the open page saved, or its changes were discarded
    SessionEnded,      // the service refused the session; the writer signs in again
    SignOutRequested,  // the writer asked to log out
};

class Workspace : public ui::menu_slot::MenuHost<Workspace, menus::MenuOwner> {
public:
    using Place = navigation::Place;

    // Builds and wires the workspace's parts in their order and starts their first reads.
    static Workspace create(connection::Connection connection, local::LocalStore local, vorn::Window& window,
                            vorn::Context<Workspace>& cx);
    // Once per computer, after the workspace is made: asks the writer whether the companion may
    // use this computer (vael/computer_use/asking_once.cpp).
    static void ask_for_computer_use(vorn::Window& window, vorn::Context<Workspace>& cx);
    Workspace(Workspace&&) noexcept;
    Workspace& operator=(Workspace&&) noexcept;
    ~Workspace();

    // ---- navigation: the history moves at once, the view on arrival ----
    void navigate(Place place, vorn::Window& window, vorn::Context<Workspace>& cx);
    void go_back(vorn::Window& window, vorn::Context<Workspace>& cx);
    void go_forward(vorn::Window& window, vorn::Context<Workspace>& cx);
    void leave(Leaving leave, vorn::Window& window, vorn::Context<Workspace>& cx);
    void arrive_at(Leaving leave, vorn::Window& window, vorn::Context<Workspace>& cx);
    void arrive(Place place, vorn::Window& window, vorn::Context<Workspace>& cx);
    // Shows the discard question for a leave whose save failed, and settles it by the answer.
    void ask_to_discard(Leaving leave, vorn::Window& window, vorn::Context<Workspace>& cx);

    // Keeps the open page's text on this computer, then tells the main window; once per workspace.
    void end_session(vorn::Context<Workspace>& cx);

    // ---- what the assist features ask of the workspace ----
    // Creates a chat session seeded with an Ask conversation, replacing a hand-off under way, and
    // tells the card whether a chat now shows it.
    void continue_in_chat(assist::host::requests::ContinueInChat const& request, vorn::Window& window,
                          vorn::Context<Workspace>& cx);
    void handoff_settled(std::expected<api::chat_sessions::ChatSession, connection::RequestError> created, vorn::Window& window,
                         vorn::Context<Workspace>& cx);

    // ---- beside the open page: the chat or the outline (beside_page.cpp, chat_beside.cpp, outline_beside.cpp) ----
    // The one way the side panel changes: the panel stored (a replaced chat panel dropped), the
    // `Beside` told what to draw, the kept outline told when it comes or goes, and the open page
    // told the kind and the page number the chat quotes it under.
    void show_side_panel(side_panel::SidePanel panel, vorn::Window& window, vorn::Context<Workspace>& cx);
    side_panel::SidePanel const& side_panel() const;
    // Hides the chat, or shows a new chat panel beside the open page; nothing without one.
    void toggle_chat(vorn::Window& window, vorn::Context<Workspace>& cx);
    // Shows the session in the chat beside the page, opened for it when needed; dropped without an
    // open page, or while the chat receives an answer.
    void show_opened_chat(api::chat_sessions::ChatSessionWithMessages opened, vorn::Window& window, vorn::Context<Workspace>& cx);
    // Opens the session in the chat beside the page, opened for it when needed (once its list has
    // arrived while it still lists); false when no chat could show it, without an open page.
    bool open_chat_session(std::string session_id, std::optional<std::string> message_id, vorn::Window& window,
                           vorn::Context<Workspace>& cx);
    // Hides the outline, or shows the one of the open page's project, built when none is kept.
    void toggle_outline(vorn::Window& window, vorn::Context<Workspace>& cx);
    // Keeps the outline only when it is `project`'s: another project, or none, drops it.
    void keep_outline_of(std::optional<library::ProjectId> const& project, vorn::Window& window, vorn::Context<Workspace>& cx);
    // Tells the shown outline the open page and its live word count.
    void follow_open_page(vorn::Context<Workspace>& cx);
    // The kept outline while the side panel shows it.
    std::optional<vorn::Entity<outline::Outline>> shown_outline() const;
    // The outline kept for the open page's project, shown or not.
    std::optional<vorn::Entity<outline::Outline>> kept_outline() const;
    // The kept outline's scenes as the continuation at the caret has them.
    vorn::Entity<assist::scenes::CaretScenes> const& caret_scenes() const;

    // ---- the open page ----
    // Opens the page in a new writing view, or only focuses it when it is the open page.
    void open_page(library::Page page, vorn::Window& window, vorn::Context<Workspace>& cx);
    // Closes the open page, keeping its text on this computer.
    void close_page(vorn::Context<Workspace>& cx);
    void follow_writing(writing_view::WritingEvent const& event, vorn::Window& window, vorn::Context<Workspace>& cx);
    // Gives the open page its project's title, and its own, as the library now lists them.
    void library_changed(vorn::Context<Workspace>& cx);
    // Tells the open page how it is framed: beside the sidebar, without it, or alone in minimal mode.
    void frame_open_page(vorn::Context<Workspace>& cx);

    // ---- following the library ----
    void follow_library(library::LibraryEvent const& event, vorn::Window& window, vorn::Context<Workspace>& cx);
    void list_pages_again(vorn::Context<Workspace>& cx);
    // Shows the notice of a page no longer listed, with the drafts kept of the project's unlisted
    // pages, when the writer is still at that page.
    void page_not_listed(library::ProjectId const& project, library::PageId const& page, vorn::Window& window,
                         vorn::Context<Workspace>& cx);

    // ---- reading ahead and keeping pages ----
    void read_project_ahead(library::ProjectId const& project, vorn::Context<Workspace>& cx);
    void prewarm_projects(vorn::Context<Workspace>& cx);
    void keep_last_page(library::ProjectId project, library::PageId page, vorn::Context<Workspace>& cx);

    // Reads the page into the read-ahead cache, so that opening it shows it at once.
    void read_page_ahead(library::ProjectId project, library::PageId page, vorn::Context<Workspace>& cx);
    // Reads the open page's neighbours at once, then the rest outwards, one per step.
    void read_around_open_page(vorn::Context<Workspace>& cx);
    // Gives the cache the page just left, unless it keeps a newer copy.
    void keep_left_page(vorn::Context<Workspace>& cx);

    // ---- drawing, and the shell's commands ----
    vorn::AnyElement render(vorn::Window& window, vorn::Context<Workspace>& cx);
    void toggle_sidebar(vorn::Window& window, vorn::Context<Workspace>& cx);
    void set_sidebar_open(bool open, vorn::Context<Workspace>& cx);
    void toggle_minimal_mode(vorn::Window& window, vorn::Context<Workspace>& cx);
    void go_to_library(vorn::Window& window, vorn::Context<Workspace>& cx);
    void request_sign_out(vorn::Context<Workspace>& cx);
    void open_feedback(vorn::Window& window, vorn::Context<Workspace>& cx);
    void open_writing_record(library::ProjectId const& project, std::optional<library::PageId> const& page,
                             vorn::Window& window, vorn::Context<Workspace>& cx);
    // Makes the record's view on arrival at its place, with the title and the page the library
    // knows, follows its events and focuses it (writing_record/slot.cpp).
    void show_writing_record(Place::WritingRecord const& place, vorn::Window& window, vorn::Context<Workspace>& cx);
    // ---- the canvas place (canvas_place.cpp) ----
    // Shows the project's kept canvas again, or builds and reads a new one in place of another
    // project's; then hands it the cards the companion just made.
    void show_canvas(Place::Canvas const& place, vorn::Window& window, vorn::Context<Workspace>& cx);
    void drop_canvas(vorn::Context<Workspace>& cx);
    void keep_typed_sends(vorn::Entity<canvas::Canvas> const& canvas, vorn::Context<Workspace>& cx);
    // At the application's end: sends the kept canvas's waiting typed text and gives the wait for
    // every typed send still out, which the application bounds.
    vorn::Task<void> finish_typed_sends(vorn::Context<Workspace>& cx);
    // Hands the canvas on show the companion's last made cards of its project while they are fresh.
    void hand_over_made_cards(vorn::Context<Workspace>& cx);
    std::optional<vorn::Entity<canvas::Canvas>> kept_canvas() const;
    // The view of the writing record place the workspace is at.
    std::optional<vorn::Entity<writing_record::WritingRecordView>> writing_record_view() const;

    // ---- search ----
    // Opens the palette, or closes it when it is open; nothing without search, or over a dialog.
    void search_writing(vorn::Window& window, vorn::Context<Workspace>& cx);
    // Closes the palette and gives the focus back to what had it.
    void close_search(vorn::Window& window, vorn::Context<Workspace>& cx);
    // Shows the pending reveal once its page is open and loaded; else keeps it for later.
    void reveal_found(vorn::Window& window, vorn::Context<Workspace>& cx);

    // ---- the one popup at a time, and the workspace's menus ----
    ui::menu_slot::MenuSlot<menus::MenuOwner>& menu_slot();
    ui::menu_slot::MenuSlot<menus::MenuOwner> const& menu_slot() const;
    vorn::FocusHandle menu_opener() const { return focus_handle_; }
    // The owner of the open popup; null when none is open.
    menus::MenuOwner const* menu_owner() const;
    void menu_closed(menus::MenuOwner const& owner, vorn::Context<Workspace>& cx);
    void menu_opened(menus::MenuOwner const& owner, vorn::Context<Workspace>& cx);
    void open_project_menu(library::ProjectId project, ui::menu_slot::Placement anchor, vorn::Window& window,
                           vorn::Context<Workspace>& cx);
    void open_page_menu(library::PageId page, ui::menu_slot::Placement anchor, vorn::Window& window,
                        vorn::Context<Workspace>& cx);
    // The library home's project menu button: the menu below it, arriving with motion.
    void project_menu_button(library::ProjectId const& project, vorn::Window& window, vorn::Context<Workspace>& cx);
    // The project sidebar's title menu and the library sidebar's New project menu, beside their
    // buttons; nothing before the button was first drawn.
    void open_project_actions(library::ProjectId const& project, vorn::Window& window, vorn::Context<Workspace>& cx);
    void open_new_project_menu(vorn::Window& window, vorn::Context<Workspace>& cx);
    // Why imports and exports cannot start now, if they cannot; asks the service again when its
    // last answer is a minute old.
    std::optional<std::string_view> transfers_lock(vorn::Context<Workspace>& cx);
    vorn::Entity<transfers::Transfers> const& transfers() const;
    // Asks the service again whether imports and exports can start.
    void read_transfer_availability(vorn::Context<Workspace>& cx);
    // ---- the transfer guard (commands/transfers.cpp) ----
    // Lets an import or export dialog open only while the service offers transfers; else shows
    // the transfer-unavailable notice, and nothing starts.
    void guard_transfer(commands::transfers::TransferRequest request, vorn::Window& window, vorn::Context<Workspace>& cx);
    // The notice closes; with `read_again` ("Try again") the availability is read anew.
    void close_transfer_notice(bool read_again, vorn::Window& window, vorn::Context<Workspace>& cx);
    std::optional<vorn::AnyElement> render_transfer_unavailable(vorn::Window& window, vorn::Context<Workspace>& cx);
    bool transfer_notice_shown(vorn::App& app) const;
    // ---- the transfer dialogs (transfers/dialogs.cpp) ----
    // The import dialog, into `project` or as a new project; with `running`, it follows that
    // import still running on the service instead of taking files.
    void open_import(std::optional<library::ProjectId> project, std::optional<std::string> running, vorn::Window& window,
                     vorn::Context<Workspace>& cx);
    // The export dialog of `project`, taking up the export `resume` when given; it offers the
    // open page when it belongs to the project.
    void open_export(library::ProjectId project, std::optional<std::string> resume, vorn::Window& window,
                     vorn::Context<Workspace>& cx);
    // After an import made its pages: the library reads its lists again and the first page opens.
    void open_imported(api::document_transfers::operations::ImportResult const& result, vorn::Window& window,
                       vorn::Context<Workspace>& cx);
    // Drops the open transfer dialog and has the transfers under way listed again at once.
    void close_transfer_dialog(vorn::Window& window, vorn::Context<Workspace>& cx);
    // The open export or import dialog; null when none is open.
    vorn::Entity<transfers::export_::ExportDialog> const* export_dialog() const;
    vorn::Entity<transfers::import_::ImportDialog> const* import_dialog() const;
    std::optional<vorn::AnyElement> render_transfer_dialog();
    // Tells the open page whether its options popup is open, so its button shows pressed.
    void show_options_open(bool open, vorn::Context<Workspace>& cx);
    // Points `Sharing` at the action's project and opens the share popup where the page options were.
    void share_project(page_options::ShareProject const& action, vorn::Window& window, vorn::Context<Workspace>& cx);
    vorn::Entity<sharing::Sharing> const& sharing() const;
    vorn::Entity<side_panel::beside::Beside> const& beside() const;
    // The page options below the open page's options button (page_options_open.cpp).
    void open_page_options(vorn::Bounds<vorn::Pixels> button, vorn::Window& window, vorn::Context<Workspace>& cx);

    // ---- the sidebars, drawn by the frame ----
    vorn::AnyElement render_project_nav(library::ProjectId const& project, vorn::Window& window, vorn::Context<Workspace>& cx);
    vorn::AnyElement render_library_sidebar(vorn::Window& window, vorn::Context<Workspace>& cx);
    vorn::AnyElement render_settings_sidebar(vorn::Window& window, vorn::Context<Workspace>& cx);
    // The invisible strip at the window's left edge that brings the library sidebar in while the
    // sidebar is closed, and the floating sidebar itself while it is shown or sliding out.
    vorn::AnyElement render_sidebar_preview(vorn::Window& window, vorn::Context<Workspace>& cx);
    std::optional<vorn::AnyElement> render_previewed_sidebar(std::function<vorn::AnyElement()> const& account_control,
                                                             vorn::Window& window, vorn::Context<Workspace>& cx);
    void preview_hovered(bool over, vorn::Context<Workspace>& cx);
    // A settings section: switched in place on the settings, else navigated to.
    void show_settings_section(std::uint8_t section, vorn::Window& window, vorn::Context<Workspace>& cx);
    // The settings view, made on `section` the first time; later calls ignore the section.
    vorn::Entity<settings::Settings> settings_view(std::uint8_t section, vorn::Window& window, vorn::Context<Workspace>& cx);
    // Shows a section in the settings view (the place already names it).
    void show_settings(std::uint8_t section, vorn::Window& window, vorn::Context<Workspace>& cx);
    // The companion's menu beside its figure, in the workspace's slot (vael/figure/menu.cpp).
    void open_vael_menu(vorn::Bounds<vorn::Pixels> figure, vael::menu::Flags flags, vorn::Window& window, vorn::Context<Workspace>& cx);
    // The companion's section of the settings, from the companion dock's menu.
    void open_vael_memories(vorn::Window& window, vorn::Context<Workspace>& cx);
    // The settings view, once the settings were first shown.
    std::optional<vorn::Entity<settings::Settings>> kept_settings() const;
    // The companion of this window; none where the deployment does not offer it.
    std::optional<vorn::Entity<vael::Vael>> vael() const;
    // Reads again what the companion's action changed; `service_side` when the service carried
    // the action out itself.
    void refresh_after_vael(api::vael::run::Receipt const& receipt, bool service_side, vorn::Context<Workspace>& cx);

    // ---- what the companion sees of this window (vael/host/context.cpp) ----
    // The open page as the companion sees it: the page of the place, loaded in the page view.
    struct VaelPage {
        vorn::Entity<writing_view::WritingView> view;
        vorn::Entity<editor::Editor> editor;
    };
    using VaelRefusal = std::unique_ptr<vael::actions::Refused>;
    api::vael::context::Context vael_context(vorn::Window const& window, vorn::App const& app) const;
    std::optional<api::vael::context::Document> vael_document(vorn::App const& app) const;
    std::optional<VaelPage> vael_page(vorn::App const& app) const;
    // What a walkthrough sees of the window: its targets, the open page and its selection (vael/guidance/glance.cpp).
    vael::guidance::instructions::Glance vael_glance(vorn::Window const& window, vorn::App const& app) const;
    // Hooks the shown page, or none, into the companion's reading along.
    void vael_follow_page(vorn::Window& window, vorn::Context<Workspace>& cx);
    // Hands the companion what its dock's place depends on when that changed since it last did,
    // and whether the menu slot holds the companion's menu (vael/host/handed_over.cpp).
    void vael_surroundings(vorn::Window const& window, vorn::Context<Workspace>& cx);
    void vael_menu_shown(bool shown, vorn::Context<Workspace>& cx);
    std::optional<vorn::Entity<editor::Editor>> vael_editor(vorn::App const& app) const;
    // The open page when it is `page`; else the "editor_unavailable" refusal with `sentence`.
    [[nodiscard]] std::expected<VaelPage, VaelRefusal> vael_page_for(std::string_view page, std::string_view sentence,
                                                                     vorn::Window const& window, vorn::App const& app) const;
    // What the window shows after an action, and a page action that only looked.
    api::vael::run::ActionResult shown(std::string_view summary, vorn::Window const& window, vorn::App const& app) const;
    api::vael::run::ActionResult page_observed(std::string_view summary, vorn::Window const& window,
                                               vorn::App const& app) const;
    // Refusals that carry the context of the moment.
    VaelRefusal refusal(std::string_view sentence, api::vael::run::Outcome outcome, std::optional<std::string_view> code,
                        vorn::Window const& window, vorn::App const& app) const;
    VaelRefusal page_refusal(std::string_view sentence, std::string_view code, vorn::Window const& window,
                             vorn::App const& app) const;
    // The editor's refusal of a companion change, with its code and the passages it names.
    VaelRefusal agent_refusal(editor::agent::AgentError const& error, vorn::Window const& window, vorn::App const& app) const;
    // Reads the open page anew after the companion's run changed it on the service: the find bar
    // closes and the page view opens the fresh content in place.
    void reload_page_for_vael(vorn::Window& window, vorn::Context<Workspace>& cx);
    // ---- the companion's actions (vael/actions/dispatch.cpp) ----
    vorn::Task<std::expected<api::vael::run::ActionResult, VaelRefusal>> carry_out_vael(
        api::vael::run::Action const& action, vorn::Window& window, vorn::Context<Workspace>& cx);
    // The kinds the features outside the companion carry out, each through the row it installed
    // in this workspace's table: the outline's generation, the writer's files and notes, the chats
    // beside the page, computer use once its call passed the tool checks.
    vorn::Task<std::expected<api::vael::run::ActionResult, VaelRefusal>> vael_generate_outline(
        api::vael::run::Action const& action, vorn::Window& window, vorn::Context<Workspace>& cx);
    vorn::Task<std::expected<api::vael::run::ActionResult, VaelRefusal>> vael_find_files(
        api::vael::run::Action const& action, vorn::Window& window, vorn::Context<Workspace>& cx);
    vorn::Task<std::expected<api::vael::run::ActionResult, VaelRefusal>> vael_read_file(
        api::vael::run::Action const& action, vorn::Window& window, vorn::Context<Workspace>& cx);
    vorn::Task<std::expected<api::vael::run::ActionResult, VaelRefusal>> vael_find_notes(
        api::vael::run::Action const& action, vorn::Window& window, vorn::Context<Workspace>& cx);
    vorn::Task<std::expected<api::vael::run::ActionResult, VaelRefusal>> vael_read_note(
        api::vael::run::Action const& action, vorn::Window& window, vorn::Context<Workspace>& cx);
    vorn::Task<std::expected<api::vael::run::ActionResult, VaelRefusal>> vael_create_chat(
        api::vael::run::Action const& action, vorn::Window& window, vorn::Context<Workspace>& cx);
    vorn::Task<std::expected<api::vael::run::ActionResult, VaelRefusal>> vael_research_chat(
        api::vael::run::Action const& action, vorn::Window& window, vorn::Context<Workspace>& cx);
    vorn::Task<std::expected<api::vael::run::ActionResult, VaelRefusal>> vael_use_computer(
        api::vael::run::Action const& action, vorn::Window& window, vorn::Context<Workspace>& cx);
    // Navigation for the companion (vael/commands/app.cpp, vael/commands/opening.cpp): straight there, or first
    // showing the writer the control that leads there; `opener` finds that control on screen.
    vorn::Task<std::expected<api::vael::run::ActionResult, VaelRefusal>> vael_navigate(
        api::vael::command::Navigation const& navigation, vorn::Window& window, vorn::Context<Workspace>& cx);
    vorn::Task<std::expected<api::vael::run::ActionResult, VaelRefusal>> vael_open(
        api::vael::command::Navigation const& navigation, vorn::Window& window, vorn::Context<Workspace>& cx);
    std::optional<vael::opening::Opener> opener(std::string_view id, std::optional<std::string> key, vorn::Window const& window,
                                                vorn::App const& app) const;
    // Has the companion, when there is one, point at the target with the sentence as its caption.
    void point_vael(std::string_view target, std::string_view sentence, vorn::Context<Workspace>& cx);
    // Deletions the companion asks for, which only the writer's answer carries out (vael/commands/deletion.cpp).
    vorn::Task<std::expected<api::vael::run::ActionResult, VaelRefusal>> vael_delete_page(
        api::vael::command::PageDeletion const& asked, vorn::Window& window, vorn::Context<Workspace>& cx);
    vorn::Task<std::expected<api::vael::run::ActionResult, VaelRefusal>> vael_delete_project(
        api::vael::command::ProjectDeletion const& asked, vorn::Window& window, vorn::Context<Workspace>& cx);
    // Exports and imports for the companion (vael/commands/transfers.cpp): the export followed until the
    // dialog offers its file, the import dialog opened for the writer to choose the files.
    vorn::Task<std::expected<api::vael::run::ActionResult, VaelRefusal>> vael_export(
        api::vael::run::Action const& action, api::vael::command::ExportDocument const& asked, vorn::Window& window,
        vorn::Context<Workspace>& cx);
    vorn::Task<std::expected<api::vael::run::ActionResult, VaelRefusal>> vael_import(
        api::vael::command::ImportDocument const& asked, vorn::Window& window, vorn::Context<Workspace>& cx);
    // A file or a note from the writer's computer brought into a project through the import dialog,
    // which the companion drives (vael/importing/run.cpp). Each prepares the one file in a scratch
    // folder of its own for the shared run.
    vorn::Task<std::expected<api::vael::run::ActionResult, VaelRefusal>> vael_import_file(
        api::vael::command::ImportFile const& asked, vorn::Window& window, vorn::Context<Workspace>& cx);
    vorn::Task<std::expected<api::vael::run::ActionResult, VaelRefusal>> vael_import_note(
        api::vael::command::ImportNote const& asked, vorn::Window& window, vorn::Context<Workspace>& cx);
    using VaelPreparation =
        std::function<std::expected<vael::importing::Made, VaelRefusal>(std::filesystem::path const& scratch)>;
    vorn::Task<std::expected<api::vael::run::ActionResult, VaelRefusal>> vael_import_made(
        VaelPreparation preparation, std::optional<std::string> project_id, vorn::Window& window, vorn::Context<Workspace>& cx);

    // Leaves the settings for the newest place before them that is not a settings place.
    void back_to_app(vorn::Window& window, vorn::Context<Workspace>& cx);

    // Sends the newsletter choice the writer made at sign-up; replaces a send under way.
    void sign_up_for_newsletter(vorn::Context<Workspace>& cx);
    void set_library_notice(util::SharedString notice, vorn::Context<Workspace>& cx);

    // ---- the library home ----
    // The home as the frame places it in the content area while the place is the library.
    vorn::AnyElement render_library_home(vorn::Window& window, vorn::Context<Workspace>& cx);
    // Starts the cover fetches the listed projects need; each address is fetched once.
    void load_covers(vorn::Context<Workspace>& cx);
    // The project's cover image once fetched and decoded; never starts a fetch.
    std::shared_ptr<vorn::platform::Image const> cover_image(api::projects::Project const& project) const;
    // Starts the reads of the pinned projects' card previews that are missing or out of date.
    void load_previews(vorn::Context<Workspace>& cx);

    // ---- project and page commands (commands/, confirmation/) ----
    void new_project(vorn::Window& window, vorn::Context<Workspace>& cx);
    void created_project(api::projects::CreatedProject created, vorn::Window& window, vorn::Context<Workspace>& cx);
    // A project command failed: the session ends when it was refused, else the library shows `sentence`.
    void project_refused(util::SharedString sentence, connection::RequestError const& failure, vorn::Context<Workspace>& cx);
    void new_page(vorn::Window& window, vorn::Context<Workspace>& cx);
    void open_created(api::pages::CreatedPage created, vorn::Window& window, vorn::Context<Workspace>& cx);
    void toggle_pin(library::ProjectId project, vorn::Context<Workspace>& cx);
    void delete_page(library::PageId const& page, vorn::Window& window, vorn::Context<Workspace>& cx);
    void deleted(library::Page page, vorn::Window& window, vorn::Context<Workspace>& cx);
    void trash_project(library::ProjectId const& project, vorn::Window& window, vorn::Context<Workspace>& cx);
    void delete_project(library::ProjectId const& project, vorn::Window& window, vorn::Context<Workspace>& cx);
    void delete_project_after(confirmation::Question question, library::ProjectId project, bool to_library,
                              vorn::Window& window, vorn::Context<Workspace>& cx);
    void deleted_project(library::ProjectId const& project, bool to_library, vorn::Window& window,
                         vorn::Context<Workspace>& cx);
    void duplicate_project(library::ProjectId project, vorn::Window& window, vorn::Context<Workspace>& cx);
    void send_duplicate(library::ProjectId project, vorn::Window& window, vorn::Context<Workspace>& cx);
    // The sidebar opens and the project's title becomes the rename field (the project title's press
    // and the project menu's Rename project); the alert sounds for a project the library does not
    // list.
    void rename_project(library::ProjectId const& project, vorn::Window& window, vorn::Context<Workspace>& cx);
    // The open page's title becomes its rename field; the alert sounds for any other page, which
    // the action never opens.
    void rename_page(library::PageId const& page, vorn::Window& window, vorn::Context<Workspace>& cx);
    // Opens the question; the task answers it once: true for yes, false for no or unanswered.
    vorn::Task<bool> confirm(confirmation::Question question, vorn::Window& window, vorn::Context<Workspace>& cx);
    void answer_confirmation(bool answer, vorn::Window& window, vorn::Context<Workspace>& cx);
    std::optional<vorn::AnyElement> render_confirmation(vorn::Window& window, vorn::Context<Workspace>& cx);
    std::optional<confirmation::Confirmation> const& confirmation() const;
    bool creating() const;
    bool deleting() const;
    bool pinning() const;
    commands::projects::Duplicating const& duplicating() const;

    navigation::History const& history() const;
    Leaving const& leaving() const;
    vorn::Entity<library::Library> const& library() const;
    vorn::Entity<account::Account> const& account() const;
    connection::Connection const& connection() const;
    local::LocalStore const& local() const;
    vorn::FocusHandle const& focus_handle() const { return focus_handle_; }
    vorn::ScrollHandle const& pages_scroll() const;
    std::optional<search::Reveal> const& reveal() const;
    std::optional<unopened::Unopened> const& unopened() const;
    // The drafts of the unlisted pages shown with a page's notice.
    std::optional<vorn::Entity<UnlistedDrafts>> unlisted_drafts() const;
    void set_reveal(std::optional<search::Reveal> reveal);
    std::optional<util::SharedString> const& library_notice() const;
    bool session_ending() const;
    std::optional<std::vector<library::ProjectId>> prewarming_ids() const;
    std::optional<realtime::Realtime> const& realtime() const;
    // The queue of the reports of AI text the writer took into a page.
    vorn::Entity<provenance::Provenance> const& provenance() const;
    // The AI writing settings and, through them, the assist host.
    vorn::Entity<writing_settings::WritingSettings> const& writing_settings() const;
    std::optional<vorn::Entity<writing_view::WritingView>> open_view() const;
    std::optional<collab::session::Session> const& live_session() const;
    covers::Covers const& covers() const;
    previews::Previews const& previews() const;
    ui::anchors::Anchors const& anchors() const;
    vorn::Entity<page_contents::PageContents> const& page_contents() const;
    std::optional<vorn::Entity<shell::feedback::FeedbackDialog>> feedback() const;
    std::optional<vorn::Entity<search::palette::SearchPalette>> search_palette() const;

private:
    Workspace(vorn::FocusHandle focus_handle, connection::Connection connection, local::LocalStore local,
              vorn::Entity<library::Library> library, vorn::Entity<account::Account> account,
              vorn::Entity<page_contents::PageContents> page_contents);

    void follow_palette(search::palette::PaletteEvent const& event, vorn::Window& window, vorn::Context<Workspace>& cx);
    // The frame with the place's sidebar and content.
    vorn::Div render_frame(vorn::Div root, vorn::Window& window, vorn::Context<Workspace>& cx);
    vorn::AnyElement render_account_control(vorn::Context<Workspace>& cx);

    void library_observed(vorn::Window& window, vorn::Context<Workspace>& cx);
    void focus_self(vorn::Window& window, vorn::Context<Workspace>& cx);
    // The body of the one deletion task (commands/deletion.h): asks, and on yes sends the request
    // that `start` makes and hands its outcome to `apply`, ending the deletion under way first.
    template <typename Start, typename Apply>
    static auto delete_after_confirming(vorn::Task<bool> answer, Start start, Apply apply);
    // A duplication waiting for the open page's save goes on, or stops when the save failed.
    void duplicate_after_save(bool saved, vorn::Window& window, vorn::Context<Workspace>& cx);
    static void keep_draft_of(vorn::Entity<writing_view::WritingView> const& view, vorn::Context<Workspace>& cx);
    // Tells the open page which kind of panel is beside it and the number the chat quotes it under.
    void tell_side_panel(vorn::Context<Workspace>& cx);
    // The side panel the writer just opened takes the focus (the chat's draft, the outline), so that
    // a screen reader says where they are; the focus goes back when the panel closes.
    void focus_side_panel(vorn::Window& window, vorn::Context<Workspace>& cx);
    void give_side_panel_focus_back(vorn::Window& window, vorn::Context<Workspace>& cx);

    // Declaration order is release order: the focus first, the session (the connection and the
    // realtime channel) before the entities and tasks that use it, the subscriptions last.
    vorn::FocusHandle focus_handle_;
    std::unique_ptr<parts::Session> session_;
    std::unique_ptr<parts::LibraryViews> views_;
    std::unique_ptr<parts::Navigation> navigation_;
    std::unique_ptr<parts::Panels> panels_;
    std::unique_ptr<parts::Writing> writing_;
    std::unique_ptr<parts::ProjectCommands> commands_;
    std::unique_ptr<parts::Settings> settings_;
    std::unique_ptr<parts::WritingRecord> record_;
    // Made in `create`, so that its entities outlive every page that uses them.
    std::unique_ptr<parts::Assist> assist_;
    // Made in `create` when the deployment offers the companion.
    std::unique_ptr<parts::Companion> companion_;

    // Kept for the workspace's life: library events, library observer, account observer.
    std::vector<vorn::Subscription> subscriptions_;

public:
    bool sidebar_open = true;
    bool minimal_mode = false;
    // Whether the sidebar shows over the canvas; arriving at a canvas clears it.
    bool canvas_sidebar_open = false;
    shell::SidebarPreview preview;
};

}  // namespace workspace
