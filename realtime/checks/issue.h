#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "api/json/record.h"
#include "realtime/frame_reading.h"

// One problem the writing checks found. Offsets count UTF-16 code units of the text sent for
// checking; a span runs from its start up to, not including, its end.
namespace realtime::checks {

enum class Severity : std::uint8_t { Error, Warning, Suggestion, Info };
enum class IssueAction : std::uint8_t { InlineReplace, SentenceReplace, Advisory };

struct CheckIssue {
    std::string id;
    std::string check_type;
    Severity severity = Severity::Info;
    std::string message;
    std::optional<std::string> why_it_matters;
    std::optional<std::string> manual_guidance;
    std::uint64_t start_offset = 0;
    std::uint64_t end_offset = 0;
    std::string original_text;
    IssueAction action_type = IssueAction::Advisory;
    std::optional<std::string> replacement_text;
    std::optional<std::string> rewrite_text;
    std::optional<std::string> source_sentence;
    std::optional<std::uint64_t> sentence_start_offset;
    std::optional<std::uint64_t> sentence_end_offset;
    // A JSON object, its members in the order received, written back unchanged with a fix request.
    api::json::JsonText metadata{"{}"};

    bool operator==(CheckIssue const&) const = default;
};

}  // namespace realtime::checks

namespace util::json {

template <>
struct Names<realtime::checks::Severity> {
    static constexpr std::array<std::string_view, 4> list{"error", "warning", "suggestion", "info"};
};
template <>
struct Names<realtime::checks::IssueAction> {
    static constexpr std::array<std::string_view, 3> list{"inline_replace", "sentence_replace", "advisory"};
};

template <>
struct Schema<realtime::checks::CheckIssue> {
    using I = realtime::checks::CheckIssue;
    using Severity = Word<realtime::checks::Severity>;
    using Action = Word<realtime::checks::IssueAction>;
    static constexpr std::string_view name = "CheckIssue";
    // The fix request sends the issue back with every key in order, an absent one as null.
    static constexpr bool whole = true;
    static constexpr auto fields = std::tuple{
        required("id", &I::id),
        required("check_type", &I::check_type),
        required<Severity>("severity", &I::severity),
        required("message", &I::message),
        optional("why_it_matters", &I::why_it_matters),
        optional("manual_guidance", &I::manual_guidance),
        required("start_offset", &I::start_offset),
        required("end_offset", &I::end_offset),
        required("original_text", &I::original_text),
        required<Action>("action_type", &I::action_type),
        optional("replacement_text", &I::replacement_text),
        optional("rewrite_text", &I::rewrite_text),
        optional("source_sentence", &I::source_sentence),
        optional("sentence_start_offset", &I::sentence_start_offset),
        optional("sentence_end_offset", &I::sentence_end_offset),
        defaulted<realtime::frame_reading::Object>("metadata", &I::metadata),
    };
};

}  // namespace util::json
