#pragma once

// The small conversation under a selection the writer asked about: the question, the selection,
// the paragraph around it and the chosen model go out as one chat request; the answer streams
// back as Markdown. The writer can follow up (each follow-up is another turn, sent with the earlier
// ones as history), ask again, copy the answer, hand the conversation to the chat panel, collapse
// the card or close it. The editor owns the card through the passage it holds for it, so the card
// lives exactly as long as that passage; its stream and timers go with it.

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assist/ask/turns.h"
#include "assist/assistant.h"
#include "assist/result_card/follow_up.h"
#include "editor/editor.h"
#include "realtime/chat/request.h"
#include "util/shared_string.h"
#include "vorn/app/context.h"
#include "vorn/elements/scroll_handle.h"

namespace vorn {
class Window;
}  // namespace vorn

namespace assist::ask {

// Where a "Continue in chat" stands.
enum class Handoff : std::uint8_t { Idle, Opening, Failed };

class AskCard {
public:
    // Opens a card under the editor's selection and sends `question` (trimmed, not empty); the
    // editor then holds the passage and draws the card. A selection that cannot be read opens
    // nothing (logged). The editor holds the only strong handle; the weak one returned lets a
    // caller find the card while it lives.
    static std::optional<vorn::WeakEntity<AskCard>> start(vorn::Entity<editor::Editor> const& editor, Assistant assistant, std::string question,
                      std::optional<util::SharedString> model, vorn::Window& window, vorn::App& app);

    // Sends the last turn's question with `history` and follows its answer, replacing (and so
    // cancelling) any stream still read.
    void send(std::vector<realtime::chat::ChatTurn> history, vorn::Context<AskCard>& cx);
    // Stops the answer and lets the editor drop the passage, and with it this card.
    void close(vorn::Context<AskCard>& cx);
    // Puts the last answer, without its "**", on the clipboard, and says "Copied" for 2 s.
    void copy_answer(vorn::Context<AskCard>& cx);
    // Asks the last question again with the history before it.
    void redo(vorn::Context<AskCard>& cx);
    // Hands the answered turns to the workspace, which opens them in the chat panel.
    void continue_in_chat(vorn::Context<AskCard>& cx);
    void toggle_collapsed(vorn::Context<AskCard>& cx);
    // One delivery of the last turn's answer stream.
    void receive(std::expected<realtime::chat::ChatEvent, realtime::RealtimeError> const& delivery,
                 vorn::Context<AskCard>& cx);
    // The last turn's answer stream ended.
    void ended(vorn::Context<AskCard>& cx);
    // The workspace's answer to a hand-off.
    void chat_opened(bool opened, vorn::Context<AskCard>& cx);

    std::vector<Turn> const& turns() const { return turns_; }
    std::optional<std::string> const& paragraph() const { return paragraph_; }
    Handoff handoff() const { return handoff_; }
    bool collapsed() const { return collapsed_; }
    // The copy button says "Copied" while the last copy is of the answer as it stands.
    bool copied() const;
    vorn::Entity<result_card::FollowUp> const& follow_up() const { return follow_up_; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<AskCard>& cx);

private:
    AskCard(Assistant assistant, std::string selection, std::optional<std::string> paragraph, std::string question,
            std::optional<util::SharedString> model, vorn::WeakEntity<editor::Editor> editor,
            vorn::Entity<result_card::FollowUp> follow_up);

    void follow_up_event(result_card::FollowUpEvent const& event, vorn::Window& window, vorn::Context<AskCard>& cx);
    bool last_in_flight() const { return !turns_.empty() && in_flight(turns_.back().status); }
    bool any_answered() const;
    std::optional<vorn::AnyElement> footer(vorn::Window& window, vorn::Context<AskCard>& cx);
    vorn::AnyElement actions(vorn::Window& window, vorn::Context<AskCard>& cx);

    Assistant assistant_;
    // The selected text, trimmed.
    std::string selection_;
    // Never empty once the card exists; only the last can be in flight.
    std::vector<Turn> turns_;
    // The paragraph around the selection, when it says more than the selection.
    std::optional<std::string> paragraph_;
    // The answer last copied, as it was, and the timer that ends the "Copied" feedback.
    std::optional<std::pair<std::string, vorn::Task<void>>> copied_;
    std::optional<vorn::Task<void>> answer_task_;
    std::optional<util::SharedString> model_;
    vorn::WeakEntity<editor::Editor> editor_;
    vorn::Entity<result_card::FollowUp> follow_up_;
    vorn::ScrollHandle scroll_;
    // The follow-up's events, and its notifications.
    std::array<vorn::Subscription, 2> subscriptions_;
    bool collapsed_ = false;
    Handoff handoff_ = Handoff::Idle;
};

}  // namespace assist::ask
