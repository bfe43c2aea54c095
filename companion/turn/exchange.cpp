// The rules of the companion's exchange with the service: a kept conversation confirmed once a
// run, a refused form retried one down, and the turn a new message starts.
#include "companion/turn/exchange.h"

#include "util/utf8.h"

namespace workspace::vael::turn {

// Holds the state of one exchange and moves it between turns. `start` sets up the followed turn,
// `retried` replaces it when the contract asks for a step-down, and `send_failed` removes it in
// favour of a sentence. The turn's id ties the parts together: the kept request, the asked
// paragraph and the dismissal are all matched against it.
void Exchange::recall_conversation(std::optional<api::vael::ConversationId> id)
{
    conversation_.id = std::move(id);
}

bool Exchange::keep_conversation(api::vael::ConversationId id)
{
    // Compared before the assignment, which would make the two always equal.
    bool const already = conversation_.id == id;
    conversation_.id = std::move(id);
    conversation_.confirmed = true;
    return !already;
}

std::optional<api::vael::Submission> Exchange::retried(realtime::vael::VaelDelivery const& delivery)
{
    if (!turn_ || contract_.judge(delivery, turn_->id) != contract::Contract::Verdict::retry) {
        return std::nullopt;
    }
    auto request = contract_.step_down();
    // Runs while `turn_` still has the old id; the next statement replaces the turn and its id.
    if (asked_ && asked_->request_id == turn_->id) {
        asked_->request_id = request.id;
    }
    turn_.emplace(request.id, request.mode).sent = std::string(util::utf8::trim_white_space(request.text));
    return request;
}

void Exchange::send_failed(util::SharedString sentence)
{
    turn_.reset();
    send_failure_ = std::move(sentence);
}

void Exchange::start(std::string id, api::vael::SubmissionMode mode, std::string sent)
{
    turn_.emplace(std::move(id), mode);
    turn_->sent = std::move(sent);
    send_failure_.reset();
    dismissed_.reset();
}

void Exchange::dismiss()
{
    if (turn_) {
        // Storing the id instead of a flag means a turn retried under a fresh id does not count as
        // dismissed.
        dismissed_ = turn_->id;
    }
}

bool Exchange::live() const
{
    // Dismissal counts only for a failed turn: failed and dismissed gives false, while without a
    // failure `ends()` alone decides.
    return turn_ && (turn_->failure ? dismissed_ != turn_->id : !turn_->ends());
}

bool Exchange::cancel_run()
{
    // The control is taken out first, so a second call finds none and returns false.
    auto control = std::exchange(control_, std::nullopt);
    if (!control) {
        return false;
    }
    control->first.cancel(control->second);
    return true;
}

void Exchange::follow_run()
{
    if (control_) {
        control_->first.follow(control_->second);
    }
}

void Exchange::stop_tasks()
{
    follow_task_.reset();
    carry_out_task_.reset();
}

std::optional<named_paragraph::Named> Exchange::asked() const
{
    return asked_ ? std::optional(asked_->named) : std::nullopt;
}

void Exchange::ask_about(named_paragraph::Named named, std::string request_id)
{
    asked_ = AskedParagraph{std::move(named), std::move(request_id)};
}

}  // namespace workspace::vael::turn
