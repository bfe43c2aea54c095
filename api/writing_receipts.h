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

#include "api/writing_record.h"

// The evidence log's receipts: one for each AI operation that put words into the manuscript, read a
// page of 50 at a time for the window of a writing record already read. Counts and metadata only,
// never manuscript text. One receipt that breaks a rule fails its whole page.
namespace api::writing_record {

// The kind of operation, in the service's order (the evidence log names them by it).
enum class Operation : std::uint8_t { editor_change, project_replace, tessaline_generation, edit_preview, editor_insert };

// How the receipt itself was recorded.
enum class EvidenceClass : std::uint8_t { server_transactional, server_durable, client_observed, client_aggregated };

namespace wire {

struct Receipt {
    std::string id;
    util::DateTime resolved_at;
    Feature feature = Feature::chat;
    Operation operation = Operation::editor_change;
    std::string change_kind;
    std::uint64_t proposed_word_count = 0;
    std::uint64_t replaced_word_count = 0;
    std::optional<std::string> model_key;
    std::optional<std::string> model_display_name;
    EvidenceClass evidence_class = EvidenceClass::server_transactional;
    PageReference page;
    bool operator==(Receipt const&) const = default;
};

struct Receipts {
    std::vector<Receipt> events;
    // None on the last page.
    std::optional<std::string> next_cursor;
    bool operator==(Receipts const&) const = default;
};

}  // namespace wire

struct ReceiptModel {
    std::string key;
    std::string display_name;
    bool operator==(ReceiptModel const&) const = default;
};

namespace receipt_page {
struct Existing {
    std::string id;
    // At least 1.
    std::uint32_t page_number = 1;
    std::optional<std::string> title;
    bool operator==(Existing const&) const = default;
};
struct Deleted {
    std::string id;
    bool operator==(Deleted const&) const = default;
};
// The operation concerned the project, not a page.
struct ProjectLevel {
    bool operator==(ProjectLevel const&) const = default;
};
}  // namespace receipt_page

using ReceiptPage = std::variant<receipt_page::Existing, receipt_page::Deleted, receipt_page::ProjectLevel>;

struct Receipt {
    // Never blank; as received.
    std::string id;
    // In UTC.
    util::DateTime resolved_at;
    Feature feature = Feature::chat;
    Operation operation = Operation::editor_change;
    std::string change_kind;
    std::uint64_t proposed_word_count = 0;
    std::uint64_t replaced_word_count = 0;
    std::optional<ReceiptModel> model;
    EvidenceClass evidence_class = EvidenceClass::server_transactional;
    ReceiptPage page;
    bool operator==(Receipt const&) const = default;
};

struct Receipts {
    std::vector<Receipt> events;
    std::optional<std::string> next_cursor;
    bool operator==(Receipts const&) const = default;
};

namespace rules {
inline constexpr Invalid model_without_name{"a receipt names a model without its name"};
inline constexpr Invalid inconsistent_page{"a receipt's page is inconsistent"};
inline constexpr Invalid receipt_without_id{"a receipt has no id"};
// A time that in UTC falls past the last day (see `past_last_day`).
inline constexpr Invalid receipt_past_calendar{"a receipt's time falls past the calendar"};
}  // namespace rules

[[nodiscard]] std::expected<Receipt, Invalid> receipt_from(wire::Receipt const& wire);

// A page of receipts from a reply's body: a reader failure with its place, or a broken rule as
// "the writing record breaks its rules: " and the rule's text.
[[nodiscard]] std::expected<Receipts, DecodeError> read_receipts(std::string_view body);

// The receipts asked for: those of one model, or those whose model was not recorded.
namespace model_filter {
struct Model {
    std::string key;
};
struct NotRecorded {};
}  // namespace model_filter
using ModelFilter = std::variant<model_filter::Model, model_filter::NotRecorded>;

// "2024-03-05", as the receipts' query gives a day.
std::string day_text(Day day);

}  // namespace api::writing_record

namespace util::json {

template <>
struct Names<api::writing_record::Operation> {
    static constexpr std::array<std::string_view, 5> list{"editor_change", "project_replace", "tessaline_generation",
                                                          "edit_preview", "editor_insert"};
};

template <>
struct Names<api::writing_record::EvidenceClass> {
    static constexpr std::array<std::string_view, 4> list{"server_transactional", "server_durable", "client_observed",
                                                          "client_aggregated"};
};

template <>
struct Schema<api::writing_record::wire::Receipt> {
    using R = api::writing_record::wire::Receipt;
    static constexpr std::string_view name = "Receipt";
    static constexpr auto fields = std::tuple{
        required("id", &R::id),
        required("resolved_at", &R::resolved_at),
        required<Word<api::writing_record::Feature>>("feature", &R::feature),
        required<Word<api::writing_record::Operation>>("operation", &R::operation),
        required("change_kind", &R::change_kind),
        required("proposed_word_count", &R::proposed_word_count),
        required("replaced_word_count", &R::replaced_word_count),
        optional("model_key", &R::model_key),
        optional("model_display_name", &R::model_display_name),
        required<Word<api::writing_record::EvidenceClass>>("evidence_class", &R::evidence_class),
        required("page", &R::page)};
};

template <>
struct Schema<api::writing_record::wire::Receipts> {
    using R = api::writing_record::wire::Receipts;
    static constexpr std::string_view name = "Receipts";
    static constexpr auto fields = std::tuple{required("events", &R::events), optional("next_cursor", &R::next_cursor)};
};

}  // namespace util::json
