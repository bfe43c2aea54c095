#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/shared_string.h"
#include "workspace/chat/message.h"
#include "workspace/chat/proposals/decision.h"
#include "workspace/chat/turn/answering.h"

namespace workspace::chat {
struct ChatPanelTestView;
}

// The conversation the chat panel shows: the messages, the answer under way, the last problem
// with the question "Try again" sends once more, and where each proposal's flow stands. The
// turn's events fold into the answer through `answer()`; the rest changes only through the
// operations here.
namespace workspace::chat::turn {

class Transcript {
public:
    // ---- the messages ----
    [[nodiscard]] std::vector<Message> const& messages() const { return messages_; }
    // The message at `index`; none past the end.
    [[nodiscard]] Message* message(std::size_t index) { return index < messages_.size() ? &messages_[index] : nullptr; }
    [[nodiscard]] Message const* message(std::size_t index) const { return index < messages_.size() ? &messages_[index] : nullptr; }
    // Appends `message` and gives its index.
    std::size_t append(Message message);
    // The opened session's messages take the transcript's place.
    void replace(std::vector<Message> messages) { messages_ = std::move(messages); }
    void clear() { messages_.clear(); }

    // ---- the answer under way ----
    [[nodiscard]] answering::Answering* answer() { return answering_ ? &*answering_ : nullptr; }
    [[nodiscard]] answering::Answering const* answer() const { return answering_ ? &*answering_ : nullptr; }
    void start(answering::Answering answer) { answering_.emplace(std::move(answer)); }
    // Ends the answer, handing it over; none when none was under way.
    std::optional<answering::Answering> end() { return std::exchange(answering_, std::nullopt); }
    // Whether the answer at `index` still streams; the live answer has the index one past the end.
    [[nodiscard]] bool streaming(std::size_t index) const;

    // ---- the problem ----
    [[nodiscard]] std::optional<util::SharedString> const& problem() const { return problem_; }
    // The writer's question whose answer failed to come; none for the other problems.
    [[nodiscard]] std::optional<std::string> const& failed_question() const { return failed_question_; }
    // A problem that is no failed answer (a session request refused).
    void show_problem(util::SharedString problem) { problem_ = std::move(problem); }
    // The answer to the writer's last question failed: "Try again" sends that question once more.
    void answer_failed(util::SharedString problem);
    void clear_problem() { problem_.reset(); }
    // A new question goes out: no problem stands, and none is to be tried again.
    void clear_failure();

    // ---- the proposals' flows ----
    [[nodiscard]] proposals::Attempts const& attempts() const { return attempts_; }
    // A card's flow starts; false while one for the same proposal is under way.
    bool begin_flow(std::string const& id, bool dismissing);
    // The flow's task, which runs until the flow settles.
    void keep_flow(std::string const& id, vorn::Task<void> flow);
    // Records a flow's end (see `proposals::settle`).
    void settle(proposals::Proposal const& proposal, bool dismissing, proposals::Outcome const& outcome);

private:
    friend struct ::workspace::chat::ChatPanelTestView;

    std::vector<Message> messages_;
    std::optional<answering::Answering> answering_;
    std::optional<util::SharedString> problem_;
    std::optional<std::string> failed_question_;
    proposals::Attempts attempts_;
};

}  // namespace workspace::chat::turn
