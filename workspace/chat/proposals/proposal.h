#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/chat_meta.h"
#include "api/proposals.h"

// The chat's own view of an answer's proposals: an edit of one page, a replacement across the
// project or a story card, with the words each card shows. Apart from the editor's inline
// proposal.
namespace workspace::chat::proposals {

struct Proposal {
    std::variant<api::proposals::EditorProposal, api::proposals::ReplaceProposal, api::proposals::CardProposal> kind;

    // The answer's proposals: its edits, then its replacements, then its cards, each in stored order.
    [[nodiscard]] static std::vector<Proposal> kept(api::chat_meta::MessageMeta const& meta);

    [[nodiscard]] std::string const& id() const;
    // The kind as a resolution records it; its number is the kind's place (edit 0, replace 1, card 2).
    [[nodiscard]] api::proposals::ResolvedKind resolved_kind() const;

    friend bool operator==(Proposal const&, Proposal const&) = default;
};

// A quoted text shortened for a note: trimmed, and cut to 80 characters with "…" when longer.
[[nodiscard]] std::string detail(std::string_view text);

// For each proposal in order, whether it revises an earlier draft of the same passage with other
// text: only rewrites of a whole document, a position range or a quoted original of 8 words or
// more take part.
[[nodiscard]] std::vector<bool> revised(std::vector<Proposal> const& proposals);

}  // namespace workspace::chat::proposals

// The words of one card.
namespace workspace::chat::proposals::card {

// "Page 3, range 120-480", "Page 3, the quote", "Page 3, paragraph".
[[nodiscard]] std::string edit_target(api::proposals::EditorProposal const& edit);

struct Words {
    std::string title;
    std::string subtitle;
    // The card's accessible name.
    std::string label;
    std::vector<std::string> body;
    std::string accept;
    friend bool operator==(Words const&, Words const&) = default;
};

[[nodiscard]] Words words(Proposal const& proposal);

}  // namespace workspace::chat::proposals::card
