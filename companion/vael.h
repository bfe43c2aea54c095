#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/vael/ids.h"
#include "audio/audio.h"
#include "document/position.h"
#include "presence/rig.h"
#include "realtime/vael/reading/answers.h"
#include "realtime/vael/route.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "vorn/base/focus.h"

namespace api::vael {
struct Claim;
struct SavedReceipt;
struct Utterance;
}  // namespace api::vael
namespace api::vael::context {
struct Guidance;
}  // namespace api::vael::context
namespace api::vael::run {
struct Action;
struct Receipt;
}  // namespace api::vael::run
namespace editor {
class Editor;
}  // namespace editor
namespace realtime {
class Realtime;
}  // namespace realtime
namespace realtime::vael {
class VaelRun;
}  // namespace realtime::vael
namespace ui::vael_target {
struct Drawn;
}  // namespace ui::vael_target
namespace vorn {
class AnyElement;
}  // namespace vorn
namespace connection {
class Connection;
class RequestError;
}  // namespace connection
namespace workspace::vael {
class Host;
class Links;
struct Spotlight;
}  // namespace workspace::vael
namespace workspace::vael::afloat {
struct Afloat;
class Floating;
}  // namespace workspace::vael::afloat
namespace workspace::vael::dictation {
class VoiceMessages;
}  // namespace workspace::vael::dictation
namespace workspace::vael::dock {
class Dock;
struct Surroundings;
}  // namespace workspace::vael::dock
namespace workspace::vael::figure {
class Figure;
}  // namespace workspace::vael::figure
namespace workspace::vael::kept_settings {
struct OnComputer;
}  // namespace workspace::vael::kept_settings
namespace workspace::vael::follow {
struct OpenPage;
class ReadingAlong;
}  // namespace workspace::vael::follow
namespace workspace::vael::follow::watcher {
struct FinishedParagraph;
struct WriterBlock;
}  // namespace workspace::vael::follow::watcher
namespace workspace::vael::guidance {
struct Walkthrough;
class Walkthroughs;
}  // namespace workspace::vael::guidance
namespace workspace::vael::guidance::demonstration {
struct Scene;
}  // namespace workspace::vael::guidance::demonstration
namespace workspace::vael::margin {
class KeptComments;
struct Mark;
}  // namespace workspace::vael::margin
namespace workspace::vael::milestones {
class Counter;
}  // namespace workspace::vael::milestones
namespace workspace::vael::offer {
class Countdown;
}  // namespace workspace::vael::offer
namespace workspace::vael::presence {
struct Aim;
}  // namespace workspace::vael::presence
namespace workspace::vael::read_page {
class Reading;
}  // namespace workspace::vael::read_page
namespace workspace::vael::recap {
class Recall;
}  // namespace workspace::vael::recap
namespace workspace::vael::turn {
class Exchange;
struct PageText;
struct Turn;
}  // namespace workspace::vael::turn

// The companion of one workspace window: the message field, the kept conversation, the followed
// turn and what the dock shows. Made by the workspace only when the deployment offers the
// companion (the application holds `ShowVael`).
namespace workspace::vael {

// The settings this computer keeps for the companion.
namespace keys {
inline constexpr std::string_view conversation = "vael-conversation-v2:{}";  // with the user id
inline constexpr std::string_view quiet = "orlith.vael-quiet";
inline constexpr std::string_view stays_on_top = "desktop:vael-stays-on-top";
}  // namespace keys

inline constexpr std::size_t message_limit = 16'000;

// What the companion shows now, in order of precedence; the dock decides its caption, the figure's
// look and what a press puts away by it.
enum class Shown : std::uint8_t {
    Saying,
    PageBeingRead,
    ReadingWalk,
    Remembering,
    NoticeShown,
    Talking,
    RecapShown,
    Offer,
    Purr,
    Nothing,
};

// The dock while it is not the message field.
enum class LauncherState : std::uint8_t { Resting, Hovered, Left };

class Vael {
public:
    Vael(connection::Connection connection, kept_settings::OnComputer kept, std::optional<realtime::Realtime> realtime,
         std::shared_ptr<Host> host, vorn::Window& window, vorn::Context<Vael>& cx);

    Shown shows() const;
    // What the companion asks of the workspace it belongs to.
    std::shared_ptr<Host> const& host() const;
    // The main window the companion was made in, for its whole life.
    vorn::AnyWindowHandle const& app_window() const;
    // Whether the companion has its floating window now.
    bool is_afloat() const;
    // The writer's "Stay on top" choice.
    bool stays_on_top() const;
    // The walkthrough started or paused; none. A demonstration keeps its progress in it.
    guidance::Walkthrough* walkthrough();
    guidance::Walkthrough const* walkthrough() const;
    // A followed turn not dismissed that runs, or ended with something to show.
    bool has_something_to_say() const;
    // The turn's own text the dock shows: the answer, the text streamed so far, or the sentence
    // that announces a finished result; none.
    std::optional<std::string> said() const;

    // ---- sending (turn/sending.cpp) ----
    // Sends the message field's text, trimmed.
    void send(vorn::Window& window, vorn::Context<Vael>& cx);
    // Starts a turn for the text: shown at once, then sent once the conversation is sure. Nothing
    // while a message is still being sent.
    void submit(std::string text, bool spoken, vorn::Window& window, vorn::Context<Vael>& cx);

    // ---- following the run (turn/following.cpp) ----
    void follow(realtime::vael::VaelRun run, vorn::Window& window, vorn::Context<Vael>& cx);
    void apply_delivery(realtime::vael::VaelDelivery const& delivery, vorn::Window& window, vorn::Context<Vael>& cx);
    void give_back_message(turn::Turn const& failed, vorn::Context<Vael>& cx);
    // Shows the page texts meant for the followed page as its editor's companion draft; clears
    // it (turn/drafts.cpp).
    void show_drafts(std::vector<turn::PageText> texts, std::string_view turn_id, vorn::Context<Vael>& cx);
    void clear_drafts(vorn::Context<Vael>& cx);

    // ---- carrying out an action (turn/carrying.cpp) ----
    // Starts the action's loop (claim, carry out, receipt), stopping one still under way.
    void carry_out(api::vael::run::Action action, std::optional<api::vael::Claim> claim, vorn::Window& window,
                   vorn::Context<Vael>& cx);
    // Notes the receipt of an action the workspace carried out, which read again what it changed as
    // it ended it: the turn does not hand that receipt to the host again.
    void read_after(api::vael::run::Receipt const& receipt);
    // Applies what the loop ended in: the service's reply to the receipt, or the sentence of a failure.
    void action_ended(std::expected<api::vael::SavedReceipt, util::SharedString> ended, vorn::Context<Vael>& cx);

    // Points the figure at a control it is about to press, captioned by what the turn says.
    void go_to_press(std::string target, std::optional<util::SharedString> label, vorn::Context<Vael>& cx);

    // Keeps the conversation id, confirmed for this run, and writes it on this computer when it
    // is new.
    void keep_conversation(api::vael::ConversationId id, vorn::Context<Vael>& cx);

    // Hands the followed turn's receipts to the host, which reads again what they changed; nothing
    // when the workspace or the turn is gone.
    void refresh_for(std::vector<api::vael::run::Receipt> receipts, vorn::Context<Vael>& cx);

    // Takes things off the dock.
    void dismiss(vorn::Context<Vael>& cx);
    void put_away(vorn::Context<Vael>& cx);
    void hide(vorn::Context<Vael>& cx);
    void stop_pointing(vorn::Context<Vael>& cx);
    void point_at(std::string target, util::SharedString caption, vorn::Context<Vael>& cx);

    // ---- walkthroughs (guidance/) ----
    // Starts or resumes the walkthrough that a successful run's guidance asks for.
    void take_guidance(api::vael::context::Guidance guidance, vorn::Window& window, vorn::Context<Vael>& cx);
    // Shows a demonstration's caption at its control; dropped unless a walkthrough runs.
    void present(guidance::demonstration::Scene scene, vorn::Context<Vael>& cx);
    // The writer turned to the companion: a running walkthrough stops where it is.
    void pause_walkthrough(vorn::Context<Vael>& cx);
    // The writer stopped the walkthrough (Escape, or Stop in the caption): it ends here and the
    // companion points at nothing.
    void stop_walkthrough(vorn::Context<Vael>& cx);
    // Whether the key ends the walkthrough under way: Escape, in a demonstration or guide mode.
    bool ends_walkthrough(std::string_view key) const;
    // Whether a key press in the companion's window is held back now.
    bool holds_key(std::string_view key, std::optional<vorn::FocusId> focused, vorn::App const& app) const;
    // Whether a mouse press there is held back now, given the targets of the frame on screen.
    bool holds_press(vorn::Point<vorn::Pixels> at, std::span<ui::vael_target::Drawn const> drawn) const;
    // Plays the walkthrough's demonstration from the step it got to; its task replaces any other.
    void play_demonstration(vorn::Window& window, vorn::Context<Vael>& cx);
    // Guide mode: looks at the window once and moves the instruction and the pointer on.
    void follow_walkthrough(vorn::Window& window, vorn::Context<Vael>& cx);
    // While the dock renders a running guide-mode walkthrough: one look after the next frame.
    void watch_walkthrough(vorn::Window& window, vorn::Context<Vael>& cx);
    // What the companion points at now: its spotlight, or a paused walkthrough's while all is quiet.
    std::optional<Spotlight> pointing_at() const;
    // Whether the figure has reached what it points at in this window (dock/render.cpp).
    bool has_arrived(vorn::Window const& window, vorn::App const& app) const;
    // Opens the message field with the dock grown around it, and focuses it.
    void open_field(vorn::Window& window, vorn::Context<Vael>& cx);
    // Opens the conversation in the dock.
    void ask(vorn::Window& window, vorn::Context<Vael>& cx);
    // The field's cancel: the follow-up closes, the dock rests, and the focus goes back.
    void field_cancelled(vorn::Window& window, vorn::Context<Vael>& cx);
    void escape(vorn::Context<Vael>& cx);
    // The message field open, no voice message under way and the field focused: it takes Escape.
    bool takes_escape(vorn::Window& window, vorn::App const& app) const;
    // Says `text` for `seconds`; a celebration shows the figure's Done look.
    void speak(util::SharedString text, std::chrono::seconds seconds, bool celebrates, vorn::Context<Vael>& cx);
    // ---- voice messages (dictation/messages.cpp) ----
    // Starts a voice message: the microphone opens while the conversation is made sure of.
    // Nothing while one is under way; a failed one is replaced.
    void dictate(vorn::Window& window, vorn::Context<Vael>& cx);
    // Ends the recording and has it written down; `send_it` sends the transcript at once.
    void finish_dictation(bool send_it, vorn::Window& window, vorn::Context<Vael>& cx);
    void dictation_failed(util::SharedString sentence, vorn::Context<Vael>& cx);
    // Drops any voice message, with its microphone and its requests.
    void end_dictation(vorn::Context<Vael>& cx);
    // Tells the service that a transcript was taken up; a failure is only logged.
    void dismiss_utterance(std::string id, vorn::Context<Vael>& cx);
    // The dictation bar in the dock's frame; none while no voice message is under way.
    std::optional<vorn::AnyElement> render_dictation_controls(vorn::Window& window, vorn::Context<Vael>& cx);

    // ---- the stuck offer (offer/countdown.cpp) ----
    // Starts the quiet countdown afresh; when it ends, `offer` decides.
    void wait_to_offer(runtime::Duration delay, vorn::Window& window, vorn::Context<Vael>& cx);
    void offer(vorn::Window& window, vorn::Context<Vael>& cx);
    // Reading along saw the writer edit the followed page: the offer goes and the countdown restarts.
    void edited_followed_page(vorn::Window& window, vorn::Context<Vael>& cx);
    // Carries the turn on into the chat beside the page, where the service made it a session; the
    // answer leaves the dock once the chat opened it (continuing.cpp).
    void continue_in_chat(vorn::Window& window, vorn::Context<Vael>& cx);
    // Copies the answer as plain text, "**" taken out, and marks it copied for 2 s.
    void copy_answer(std::string text, vorn::Context<Vael>& cx);

    // ---- where the dock stands (dock/) ----
    // The workspace hands over what the dock's place depends on each time it changes, and whether
    // its menu slot holds the companion's menu each time that opens or closes.
    void set_surroundings(dock::Surroundings around);
    void set_menu_shown(bool shown);

    // ---- reading along (follow/) ----
    // Follows the page the workspace shows (none: no page); nothing when it is the followed one.
    void follow_page(std::optional<follow::OpenPage> open, vorn::Window& window, vorn::Context<Vael>& cx);
    // Brings reading along up to date with the followed page's editor.
    void page_changed(vorn::Window& window, vorn::Context<Vael>& cx);
    // The top-level block holding the followed page's caret.
    std::optional<follow::watcher::WriterBlock> writer_block(vorn::App const& app) const;
    void pause_ended(vorn::Window& window, vorn::Context<Vael>& cx);
    // After a switch of reading along or voice watching: everything starts afresh on the open page.
    void restart_following(vorn::Window& window, vorn::Context<Vael>& cx);
    // The menu's switches (follow/switches.cpp).
    void follow_me(vorn::Window& window, vorn::Context<Vael>& cx);
    void watch_my_voice(vorn::Window& window, vorn::Context<Vael>& cx);
    // The on-screen rectangles of the passage the companion reacts to, with its paragraph's bounds.
    std::optional<std::pair<std::vector<vorn::Bounds<vorn::Pixels>>, vorn::Bounds<vorn::Pixels>>> lit_words(editor::Editor const& editor) const;
    // The lit words the figure points at by what the dock shows (follow/lit_words.cpp).
    std::optional<std::pair<std::vector<vorn::Bounds<vorn::Pixels>>, vorn::Bounds<vorn::Pixels>>> pointed_words(editor::Editor const& editor) const;
    // The words of the reaction the reading walk is at, with their union.
    std::optional<std::pair<std::vector<vorn::Bounds<vorn::Pixels>>, vorn::Bounds<vorn::Pixels>>> walked_words(editor::Editor const& editor) const;
    // Drops a shown notice whose paragraph or quoted words left the page.
    void put_away_lost_notice(vorn::Context<Vael>& cx);
    void read_paragraph(follow::watcher::FinishedParagraph paragraph, vorn::Context<Vael>& cx);
    void paragraph_read(std::expected<realtime::vael::reading::ParagraphReading, realtime::RealtimeError> result,
                        follow::watcher::FinishedParagraph const& paragraph, vorn::Context<Vael>& cx);

    // ---- the margin's comments (margin/) ----
    // Lists the followed page's comments, unless they were listed in the last minute.
    void list_comments(vorn::Context<Vael>& cx);
    // The page's reactions become these; its notes stay.
    void keep_reactions(std::string const& page_id, std::vector<realtime::vael::reading::Comment> reactions);
    // "Don't mention this again": the shown notice's key joins the kept quiet list.
    void never_mention_again(vorn::Context<Vael>& cx);
    // "Fix later": the shown notice becomes a note in the margin.
    void keep_notice_for_later(vorn::Context<Vael>& cx);
    // Takes the comment out of the margin at once and deletes it on the service.
    void remove_comment(realtime::vael::reading::ReadingPage page, std::string comment_id, vorn::Context<Vael>& cx);
    // Takes comments whose passage left the followed page out of the margin (never off the service).
    void prune_lost_comments(vorn::Context<Vael>& cx);
    std::vector<realtime::vael::reading::Comment> opened_comments() const;
    std::vector<realtime::vael::reading::Comment> fixable_comments() const;
    void fix_opened_comments(vorn::Context<Vael>& cx);
    void remove_opened_comments(vorn::Context<Vael>& cx);
    void toggle_card(std::vector<std::string> ids, vorn::Context<Vael>& cx);
    // The marks of the followed page as its editor lays it out now (margin/marks.cpp).
    std::vector<margin::Mark> marks(editor::Editor const& editor) const;
    // The on-screen rectangles of the open card's passages.
    std::vector<vorn::Bounds<vorn::Pixels>> opened_words(editor::Editor const& editor) const;
    // Drawing the margin (margin/render.cpp).
    vorn::AnyElement render_mark(margin::Mark const& mark, vorn::Window& window, vorn::Context<Vael>& cx);
    std::vector<vorn::AnyElement> render_margin(std::vector<margin::Mark> const& marks, vorn::Window& window, vorn::Context<Vael>& cx);
    std::optional<vorn::AnyElement> render_card(std::vector<margin::Mark> const& marks, vorn::Window& window, vorn::Context<Vael>& cx);
    std::vector<vorn::AnyElement> render_lit(std::vector<vorn::Bounds<vorn::Pixels>> const& rects, vorn::Context<Vael>& cx) const;

    // ---- where the writer left off (recap/) ----
    // The hook's bookkeeping when a page is followed: a visit of its project begins, its time is
    // kept, and a writer back after eight hours is offered a recap.
    void begin_visit(vorn::Context<Vael>& cx);
    // The away check, at most once a visit and only while reading along.
    void offer_recap(vorn::Context<Vael>& cx);
    // Keeps when the writer was at the visit's project, at most once a minute.
    void note_seen(vorn::Context<Vael>& cx);
    // Asks for a recap of the end of the followed page; `asked` when the writer asked for it.
    void ask_where_was_i(bool asked, vorn::Context<Vael>& cx);
    void recap_arrived(std::expected<std::string, realtime::RealtimeError> answer, bool asked, std::string const& project,
                       vorn::Context<Vael>& cx);
    void dismiss_recap(vorn::Context<Vael>& cx);
    static void keep_writing(vorn::Entity<editor::Editor> const& editor, document::Position position, vorn::App& app);
    // "Keep writing": the recap goes and the caret waits at the end of the page's last block.
    void back_to_writing(vorn::Window& window, vorn::Context<Vael>& cx);
    std::optional<vorn::AnyElement> render_recap_actions(vorn::Window& window, vorn::Context<Vael>& cx);
    // The followed page's text as its editor holds it now; empty without a page.
    std::string followed_text(vorn::App const& app) const;

    // ---- reading the page (read_page/) ----
    void read_this_page(vorn::Context<Vael>& cx);
    void page_read(std::expected<std::vector<realtime::vael::reading::Comment>, realtime::RealtimeError> answer,
                   std::string const& page_id, vorn::Context<Vael>& cx);
    void walk_to(std::vector<realtime::vael::reading::Comment> reactions, std::size_t index, vorn::Context<Vael>& cx);
    // A pause of the walk ended: on to the next reaction, or the count after the last.
    void walk_on(vorn::Context<Vael>& cx);
    void end_walk(vorn::Context<Vael>& cx);

    // ---- word milestones (milestones/counting.cpp) ----
    // Counts afresh from the followed page's words while reading along; else counts nothing.
    void start_counting(vorn::Context<Vael>& cx);
    // Schedules a count, at most one at a time and 2 s after the last.
    void count_soon(vorn::Context<Vael>& cx);
    void count_words(vorn::Context<Vael>& cx);

    // ---- the dock (dock/) ----
    vorn::AnyElement render(vorn::Window& window, vorn::Context<Vael>& cx);
    // A press anywhere over the layer, before the element under it has it.
    void pressed(vorn::Point<vorn::Pixels> at, vorn::Window& window, vorn::Context<Vael>& cx);
    bool menu_open(vorn::App const& app) const;
    // The dock's content at the bottom right of the page area, as the target "vael.dock".
    vorn::AnyElement place_dock(vorn::AnyElement content, vorn::Window& window, vorn::App& app) const;
    vorn::AnyElement render_field(bool follow_up, vorn::Window& window, vorn::Context<Vael>& cx, float width, float progress);
    vorn::AnyElement render_launcher(vorn::Window& window, vorn::Context<Vael>& cx, float width, float progress);
    void render_follow_up(util::SharedString placeholder, vorn::Context<Vael>& cx);
    vorn::AnyElement render_message(bool follow_up, vorn::Window& window, vorn::Context<Vael>& cx);
    std::optional<vorn::AnyElement> render_caption(Spotlight const* pointed, vorn::Window& window, vorn::Context<Vael>& cx,
                                                   float growth);
    std::pair<std::optional<vorn::AnyElement>, std::optional<vorn::AnyElement>> render_said(Shown shown, Spotlight const* pointed,
                                                                                            vorn::Window& window,
                                                                                            vorn::Context<Vael>& cx);
    std::optional<vorn::AnyElement> render_answer_actions(vorn::Window& window, vorn::Context<Vael>& cx);
    std::optional<vorn::AnyElement> render_offer_actions(vorn::Window& window, vorn::Context<Vael>& cx);
    std::optional<vorn::AnyElement> render_notice_actions(vorn::Window& window, vorn::Context<Vael>& cx);

    // Opens the companion's menu beside the figure (menu.cpp).
    void open_menu(vorn::Window& window, vorn::Context<Vael>& cx);
    // Keeps the writer's "Stay on top" choice and says what it means (stay_on_top.cpp).
    void stay_on_top(bool on, vorn::Context<Vael>& cx);

    // ---- afloat over other applications (afloat/) ----
    // Floats when the writer left `window` (the main window), unless the choice, the place or the
    // figure's drawing forbid it; the window opens on a deferred step.
    void go_afloat(vorn::Window& window, vorn::Context<Vael>& cx);
    // Keeps the floating window that just opened, or lands it when it is one too many.
    void record_afloat(afloat::Afloat floating, vorn::Context<Vael>& cx);
    void land(vorn::AnyWindowHandle floating, vorn::Context<Vael>& cx);
    // Ends floating: the figure lands in `window` (the main window) where it floated.
    void come_back(vorn::Window& window, vorn::Context<Vael>& cx);
    void come_back_from_the_screen(vorn::Context<Vael>& cx);
    // The decision, each time the main window or Orlith's active state changes.
    void follow_the_writer(vorn::Window& window, vorn::Context<Vael>& cx);
    void moved_between_windows(vorn::Context<Vael>& cx);
    vorn::AnyElement render_afloat(vorn::Window& window, vorn::Context<Vael>& cx);
    // The companion going with its floating window still open.
    static void leave_screen(Vael& companion, vorn::App& app);

    // ---- carrying the figure (figure/carry.cpp) ----
    // The figure's hit area, made afresh in each frame of the figure's layer.
    static vorn::AnyElement render_pointer(vorn::WeakEntity<Vael> self, bool occlude);
    std::optional<vorn::AnyElement> render_carrying(bool carrying, vorn::Context<Vael>& cx);
    // Whether the press is the figure's; a press it leaves goes on to what lies beneath it.
    bool start_carrying(vorn::Point<vorn::Pixels> mouse, vorn::Window& window, vorn::Context<Vael>& cx);
    void put_down(vorn::Window& window, vorn::Context<Vael>& cx);
    // What the companion is busy with and where it points, "{} @ {}".
    std::string visit() const;
    // Starts or stops the wait after which a put-down figure goes home, by the look it shows.
    void rest_by_look(::presence::rig::Look look, vorn::Context<Vael>& cx);

    // ---- the figure's aim and look (figure/aim.cpp) ----
    ::presence::rig::Look look(vorn::App const& app) const;
    ::presence::rig::Look idle_look(vorn::App const& app) const;
    ::presence::rig::Look turn_look(vorn::App const& app) const;
    // Where the figure goes this frame in the main window, resting clear of the open margin
    // `card` when one is drawn; keeps `home`.
    presence::Aim docked_aim(std::optional<presence::Aim> const& fixed, std::optional<vorn::Bounds<vorn::Pixels>> const& card,
                             vorn::Window& window, vorn::App& app);

    // The handler of a dock button: run on this companion in its home window, wherever the click
    // came from; a companion or window gone by then is logged.
    template <typename F>
    auto listener(F handler, vorn::Context<Vael>& cx) const;

    Vael(Vael&&) noexcept;
    Vael& operator=(Vael&&) noexcept;
    ~Vael();

private:
    friend struct VaelTestView;
    using Opened = std::expected<std::pair<audio::Audio, audio::Events>, audio::AudioError>;
    // The steps of a voice message, each back on the main thread.
    void dictation_connected(std::expected<api::vael::ConversationId, util::SharedString> conversation, Opened microphone,
                             api::vael::VoiceId voice, vorn::Window& window, vorn::Context<Vael>& cx);
    vorn::Task<void> dictation_opened(std::shared_ptr<audio::Events> events, vorn::Window& window, vorn::Context<Vael>& cx);
    void heard(audio::AudioEvent const& event, vorn::Window& window, vorn::Context<Vael>& cx);
    // What finishing the microphone left: the request that writes the recording down, or none
    // when the voice message failed or went meanwhile.
    std::optional<vorn::Task<std::expected<api::vael::Utterance, connection::RequestError>>> recorded(
        std::expected<void, audio::AudioError> const& finished, audio::Events& events, api::vael::VoiceId const& voice,
        api::vael::ConversationId const& conversation, vorn::Context<Vael>& cx);
    void written_down(std::expected<api::vael::Utterance, connection::RequestError> written, bool send_it, vorn::Window& window,
                      vorn::Context<Vael>& cx);

    // The companion's parts, each behind its own operations and in its own header, which only the
    // files of this folder include: a file pays for the parts it touches.
    std::unique_ptr<Links> links_;                     // links.h
    std::unique_ptr<dock::Dock> dock_;                 // dock/dock.h
    std::unique_ptr<turn::Exchange> exchange_;         // turn/exchange.h
    std::unique_ptr<figure::Figure> figure_;           // figure/figure.h
    std::unique_ptr<margin::KeptComments> margin_;     // margin/kept_comments.h
    std::unique_ptr<follow::ReadingAlong> along_;      // follow/reading_along.h
    std::unique_ptr<guidance::Walkthroughs> walkthroughs_;  // guidance/walkthroughs.h
    std::unique_ptr<dictation::VoiceMessages> voice_;  // dictation/voice_messages.h
    std::unique_ptr<afloat::Floating> floating_;       // afloat/floating.h
    std::unique_ptr<offer::Countdown> offer_;          // offer/countdown.h
    std::unique_ptr<milestones::Counter> milestones_;  // milestones/counter.h
    std::unique_ptr<recap::Recall> recall_;            // recap/recall.h
    std::unique_ptr<read_page::Reading> reading_;      // read_page/reading.h
    std::vector<vorn::Subscription> subscriptions_;
};

}  // namespace workspace::vael
