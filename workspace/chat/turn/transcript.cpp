// The chat's transcript: its messages, the answer under way, the last problem and the proposals' flows.
#include "workspace/chat/turn/transcript.h"

#include <algorithm>

namespace workspace::chat::turn {

namespace {

// The writer's last question, for sending it again.
std::optional<std::string> last_question(std::vector<Message> const& messages)
{
    // Walks from the newest message back, so the first hit is the latest question. Client events
    // are passed over even when marked as the writer's, and a transcript without a question gives
    // none.
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        if (it->from_writer && !it->client_event) {
            return it->text;
        }
    }
    return std::nullopt;
}

}  // namespace

std::size_t Transcript::append(Message message)
{
    messages_.push_back(std::move(message));
    return messages_.size() - 1;
}

bool Transcript::streaming(std::size_t index) const
{
    // With 5 messages, index 5 is the live answer's place; it counts as streaming whether or not
    // an answer is under way.
    if (index == messages_.size()) {
        return true;
    }
    return answering_ && std::ranges::any_of(answering_->streams, [&](answering::Stream const& stream) {
               return stream.index == index && stream.live;
           });
}

void Transcript::answer_failed(util::SharedString problem)
{
    problem_ = std::move(problem);
    // The question is copied out now, so messages replaced or cleared later do not change it.
    failed_question_ = last_question(messages_);
}

void Transcript::clear_failure()
{
    problem_.reset();
    failed_question_.reset();
}

bool Transcript::begin_flow(std::string const& id, bool dismissing)
{
    // Checked before the write below, which would otherwise overwrite the decision of a flow still
    // working.
    if (std::holds_alternative<proposals::Working>(proposals::decision(messages_, attempts_, id))) {
        return false;
    }
    // Any other decision stored under this id is replaced, where a plain insert would leave it
    // standing.
    attempts_.decisions.insert_or_assign(id, proposals::Decision(proposals::Working{dismissing}));
    return true;
}

void Transcript::keep_flow(std::string const& id, vorn::Task<void> flow)
{
    attempts_.running.insert_or_assign(id, std::move(flow));
}

void Transcript::settle(proposals::Proposal const& proposal, bool dismissing, proposals::Outcome const& outcome)
{
    proposals::settle(messages_, attempts_, proposal, dismissing, outcome);
}

}  // namespace workspace::chat::turn
