#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "api/chat_meta.h"

// What stands under a stored or completed answer in place of its text: the feedback on a passage,
// as free text or as issues, or why the change the writer asked for cannot be applied.
namespace workspace::chat {

struct Outcome {
    struct Text {
        std::string text;
        friend bool operator==(Text const&, Text const&) = default;
    };
    struct Issues {
        std::vector<api::chat_meta::FeedbackIssue> issues;
        friend bool operator==(Issues const&, Issues const&) = default;
    };
    struct CannotApply {
        std::string reason;
        friend bool operator==(CannotApply const&, CannotApply const&) = default;
    };
    std::variant<Text, Issues, CannotApply> value;

    // Feedback first; a cannot-apply reason only when there is none; else no outcome.
    [[nodiscard]] static std::optional<Outcome> of(api::chat_meta::MessageMeta const& meta);

    friend bool operator==(Outcome const&, Outcome const&) = default;
};

}  // namespace workspace::chat
