// Decoding the answer of a prompt suggestions request.

#include "realtime/prompt_suggestions/decode.h"

#include "realtime/frame_reading.h"

namespace util::json {

template <>
struct Schema<realtime::prompt_suggestions::PromptSuggestions> {
    using P = realtime::prompt_suggestions::PromptSuggestions;
    static constexpr std::string_view name = "PromptSuggestions";
    // Both lists must be present: an answer with only one of the two keys is an unreadable frame,
    // not a half-filled result.
    static constexpr auto fields = std::tuple{required("ask", &P::ask), required("instruct", &P::instruct)};
};

}  // namespace util::json

namespace realtime::prompt_suggestions {

std::expected<std::variant<PromptSuggestions, Skip>, RealtimeError> decode(std::string_view text)
{
    constexpr frame_reading::Reporter reporter{"realtime::prompt_suggestions",
                                               "a prompt suggestions event could not be read: "};
    auto envelope = link::read_envelope(text);
    if (!envelope) {
        return std::unexpected(reporter.unreadable(envelope.error().message));
    }
    // Errors are tested before the type filter below. Otherwise a service error would turn into a
    // `Skip`, and the caller would read on instead of failing.
    if (envelope->type == "error") {
        return std::unexpected(reporter.service_error(text));
    }
    if (envelope->type != "prompt_suggestions") {
        return Skip{};
    }
    // The envelope served only to learn the type, so the same text is read again in full. A
    // failure from this step is already a finished `RealtimeError` and is passed on unchanged.
    auto suggestions = frame_reading::read_whole<PromptSuggestions>(text, reporter);
    if (!suggestions) {
        return std::unexpected(std::move(suggestions.error()));
    }
    return std::move(*suggestions);
}

}  // namespace realtime::prompt_suggestions
