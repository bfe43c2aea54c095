#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "api/canvas.h"
#include "api/ids.h"
#include "api/json/lenient.h"
#include "util/json_record.h"
#include "api/pages.h"

// The AI proposals of a chat answer: an edit of one page, a replacement across the project, a
// story card; the test by which each may be shown and accepted; the decision sent back and the
// service's record of how a proposal was resolved.
namespace api::proposals {

enum class TargetKind : std::uint8_t { selection, range, paragraph, document };
enum class ChangeKind : std::uint8_t { rewrite, insert };
// Where an insertion goes. Apart from the placement argument of the companion's commands.
enum class Placement : std::uint8_t { before, after, replace };

// Where in the page the edit applies: positions of the page's document, used as sent.
struct ProposalTarget {
    TargetKind kind = TargetKind::selection;
    std::optional<std::uint32_t> from_position;
    std::optional<std::uint32_t> to_position;
    std::optional<std::string> quote_hint;
    bool operator==(ProposalTarget const&) const = default;
};

// One proposed edit of one page, carried out by the client itself when the writer accepts it.
// Copying it is its clone.
struct EditorProposal {
    std::string proposal_id;
    std::optional<std::string> payload_hash;  // opaque: returned unchanged in the proof
    std::optional<std::uint64_t> base_revision;
    ChangeKind change_kind = ChangeKind::rewrite;
    pages::PageId page_id;
    std::uint32_t page_number = 0;
    ProposalTarget target;
    std::optional<Placement> placement;  // an unreadable placement is none
    std::optional<std::string> original_text;
    std::string proposed_text;
    bool requires_confirmation = false;

    // What the page save carries when the writer accepted the edit; none without a revision (0
    // counts as none) or with a blank hash, and then the edit cannot be applied.
    [[nodiscard]] std::optional<pages::ProposalProof> proof() const;

    bool operator==(EditorProposal const&) const = default;
};

// One place where the replaced text occurs.
struct Occurrence {
    std::uint32_t page_number = 0;
    std::string excerpt;
    bool operator==(Occurrence const&) const = default;
};

// One proposed replacement everywhere in the project, carried out by the service. The occurrences
// are for display: their number need not match the total.
struct ReplaceProposal {
    std::string proposal_id;
    std::string find;
    std::string replace;
    std::uint32_t total_occurrences = 0;
    std::uint32_t pages_affected = 0;
    std::vector<Occurrence> occurrences;
    bool requires_confirmation = false;
    bool operator==(ReplaceProposal const&) const = default;
};

enum class CardAction : std::uint8_t { create, update };

// One fact for a card with the passage of the manuscript it rests on.
struct CardFact {
    std::string fact;
    std::string evidence_quote;
    std::uint32_t page_number = 0;
    bool operator==(CardFact const&) const = default;
};

// One proposed story card, made or changed by the service when accepted. Its content is either
// the body or the facts.
struct CardProposal {
    std::string proposal_id;
    CardAction action = CardAction::create;
    std::optional<canvas::CardId> card_id;
    canvas::CardKind card_kind = canvas::CardKind::Character;
    std::string title;
    std::vector<CardFact> facts;
    std::optional<std::string> body;
    bool requires_confirmation = false;
    bool operator==(CardProposal const&) const = default;
};

// Empty or only White_Space characters (spaces, tabs, line breaks, no-break spaces): how the
// chat's records tell a text that says nothing.
[[nodiscard]] bool blank(std::string_view text);

// Whether a proposal may be shown and accepted. Each requires the writer's confirmation.
[[nodiscard]] bool is_usable(EditorProposal const& proposal);
[[nodiscard]] bool is_usable(ReplaceProposal const& proposal);
[[nodiscard]] bool is_usable(CardProposal const& proposal);

template <typename T>
concept Usable = requires(T const& record) {
    { is_usable(record) } -> std::same_as<bool>;
};

// A proposal list of an answer's metadata: the entries that read and are usable, in order. One bad
// entry never costs the others; a value that is no array gives none.
template <Usable T>
[[nodiscard]] std::vector<T> usable(util::json::Node const& value)
{
    return json::kept<T>(value, [](T const& record) { return is_usable(record); });
}

// "proposal:" + the id + ":" + the action word: the same on every attempt of one decision, so a
// failed decision may be sent again safely.
[[nodiscard]] std::string idempotency_key(std::string_view proposal_id, std::string_view action);

// The body of a decision sent to the service.
struct ResolveRequest {
    projects::ProjectId project_id;
    std::string proposal_id;
    std::string idempotency_key;
    std::optional<std::uint32_t> active_page_number;  // an accepted replacement only
};

// What the service did for an accepted replacement.
struct ReplaceAccepted {
    std::vector<pages::PageId> applied_page_ids;
    std::optional<pages::PageId> active_page_id;
    std::optional<util::json::JsonText> active_page_content;  // the page's content after it, unread here
    bool operator==(ReplaceAccepted const&) const = default;
};

enum class ResolutionEventType : std::uint8_t { proposal_resolution };
enum class ResolvedKind : std::uint8_t { editor_change, project_replace, canvas_card };
enum class Resolution : std::uint8_t { accepted, dismissed };

// How one proposal was resolved, as the transcript keeps it; without a proposal id it settles
// nothing.
struct ResolutionEvent {
    ResolutionEventType type = ResolutionEventType::proposal_resolution;
    std::optional<std::string> proposal_id;
    ResolvedKind proposal_kind = ResolvedKind::editor_change;
    Resolution status = Resolution::accepted;

    // The "client_event" value of an answer's metadata; whatever does not read is none.
    [[nodiscard]] static std::optional<ResolutionEvent> lenient(util::json::Node const& value);

    bool operator==(ResolutionEvent const&) const = default;
};

}  // namespace api::proposals

namespace util::json {

namespace ap = api::proposals;

template <>
struct Names<ap::TargetKind> {
    static constexpr std::array<std::string_view, 4> list{"selection", "range", "paragraph", "document"};
};
template <>
struct Names<ap::ChangeKind> {
    static constexpr std::array<std::string_view, 2> list{"rewrite", "insert"};
};
template <>
struct Names<ap::Placement> {
    static constexpr std::array<std::string_view, 3> list{"before", "after", "replace"};
};
template <>
struct Names<ap::CardAction> {
    static constexpr std::array<std::string_view, 2> list{"create", "update"};
};
template <>
struct Names<ap::ResolutionEventType> {
    static constexpr std::array<std::string_view, 1> list{"proposal_resolution"};
};
template <>
struct Names<ap::ResolvedKind> {
    static constexpr std::array<std::string_view, 3> list{"editor_change", "project_replace", "canvas_card"};
};
template <>
struct Names<ap::Resolution> {
    static constexpr std::array<std::string_view, 2> list{"accepted", "dismissed"};
};

// Any value: a placement that does not read is none, never a fault of its proposal.
struct LenientPlacement {
    [[nodiscard]] static Got<std::optional<ap::Placement>> read(Node const& node, Source const& source)
    {
        auto read = StrictName<ap::Placement>::read(node, source);
        return read ? std::optional<ap::Placement>(*read) : std::nullopt;
    }
    static void write(Writer& writer, std::optional<ap::Placement> const& value)
    {
        Codec<std::optional<ap::Placement>>::write(writer, value);
    }
};

template <>
struct Schema<ap::ProposalTarget> {
    using R = ap::ProposalTarget;
    static constexpr std::string_view name = "ProposalTarget";
    static constexpr auto fields =
        std::tuple{required<StrictName<ap::TargetKind>>("kind", &R::kind), defaulted("from_position", &R::from_position),
                   defaulted("to_position", &R::to_position), defaulted("quote_hint", &R::quote_hint)};
};
template <>
struct Schema<ap::EditorProposal> {
    using R = ap::EditorProposal;
    static constexpr std::string_view name = "EditorProposal";
    static constexpr auto fields = std::tuple{
        required("proposal_id", &R::proposal_id),
        optional("payload_hash", &R::payload_hash),
        optional("base_revision", &R::base_revision),
        required<StrictName<ap::ChangeKind>>("change_kind", &R::change_kind),
        required("page_id", &R::page_id),
        required("page_number", &R::page_number),
        required("target", &R::target),
        optional<LenientPlacement>("placement", &R::placement),
        optional("original_text", &R::original_text),
        required("proposed_text", &R::proposed_text),
        defaulted("requires_confirmation", &R::requires_confirmation)};
};
template <>
struct Schema<ap::Occurrence> {
    using R = ap::Occurrence;
    static constexpr std::string_view name = "Occurrence";
    static constexpr auto fields = std::tuple{required("page_number", &R::page_number), defaulted("excerpt", &R::excerpt)};
};
template <>
struct Schema<ap::ReplaceProposal> {
    using R = ap::ReplaceProposal;
    static constexpr std::string_view name = "ReplaceProposal";
    static constexpr auto fields = std::tuple{
        required("proposal_id", &R::proposal_id),        required("find", &R::find),
        defaulted("replace", &R::replace),               required("total_occurrences", &R::total_occurrences),
        required("pages_affected", &R::pages_affected),  defaulted("occurrences", &R::occurrences),
        defaulted("requires_confirmation", &R::requires_confirmation)};
};
template <>
struct Schema<ap::CardFact> {
    using R = ap::CardFact;
    static constexpr std::string_view name = "CardFact";
    static constexpr auto fields = std::tuple{required("fact", &R::fact), defaulted("evidence_quote", &R::evidence_quote),
                                              defaulted("page_number", &R::page_number)};
};
template <>
struct Schema<ap::CardProposal> {
    using R = ap::CardProposal;
    static constexpr std::string_view name = "CardProposal";
    static constexpr auto fields = std::tuple{
        required("proposal_id", &R::proposal_id),
        required<StrictName<ap::CardAction>>("action", &R::action),
        optional("card_id", &R::card_id),
        required<StrictName<api::canvas::CardKind>>("card_kind", &R::card_kind),
        required("title", &R::title),
        defaulted("facts", &R::facts),
        optional("body", &R::body),
        defaulted("requires_confirmation", &R::requires_confirmation)};
};
template <>
struct Schema<ap::ResolveRequest> {
    using R = ap::ResolveRequest;
    static constexpr std::string_view name = "ResolveRequest";
    static constexpr auto fields =
        std::tuple{required("project_id", &R::project_id), required("proposal_id", &R::proposal_id),
                   required("idempotency_key", &R::idempotency_key), optional("active_page_number", &R::active_page_number)};
};
template <>
struct Schema<ap::ReplaceAccepted> {
    using R = ap::ReplaceAccepted;
    static constexpr std::string_view name = "ReplaceAccepted";
    static constexpr auto fields =
        std::tuple{defaulted("applied_page_ids", &R::applied_page_ids), defaulted("active_page_id", &R::active_page_id),
                   defaulted("active_page_content", &R::active_page_content)};
};
template <>
struct Schema<ap::ResolutionEvent> {
    using R = ap::ResolutionEvent;
    static constexpr std::string_view name = "ResolutionEvent";
    static constexpr auto fields = std::tuple{
        required<StrictName<ap::ResolutionEventType>>("type", &R::type), optional("proposal_id", &R::proposal_id),
        required<StrictName<ap::ResolvedKind>>("proposal_kind", &R::proposal_kind),
        required<StrictName<ap::Resolution>>("status", &R::status)};
};

}  // namespace util::json
