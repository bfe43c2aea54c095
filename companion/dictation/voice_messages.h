#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "companion/dictation/dictation.h"

namespace workspace::vael {
struct VaelTestView;
}  // namespace workspace::vael

// The voice message under way, from connecting to its transcript (one at a time, a failed one
// showing why until the next), the last transcript taken into the field, and the requests telling
// the service a transcript was taken up.
namespace workspace::vael::dictation {

class VoiceMessages {
public:
    [[nodiscard]] State const& state() const { return state_; }
    // Connecting, listening or writing down.
    [[nodiscard]] bool under_way() const { return dictation::under_way(state_); }
    [[nodiscard]] bool idle() const { return std::holds_alternative<Idle>(state_); }
    [[nodiscard]] bool connecting() const { return std::holds_alternative<Connecting>(state_); }
    // The microphone opens while the conversation is made sure of.
    void connect(vorn::Task<void> task) { state_ = Connecting{std::move(task)}; }
    // The microphone records; the listening task is the caller's to start on what it records.
    Listening& listen(Listening listening) { return state_.emplace<Listening>(std::move(listening)); }
    // The message listening or being written down, to step it on; none in another state.
    [[nodiscard]] Listening* listening() { return std::get_if<Listening>(&state_); }
    [[nodiscard]] WritingDown* writing_down() { return std::get_if<WritingDown>(&state_); }
    void write_down(WritingDown writing) { state_ = std::move(writing); }
    // The message failed; the sentence shows until the next one.
    void fail(util::SharedString sentence) { state_ = Failed{std::move(sentence)}; }
    // Drops the message with its microphone and its requests; false when none was under way or
    // failed.
    bool end();
    // The transcript came back and goes into the field.
    void written_down(std::string transcript);
    // Whether the text is the last transcript, unchanged: sent, it goes as spoken.
    [[nodiscard]] bool spoken(std::string_view text) const { return last_transcript_ == text; }
    // The text went: a transcript that was it is spent.
    void sent(std::string_view text);
    // Holds the request telling the service that the transcript `id` was taken up, until it ends.
    void keep_dismissal(std::string id, vorn::Task<void> request) { dismissals_.insert_or_assign(std::move(id), std::move(request)); }
    void dismissed(std::string const& id) { dismissals_.erase(id); }

private:
    friend struct ::workspace::vael::VaelTestView;

    State state_;
    std::optional<std::string> last_transcript_;
    // Held here, not detached, so that one still waiting when the companion goes ends on the main
    // thread with it; a detached one whose reply came after the application had gone waited forever.
    std::map<std::string, vorn::Task<void>> dismissals_;
};

}  // namespace workspace::vael::dictation
