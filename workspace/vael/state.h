#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "realtime/realtime.h"
#include "ui/text_area/text_area.h"
#include "vorn/base/focus.h"
#include "workspace/connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/vael/afloat/afloat.h"
#include "workspace/vael/figure/carry.h"
#include "workspace/vael/turn/contract.h"
#include "workspace/vael/turn/conversation.h"
#include "workspace/vael/dictation/dictation.h"
#include "workspace/vael/dock/placement.h"
#include "workspace/vael/follow/follow.h"
#include "workspace/vael/guidance/walkthrough.h"
#include "workspace/vael/host/host.h"
#include "workspace/vael/kept_settings.h"
#include "workspace/vael/margin/margin.h"
#include "workspace/vael/milestones/milestones.h"
#include "workspace/vael/turn/named_paragraph.h"
#include "workspace/vael/offer/offer.h"
#include "companion/presence/presence.h"
#include "workspace/vael/read_page/read_page.h"
#include "workspace/vael/recap/recap.h"
#include "workspace/vael/figure/spotlight.h"
#include "workspace/vael/turn/turn.h"
#include "workspace/vael/vael.h"

// The companion's state, for the files that define its members; every other file includes vael.h
// alone and goes through the companion's operations.
namespace workspace::vael {

// A line the companion says of its own for a few seconds; dropping it cancels its clearing.
struct Said {
    util::SharedString text;
    std::optional<vorn::Task<void>> clearing;
    bool celebrates = false;
};

// The answer's hand-over to the chat panel.
struct Continuing {
    enum class State : std::uint8_t { Idle, Opening, Failed };
    State state = State::Idle;
    // The run whose hand-over failed.
    std::string run_id;
    // The hand-over under way while opening.
    std::optional<vorn::Task<void>> task;
};

// The paragraph a message named, tied to the request that answers it.
struct AskedParagraph {
    named_paragraph::Named named;
    std::string request_id;
};

struct Vael::State {
    State(connection::Connection connection, local::LocalStore store, std::optional<realtime::Realtime> realtime,
          std::shared_ptr<Host> host, vorn::Entity<ui::text_area::TextArea> message_field,
          vorn::AnyWindowHandle app_window);

    // Services and handles.
    local::LocalStore store;
    connection::Connection connection;
    std::optional<realtime::Realtime> realtime;
    std::shared_ptr<Host> host;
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
    dictation::State dictation;
    // The transcript of the last voice message: sent unchanged, it goes as spoken.
    std::optional<std::string> last_transcript;
    // The requests telling the service a transcript was taken up, by utterance. Held here, not
    // detached, so that one still waiting when the companion goes ends on the main thread with it;
    // a detached one whose reply came after the application had gone waited forever.
    std::map<std::string, vorn::Task<void>> dismissals;
    std::optional<std::string> dismissed_turn;

    // Dock and figure.
    // What the dock's place depends on, as the workspace last handed it over; none before it did.
    std::optional<dock::Surroundings> surroundings;
    // The workspace's menu slot holds the companion's menu.
    bool menu_shown = false;
    bool follow_up_open = false;
    // Absent: the dock is the message field.
    std::optional<LauncherState> launcher = LauncherState::Resting;
    bool hidden = false;
    bool stays_on_top = true;
    std::optional<Spotlight> spotlight;
    std::optional<guidance::Walkthrough> walkthrough;
    std::optional<Said> saying;
    offer::StuckOffer stuck_offer;
    // The keys of notices the writer asked not to hear again, oldest first.
    std::vector<std::string> quiet;
    // Reading along, on this computer's choice.
    bool follows = false;
    bool watches_voice = false;
    follow::Follow following;
    margin::Margin margin;
    milestones::Milestones milestones;
    recap::WhereWasI where_was_i;
    // The page-reading exchange in flight, and the walk down the margin after it.
    std::optional<vorn::Task<void>> reading;
    std::optional<read_page::Walk> walk;
    Continuing continuing;
    // The run whose answer was copied in the last 2 s, and the task that forgets it.
    std::optional<std::string> copied;
    std::optional<vorn::Task<void>> copied_clearing;
    carry::Carry carry;
    std::optional<carry::Carrying> carrying;
    // The figure's last computed rest point.
    std::optional<vorn::Point<vorn::Pixels>> home;
    // The target the figure reached, published by the figure each frame it is not on its way.
    std::shared_ptr<std::optional<vorn::Bounds<vorn::Pixels>>> aimed = std::make_shared<std::optional<vorn::Bounds<vorn::Pixels>>>();
    std::shared_ptr<bool> window_moved = std::make_shared<bool>(false);
    std::shared_ptr<kept_settings::Writes> setting_writes;
    // The main window the companion was made in, for its whole life.
    vorn::AnyWindowHandle app_window;
    // Present exactly while the companion has its floating window.
    std::optional<afloat::Afloat> afloat;
};

}  // namespace workspace::vael
