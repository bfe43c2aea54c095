#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "api/chat_agents.h"
#include "api/error.h"
#include "util/json_record.h"
#include "api/lens.h"
#include "api/proposals.h"
#include "api/web_research.h"

// What the service attached to an answer of the project chat: its operation, a reader-lens report,
// feedback on a passage, a refusal or a change that cannot be applied, the reasoning, the research
// agents and web research trail, the proposals and a proposal's resolution. The client only reads
// it.
namespace api::chat_meta {

// One issue of passage feedback.
struct FeedbackIssue {
    std::string type;
    std::string quote;
    std::string why;
    bool operator==(FeedbackIssue const&) const = default;
};

// The "issues" value as sent: no key, null, or a list.
struct SentIssues {
    struct Missing {
        bool operator==(Missing const&) const = default;
    };
    struct Null {
        bool operator==(Null const&) const = default;
    };
    using List = std::vector<FeedbackIssue>;

    std::variant<Missing, Null, List> value;

    // Null, or an array whose every element reads as an issue.
    [[nodiscard]] static util::json::Got<SentIssues> read(util::json::Node const& node, util::json::Source const& source);

    bool operator==(SentIssues const&) const = default;
};

// The "feedback" member as sent.
struct SentFeedback {
    SentIssues issues;
    std::optional<std::string> text;
};

// Feedback that passed the limits: one free text, or at most five issues.
struct PassageFeedback {
    struct Text {
        std::string text;
        bool operator==(Text const&) const = default;
    };
    struct Issues {
        std::vector<FeedbackIssue> issues;
        bool operator==(Issues const&) const = default;
    };

    std::variant<Text, Issues> value;

    // The feedback of a "feedback" value; anything that does not read or pass gives none.
    [[nodiscard]] static std::optional<PassageFeedback> lenient(util::json::Node const& value);
    // The feedback that passes the limits, whole or not at all.
    [[nodiscard]] static std::optional<PassageFeedback> checked(SentFeedback sent);

    bool operator==(PassageFeedback const&) const = default;
};

// Why a change the writer asked for cannot be applied, as sent.
struct CannotApply {
    std::string reason;
    bool operator==(CannotApply const&) const = default;
};

// An answer's metadata. A bad rich member (the lens report, agents, the research trail, feedback,
// the proposal lists, the client event) only empties that member; a bad plain one makes the whole
// record unreadable.
struct MessageMeta {
    std::optional<std::string> ai_operation_id;
    // None when null or missing, and when it does not read (logged at warning level).
    std::optional<lens::LensMeta> lens;
    std::optional<CannotApply> cannot_apply;
    bool refusal = false;
    std::optional<std::string> reasoning;
    std::vector<chat_agents::ChatAgent> agents;
    std::optional<web_research::WebResearch> web_research;
    std::optional<PassageFeedback> feedback;
    std::vector<proposals::EditorProposal> proposals;
    std::vector<proposals::ReplaceProposal> replace_proposals;
    std::vector<proposals::CardProposal> card_proposals;
    std::optional<proposals::ResolutionEvent> client_event;

    // The record from a parsed value, a key given twice in it counting once with its last value.
    [[nodiscard]] static std::expected<MessageMeta, DecodeError> read(util::json::Node const& value);

    bool operator==(MessageMeta const&) const = default;
};

// The metadata field of a carrier (a stored message, a chat event): absent, null or unreadable
// metadata is none, and never makes the carrier unreadable.
struct CarriedMeta {
    [[nodiscard]] static util::json::Got<std::optional<MessageMeta>> read(util::json::Node const& node, util::json::Source const& source);
};

}  // namespace api::chat_meta

namespace util::json {

namespace acm = api::chat_meta;

template <>
struct Schema<acm::FeedbackIssue> {
    using R = acm::FeedbackIssue;
    static constexpr std::string_view name = "FeedbackIssue";
    static constexpr auto fields = std::tuple{required("type", &R::type), required("quote", &R::quote), required("why", &R::why)};
};
template <>
struct Schema<acm::CannotApply> {
    static constexpr std::string_view name = "CannotApply";
    static constexpr auto fields = std::tuple{required("reason", &acm::CannotApply::reason)};
};

}  // namespace util::json
