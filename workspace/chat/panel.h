#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/voice.h"
#include "assist/host/host_request.h"
#include "realtime/chat/event.h"
#include "realtime/chat/lens.h"
#include "realtime/error.h"
#include "runtime/channel.h"
#include "ui/menu_host.h"
#include "vorn/app/app.h"
#include "workspace/chat/target_preview/pointer.h"
#include "connection/request_error.h"

namespace editor {
class Editor;
}
namespace editor::selection_drag {
struct SelectionDrag;
}
namespace workspace::writing_view {
class WritingView;
}
namespace api::chat_sessions {
struct ChatSession;
struct ChatSessionWithMessages;
}  // namespace api::chat_sessions
namespace api::proposals {
struct EditorProposal;
struct ReplaceAccepted;
}  // namespace api::proposals
namespace realtime::chat::lens {
struct EditorSnapshot;
}  // namespace realtime::chat::lens
namespace vorn {
class AnyElement;
class Div;
}  // namespace vorn
namespace workspace::chat {
class Links;
class TranscriptScroll;
struct Message;
struct Outgoing;
struct PanelParts;
}  // namespace workspace::chat
namespace workspace::chat::answer_actions {
struct AnswerActions;
}  // namespace workspace::chat::answer_actions
namespace workspace::chat::files {
struct ChatFiles;
}  // namespace workspace::chat::files
namespace workspace::chat::markdown {
class KeptBlocks;
}  // namespace workspace::chat::markdown
namespace workspace::chat::sessions {
class SessionList;
}  // namespace workspace::chat::sessions
namespace workspace::chat::target_preview {
struct TargetPreview;
}  // namespace workspace::chat::target_preview
namespace workspace::chat::turn {
class Transcript;
}  // namespace workspace::chat::turn
namespace ui::anchors {
class Anchors;
}  // namespace ui::anchors
namespace workspace::chat::composer {
struct ComposerEvent;
}  // namespace workspace::chat::composer
namespace workspace::chat::proposals {
struct Failure;
struct Proposal;
}  // namespace workspace::chat::proposals
namespace workspace::chat::proposals::view {
struct CardActions;
}  // namespace workspace::chat::proposals::view
namespace workspace::chat::reasoning::view {
struct TraceActions;
}  // namespace workspace::chat::reasoning::view

// The project chat beside the open page: the open session and its transcript, the answer that
// streams, the last failure, and the composer under them. It talks to the service through the
// workspace's connection (sessions) and the realtime channel (the turn), and tells the workspace
// what only it can do through `ChatPanelEvent`.
namespace workspace::chat {

inline constexpr std::string_view log_target = "workspace::chat";

namespace events {
struct Close {
    friend bool operator==(Close const&, Close const&) = default;
};
struct SessionEnded {
    friend bool operator==(SessionEnded const&, SessionEnded const&) = default;
};
struct Applied {
    assist::host::Applied applied;
    friend bool operator==(Applied const&, Applied const&) = default;
};
struct Replaced {
    std::string project_id;
    friend bool operator==(Replaced const&, Replaced const&) = default;
};
}  // namespace events
using ChatPanelEvent = std::variant<events::Close, events::SessionEnded, events::Applied, events::Replaced>;

// The owner of the panel's one popup, the sessions menu under its title.
struct TitleMenu {
    friend bool operator==(TitleMenu const&, TitleMenu const&) = default;
};

class ChatPanel : public ui::menu_slot::MenuHost<ChatPanel, TitleMenu> {
public:
    ChatPanel(PanelParts parts, vorn::Window& window, vorn::Context<ChatPanel>& cx);
    ChatPanel(ChatPanel&&) noexcept;
    ChatPanel& operator=(ChatPanel&&) noexcept;
    ~ChatPanel();

    // ---- sending (turn/sending.cpp) ----
    void send_text(std::string text, std::optional<realtime::chat::lens::TurnMode> turn, vorn::Context<ChatPanel>& cx);
    // Sends the question whose answer failed once more, with the composer's lens.
    void try_again(vorn::Context<ChatPanel>& cx);
    void run(Outgoing outgoing, std::optional<std::string> session, vorn::Context<ChatPanel>& cx);

    // ---- receiving (turn/receiving.cpp) ----
    void received(std::expected<realtime::chat::ChatEvent, realtime::RealtimeError> delivery, vorn::Context<ChatPanel>& cx);
    void finish_answer(bool stopped, vorn::Context<ChatPanel>& cx);
    // Tells the composer how far the turn has got.
    void follow_turn(vorn::Context<ChatPanel>& cx);

    // ---- sessions (sessions/sessions.cpp) ----
    // Lists the project's sessions.
    void load(vorn::Context<ChatPanel>& cx);
    // Opens a session with its stored messages, brought to `message_id` when given.
    void open_session(std::string session_id, std::optional<std::string> message_id, vorn::Context<ChatPanel>& cx);
    // An open asked for from outside the panel: parked while the list loads, the last one winning.
    void open_when_listed(std::string session_id, std::optional<std::string> message_id, vorn::Context<ChatPanel>& cx);
    // Creates a session for the project, then runs the waiting message in it.
    void start_session(Outgoing outgoing, vorn::Context<ChatPanel>& cx);
    // Creates an empty session and makes it the open one.
    void new_chat(vorn::Context<ChatPanel>& cx);
    void rename_session(std::string session_id, std::string title, vorn::Context<ChatPanel>& cx);
    // The sessions the sessions menu lists: all but the archived, in order.
    std::vector<api::chat_sessions::ChatSession> listed_sessions() const;
    // A failed session request: logged, shown, and the session ended when the sign-in did.
    void refused(std::string_view what, connection::RequestError const& error, vorn::Context<ChatPanel>& cx);

    // ---- opened sessions and pending prompts (sessions/opened.cpp) ----
    // Makes `opened` the open session and its messages the transcript.
    void shown_opened(api::chat_sessions::ChatSessionWithMessages opened, vorn::Context<ChatPanel>& cx);
    // Parks a prompt for `session_id`; the receiver hears whether the chat took it.
    runtime::OneshotReceiver<bool> send_on_open(std::string session_id, std::string text, vorn::Context<ChatPanel>& cx);
    // Sends the parked prompt once its session is open and idle.
    void send_pending(vorn::Context<ChatPanel>& cx);

    // ---- the sessions menu (sessions_menu/) ----
    // Opens the sessions menu under the title; a click right after a press outside closed it does not.
    void open_sessions(vorn::Window& window, vorn::Context<ChatPanel>& cx);
    ui::menu_slot::MenuSlot<TitleMenu>& menu_slot();
    vorn::FocusHandle menu_opener() const;
    // The draft's focus, which the panel gives the writer who opens it to write.
    vorn::FocusHandle draft_focus(vorn::App& app) const;

    // ---- chat files (files/) ----
    // Lists the open session's files.
    void list_files(vorn::Context<ChatPanel>& cx);
    // Reads the file the dialog selected.
    void read_file(vorn::Context<ChatPanel>& cx);
    // Opens the files dialog, with `file_id` selected when given.
    void open_files(std::optional<std::string> file_id, vorn::Window& window, vorn::Context<ChatPanel>& cx);
    void choose_file(std::string file_id, vorn::Context<ChatPanel>& cx);
    void close_files(vorn::Window& window, vorn::Context<ChatPanel>& cx);
    // A chat event says a file of a session changed.
    void file_changed(realtime::chat::FileChange const& change, vorn::Context<ChatPanel>& cx);
    // The header's "Files", while the listing has entries on show.
    std::optional<vorn::AnyElement> render_files_control(vorn::Window& window, vorn::Context<ChatPanel>& cx);
    std::optional<vorn::AnyElement> render_files_dialog(vorn::Window& window, vorn::Context<ChatPanel>& cx);

    // ---- the answer actions (answer_actions.cpp) ----
    void copy_answer(std::size_t index, vorn::Context<ChatPanel>& cx);
    void toggle_read_aloud(std::size_t index, vorn::Context<ChatPanel>& cx);
    void insert_passage(std::string const& passage, vorn::Window& window, vorn::Context<ChatPanel>& cx);
    void read_rating(std::string const& result_id, vorn::Context<ChatPanel>& cx);
    void vote(std::size_t index, api::result_ratings::Vote vote, vorn::Context<ChatPanel>& cx);
    // A page selection dropped on the chat becomes a quote.
    void quote(editor::selection_drag::SelectionDrag const& drag, vorn::Context<ChatPanel>& cx);

    // ---- the proposal cards' flows (flows.cpp) ----
    // A card's accept, dismiss or "Retry" control: ignored while the proposal's flow works.
    void decide(proposals::Proposal const& proposal, bool dismissing, vorn::Window& window, vorn::Context<ChatPanel>& cx);
    // Records a flow's end and redraws its card.
    // `outcome` is a `proposals::Outcome`.
    void settle(proposals::Proposal const& proposal, bool dismissing, std::expected<void, proposals::Failure> const& outcome,
                vorn::Context<ChatPanel>& cx);

    // ---- pointers into the open page and its margin markers (pointing.cpp) ----
    // The editor of the page beside the chat, once that page is open in it.
    std::optional<vorn::Entity<editor::Editor>> page_editor(vorn::App& app) const;
    // Gives every pointer of the transcript its focus handle, the first time it is drawn.
    void follow_target_pointers(vorn::Window& window, vorn::Context<ChatPanel>& cx);
    // `element` as the one of `pointer`: it takes focus and reports hover; unchanged when the
    // transcript has no such pointer.
    vorn::Div pointed(vorn::Div element, target_preview::Pointer const& pointer, vorn::Context<ChatPanel>& cx);
    // Previews the shown pointer's passage in the open page, or clears the preview.
    void show_target(vorn::App& app);
    // Drops every pointer and clears the page's preview and margin markers.
    void forget_targets(vorn::App& app);
    // Pins the markers of the newest report about this page in its margin.
    void show_markers(vorn::App& app);

    // ---- drawing (view.cpp, message_view.cpp) ----
    vorn::AnyElement render(vorn::Window& window, vorn::Context<ChatPanel>& cx);
    // The body of message `index`; the live answer has the index one past the transcript.
    vorn::AnyElement render_message(std::size_t index, Message const& message, vorn::Window& window, vorn::Context<ChatPanel>& cx);
    // The copy, read-aloud and vote row of an answer; none when it offers none of them.
    std::optional<vorn::AnyElement> render_answer_actions(std::size_t index, Message const& message, vorn::Context<ChatPanel>& cx);
    // Whether the answer at `index` still streams.
    bool streaming(std::size_t index) const;
    // Whether an answer is under way.
    bool answering() const;
    // The open session's id; none before a session opens.
    std::optional<std::string> open_session_id() const;
    // The title the header shows.
    std::string title() const;

private:
    // Brings the transcript to the stored message `message_id`, counting the drawn messages.
    void reveal(std::string_view message_id);
    // A session made here becomes the open one, its files listed.
    void made(api::chat_sessions::ChatSession const& created, vorn::Context<ChatPanel>& cx);
    // Makes a session for the project; once it is the open one, `then` runs on the panel. `closed`
    // is the line logged when the chat is gone by then.
    using MadeThen = std::move_only_function<void(ChatPanel&, api::chat_sessions::ChatSession const&, vorn::Context<ChatPanel>&)>;
    void create_session(MadeThen then, std::string_view closed, vorn::Context<ChatPanel>& cx);
    void composer_event(composer::ComposerEvent const& event, vorn::Context<ChatPanel>& cx);
    // The lens turn's snapshot of the page beside the chat; none when it is not open for editing.
    std::optional<realtime::chat::lens::EditorSnapshot> page_snapshot(vorn::App& app) const;
    void complete(realtime::chat::AssistantMessageCompleted event, vorn::Context<ChatPanel>& cx);
    // Resolves the scroll following at the start of a frame.
    void resolve_follow();
    vorn::AnyElement answer_markdown(std::size_t index, Message const& message, vorn::Context<ChatPanel>& cx);
    std::optional<vorn::AnyElement> render_column(std::size_t index, Message const& message, vorn::Window& window,
                                                  vorn::Context<ChatPanel>& cx);
    vorn::AnyElement render_header(vorn::Window& window, vorn::Context<ChatPanel>& cx);
    vorn::AnyElement render_transcript(vorn::Window& window, vorn::Context<ChatPanel>& cx);
    std::optional<vorn::AnyElement> render_live(vorn::Window& window, vorn::Context<ChatPanel>& cx);
    std::optional<vorn::AnyElement> render_suggestions(vorn::Window& window, vorn::Context<ChatPanel>& cx);
    // What the reasoning traces' and proposal cards' controls call back into.
    // A `reasoning::view::Actions` and a `proposals::view::Actions`.
    std::shared_ptr<reasoning::view::TraceActions const> trace_actions(vorn::Context<ChatPanel>& cx);
    std::shared_ptr<proposals::view::CardActions const> card_actions(vorn::Context<ChatPanel>& cx);
    vorn::Task<void> dismiss(proposals::Proposal const& proposal, vorn::Context<ChatPanel>& cx);
    vorn::Task<void> accept_card(proposals::Proposal const& proposal, vorn::Context<ChatPanel>& cx);
    // Applies the edit to the page at once; none when it was refused there (and settled).
    std::optional<vorn::Task<void>> accept_edit(proposals::Proposal const& proposal, api::proposals::EditorProposal const& edit,
                                                vorn::Window& window, vorn::Context<ChatPanel>& cx);
    vorn::Task<void> accept_replace(proposals::Proposal const& proposal, vorn::Window& window, vorn::Context<ChatPanel>& cx);
    // The service's answer to an accepted replacement: the project's pages outdated, the open page
    // read again when it changed.
    void replaced(proposals::Proposal const& proposal, connection::RequestResult<api::proposals::ReplaceAccepted> replied,
                  vorn::Window& window, vorn::Context<ChatPanel>& cx);

    friend struct ChatPanelTestView;
    // The panel's parts, each behind its own operations and in its own header, which only the
    // files of this folder include: a file pays for the parts it touches.
    std::unique_ptr<Links> links_;                                    // links.h
    std::unique_ptr<sessions::SessionList> sessions_;                 // sessions/session_list.h
    std::unique_ptr<turn::Transcript> transcript_;                    // turn/transcript.h
    std::unique_ptr<TranscriptScroll> scroll_;                        // transcript_scroll.h
    std::unique_ptr<files::ChatFiles> files_;                         // files/files.h
    std::unique_ptr<target_preview::TargetPreview> preview_;          // target_preview/preview.h
    std::unique_ptr<markdown::KeptBlocks> kept_blocks_;               // markdown/kept.h
    std::unique_ptr<answer_actions::AnswerActions> answer_actions_;   // answer_actions.h
    std::unique_ptr<ui::anchors::Anchors> anchors_;                   // ui/anchors.h
    std::unique_ptr<ui::menu_slot::MenuSlot<TitleMenu>> title_menu_;  // ui/menu_slot.h
};

}  // namespace workspace::chat
