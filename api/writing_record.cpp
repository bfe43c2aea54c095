// Reading and validating a writing record.

#include "api/writing_record.h"

#include <algorithm>

#include <fmt/format.h>

#include "util/utf8.h"
#include "util/whole_number.h"

namespace api::writing_record {

namespace {

// True for empty text as well; `parse_day` passes slices of fixed length, so that case does not
// arise there. Signs and spaces are refused.
bool all_digits(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool names_something(std::string_view text) { return !util::utf8::trim_white_space(text).empty(); }

// Flooring to days keeps 23:59:59 on 31 December 9999 within the last day; the first instant
// refused is midnight after it.
bool past_last_day(std::chrono::sys_seconds instant)
{
    constexpr Day last_day{std::chrono::year(9999), std::chrono::December, std::chrono::day(31)};
    return std::chrono::floor<std::chrono::days>(instant) > std::chrono::sys_days(last_day);
}

DecodeError broken(Invalid rule) { return DecodeError{fmt::format("the writing record breaks its rules: {}", rule.text)}; }

std::optional<Day> parse_day(std::string_view text)
{
    // The length is tested first, so that the two index reads and the slices below stay in range.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    std::string_view const year = text.substr(0, 4);
    std::string_view const month = text.substr(5, 2);
    std::string_view const day = text.substr(8, 2);
    if (!all_digits(year) || !all_digits(month) || !all_digits(day)) {
        return std::nullopt;
    }
    // The digit checks come before these dereferences, which assume that each slice converts to a
    // number. Building a `Day` checks nothing: "2024-02-30" gets this far and is refused by
    // `ok()`.
    Day const date{std::chrono::year(*util::whole_number<int>(year)), std::chrono::month(*util::whole_number<unsigned>(month)),
                   std::chrono::day(*util::whole_number<unsigned>(day))};
    if (!date.ok()) {
        return std::nullopt;
    }
    return date;
}

std::expected<Measurement, Invalid> measurement_from(wire::Measurement const& wire)
{
    // Only this exact combination is read. The three texts are not carried into the result, so
    // code holding a `Measurement` may take them as given.
    if (wire.basis != "entry_flow" || wire.timezone != "UTC" || wire.coverage_gap_status != "not_tracked") {
        return std::unexpected(rules::unknown_measurement);
    }
    auto const from = parse_day(wire.from);
    if (!from) {
        return std::unexpected(rules::not_a_date);
    }
    auto const to = parse_day(wire.to);
    if (!to) {
        return std::unexpected(rules::not_a_date);
    }
    // `to` is exclusive, so equal days hold nothing and are refused; 2024-03-05 to 2024-03-06 is
    // the shortest window, one day.
    if (!(*from < *to)) {
        return std::unexpected(rules::empty_window);
    }
    auto snapshot = util::parse_rfc3339(wire.snapshot_at);
    // A time that in UTC falls on no day is refused as no instant rather than placed on one.
    if (!snapshot || past_last_day(snapshot->seconds)) {
        return std::unexpected(rules::not_an_instant);
    }
    snapshot->offset = std::chrono::seconds(0);
    std::optional<Day> earliest;
    // Absence is allowed and stays empty, but a day that is given must parse. It is not compared
    // with the window.
    if (wire.earliest_available_day) {
        earliest = parse_day(*wire.earliest_available_day);
        if (!earliest) {
            return std::unexpected(rules::not_a_date);
        }
    }
    // The snapshot is kept twice: the parsed instant, and the service's own text, which the
    // receipts request sends back as `as_of`.
    return Measurement{wire.snapshot_at, *snapshot, *from, *to, earliest};
}

std::expected<WritingRecord, Invalid> record_from(wire::Record const& wire)
{
    // Validated first because the daily entries below are checked against its window.
    auto measurement = measurement_from(wire.measurement);
    if (!measurement) {
        return std::unexpected(measurement.error());
    }
    std::vector<DailyActivity> daily;
    daily.reserve(wire.daily.size());
    for (auto const& entry : wire.daily) {
        auto const day = parse_day(entry.day);
        if (!day) {
            return std::unexpected(rules::not_a_date);
        }
        // With a window from 2024-03-01 to 2024-03-08, an entry for 7 March passes and one for 8
        // March refuses the whole record. Repeated days are not refused.
        if (*day < measurement->from || !(*day < measurement->to)) {
            return std::unexpected(rules::outside_window);
        }
        // Filled by position: the five counters share one type, so a swapped pair would still
        // compile. Keep this order in step with the fields of `DailyActivity`.
        daily.push_back({entry.typed_words, entry.pasted_words, entry.active_seconds, entry.ai_entered_words,
                         entry.accepted_ai_operations, *day});
    }
    bool const page_scope = wire.scope.kind == wire::ScopeKind::page;
    // The kind and the page must agree both ways: a page scope without a page and a project scope
    // with one are both refused, as is page number 0.
    if (page_scope != wire.scope.page.has_value() || (wire.scope.page && wire.scope.page->page_number == 0)) {
        return std::unexpected(rules::scope_mismatch);
    }
    if (!names_something(wire.project.id)) {
        return std::unexpected(rules::empty_name);
    }
    // Only the display name is required to be non-blank; `model_key` may be absent and is passed
    // on unchecked.
    for (auto const& model : wire.ai_by_model) {
        if (!names_something(model.display_name)) {
            return std::unexpected(rules::empty_name);
        }
    }
    return WritingRecord{wire.project,       wire.scope.page,   wire.scope.current_saved_word_count,
                         *measurement,       wire.summary,      std::move(daily),
                         wire.ai_by_feature, wire.ai_by_model,  wire.model_coverage};
}

std::expected<WritingRecord, DecodeError> read_writing_record(std::string_view body)
{
    auto wire = json::read_text<wire::Record>(body);
    if (!wire) {
        return std::unexpected(std::move(wire.error()));
    }
    auto record = record_from(*wire);
    if (!record) {
        return std::unexpected(broken(record.error()));
    }
    // The two results differ in their error type, so the value is moved out and wrapped anew.
    return std::move(*record);
}

}  // namespace api::writing_record
