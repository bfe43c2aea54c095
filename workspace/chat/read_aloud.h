#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/speaker.h"
#include "vorn/app/app.h"

// Reading a chat answer aloud: one reading at a time in the whole application, so the speaker and
// the answer being read are one global, observed by every chat panel.
namespace workspace::chat::read_aloud {

// Which answer of which panel is read: two windows can each have a chat.
struct Answer {
    std::string text;
    vorn::EntityId panel;
    std::size_t index = 0;
    friend bool operator==(Answer const&, Answer const&) = default;
};

struct Playing {
    Answer answer;
    // Waits for the reading's end; dropped with the pair.
    vorn::Task<void> waiter;
};

struct ReadAloud {
    // Shared so that the global can move; one speaker for the run.
    std::shared_ptr<speech::Speaker> speaker;
    std::optional<Playing> playing;

    // Sets the global with a new speaker unless one is set.
    static void prepare(vorn::App& app);
    [[nodiscard]] bool reading(Answer const& answer) const { return playing && playing->answer == answer; }
};

// The sentences spoken for an answer's Markdown.
[[nodiscard]] std::vector<std::string> speakable(std::string_view markdown);

}  // namespace workspace::chat::read_aloud
