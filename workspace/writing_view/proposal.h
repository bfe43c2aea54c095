#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "api/pages.h"
#include "document/document.h"
#include "document/position.h"

// A chat proposal accepted into the open page: checked against the page as it is now, applied as
// one edit, and saved with its proof so that the service records it.
namespace workspace::writing_view::proposal {

enum class ProposalRefused { NoProof, TargetMoved, NoChange };

std::string_view message(ProposalRefused refused);

// What acceptance reads of a proposal.
struct Proposal {
    api::pages::PageId page_id;
    // The range of the page the proposal was made for, and the text it held then.
    document::Position from = 0;
    document::Position to = 0;
    std::string original_text;
    std::string proposed_text;
    // "before" or "after" put the text beside the range instead of over it.
    std::optional<std::string> placement;
    // None when the proposal could not prove itself; such a proposal is never applied.
    std::optional<api::pages::ProposalProof> proof;
};

// The range the proposed text goes over in `document`, or why it may not be applied.
[[nodiscard]] std::expected<document::Range, ProposalRefused> placed(Proposal const& proposal, api::pages::PageId const& open_page,
                                                        document::Document const& document);

}  // namespace workspace::writing_view::proposal
