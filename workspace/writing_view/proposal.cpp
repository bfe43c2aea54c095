// A chat proposal accepted into the open page.

#include "workspace/writing_view/proposal.h"

namespace workspace::writing_view::proposal {

std::string_view message(ProposalRefused refused)
{
    switch (refused) {
    case ProposalRefused::NoProof:
        return "the proposal carries no proof to save it with";
    case ProposalRefused::TargetMoved:
        return "the proposal's target no longer matches the page";
    case ProposalRefused::NoChange:
        return "the proposal changes nothing";
    }
    return {};
}

// The checks run in a fixed order and the first failure is the one reported, so a missing proof
// hides a moved target.
std::expected<document::Range, ProposalRefused> placed(Proposal const& proposal, api::pages::PageId const& open_page,
                                                        document::Document const& document)
{
    if (!proposal.proof) {
        return std::unexpected(ProposalRefused::NoProof);
    }
    // Reversed positions are turned away before they reach `input_text`. An empty proposed text is
    // refused here too, whatever the placement.
    if (proposal.page_id != open_page || proposal.from > proposal.to || proposal.proposed_text.empty()) {
        return std::unexpected(ProposalRefused::TargetMoved);
    }
    auto const standing = document.input_text(proposal.from, proposal.to);
    if (!standing || *standing != proposal.original_text) {
        return std::unexpected(ProposalRefused::TargetMoved);
    }
    // For a range 10 to 25, "before" gives the empty range 10 to 10, "after" gives 25 to 25, and
    // no placement gives 10 to 25. Any other word is refused rather than taken as a replacement.
    if (proposal.placement) {
        if (*proposal.placement == "before") {
            return document::Range{proposal.from, proposal.from};
        }
        if (*proposal.placement == "after") {
            return document::Range{proposal.to, proposal.to};
        }
        return std::unexpected(ProposalRefused::TargetMoved);
    }
    // Tested only for replacements: text placed beside the range changes the page even when it
    // repeats the original.
    if (proposal.from == proposal.to || proposal.proposed_text == proposal.original_text) {
        return std::unexpected(ProposalRefused::NoChange);
    }
    return document::Range{proposal.from, proposal.to};
}

}  // namespace workspace::writing_view::proposal
