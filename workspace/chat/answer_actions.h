#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "vorn/base/runtime.h"

// The actions under an answer: the copy mark and the text a copy puts on the clipboard. Reading
// aloud lives in the read-aloud global and votes in the ratings entity.
namespace workspace::chat::answer_actions {

inline constexpr std::string_view log_target = "workspace::chat::answer_actions";

struct Copied {
    std::size_t index = 0;
    // Clears the mark after two seconds; a later copy drops it with the mark.
    vorn::Task<void> reset;
};

struct AnswerActions {
    std::optional<Copied> copied;
};

// The answer as the writer reads it: passage fences and passage markers taken out, line breaks
// made plain, trimmed.
[[nodiscard]] std::string copy_text(std::string_view answer);

// The answer as a screen reader says it: the words of its blocks without the Markdown's marks
// (bold stars, list markers, fences), one block a line.
[[nodiscard]] std::string spoken_text(std::string_view answer);

}  // namespace workspace::chat::answer_actions
