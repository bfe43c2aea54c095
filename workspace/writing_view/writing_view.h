#pragma once

#include <memory>
#include <optional>
#include <variant>

#include "api/pages.h"
#include "collab/session/session.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "workspace/connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/page_contents/found.h"
#include "workspace/writing_view/draft.h"
#include "workspace/writing_view/event.h"
#include "workspace/writing_view/recovery_screen.h"

namespace vorn {
class Div;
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
    void recover(recovery_screen::Retained retained, vorn::Window& window, vorn::Context<WritingView>& cx);
    void focus_editor(vorn::Window& window, vorn::Context<WritingView>& cx);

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
    // Removes the page's local draft in the background (the page was deleted, or its unsaved
    // changes discarded).
    void discard_kept_draft(vorn::Context<WritingView>& cx);
    // Replaces the page with an empty one, which is then saved.
    void reset_to_blank(vorn::Window& window, vorn::Context<WritingView>& cx);

    vorn::AnyElement render(vorn::Window& window, vorn::Context<WritingView>& cx);

    // ---- the recovery screen ----
    // Offers the file with every retained version in the save panel.
    void download_recovery(vorn::Context<WritingView>& cx);

    api::pages::Page const& page() const { return page_; }
    util::SharedString const& shown_title() const { return shown_title_; }
    vorn::FocusHandle const& focus_handle() const { return focus_; }
    Content const& content() const { return content_; }
    // The open editing state, none while loading or recovering.
    draft::Draft const* draft() const;
    bool flashing() const { return flash_.has_value(); }
    // The page options popup is open: the header shows its button pressed.
    bool options_open() const { return options_open_; }
    void show_options_open(bool open, vorn::Context<WritingView>& cx)
    {
        options_open_ = open;
        cx.notify();
    }

private:
    WritingView(OpenPage open, vorn::FocusHandle focus, std::optional<vorn::FocusId> opener_focus);

    draft::Draft* draft_mut();
    // The band above the page: breadcrumb, save status and word count.
    vorn::Div header(vorn::Context<WritingView>& cx) const;
    bool focus_untouched(vorn::Window& window) const;
    std::unique_ptr<draft::Draft> open_draft(document::Document document, api::pages::Revision revision,
                                             vorn::Window& window, vorn::Context<WritingView>& cx);
    void debounce(draft::Draft& draft, vorn::Context<WritingView>& cx);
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
    vorn::Subscription appearance_;
    // Ends the "Saved" flash.
    std::optional<vorn::Task<void>> flash_;
    // A reset to blank asked for before any editor existed.
    bool reset_pending_ = false;
    bool options_open_ = false;
};

}  // namespace workspace::writing_view
