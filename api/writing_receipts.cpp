// Reading the evidence log's receipts.

#include "api/writing_receipts.h"

#include <chrono>

#include <fmt/format.h>


namespace api::writing_record {

namespace {

// Sorts the loose wire fields into one of three cases, deciding first on `exists`. An existing
// page needs both an id and a number of at least 1, while its title may be absent.
[[nodiscard]] std::expected<ReceiptPage, Invalid> page_of(wire::PageReference const& page)
{
    if (page.exists) {
        if (!page.id || !page.page_number || *page.page_number == 0) {
            return std::unexpected(rules::inconsistent_page);
        }
        return receipt_page::Existing{*page.id, *page.page_number, page.title};
    }
    // A page that no longer exists may carry at most its id, so `exists` false with page number 3
    // is refused even when an id is given.
    if (page.page_number || page.title) {
        return std::unexpected(rules::inconsistent_page);
    }
    if (page.id) {
        return receipt_page::Deleted{*page.id};
    }
    return receipt_page::ProjectLevel{};
}

}  // namespace

std::expected<Receipt, Invalid> receipt_from(wire::Receipt const& wire)
{
    std::optional<ReceiptModel> model;
    // Key and display name come together or not at all: one alone, or either of them blank,
    // refuses the receipt. With both absent, `model` stays empty.
    if (wire.model_key || wire.model_display_name) {
        if (!wire.model_key || !wire.model_display_name || !names_something(*wire.model_key) ||
            !names_something(*wire.model_display_name)) {
            return std::unexpected(rules::model_without_name);
        }
        model = ReceiptModel{*wire.model_key, *wire.model_display_name};
    }
    auto page = page_of(wire.page);
    if (!page) {
        return std::unexpected(page.error());
    }
    if (!names_something(wire.id)) {
        return std::unexpected(rules::receipt_without_id);
    }
    util::DateTime resolved_at = wire.resolved_at;
    // `seconds` already counts in UTC, so 9999-12-31T23:30 at offset -01:00 is 00:30 on the next
    // day and is refused. Clearing the offset below leaves the instant unchanged.
    if (past_last_day(resolved_at.seconds)) {
        return std::unexpected(rules::receipt_past_calendar);
    }
    resolved_at.offset = std::chrono::seconds(0);
    return Receipt{wire.id,
                   resolved_at,
                   wire.feature,
                   wire.operation,
                   wire.change_kind,
                   wire.proposed_word_count,
                   wire.replaced_word_count,
                   std::move(model),
                   wire.evidence_class,
                   std::move(*page)};
}

std::expected<Receipts, DecodeError> read_receipts(std::string_view body)
{
    auto wire = json::read_text<wire::Receipts>(body);
    if (!wire) {
        return std::unexpected(std::move(wire.error()));
    }
    Receipts receipts{{}, std::move(wire->next_cursor)};
    receipts.events.reserve(wire->events.size());
    for (auto const& event : wire->events) {
        auto receipt = receipt_from(event);
        if (!receipt) {
            // `broken` turns the rule into a `DecodeError`, so callers meet one error type for
            // unreadable JSON and broken rules alike.
            return std::unexpected(broken(receipt.error()));
        }
        receipts.events.push_back(std::move(*receipt));
    }
    return receipts;
}

std::string day_text(Day day)
{
    // The calendar types convert to numbers only explicitly, hence the casts. Zero padding keeps
    // the ten-character shape `parse_day` accepts.
    return fmt::format("{:04}-{:02}-{:02}", int(day.year()), unsigned(day.month()), unsigned(day.day()));
}

}  // namespace api::writing_record
