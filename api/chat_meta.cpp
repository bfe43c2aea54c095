// Reading what the service attached to a chat answer, strictly or leniently by member.

#include "api/chat_meta.h"

#include "api/json/lenient.h"
#include "util/log.h"
#include "util/utf8.h"

namespace api::chat_meta {
namespace {

using json::Got;
using json::Node;
using json::Source;

// The lenient members: each takes whatever value came and never fails its record.

// A persona or report kind the service lists before the client does must not cost the answer its
// proposals and the rest: the report alone goes, with a line that says why.
struct LensMember {
    [[nodiscard]] static Got<std::optional<lens::LensMeta>> read(Node const& node, Source const&)
    {
        auto meta = lens::LensMeta::read(node);
        if (!meta) {
            util::log::warn("api::chat_meta", "a reader-lens report could not be read: {}", meta.error().message);
            return std::optional<lens::LensMeta>();
        }
        return std::move(*meta);
    }
};
struct WebResearchMember {
    [[nodiscard]] static Got<std::optional<web_research::WebResearch>> read(Node const& node, Source const&)
    {
        return web_research::WebResearch::lenient(node);
    }
};
struct AgentsMember {
    [[nodiscard]] static Got<std::vector<chat_agents::ChatAgent>> read(Node const& node, Source const&)
    {
        return chat_agents::kept_agents(node);
    }
};
struct FeedbackMember {
    [[nodiscard]] static Got<std::optional<PassageFeedback>> read(Node const& node, Source const&)
    {
        return PassageFeedback::lenient(node);
    }
};
template <typename T>
struct ProposalsMember {
    [[nodiscard]] static Got<std::vector<T>> read(Node const& node, Source const&) { return proposals::usable<T>(node); }
};
struct ClientEventMember {
    [[nodiscard]] static Got<std::optional<proposals::ResolutionEvent>> read(Node const& node, Source const&)
    {
        return proposals::ResolutionEvent::lenient(node);
    }
};

// Unicode scalar values of valid UTF-8, white space included.
std::size_t characters(std::string_view text)
{
    std::size_t count = 0;
    for (char const c : text) {
        count += util::utf8::is_boundary(static_cast<unsigned char>(c)) ? 1 : 0;
    }
    return count;
}

bool within(std::string_view text, std::size_t limit) { return !proposals::blank(text) && characters(text) <= limit; }

constexpr std::size_t most_issues = 5;
constexpr std::size_t type_limit = 64;
constexpr std::size_t text_limit = 400;

}  // namespace
}  // namespace api::chat_meta

namespace util::json {

template <>
struct Schema<acm::SentFeedback> {
    using R = acm::SentFeedback;
    static constexpr std::string_view name = "SentFeedback";
    static constexpr auto fields =
        std::tuple{defaulted<acm::SentIssues>("issues", &R::issues), defaulted("text", &R::text)};
};

template <>
struct Schema<acm::MessageMeta> {
    using R = acm::MessageMeta;
    static constexpr std::string_view name = "MessageMeta";
    static constexpr auto fields = std::tuple{
        defaulted("ai_operation_id", &R::ai_operation_id),
        defaulted<acm::LensMember>("lens", &R::lens),
        defaulted("cannot_apply", &R::cannot_apply),
        defaulted("refusal", &R::refusal),
        defaulted("reasoning", &R::reasoning),
        defaulted<acm::AgentsMember>("agents", &R::agents),
        defaulted<acm::WebResearchMember>("web_research", &R::web_research),
        defaulted<acm::FeedbackMember>("feedback", &R::feedback),
        defaulted<acm::ProposalsMember<api::proposals::EditorProposal>>("proposals", &R::proposals),
        defaulted<acm::ProposalsMember<api::proposals::ReplaceProposal>>("replace_proposals", &R::replace_proposals),
        defaulted<acm::ProposalsMember<api::proposals::CardProposal>>("card_proposals", &R::card_proposals),
        defaulted<acm::ClientEventMember>("client_event", &R::client_event)};
};

}  // namespace util::json

namespace api::chat_meta {

Got<SentIssues> SentIssues::read(Node const& node, Source const& source)
{
    if (node.type == Node::Type::Null) {
        return SentIssues{Null{}};
    }
    auto list = json::Codec<List>::read(node, source);
    if (!list) {
        return std::unexpected(std::move(list.error()));
    }
    return SentIssues{std::move(*list)};
}

std::optional<PassageFeedback> PassageFeedback::lenient(Node const& value)
{
    if (value.type == Node::Type::Null) {
        return std::nullopt;
    }
    auto sent = json::read_record<SentFeedback>(value, Source{});
    if (!sent) {
        return std::nullopt;
    }
    return checked(std::move(*sent));
}

std::optional<PassageFeedback> PassageFeedback::checked(SentFeedback sent)
{
    if (std::holds_alternative<SentIssues::Missing>(sent.issues.value)) {
        return std::nullopt;  // a text alone is not feedback: the service sends it beside "issues": null
    }
    if (std::holds_alternative<SentIssues::Null>(sent.issues.value)) {
        if (!sent.text || proposals::blank(*sent.text)) {
            return std::nullopt;
        }
        return PassageFeedback{Text{std::move(*sent.text)}};
    }
    auto& issues = std::get<SentIssues::List>(sent.issues.value);
    if (issues.size() > most_issues) {
        return std::nullopt;
    }
    // One issue over the limits costs the whole list: the chat never shows a partly valid one.
    for (auto const& issue : issues) {
        if (!within(issue.type, type_limit) || !within(issue.quote, text_limit) || !within(issue.why, text_limit)) {
            return std::nullopt;
        }
    }
    return PassageFeedback{Issues{std::move(issues)}};
}

std::expected<MessageMeta, DecodeError> MessageMeta::read(Node const& value)
{
    // The carrier took the metadata as a value first, in which a repeated key holds its last value.
    if (json::has_repeated_keys(value)) {
        util::json::Nodes nodes;
        return json::read_buffered<MessageMeta>(json::last_values(value, nodes));
    }
    return json::read_buffered<MessageMeta>(value);
}

Got<std::optional<MessageMeta>> CarriedMeta::read(Node const& node, Source const&)
{
    if (node.type == Node::Type::Null) {
        return std::optional<MessageMeta>();
    }
    auto meta = MessageMeta::read(node);
    return meta ? std::optional<MessageMeta>(std::move(*meta)) : std::nullopt;
}

}  // namespace api::chat_meta
