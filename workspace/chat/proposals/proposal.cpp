// The chat's own view of an answer's proposals.

#include "workspace/chat/proposals/proposal.h"

#include <algorithm>
#include <tuple>

#include <fmt/format.h>

#include "util/overloaded.h"
#include "util/utf8.h"

namespace workspace::chat::proposals {

namespace {

using api::proposals::CardProposal;
using api::proposals::EditorProposal;
using api::proposals::ReplaceProposal;
using api::proposals::TargetKind;

// Turns the proposals attached to an answer into one list and derives from it what the cards need:
// ids, kinds, display texts and which rewrites were revised. Three separate lists of the message's
// metadata are wrapped in a common variant, and the other functions branch on the kind it holds.
// Revisions are found by giving each rewrite an identity built from its page, revision and
// passage, then comparing proposed texts under the same identity. The words here are looked up by
// the numeric value of the target kind, so their order must match that enum.
constexpr std::array<std::string_view, 4> target_words{"selection", "range", "paragraph", "document"};
// Fewer words say too little to tell one passage from another.
constexpr std::size_t fewest_key_words = 8;

std::string_view target_word(TargetKind kind) { return target_words[static_cast<std::size_t>(kind)]; }
// Indexes by enum value as well, so a new card kind needs its name in the matching place.
std::string_view card_word(api::canvas::CardKind kind) { return api::canvas::card_kind_names[static_cast<std::size_t>(kind)]; }
std::string in_quotes(std::string_view text) { return fmt::format("\"{}\"", text); }
// Only exactly one is singular: "1 page", but "0 pages" and "2 pages".
std::string plural(std::uint32_t n, std::string_view noun) { return fmt::format("{} {}{}", n, noun, n == 1 ? "" : "s"); }

// The passage a rewrite aims at, by what tells it apart: none when nothing does.
struct Rewritten {
    std::string page_id;
    // Part of the identity because positions mean something only within one revision: 12 to 40 may
    // cover different text after an edit.
    std::optional<std::uint64_t> base_revision;
    TargetKind kind;
    // Empty for a whole document, otherwise the two positions or the trimmed original text. A
    // position key never equals a text key, even if both describe the same passage.
    std::variant<std::monostate, std::pair<std::uint32_t, std::uint32_t>, std::string> key;
    friend bool operator==(Rewritten const&, Rewritten const&) = default;
};

std::optional<Rewritten> rewritten(EditorProposal const& edit)
{
    // An insertion replaces no passage, so there is nothing by which a later one could be said to
    // revise it.
    if (edit.change_kind != api::proposals::ChangeKind::rewrite) {
        return std::nullopt;
    }
    Rewritten identity{edit.page_id, edit.base_revision, edit.target.kind, std::monostate{}};
    // The page and its revision already identify a whole document, so no key is needed.
    if (edit.target.kind == TargetKind::document) {
        return identity;
    }
    // Positions are preferred to the text because the same words can occur twice on a page. Both
    // ends are required; with only one, the text is tried instead.
    if (edit.target.from_position && edit.target.to_position) {
        identity.key = std::pair{*edit.target.from_position, *edit.target.to_position};
        return identity;
    }
    if (edit.original_text) {
        std::string_view const original = util::utf8::trim_white_space(*edit.original_text);
        // Counted after trimming. An original of seven words gives no identity, so two short
        // rewrites of different places with the same wording are not taken for revisions of each
        // other.
        if (util::utf8::count_words(original) >= fewest_key_words) {
            identity.key = std::string(original);
            return identity;
        }
    }
    return std::nullopt;
}

}  // namespace

// The list runs edits, then replacements, then cards, each in the order received. The marks of
// `revised` line up with it by position.
std::vector<Proposal> Proposal::kept(api::chat_meta::MessageMeta const& meta)
{
    std::vector<Proposal> list;
    for (EditorProposal const& edit : meta.proposals) {
        list.push_back({edit});
    }
    for (ReplaceProposal const& replace : meta.replace_proposals) {
        list.push_back({replace});
    }
    for (CardProposal const& card : meta.card_proposals) {
        list.push_back({card});
    }
    return list;
}

// The explicit return type matters: without it the lambda would return a copy of the id, and the
// reference handed out would dangle.
std::string const& Proposal::id() const
{
    return std::visit([](auto const& p) -> std::string const& { return p.proposal_id; }, kind);
}

// The variant's index is used as the enum's value, so the order of its alternatives and that of
// `ResolvedKind` must change together.
api::proposals::ResolvedKind Proposal::resolved_kind() const { return static_cast<api::proposals::ResolvedKind>(kind.index()); }

// Trims, then keeps at most 80 characters, counted as decoded and not as bytes, so a cut never
// falls inside a multi-byte character. Text of exactly 80 is returned whole; with 81, the first 80
// are followed by an ellipsis.
std::string detail(std::string_view text)
{
    std::string_view const trimmed = util::utf8::trim_white_space(text);
    std::size_t end = 0;
    for (std::size_t characters = 0; end < trimmed.size(); ++characters) {
        if (characters == 80) {
            return std::string(trimmed.substr(0, end)) + "\u2026";
        }
        end += util::utf8::decode_lossy(trimmed, end).len;
    }
    return std::string(trimmed);
}

// Gives one mark per proposal, true when it changes the text last proposed for the same passage.
// Texts A, B, B, A for one passage give false, true, false, true.
std::vector<bool> revised(std::vector<Proposal> const& proposals)
{
    std::vector<std::pair<Rewritten, std::string>> seen;
    std::vector<bool> marks;
    for (Proposal const& proposal : proposals) {
        auto const* edit = std::get_if<EditorProposal>(&proposal.kind);
        std::optional<Rewritten> identity = edit ? rewritten(*edit) : std::nullopt;
        if (!identity) {
            // A mark is added even for proposals that cannot be compared, to keep the result
            // aligned with the input.
            marks.push_back(false);
            continue;
        }
        auto known = std::ranges::find(seen, *identity, &std::pair<Rewritten, std::string>::first);
        if (known == seen.end()) {
            seen.emplace_back(std::move(*identity), edit->proposed_text);
            marks.push_back(false);
        } else {
            marks.push_back(known->second != edit->proposed_text);
            // The stored text moves on with each proposal, so the next is compared with the latest
            // and not with the first.
            known->second = edit->proposed_text;
        }
    }
    return marks;
}

}  // namespace workspace::chat::proposals

namespace workspace::chat::proposals::card {

// A quote hint wins over positions. Without one, a range from 12 to 40 on page 3 reads "Page 3,
// range 12-40"; missing, equal or reversed positions leave just "Page 3, range".
std::string edit_target(EditorProposal const& edit)
{
    std::string const start = fmt::format("Page {}", edit.page_number);
    api::proposals::ProposalTarget const& target = edit.target;
    if (target.quote_hint) {
        return fmt::format("{}, {}", start, *target.quote_hint);
    }
    if (target.from_position && target.to_position && *target.from_position < *target.to_position) {
        return fmt::format("{}, {} {}-{}", start, target_word(target.kind), *target.from_position, *target.to_position);
    }
    return fmt::format("{}, {}", start, target_word(target.kind));
}

Words words(Proposal const& proposal)
{
    return std::visit(
        util::Overloaded{
            [](EditorProposal const& edit) {
                std::string const target = edit_target(edit);
                return Words{"Proposed edit", target, fmt::format("Proposed edit for {}", target), {edit.proposed_text},
                             edit.change_kind == api::proposals::ChangeKind::insert ? "Insert" : "Apply"};
            },
            [](ReplaceProposal const& replace) {
                Words w{"Proposed replacement",
                        fmt::format("{} across {}", plural(replace.total_occurrences, "occurrence"), plural(replace.pages_affected, "page")),
                        "Proposed replacement of " + in_quotes(replace.find),
                        {in_quotes(replace.find) + " \u2192 " + in_quotes(replace.replace)},
                        "Apply"};
                // At most five occurrences are listed. Seven give five lines and then "+2 more",
                // while exactly five give no such line.
                std::size_t const shown = std::min<std::size_t>(replace.occurrences.size(), 5);
                for (std::size_t i = 0; i < shown; ++i) {
                    w.body.push_back(fmt::format("Page {}: {}", replace.occurrences[i].page_number, replace.occurrences[i].excerpt));
                }
                if (replace.occurrences.size() > 5) {
                    w.body.push_back(fmt::format("+{} more", replace.occurrences.size() - 5));
                }
                return w;
            },
            [](CardProposal const& card) {
                Words w{card.action == api::proposals::CardAction::create ? "Proposed card" : "Proposed card update",
                        fmt::format("{}, {}", card_word(card.card_kind), card.title),
                        fmt::format("Proposed {} card {}", card_word(card.card_kind), card.title),
                        {},
                        "Save card"};
                // A card's own body takes precedence; its facts, each with quoted evidence and
                // page, are listed only when there is none.
                if (card.body) {
                    w.body.push_back(*card.body);
                } else {
                    for (api::proposals::CardFact const& fact : card.facts) {
                        w.body.push_back(fmt::format("{} \u2014 {} (Page {})", fact.fact, in_quotes(fact.evidence_quote), fact.page_number));
                    }
                }
                return w;
            },
        },
        proposal.kind);
}

}  // namespace workspace::chat::proposals::card
