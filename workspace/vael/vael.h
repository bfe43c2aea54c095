#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "realtime/realtime.h"
#include "ui/text_area/text_area.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "workspace/connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/vael/contract.h"
#include "workspace/vael/conversation.h"
#include "workspace/vael/named_paragraph.h"
#include "workspace/vael/offer.h"
#include "api/vael/replies.h"
#include "workspace/vael/turn.h"

namespace workspace {
class Workspace;
}  // namespace workspace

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

struct Spotlight {
    std::string target;  // a companion target id
    util::SharedString caption;
    std::optional<util::SharedString> label;
};

// A line the companion says of its own for a few seconds; dropping it cancels its clearing.
struct Said {
    util::SharedString text;
    std::optional<vorn::Task<void>> clearing;
    bool celebrates = false;
};

// The paragraph a message named, tied to the request that answers it.
struct AskedParagraph {
    named_paragraph::Named named;
    std::string request_id;
};

class Vael {
public:
    Vael(connection::Connection connection, local::LocalStore store, std::optional<realtime::Realtime> realtime,
         vorn::WeakEntity<Workspace> workspace, vorn::Window& window, vorn::Context<Vael>& cx);

    Shown shows() const;
    // A followed turn not dismissed that runs, or ended with something to show.
    bool has_something_to_say() const;
    // The turn's own text the dock shows: the answer, the text streamed so far, or the sentence
    // that announces a finished result; none.
    std::optional<std::string> said() const;

    // ---- sending (sending.cpp) ----
    // Sends the message field's text, trimmed.
    void send(vorn::Window& window, vorn::Context<Vael>& cx);
    // Starts a turn for the text: shown at once, then sent once the conversation is sure. Nothing
    // while a message is still being sent.
    void submit(std::string text, bool spoken, vorn::Window& window, vorn::Context<Vael>& cx);

    // ---- following the run (following.cpp) ----
    void follow(realtime::vael::VaelRun run, vorn::Window& window, vorn::Context<Vael>& cx);
    void apply_delivery(realtime::vael::VaelDelivery const& delivery, vorn::Window& window, vorn::Context<Vael>& cx);
    // Shows the page texts meant for the open page as its companion draft; clears it.
    void show_drafts(std::vector<turn::PageText> texts, std::string_view turn_id, vorn::Context<Vael>& cx);
    void clear_drafts(vorn::Context<Vael>& cx);

    // ---- carrying out an action (actions/loop.cpp) ----
    // Starts the action's loop (claim, carry out, receipt), stopping one still under way.
    void carry_out(api::vael::run::Action action, std::optional<api::vael::Claim> claim, vorn::Window& window,
                   vorn::Context<Vael>& cx);
    // Applies what the loop ended in: the service's reply to the receipt, or the sentence of a failure.
    void action_ended(std::expected<api::vael::SavedReceipt, util::SharedString> ended, vorn::Context<Vael>& cx);

    // Points the figure at a control it is about to press, captioned by what the turn says.
    void go_to_press(std::string target, std::optional<util::SharedString> label, vorn::Context<Vael>& cx);

    // Keeps the conversation id, confirmed for this run, and writes it on this computer when it
    // is new.
    void keep_conversation(api::vael::ConversationId id, vorn::Context<Vael>& cx);

    // Refreshes the workspace after the followed turn's actions; nothing when the workspace or the
    // turn is gone.
    void refresh_for(std::vector<api::vael::run::Receipt> receipts, vorn::Context<Vael>& cx);

    // Takes things off the dock.
    void dismiss(vorn::Context<Vael>& cx);
    void put_away(vorn::Context<Vael>& cx);
    void hide(vorn::Context<Vael>& cx);
    void stop_pointing(vorn::Context<Vael>& cx);
    void point_at(std::string target, util::SharedString caption, vorn::Context<Vael>& cx);
    // Opens the message field with the dock grown around it, and focuses it.
    void open_field(vorn::Window& window, vorn::Context<Vael>& cx);
    // Opens the conversation in the dock.
    void ask(vorn::Window& window, vorn::Context<Vael>& cx);
    // The field's cancel: the follow-up closes, the dock rests, and the focus goes back.
    void field_cancelled(vorn::Window& window, vorn::Context<Vael>& cx);
    void escape(vorn::Context<Vael>& cx);

    // Services and handles.
    local::LocalStore store;
    connection::Connection connection;
    std::optional<realtime::Realtime> realtime;
    vorn::WeakEntity<Workspace> workspace;
    vorn::Entity<ui::text_area::TextArea> message_field;

    // Conversation and turn.
    KeptConversation kept_conversation;
    std::optional<turn::Turn> turn;
    // The followed run's control, with its id, so that a new message can cancel it.
    std::optional<std::pair<realtime::vael::VaelControl, std::string>> run_control;
    contract::Contract contract;
    std::optional<vorn::Task<void>> follow_task;
    std::optional<vorn::Task<void>> carry_out_task;
    std::optional<vorn::Task<void>> submission_task;
    std::optional<AskedParagraph> asked_paragraph;
    std::optional<util::SharedString> send_failure;
    // The transcript of the last voice message: sent unchanged, it goes as spoken.
    std::optional<std::string> last_transcript;
    std::optional<std::string> dismissed_turn;

    // Dock and figure.
    bool follow_up_open = false;
    // Absent: the dock is the message field.
    std::optional<LauncherState> launcher = LauncherState::Resting;
    bool hidden = false;
    bool stays_on_top = true;
    std::optional<Spotlight> spotlight;
    std::optional<Said> saying;
    offer::StuckOffer stuck_offer;
    // The keys of notices the writer asked not to hear again.
    std::vector<std::string> quiet;

private:
    std::vector<vorn::Subscription> subscriptions_;
};

}  // namespace workspace::vael
