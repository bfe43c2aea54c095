#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "api/pages.h"
#include "assist/assistant.h"
#include "collab/session/session.h"
#include "document/position.h"
#include "ui/anchors.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/page_contents/found.h"
#include "workspace/writing_view/draft.h"
#include "workspace/writing_view/event.h"
#include "workspace/writing_view/find_bar.h"
#include "workspace/writing_view/header_view.h"
#include "workspace/writing_view/proposal.h"
#include "workspace/writing_view/recovery_screen.h"
#include "workspace/writing_view/title.h"

namespace vorn {
class Window;
}

// The view the workspace shows for the open page: the editor with its title and header, or the
// recovery screen when the page cannot be opened safely. It emits `WritingEvent`s.
namespace workspace::writing_view {

inline constexpr char const* target = "workspace::writing_view";

// What the workspace hands the view of the page it opens.
struct OpenPage {
    api::pages::Page page;
    // The first item of the breadcrumb above the page.
    util::SharedString project_title;
    connection::Connection connection;
    local::PageBackup backup;
    // When present, every editing state that opens joins the page's live room.
    std::optional<collab::session::Session> session;
    // The assist features' handle on the page; none without a realtime channel.
    std::optional<assist::Assistant> assistant;
};

// The page is being read; the placeholder shows only once the read is `slow`, so that fast reads
// do not flash it.
struct Loading {
    bool slow = false;
    std::optional<vorn::Task<void>> load;
    std::optional<vorn::Task<void>> delay;
};
struct Recovery {
    std::unique_ptr<recovery_screen::RecoveryScreen> screen;
};
struct Editing {
    std::unique_ptr<draft::Draft> draft;
};
using Content = std::variant<Loading, Recovery, Editing>;

// Where the page stands in the window. Only `Framed` reaches the editor; the other two move the
// header's left edge clear of the window's own buttons.
enum class Framing { SidebarOpen, SidebarClosed, Framed };
// What the panel beside the page shows; the header's buttons show it as selected.
enum class SidePanel { None, Chat, Outline };

class WritingView {
public:
    // Built inside the creation of its entity, in the window it shows in; the page opens with
    // `open_found` next.
    static WritingView create(OpenPage open, vorn::Window& window, vorn::Context<WritingView>& cx);

    // Opens the page from what the read-ahead cache found; also used to read the page anew.
    void open_found(page_contents::Found found, vorn::Window& window, vorn::Context<WritingView>& cx);
    // Puts a weighed page on screen: an editor, or the recovery screen with every version.
    void show(loading::Loaded loaded, vorn::Window& window, vorn::Context<WritingView>& cx);
    // Opens an editing state on `current`, resting on `base` at `revision`.
    void open_over(document::Document current, document::Document base, api::pages::Revision revision,
                   vorn::Window& window, vorn::Context<WritingView>& cx);
    // Reads the shown page again and shows the fresher content while the writer has not touched it.
    void read_again(vorn::Context<WritingView>& cx);
    // Reads the page anew from the service, as after a change made there; what the writer typed and
    // the view has not saved is kept on this computer first, so that loading weighs it against the
    // fresh content instead of dropping it.
    void read_anew(vorn::Window& window, vorn::Context<WritingView>& cx);
    // The page is live in a room that is connected: the room brings changes made elsewhere itself,
    // and reading the page under it would only race the room.
    bool held_live() const;
    void recover(recovery_screen::Retained retained, vorn::Window& window, vorn::Context<WritingView>& cx);
    void focus_editor(vorn::Window& window, vorn::Context<WritingView>& cx);

    // ---- what the workspace sets; only the editor's framing flag and quoting reach the editor ----
    void set_framing(Framing framing, vorn::Context<WritingView>& cx);
    Framing framing() const { return framing_; }
    void set_quoting(std::optional<std::uint32_t> page_number, vorn::Context<WritingView>& cx);
    std::optional<std::uint32_t> quoting() const { return quoting_; }
    void set_side_panel(SidePanel panel, vorn::Context<WritingView>& cx);
    SidePanel side_panel() const { return side_panel_; }
    void set_options_open(bool open, vorn::Context<WritingView>& cx);
    void set_warnings(std::vector<util::SharedString> warnings, vorn::Context<WritingView>& cx);
    std::vector<util::SharedString> const& warnings() const { return warnings_; }
    // The titles as the library now lists them; the page's is taken only while it is not being
    // renamed here.
    void set_listed_titles(util::SharedString project_title, std::optional<util::SharedString> page_title,
                           vorn::Context<WritingView>& cx);
    util::SharedString const& project_title() const { return project_title_; }
    // True when a search hit's passage could no longer be found in the page.
    void set_passage_moved(bool moved, vorn::Context<WritingView>& cx);
    bool passage_moved() const { return passage_moved_; }
    void set_beside(std::optional<vorn::AnyView> beside, vorn::Context<WritingView>& cx);
    void set_transfer_banner(std::optional<vorn::AnyView> banner, vorn::Context<WritingView>& cx);
    // Selects from..to in the open page and scrolls it into view.
    void reveal_passage(document::Position from, document::Position to, vorn::Context<WritingView>& cx);
    // Applies an accepted chat proposal to the open page and asks for a save that carries its
    // proof; the report of that save arrives on the receiver.
    [[nodiscard]] std::expected<runtime::OneshotReceiver<draft::SaveReport>, proposal::ProposalRefused> accept_proposal(
        proposal::Proposal const& proposal, vorn::Window& window, vorn::Context<WritingView>& cx);

    // ---- rename and find ----
    void start_rename(vorn::Window& window, vorn::Context<WritingView>& cx);
    void finish_rename(bool refocus, vorn::Window& window, vorn::Context<WritingView>& cx);
    void find(vorn::Window& window, vorn::Context<WritingView>& cx);
    void find_next(vorn::Window& window, vorn::Context<WritingView>& cx);
    void find_previous(vorn::Window& window, vorn::Context<WritingView>& cx);
    void close_find(vorn::Window& window, vorn::Context<WritingView>& cx);

    // ---- saving ----
    // The editor's document changed.
    void edited(vorn::Context<WritingView>& cx);
    // Starts a save if one is due; otherwise answers whoever waits for one.
    void begin_save(vorn::Context<WritingView>& cx);
    // Saves at once and announces the outcome with `Saved` or `SaveFailed`.
    void save_now(vorn::Context<WritingView>& cx);
    // Asks for a save and a report of its outcome; exactly one report arrives on the receiver.
    runtime::OneshotReceiver<draft::SaveReport> save_reporting(std::optional<api::pages::ProposalProof> proof,
                                                               vorn::Context<WritingView>& cx);
    void flash_saved(vorn::Context<WritingView>& cx);
    // Keeps the editor's document as the local draft now, without saving; the workspace awaits
    // the task when it closes the page. A page with nothing unsaved gives a finished task.
    vorn::Task<void> keep_draft(vorn::Context<WritingView>& cx);
    // Removes a kept draft in the background, unless it was kept again since `write`.
    void retire_draft(storage::drafts::DraftWrite write, vorn::Context<WritingView>& cx);
    // Removes the page's local draft in the background (the page was deleted, or its unsaved
    // changes discarded).
    void discard_kept_draft(vorn::Context<WritingView>& cx);
    // Replaces the page with an empty one, which is then saved.
    void reset_to_blank(vorn::Window& window, vorn::Context<WritingView>& cx);

    vorn::AnyElement render(vorn::Window& window, vorn::Context<WritingView>& cx);

    // ---- the live room ----
    // Fills an empty room with the editor's version; retried while a whole save runs, given up
    // after five sends.
    void convert(vorn::Context<WritingView>& cx);
    // Sets the save status from the room's save point, once the room's content arrived.
    void show_live_save(vorn::Context<WritingView>& cx);
    // Stops being live; the page saves whole from now on.
    void leave_live(vorn::Context<WritingView>& cx);

    // ---- the recovery screen ----
    // Offers the file with every retained version in the save panel.
    void download_recovery(vorn::Context<WritingView>& cx);
    // Reads and weighs the page again.
    void retry_loading(vorn::Window& window, vorn::Context<WritingView>& cx);
    // Makes a new page of a conflicting kept draft, then forgets the draft.
    void recover_as_page(vorn::Window& window, vorn::Context<WritingView>& cx);
    // Asks the writer, then forgets the kept draft and opens the saved version.
    void use_saved_version(vorn::Window& window, vorn::Context<WritingView>& cx);
    void toggle_source(recovery_screen::Source source, vorn::Context<WritingView>& cx);

    api::pages::Page const& page() const { return page_; }
    util::SharedString const& shown_title() const { return shown_title_; }
    vorn::FocusHandle const& focus_handle() const { return focus_; }
    Content const& content() const { return content_; }
    // The open editing state, none while loading or recovering.
    draft::Draft const* draft() const;
    bool flashing() const { return flash_.has_value(); }
    title::Title const& title() const { return title_; }
    std::optional<find_bar::FindBar> const& find_bar() const { return find_bar_; }
    std::string const& find_text() const { return find_text_; }
    // The page options popup is open: the header shows its button pressed.
    bool options_open() const { return options_open_; }
    vorn::Entity<header_view::HeaderView> const& header_view() const { return *header_view_; }

private:
    WritingView(OpenPage open, vorn::FocusHandle focus, std::optional<vorn::FocusId> opener_focus,
                vorn::Entity<title::PageTitle> page_title);

    draft::Draft* draft_mut();
    // The band above the page: breadcrumb, save status, word count and the three buttons.
    vorn::Div header(vorn::Window& window, vorn::Context<WritingView>& cx);
    vorn::AnyElement header_buttons(vorn::Context<WritingView>& cx);
    vorn::AnyElement render_find_bar(find_bar::FindBar const& bar, vorn::Context<WritingView>& cx);
    vorn::AnyElement render_recovery(recovery_screen::RecoveryScreen const& screen, vorn::Window& window,
                                     vorn::Context<WritingView>& cx);
    vorn::AnyElement render_source(recovery_screen::RecoveryScreen const& screen, recovery_screen::Source source,
                                   util::SharedString label, vorn::Context<WritingView>& cx);
    vorn::AnyElement page_column(vorn::Window& window, vorn::Context<WritingView>& cx);
    // Hands the view's per-page settings to a new editor: the title, framing and quoting.
    void dress_editor(draft::Draft& draft, vorn::Context<WritingView>& cx);
    recovery_screen::RecoveryScreen* recovery_screen();
    // The focus is inside the view (for instance on a pressed button): it moves to the view's own
    // handle, so that it does not stay on a button that goes away.
    void refocus(vorn::Window& window, vorn::Context<WritingView>& cx);
    // Hands the title at the top of the editor's column what it shows now.
    void show_title(vorn::Context<WritingView>& cx);
    void step_find(bool forward, vorn::Context<WritingView>& cx);
    void find_in_editor(std::string_view text, vorn::Context<WritingView>& cx);
    void forget_recovered(api::pages::CreatedPage created, vorn::Context<WritingView>& cx);
    bool focus_untouched(vorn::Window& window) const;
    std::unique_ptr<draft::Draft> open_draft(document::Document document, api::pages::Revision revision,
                                             vorn::Window& window, vorn::Context<WritingView>& cx);
    void debounce(draft::Draft& draft, vorn::Context<WritingView>& cx);
    // Keeps the editor's document on this computer while the room holds (or is about to hold) the
    // page; a page still joining is saved whole after `wait`.
    void keep_live_edits(draft::Draft& draft, bool live, bool announce, runtime::Duration wait, vorn::Context<WritingView>& cx);
    void live_save(draft::Draft& draft, vorn::Context<WritingView>& cx);
    void joining_save(draft::Draft& draft, vorn::Context<WritingView>& cx);
    live::Live* live_state();
    void join_room(draft::Draft& draft, document::Document base, api::pages::Revision revision, vorn::Context<WritingView>& cx);
    void room_event(collab::session::RoomEvent event, vorn::Window& window, vorn::Context<WritingView>& cx);
    void react(collab::room::Reaction const& reaction, vorn::Window& window, vorn::Context<WritingView>& cx);
    void room_opened(vorn::Context<WritingView>& cx);
    void room_changed(vorn::Context<WritingView>& cx);
    // Puts a document that came from the room into the editor.
    void follow_room(document::Document document, vorn::Context<WritingView>& cx);
    void write_to_room(draft::Draft& draft, vorn::Context<WritingView>& cx);
    void rejoin_later(runtime::Duration wait, vorn::Context<WritingView>& cx);
    void reopen_after_epoch(vorn::Window& window, vorn::Context<WritingView>& cx);
    void start_save(draft::Draft& draft, vorn::Context<WritingView>& cx);
    void settle(draft::Draft& draft, vorn::Context<WritingView>& cx);
    void save_finished(connection::RequestResult<api::pages::SavedContent> saved,
                       local::LocalResult<storage::drafts::DraftWrite> kept, std::optional<draft::Reported> report,
                       document::Document snapshot, vorn::Context<WritingView>& cx);

    local::PageBackup backup_;
    connection::Connection connection_;
    api::pages::Page page_;
    util::SharedString project_title_;
    util::SharedString shown_title_;
    std::optional<collab::session::Session> session_;
    vorn::FocusHandle focus_;
    // What was focused when the page was asked for: the view may still move the focus from it.
    std::optional<vorn::FocusId> opener_focus_;
    Content content_;
    std::optional<vorn::Task<void>> read_again_;
    // Keeps the unsaved edits, then reads the page again.
    std::optional<vorn::Task<void>> reopening_;
    vorn::Subscription appearance_;
    // Ends the "Saved" flash.
    std::optional<vorn::Task<void>> flash_;
    // A reset to blank asked for before any editor existed.
    bool reset_pending_ = false;
    title::Title title_;
    vorn::Entity<title::PageTitle> page_title_;
    // The band above the page, drawn as a view of its own; empty until `create` made it.
    std::optional<vorn::Entity<header_view::HeaderView>> header_view_;
    vorn::Subscription rename_asked_;
    std::optional<find_bar::FindBar> find_bar_;
    // The last text searched, offered again when the bar reopens.
    std::string find_text_;
    std::vector<util::SharedString> warnings_;
    bool passage_moved_ = false;
    ui::anchors::Anchors anchors_;
    std::optional<vorn::AnyView> beside_;
    std::optional<vorn::AnyView> transfer_banner_;
    bool options_open_ = false;
    SidePanel side_panel_ = SidePanel::None;
    Framing framing_ = Framing::SidebarOpen;
    std::optional<std::uint32_t> quoting_;
    std::optional<assist::Assistant> assistant_;
};

// The frame of the view's banners, to which the callers add their text.
vorn::Div banner_frame(vorn::ElementId id, vorn::App& app);

namespace loading {

// Reads and weighs the page, then shows it in the view; the view keeps the task. With a read-ahead
// under way its answer is awaited instead of a request of its own.
vorn::Task<void> load_content(connection::Connection connection, local::PageBackup backup, api::pages::PageId page,
                              std::optional<runtime::OneshotReceiver<ReadPage>> receiver, vorn::Context<WritingView>& cx);

}  // namespace loading

}  // namespace workspace::writing_view
