// Whether a chat answer's proposals may be shown and accepted, and their resolution events.

#include "api/proposals.h"

#include "util/utf8.h"

namespace api::proposals {

bool blank(std::string_view text) { return util::utf8::trim_white_space(text).empty(); }

std::optional<pages::ProposalProof> EditorProposal::proof() const
{
    if (!base_revision || *base_revision == 0 || !payload_hash || blank(*payload_hash)) {
        return std::nullopt;
    }
    return pages::ProposalProof{proposal_id, *payload_hash, *base_revision, idempotency_key(proposal_id, "accept")};
}

bool is_usable(EditorProposal const& proposal)
{
    // Only a range is held to its positions; the other kinds may come without them.
    if (proposal.target.kind == TargetKind::range) {
        auto const& target = proposal.target;
        if (!target.from_position || !target.to_position || *target.to_position < *target.from_position) {
            return false;
        }
    }
    return !proposal.proposal_id.empty() && !proposal.page_id.empty() && proposal.page_number != 0 &&
           !blank(proposal.proposed_text) && proposal.requires_confirmation;
}

bool is_usable(ReplaceProposal const& proposal)
{
    return !proposal.proposal_id.empty() && !proposal.find.empty() && proposal.total_occurrences != 0 &&
           proposal.pages_affected != 0 && proposal.requires_confirmation;
}

bool is_usable(CardProposal const& proposal)
{
    // A blank body is no body; the content is the body or the facts, never both, never neither.
    bool const has_body = proposal.body && !blank(*proposal.body);
    bool const one_content = has_body != !proposal.facts.empty();
    bool const names_its_card = proposal.action == CardAction::create || proposal.card_id.has_value();
    return !proposal.proposal_id.empty() && !blank(proposal.title) && one_content && proposal.requires_confirmation &&
           names_its_card;
}

std::string idempotency_key(std::string_view proposal_id, std::string_view action)
{
    std::string key = "proposal:";
    key += proposal_id;
    key += ':';
    key += action;
    return key;
}

std::optional<ResolutionEvent> ResolutionEvent::lenient(json::Node const& value)
{
    if (value.type == json::Node::Type::Null) {
        return std::nullopt;
    }
    auto read = json::read_record<ResolutionEvent>(value, json::Source{});
    return read ? std::optional<ResolutionEvent>(std::move(*read)) : std::nullopt;
}

}  // namespace api::proposals
