#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "api/error.h"
#include "api/json/record.h"
#include "util/date_time.h"

// How a project's or a page's words came to be, day by day, as the service measured them: the
// reply exactly as sent (`wire`) and the record validated from it, which the writing record view
// keeps. A reply that breaks any rule is refused whole.
namespace api::writing_record {

// One UTC day of the proleptic Gregorian calendar.
using Day = std::chrono::year_month_day;

// "2024-03-05" exactly: four, two and two digits joined by hyphens, forming a real date; nothing
// trimmed, nothing after it.
std::optional<Day> parse_day(std::string_view text);

// The Orlith features that enter words, in the service's order.
enum class Feature : std::uint8_t {
    chat,
    chat_project_replace,
    tessaline,
    caret_assist,
    vael,
    floating_edit,
    bubble_menu,
    autocomplete,
    rewrite,
    chat_suggestion,
    checks,
    other_orlith_ai,
};

struct RecordProject {
    std::string id;
    std::string title;
    std::uint64_t current_saved_word_count = 0;
    bool operator==(RecordProject const&) const = default;
};

struct RecordPage {
    std::string id;
    // Counted from 1.
    std::uint32_t page_number = 0;
    std::string title;
    bool operator==(RecordPage const&) const = default;
};

struct EntrySummary {
    std::uint64_t typed_words = 0;
    // Pasted or dropped in.
    std::uint64_t pasted_words = 0;
    std::uint64_t active_seconds = 0;
    // Entered through Orlith.
    std::uint64_t ai_entered_words = 0;
    std::uint64_t accepted_ai_operations = 0;
    bool operator==(EntrySummary const&) const = default;
};

struct FeatureActivity {
    Feature feature = Feature::chat;
    std::uint64_t words = 0;
    std::uint64_t operations = 0;
    bool operator==(FeatureActivity const&) const = default;
};

struct ModelActivity {
    std::optional<std::string> model_key;
    std::string display_name;
    std::uint64_t words = 0;
    std::uint64_t operations = 0;
    bool operator==(ModelActivity const&) const = default;
};

struct ModelCoverage {
    std::uint64_t recorded_operations = 0;
    std::uint64_t unrecorded_operations = 0;
    bool operator==(ModelCoverage const&) const = default;
};

namespace wire {

enum class ScopeKind : std::uint8_t { project, page };

struct Scope {
    ScopeKind kind = ScopeKind::project;
    std::uint64_t current_saved_word_count = 0;
    std::optional<RecordPage> page;
    bool operator==(Scope const&) const = default;
};

struct Measurement {
    std::string basis;
    std::string timezone;
    std::string coverage_gap_status;
    std::string from;
    // The first day after the window.
    std::string to;
    std::string snapshot_at;
    std::optional<std::string> earliest_available_day;
    bool operator==(Measurement const&) const = default;
};

// A listed day: its date beside the five counters of `EntrySummary`, in one object.
struct Day {
    std::string day;
    std::uint64_t typed_words = 0;
    std::uint64_t pasted_words = 0;
    std::uint64_t active_seconds = 0;
    std::uint64_t ai_entered_words = 0;
    std::uint64_t accepted_ai_operations = 0;
    bool operator==(Day const&) const = default;
};

struct Record {
    RecordProject project;
    Scope scope;
    Measurement measurement;
    EntrySummary summary;
    std::vector<Day> daily;
    std::vector<FeatureActivity> ai_by_feature;
    std::vector<ModelActivity> ai_by_model;
    ModelCoverage model_coverage;
    bool operator==(Record const&) const = default;
};

// The page a receipt of the evidence log names.
struct PageReference {
    std::optional<std::string> id;
    std::optional<std::uint32_t> page_number;
    std::optional<std::string> title;
    bool exists = false;
    bool operator==(PageReference const&) const = default;
};

}  // namespace wire

struct Measurement {
    // As the service sent it.
    std::string snapshot_at;
    // The same instant, in UTC.
    util::DateTime snapshot;
    Day from;
    // Exclusive.
    Day to;
    std::optional<Day> earliest_available_day;
    bool operator==(Measurement const&) const = default;
};

struct DailyActivity {
    std::uint64_t typed_words = 0;
    std::uint64_t pasted_words = 0;
    std::uint64_t active_seconds = 0;
    std::uint64_t ai_entered_words = 0;
    std::uint64_t accepted_ai_operations = 0;
    // Within the measurement's window.
    Day day;
    bool operator==(DailyActivity const&) const = default;
};

struct WritingRecord {
    RecordProject project;
    // Present exactly when the record covers one page.
    std::optional<RecordPage> page;
    // The page's when `page` is present, else the project's.
    std::uint64_t current_saved_word_count = 0;
    Measurement measurement;
    EntrySummary summary;
    // In the reply's order; neither sorted nor merged.
    std::vector<DailyActivity> daily;
    std::vector<FeatureActivity> ai_by_feature;
    std::vector<ModelActivity> ai_by_model;
    ModelCoverage model_coverage;
    bool operator==(WritingRecord const&) const = default;
};

// A rule the reply broke, by its fixed text.
struct Invalid {
    std::string_view text;
    bool operator==(Invalid const&) const = default;
};

namespace rules {
inline constexpr Invalid unknown_measurement{"the measurement is not one this version reads"};
inline constexpr Invalid not_a_date{"a day is not a date"};
inline constexpr Invalid empty_window{"the window is empty"};
inline constexpr Invalid not_an_instant{"the snapshot is not an instant"};
inline constexpr Invalid outside_window{"a day is outside the window"};
inline constexpr Invalid scope_mismatch{"the scope does not match its page"};
inline constexpr Invalid empty_name{"a name is empty"};
}  // namespace rules

// Shared by the record's rules and the receipts' rules: whether a name holds a character that is
// not Unicode white space; whether an instant falls, in UTC, after the last day a `Day` holds
// (only a time late on 31 December 9999 with an offset behind UTC does); and a broken rule as the
// reader's error, "the writing record breaks its rules: " and the rule's text.
bool names_something(std::string_view text);
bool past_last_day(std::chrono::sys_seconds instant);
DecodeError broken(Invalid rule);

[[nodiscard]] std::expected<Measurement, Invalid> measurement_from(wire::Measurement const& wire);
[[nodiscard]] std::expected<WritingRecord, Invalid> record_from(wire::Record const& wire);

// A reply's body as a validated record: a reader failure with its place, or a broken rule as
// "the writing record breaks its rules: " and the rule's text.
[[nodiscard]] std::expected<WritingRecord, DecodeError> read_writing_record(std::string_view body);

}  // namespace api::writing_record

namespace util::json {

template <>
struct Names<api::writing_record::Feature> {
    static constexpr std::array<std::string_view, 12> list{
        "chat",        "chat_project_replace", "tessaline", "caret_assist",    "vael",   "floating_edit",
        "bubble_menu", "autocomplete",         "rewrite",   "chat_suggestion", "checks", "other_orlith_ai"};
};

template <>
struct Names<api::writing_record::wire::ScopeKind> {
    static constexpr std::array<std::string_view, 2> list{"project", "page"};
};

template <>
struct Schema<api::writing_record::RecordProject> {
    using R = api::writing_record::RecordProject;
    static constexpr std::string_view name = "RecordProject";
    static constexpr auto fields = std::tuple{required("id", &R::id), required("title", &R::title),
                                              required("current_saved_word_count", &R::current_saved_word_count)};
};

template <>
struct Schema<api::writing_record::RecordPage> {
    using R = api::writing_record::RecordPage;
    static constexpr std::string_view name = "RecordPage";
    static constexpr auto fields =
        std::tuple{required("id", &R::id), required("page_number", &R::page_number), required("title", &R::title)};
};

template <>
struct Schema<api::writing_record::EntrySummary> {
    using R = api::writing_record::EntrySummary;
    static constexpr std::string_view name = "EntrySummary";
    static constexpr auto fields = std::tuple{
        required("typed_words", &R::typed_words), required("pasted_words", &R::pasted_words),
        required("active_seconds", &R::active_seconds), required("ai_entered_words", &R::ai_entered_words),
        required("accepted_ai_operations", &R::accepted_ai_operations)};
};

template <>
struct Schema<api::writing_record::FeatureActivity> {
    using R = api::writing_record::FeatureActivity;
    static constexpr std::string_view name = "FeatureActivity";
    static constexpr auto fields = std::tuple{required<Word<api::writing_record::Feature>>("feature", &R::feature),
                                              required("words", &R::words), required("operations", &R::operations)};
};

template <>
struct Schema<api::writing_record::ModelActivity> {
    using R = api::writing_record::ModelActivity;
    static constexpr std::string_view name = "ModelActivity";
    static constexpr auto fields = std::tuple{optional("model_key", &R::model_key), required("display_name", &R::display_name),
                                              required("words", &R::words), required("operations", &R::operations)};
};

template <>
struct Schema<api::writing_record::ModelCoverage> {
    using R = api::writing_record::ModelCoverage;
    static constexpr std::string_view name = "ModelCoverage";
    static constexpr auto fields = std::tuple{required("recorded_operations", &R::recorded_operations),
                                              required("unrecorded_operations", &R::unrecorded_operations)};
};

template <>
struct Schema<api::writing_record::wire::Scope> {
    using R = api::writing_record::wire::Scope;
    static constexpr std::string_view name = "Scope";
    static constexpr auto fields =
        std::tuple{required<Word<api::writing_record::wire::ScopeKind>>("kind", &R::kind),
                   required("current_saved_word_count", &R::current_saved_word_count), optional("page", &R::page)};
};

template <>
struct Schema<api::writing_record::wire::Measurement> {
    using R = api::writing_record::wire::Measurement;
    static constexpr std::string_view name = "Measurement";
    static constexpr auto fields = std::tuple{
        required("basis", &R::basis), required("timezone", &R::timezone),
        required("coverage_gap_status", &R::coverage_gap_status), required("from", &R::from), required("to", &R::to),
        required("snapshot_at", &R::snapshot_at), optional("earliest_available_day", &R::earliest_available_day)};
};

template <>
struct Schema<api::writing_record::wire::Day> {
    using R = api::writing_record::wire::Day;
    static constexpr std::string_view name = "Day";
    static constexpr auto fields = std::tuple{
        required("day", &R::day), required("typed_words", &R::typed_words), required("pasted_words", &R::pasted_words),
        required("active_seconds", &R::active_seconds), required("ai_entered_words", &R::ai_entered_words),
        required("accepted_ai_operations", &R::accepted_ai_operations)};
};

template <>
struct Schema<api::writing_record::wire::Record> {
    using R = api::writing_record::wire::Record;
    static constexpr std::string_view name = "Record";
    static constexpr auto fields = std::tuple{
        required("project", &R::project),         required("scope", &R::scope),
        required("measurement", &R::measurement), required("summary", &R::summary),
        required("daily", &R::daily),             required("ai_by_feature", &R::ai_by_feature),
        required("ai_by_model", &R::ai_by_model), required("model_coverage", &R::model_coverage)};
};

template <>
struct Schema<api::writing_record::wire::PageReference> {
    using R = api::writing_record::wire::PageReference;
    static constexpr std::string_view name = "PageReference";
    static constexpr auto fields = std::tuple{optional("id", &R::id), optional("page_number", &R::page_number),
                                              optional("title", &R::title), required("exists", &R::exists)};
};

}  // namespace util::json
