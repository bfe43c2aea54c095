#pragma once

#include <optional>
#include <string>
#include <utility>

#include "realtime/vael/run.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "companion/turn/contract.h"
#include "companion/turn/conversation.h"
#include "companion/turn/named_paragraph.h"
#include "companion/turn/turn.h"

namespace workspace::vael {
struct VaelTestView;

// The paragraph a message named, tied to the request that answers it.
struct AskedParagraph {
    named_paragraph::Named named;
    std::string request_id;
};
}  // namespace workspace::vael

// The companion's exchange with the service: the kept conversation, the form of request offered,
// the one message being sent and the followed turn with its run, its tasks and the paragraph it
// was asked about. A new message replaces all of it; the writer can dismiss the turn it shows.
namespace workspace::vael::turn {

class Exchange {
public:
    // ---- the conversation ----
    [[nodiscard]] KeptConversation const& conversation() const { return conversation_; }
    // The conversation this computer kept, to be confirmed by the first turn.
    void recall_conversation(std::optional<api::vael::ConversationId> id);
    // Keeps the id, confirmed for this run; true when it is another than the one kept.
    bool keep_conversation(api::vael::ConversationId id);
    // A failed turn or transcript: the next turn checks the conversation again.
    void doubt_conversation() { conversation_.confirmed = false; }

    // ---- the form of request ----
    [[nodiscard]] contract::Contract const& contract() const { return contract_; }
    // The request goes with the offered form, which the exchange keeps a copy of to retry.
    void tries(api::vael::Submission const& request) { contract_.tries(request); }
    // The service refused the form of the followed turn's request: the request again one form
    // down, which becomes the followed turn (the asked paragraph goes with it); none when the
    // delivery asks for no retry.
    std::optional<api::vael::Submission> retried(realtime::vael::VaelDelivery const& delivery);

    // ---- the message being sent ----
    [[nodiscard]] bool sending() const { return submission_.has_value(); }
    void send(vorn::Task<void> submission) { submission_ = std::move(submission); }
    // The sending ended: its own task is taken out without cancelling it.
    void sent() { submission_.reset(); }
    // The message could not go: no turn shows, the sentence does.
    void send_failed(util::SharedString sentence);
    [[nodiscard]] std::optional<util::SharedString> const& send_failure() const { return send_failure_; }
    void clear_send_failure() { send_failure_.reset(); }

    // ---- the followed turn ----
    [[nodiscard]] Turn const* turn() const { return turn_ ? &*turn_ : nullptr; }
    // The followed turn as its run's deliveries fold into it.
    [[nodiscard]] Turn* turn() { return turn_ ? &*turn_ : nullptr; }
    // A turn starts for the message, shown at once: no failure stands and nothing is dismissed.
    void start(std::string id, api::vael::SubmissionMode mode, std::string sent);
    // Whether the writer dismissed the turn shown.
    [[nodiscard]] bool dismissed() const { return turn_ && dismissed_ == turn_->id; }
    void dismiss();
    // A turn that runs, or failed and was not dismissed.
    [[nodiscard]] bool live() const;

    // ---- the run and its tasks ----
    // The followed run's control, so that a new message can cancel it.
    void control(realtime::vael::VaelControl control, std::string run_id) { control_.emplace(std::move(control), std::move(run_id)); }
    // Cancels the followed run; false when none was followed.
    bool cancel_run();
    // Asks the service to go on with the followed run after an action here.
    void follow_run();
    void run_ended() { control_.reset(); }
    void follow_with(vorn::Task<void> task) { follow_task_ = std::move(task); }
    void carry_out_with(vorn::Task<void> task) { carry_out_task_ = std::move(task); }
    // The action's loop ended: its own task is taken out without cancelling it.
    void carried_out() { carry_out_task_.reset(); }
    // A new message stops following the run before it and carrying out its action.
    void stop_tasks();

    // ---- the paragraph asked about ----
    [[nodiscard]] std::optional<named_paragraph::Named> asked() const;
    void ask_about(named_paragraph::Named named, std::string request_id);
    void forget_asked() { asked_.reset(); }

private:
    friend struct ::workspace::vael::VaelTestView;

    KeptConversation conversation_;
    contract::Contract contract_;
    std::optional<vorn::Task<void>> submission_;
    std::optional<util::SharedString> send_failure_;
    std::optional<Turn> turn_;
    std::optional<std::string> dismissed_;
    // The followed run's control, with its id.
    std::optional<std::pair<realtime::vael::VaelControl, std::string>> control_;
    std::optional<vorn::Task<void>> follow_task_;
    std::optional<vorn::Task<void>> carry_out_task_;
    std::optional<AskedParagraph> asked_;
};

}  // namespace workspace::vael::turn
