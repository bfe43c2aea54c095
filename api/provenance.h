#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "util/json_record.h"

// A report of AI text the writer took into a page, as the service keeps it: it comes back in the
// writing record's evidence log as a receipt the client observed.
namespace api::provenance {

enum class ProposalKind : std::uint8_t {
    // A previewed edit applied.
    edit_preview,
    // Text the editor inserted.
    editor_insert,
};

// One report, also the body of its post.
struct ProvenanceEvent {
    std::string project_id;
    std::string page_id;
    std::string proposal_id;
    ProposalKind proposal_kind = ProposalKind::editor_insert;
    // Which feature produced the text.
    std::string change_kind;
    std::optional<std::string> model_key;
    std::uint64_t proposed_word_count = 0;
    std::uint64_t replaced_word_count = 0;
    bool operator==(ProvenanceEvent const&) const = default;
};

// The reply to a post.
struct Recorded {
    bool recorded = false;
    bool operator==(Recorded const&) const = default;
};

}  // namespace api::provenance

namespace util::json {

template <>
struct Names<api::provenance::ProposalKind> {
    static constexpr std::array<std::string_view, 2> list{"edit_preview", "editor_insert"};
};

template <>
struct Schema<api::provenance::ProvenanceEvent> {
    using R = api::provenance::ProvenanceEvent;
    static constexpr std::string_view name = "ProvenanceEvent";
    static constexpr auto fields = std::tuple{
        required("project_id", &R::project_id),
        required("page_id", &R::page_id),
        required("proposal_id", &R::proposal_id),
        required<Word<api::provenance::ProposalKind>>("proposal_kind", &R::proposal_kind),
        required("change_kind", &R::change_kind),
        optional("model_key", &R::model_key),
        required("proposed_word_count", &R::proposed_word_count),
        required("replaced_word_count", &R::replaced_word_count)};
};

template <>
struct Schema<api::provenance::Recorded> {
    using R = api::provenance::Recorded;
    static constexpr std::string_view name = "Recorded";
    static constexpr auto fields = std::tuple{required("recorded", &R::recorded)};
};

}  // namespace util::json
