#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "realtime/vael/run.h"
#include "vorn/base/focus.h"
#include "workspace/vael/turn/contract.h"
#include "workspace/vael/turn/conversation.h"
#include "workspace/vael/dictation/dictation.h"
#include "workspace/vael/follow/follow.h"
#include "workspace/vael/guidance/walkthrough.h"
#include "workspace/vael/margin/margin.h"
#include "workspace/vael/turn/named_paragraph.h"
#include "workspace/vael/presence/presence.h"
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
    bool follow_up_open = false;
    // Absent: the dock is the message field.
    std::optional<LauncherState> launcher = LauncherState::Resting;
    bool hidden = false;
    std::optional<guidance::Walkthrough> walkthrough;
    std::optional<Said> saying;
    // The keys of notices the writer asked not to hear again, oldest first.
    std::vector<std::string> quiet;
    // Reading along, on this computer's choice.
    bool follows = false;
    bool watches_voice = false;
    follow::Follow following;
    margin::Margin margin;
    Continuing continuing;
    // The run whose answer was copied in the last 2 s, and the task that forgets it.
    std::optional<std::string> copied;
    std::optional<vorn::Task<void>> copied_clearing;
};

}  // namespace workspace::vael
