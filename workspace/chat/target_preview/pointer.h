#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "api/lens.h"
#include "workspace/chat/message.h"

// What an answer of a reader lens refers back to in the open page: the passage it read, or one of
// the remembered lines and reader questions of its report.
namespace workspace::chat::target_preview {

namespace pointers {
struct Whole {
    std::size_t message = 0;
    friend bool operator==(Whole const&, Whole const&) = default;
};
struct Remembered {
    std::size_t message = 0;
    std::size_t line = 0;
    friend bool operator==(Remembered const&, Remembered const&) = default;
};
struct Question {
    std::size_t message = 0;
    std::size_t question = 0;
    friend bool operator==(Question const&, Question const&) = default;
};
}  // namespace pointers
using Pointer = std::variant<pointers::Whole, pointers::Remembered, pointers::Question>;

// "Whole(3)", "Remembered(3, 1)", "Question(3, 0)".
std::string debug_name(Pointer const& pointer);

struct PointerHash {
    std::size_t operator()(Pointer const& pointer) const;
};

// The span an item of a report is placed by: its first well-formed span (0 <= start < end), when
// the target has a start and that span starts before the target's end. Later spans are not tried.
[[nodiscard]] api::lens::SourceSpan const* usable_span(api::lens::LensTarget const& target,
                                                      std::vector<api::lens::SourceSpan> const& spans);

// The text an item is looked for by: its usable span's text when not blank, else its hint when it
// has one. Untrimmed.
[[nodiscard]] std::optional<std::string> item_quote(api::lens::LensTarget const& target,
                                                    std::vector<api::lens::SourceSpan> const& spans,
                                                    std::string const& quote_hint);

// Every pointer of the transcript, message by message in list order.
[[nodiscard]] std::vector<Pointer> pointers_of(std::vector<Message> const& messages);

// The text a `Whole` pointer looks for: the target's own text when it is not blank, else that of
// the writer's message the answer names, when that message's target is the same passage.
[[nodiscard]] std::optional<std::string> whole_quote(std::vector<Message> const& messages, Message const& message,
                                                     api::lens::LensTarget const& target);

// The text a `Remembered` or `Question` pointer looks for.
[[nodiscard]] std::optional<std::string> quote(Message const& message, Pointer const& pointer);

}  // namespace workspace::chat::target_preview
